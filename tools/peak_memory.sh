#!/usr/bin/env bash
# peak_memory.sh - the peak memory (maximum resident set size, from GNU
# time) of fusemill on the largest inputs it is tested with, then of
# fusemill-check on inputs that once made its memory or output quadratic,
# with the bytes it prints.
#
#   tools/peak_memory.sh [build-dir]     (default: build, configured if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. tools/install_missing.sh
missing=()
[ -x /usr/bin/time ] || missing+=(time)
command -v cmake >/dev/null || missing+=(cmake)
install_missing ${missing[@]+"${missing[@]}"}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DFUSEMILL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target fusemill fusemill-check >/dev/null
binary=$(cd "$build" && pwd)/fusemill
checker=$(cd "$build" && pwd)/fusemill-check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 200000 arguments need more room for exec than the usual 8 MiB stack gives.
ulimit -s 65536
mapfile -t many < <(for ((i = 0; i < 199999; i++)); do echo 'A0D0'; done)
awk 'BEGIN { for (i = 0; i < 999999; i++) print (i % 2 ? "# note" : "A0 A1 & D0"); printf "-iout.hex" }' \
  >million.rsp
# Each run of 255 characters a string of its own: "A0", blanks, "D0".
awk 'BEGIN { unit = "A0"; for (i = 0; i < 251; i++) unit = unit " "; unit = unit "D0";
             tail = "A1"; for (i = 0; i < 36; i++) tail = tail " "; tail = tail "D1";
             s = ""; for (i = 0; i < 392; i++) s = s unit; s = s tail;
             for (l = 0; l < 10; l++) print s; print "-iout.hex" }' >long.rsp
awk 'BEGIN { for (i = 0; i < 1000000; i++) print "A0D0" }' >bulk.rsp

# One sound line of 512 KiB and one of 1 MiB, each run of 255 characters
# "A0", blanks and "D0"; an argument of 131,071 bytes of skipped "~".
for size in 2056 4112; do
  awk -v n=$size 'BEGIN { unit = "A0"; for (i = 0; i < 251; i++) unit = unit " "; unit = unit "D0";
                          s = ""; for (i = 0; i < n; i++) s = s unit; print s; print "-iout.hex" }' \
    >line$size.rsp
done
traps=$(awk 'BEGIN { s = "A0D0"; while (length(s) + 2 <= 131071) s = s " ~"; printf "%s", s }')
# A million overlapping records, and a chip read back as 2 zero bytes.
awk 'BEGIN { for (i = 0; i < 1000000; i++) print ":0100000000FF"; print ":00000001FF" }' \
  >overlaps.hex
printf '\0\0' >zeros.bin

# measure <what> <arguments...>; the checker's runs also give what they print
measure() {
  local what=$1
  shift
  local code=0
  /usr/bin/time -v -o time.log "$program" "$@" >stdout.log || code=$?
  local rss seconds
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.log)
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' time.log)
  printf '%-46s exit %s  peak %7s KiB  %s' "$what" "$code" "$rss" "$seconds"
  [ "$program" = "$checker" ] && printf '  printed %s bytes' "$(wc -c <stdout.log)"
  printf '\n'
}

program=$binary

measure "one string, 64 KiB image" 'AfAe|!D7' -iout.hex
measure "eight strings, 64 KiB image" 'A0A1&D0' 'A2A3|D1' 'A4!D2' 'A5A6&D3' 'A7D4' 'A8A9|D5' \
  'AaAb&D6' 'AcAdAeAf&&&D7' -iout.hex
measure "200000 arguments" "${many[@]}" -iout.hex
measure "response file of 1000000 lines" -xmillion.rsp
measure "1000000 strings from a response file" -xbulk.rsp -iout.hex
measure "10 lines of 100000 characters" -xlong.rsp

program=$checker
measure "check: a response-file line of 512 KiB" -xline2056.rsp
measure "check: a response-file line of 1 MiB" -xline4112.rsp
measure "check: an argument of 131071 bytes of traps" "$traps" -iout.hex
measure "check: 1000000 overlapping records" -q -voverlaps.hex A0D0 -iout.hex
measure "check: a read-back of /dev/zero" -q -v/dev/zero A0D0 -iout.hex
measure "check: 2 bytes against 2056 strings" -q -vzeros.bin -xline2056.rsp
