#!/bin/bash
# run.sh - times fusemill against cp, a floor program and a Python peer on
# fixed workloads.
#
# Usage: bench/run.sh [--quick]
#   FUSEMILL=path   time this binary instead of building one (e.g. an older build)
#   FUSEMILL_CHECK=path  the same for fusemill-check (default: beside FUSEMILL,
#                   or built with it)
#   PEER=path       the peer script (default ../shared/bench/peer_intelhex.py
#                   beside the project root)
#   RUNS=n          hyperfine runs per command (default 100; the peer gets 3)
#   OUTPUT=missing  remove each output file before every run (default: the
#                   file of the run before is there, as when a user re-runs)
#   --quick         skip the Python peer and the scaling series
# Needs hyperfine, g++ (for the floor), python3 with the intelhex module
# (Debian python3-intelhex), /usr/bin/time, and strace for the system call
# counts. Prints tables of medians and ratios; nothing is kept.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
runs=${RUNS:-100}
output=${OUTPUT:-exists}
peer_script=${PEER:-$root/../shared/bench/peer_intelhex.py}
quick=0
[ "${1:-}" = "--quick" ] && quick=1

# A FUSEMILL given alone is timed as given, its checker the one beside it:
# building here would time this tree's binary under the other one's name.
fusemill=${FUSEMILL:-}
if [ -z "$fusemill" ]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release \
    -DFUSEMILL_TESTS=OFF >/dev/null
  cmake --build "$root/build-bench" --target fusemill fusemill-check -j4 >/dev/null
  fusemill=$root/build-bench/fusemill
fi
fusemill=$(cd "$(dirname "$fusemill")" && pwd)/$(basename "$fusemill")
check=${FUSEMILL_CHECK:-$(dirname "$fusemill")/fusemill-check}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 "$here/make_workloads.py" "$work"
# The floor: a static process that writes the output's bytes in one write.
g++ -O2 -static -o floor "$here/floor.cc"

# The strings of a workload file as single-quoted words (they hold no quote).
words() { sed "s/.*/'&'/" "$1" | tr '\n' ' '; }

# median_ms JSON INDEX: the median of one command of a hyperfine export.
median_ms() {
  /usr/bin/python3 -c 'import json,sys
r = json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]
print("%.3f" % (r["median"] * 1000))' "$1" "$2"
}
ratio() { /usr/bin/python3 -c "print('%.2f' % ($1 / $2))"; }

# peak_and_faults COMMAND...: "peak-KiB minor-faults" of one run.
peak_and_faults() { /usr/bin/time -f '%M %R' "$@" 2>&1 >/dev/null | tail -1; }
peak_kib() {
  local pf
  pf=$(peak_and_faults "$@")
  echo "${pf% *}"
}
# syscalls COMMAND...: the system calls of one run, or - without strace.
syscalls() {
  command -v strace >/dev/null || { echo -; return; }
  strace -f -c -o strace.txt "$@" >/dev/null 2>&1 || true
  awk '$NF == "total" { print $4 }' strace.txt  # percent, seconds, usecs/call, calls
}

# time_workload NAME FILE [PREFIX...]: one hyperfine run of fusemill, cp of
# its output and the floor, side by side; prints the row.
time_workload() {
  local name=$1 file=$2
  shift 2
  local args prepare=()
  args=$(words "$file")
  "$fusemill" $(cat "$file") -iref.hex >/dev/null 2>&1
  if [ "$output" = missing ]; then
    # One preparation per command, each removing only its own output, so
    # that the image of the last timed run is still there to be compared.
    prepare=(--prepare "rm -f out.hex" --prepare "rm -f copy.hex" --prepare "rm -f floor.hex")
  fi
  "$@" hyperfine -N --style none --warmup 10 --runs "$runs" --export-json t.json \
    ${prepare[@]+"${prepare[@]}"} \
    "$fusemill $args -iout.hex" "cp ref.hex copy.hex" "./floor ref.hex floor.hex" >/dev/null 2>&1
  cmp -s ref.hex out.hex || echo "note: the timed run wrote another image"
  local fm cp_ms floor_ms pf
  fm=$(median_ms t.json 0)
  cp_ms=$(median_ms t.json 1)
  floor_ms=$(median_ms t.json 2)
  pf=$(peak_and_faults "$@" "$fusemill" $(cat "$file") -iout.hex)
  printf '%-8s %9s %8s %8s %7s %8s %9s %7s %9s\n' "$name" "$fm" "$cp_ms" "$floor_ms" \
    "$(ratio "$fm" "$cp_ms")" "$(ratio "$fm" "$floor_ms")" "${pf% *}" "${pf#* }" \
    "$(syscalls "$@" "$fusemill" $(cat "$file") -iout.hex)"
}

echo "fusemill: $fusemill"
echo "output file before each run: $output"
echo
printf '%-8s %9s %8s %8s %7s %8s %9s %7s %9s\n' workload "fm ms" "cp ms" "floor ms" "x cp" \
  "x floor" "peak KiB" faults syscalls
time_workload w1 w1.txt
time_workload w2 w2.txt
time_workload w3 w3.txt
if [ "$(nproc)" -ge 2 ] && command -v taskset >/dev/null; then
  time_workload w3@0,1 w3.txt taskset -c 0,1
fi
printf '%-8s %9s %8s %8s %7s %8s %9s %7s %9s\n' floor - - - - - \
  $(peak_and_faults ./floor ref.hex floor.hex) "$(syscalls ./floor ref.hex floor.hex)"

# fusemill-check evaluates the same strings with the same sliced evaluator,
# so checking a 64 KiB design costs about a fusemill run. Its exit code says
# whether it found something (W2's random strings hold constant ones), so
# failures are not errors here.
if [ -x "$check" ]; then
  echo
  printf '%-8s %12s %12s %10s\n' workload "fusemill ms" "check ms" "check/fm"
  for w in w1 w2; do
    args=$(words "$w.txt")
    hyperfine -N -i --style none --warmup 10 --runs "$runs" --export-json "$w.check.json" \
      "$fusemill $args -i$w.out" "$check -q $args -i$w.out" >/dev/null 2>&1
    fm=$(median_ms "$w.check.json" 0)
    ck=$(median_ms "$w.check.json" 1)
    ratio=$(/usr/bin/python3 -c "print('%.2f' % ($ck / $fm))")
    printf '%-8s %12s %12s %10s\n' "$w" "$fm" "$ck" "$ratio"
  done
fi

# Verifying a read-back of the 64 KiB image of w1, as Intel HEX (fusemill's
# own file) and as a binary dump, against the fusemill run that wrote it.
if [ -x "$check" ]; then
  echo
  echo "read-back: fusemill-check -v on the 64 KiB image of w1"
  "$fusemill" $(cat w1.txt) -iw1.hex >/dev/null 2>&1
  # The binary dump: the data bytes of fusemill's records, in their order.
  /usr/bin/python3 -c 'import sys
image = bytearray()
for line in open(sys.argv[1]):
    record = bytes.fromhex(line.strip()[1:])
    if record[3] == 0:
        image += record[4:-1]
open(sys.argv[2], "wb").write(image)' w1.hex w1.bin
  args=$(words w1.txt)
  hyperfine -N -i --style none --warmup 10 --runs "$runs" --export-json rb.json \
    "$fusemill $args -iw1.out" "$check -q $args -iw1.out" \
    "$check -q $args -iw1.out -vw1.hex" "$check -q $args -iw1.out -vw1.bin" >/dev/null 2>&1
  printf '%-28s %12s %12s %10s\n' command "median ms" "x fusemill" "peak KiB"
  fm=$(median_ms rb.json 0)
  labels=("fusemill" "fusemill-check" "fusemill-check -v HEX" "fusemill-check -v binary")
  extra=("" "" "-vw1.hex" "-vw1.bin")
  for i in 0 1 2 3; do
    ms=$(median_ms rb.json "$i")
    ratio=$(/usr/bin/python3 -c "print('%.2f' % ($ms / $fm))")
    if [ "$i" = 0 ]; then
      rss=$(peak_kib "$fusemill" $(cat w1.txt) -iw1.out)
    else
      rss=$(peak_kib "$check" -q $(cat w1.txt) -iw1.out ${extra[$i]})
    fi
    printf '%-28s %12s %12s %10s\n' "${labels[$i]}" "$ms" "$ratio" "$rss"
  done
  "$check" -q $(cat w1.txt) -iw1.out -vw1.hex -vw1.bin | grep -c "holds the image" | grep -qx 2 ||
    echo "note: a read-back of w1 did not verify"
fi

[ "$quick" = 1 ] && exit 0

echo
args=$(words w1.txt)
hyperfine -N --style none --warmup 1 --runs 3 --export-json peer.json \
  "/usr/bin/python3 $peer_script w1.peer $args" >/dev/null 2>&1
"$fusemill" $(cat w1.txt) -iw1.hex >/dev/null 2>&1
hyperfine -N --style none --warmup 10 --runs "$runs" --export-json fm.json \
  "$fusemill $args -iw1.hex" >/dev/null 2>&1
peer=$(median_ms peer.json 0)
echo "peer on w1: $peer ms, $(/usr/bin/python3 -c "print('%.0f' % ($peer / $(median_ms fm.json 0)))") times fusemill"
cmp <(tr -d '\r' <w1.hex) <(tr -d '\r' <w1.peer) >/dev/null ||
  echo "note: the peer's image lines differ from fusemill's"

echo
echo "scaling: whole-process median ms (strings of 255 characters)"
printf '%-10s' "image"
for count in 1 4 16 64; do printf '%12s' "$count str"; done
printf '%12s\n' "peak KiB"
for bits in 8 9 10 11 12 13 14 15 16; do
  size=$((1 << bits))
  cmds=()
  for count in 1 4 16 64; do
    cmds+=("$fusemill $(words "s${bits}_$count.txt") -is.out")
  done
  hyperfine -N --style none --warmup 5 --runs "$runs" --export-json s.json \
    "${cmds[@]}" >/dev/null 2>&1
  printf '%-10s' "$size B"
  for i in 0 1 2 3; do printf '%12s' "$(median_ms s.json "$i")"; done
  pf=$(peak_and_faults "$fusemill" $(cat "s${bits}_64.txt") -is.out)
  printf '%12s\n' "${pf% *}"
done
