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
terms=0 literals=0 characters=0 groups=0
start=$(date +%s.%N)
for table in tests/derive/pla/*.pla; do
  outputs=$(sed -n 's/^[[:space:]]*\.o[[:space:]]\+\([0-9]\+\).*/\1/p' "$table" | head -1)
  for ((first = 0; first < outputs; first += 8)); do
    read -r t l c < <("$derive" -b"$first" "$table" 2>/dev/null |
      sed -n '3s/^# \([0-9]*\) terms\?, \([0-9]*\) literals\?, \([0-9]*\) characters\?.*/\1 \2 \3/p')
    terms=$((terms + t)) literals=$((literals + l)) characters=$((characters + c))
    groups=$((groups + 1))
  done
done
end=$(date +%s.%N)
printf '%d groups: %d terms, %d literals, %d characters of strings, %.2f s\n' \
  "$groups" "$terms" "$literals" "$characters" "$(echo "$end - $start" | bc)"
