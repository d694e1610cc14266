#!/usr/bin/env bash
# derive_public_set.sh - fusemill-derive over the public two-level set:
# every function of tests/derive/pla, a group of eight outputs a run (-b0,
# -b8, ...), as one process per group. Prints the terms, literals and
# characters of strings that the response files' headers give, summed, and
# the wall time of all the runs.
#
#   bench/derive_public_set.sh [fusemill-derive]   (default: build/fusemill-derive)
set -euo pipefail
cd "$(dirname "$0")/.."
derive=${1:-build/fusemill-derive}
terms=0 literals=0 characters=0 failed=0 groups=()
for table in tests/derive/pla/*.pla; do
  outputs=$(sed -n 's/^[[:space:]]*\.o[[:space:]]\+\([0-9]\+\).*/\1/p' "$table" | head -1)
  for ((first = 0; first < outputs; first += 8)); do groups+=("$first $table"); done
done
# Only the runs are timed: the headers are read after the clock stops.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
for ((n = 0; n < ${#groups[@]}; ++n)); do
  read -r first table <<<"${groups[n]}"
  "$derive" -b"$first" "$table" >"$out/$n" 2>/dev/null || failed=$((failed + 1))
done
end=$(date +%s.%N)
for ((n = 0; n < ${#groups[@]}; ++n)); do
  read -r t l c < <(sed -n '3s/^# \([0-9]*\) terms\?, \([0-9]*\) literals\?, \([0-9]*\) characters\?.*/\1 \2 \3/p' "$out/$n")
  terms=$((terms + ${t:-0})) literals=$((literals + ${l:-0})) characters=$((characters + ${c:-0}))
done
printf '%d groups: %d terms, %d literals, %d characters of strings, %.2f s\n' \
  "${#groups[@]}" "$terms" "$literals" "$characters" "$(echo "$end - $start" | bc)"
# A warning (exit 1) still writes its file; a run that wrote none is told.
if [ "$failed" -ne 0 ]; then echo "$failed runs ended with a warning or an error" >&2; fi
