#!/usr/bin/env bash
# valgrind.sh - runs fusemill under valgrind on a full 64 KiB image and on
# every failure path; fails on any memory error or definite leak, or on an
# exit code other than the expected one.
#
#   tools/valgrind.sh [build-dir]     (default: build-valgrind)
#
# The build directory is configured with FUSEMILL_STATIC=OFF: in the static
# binary the C library's malloc is a local symbol that valgrind can't
# replace, and its start-up code reads memory that memcheck takes for
# uninitialised; linked to the shared C library, the run checks our code
# alone.
#
# Memory still reachable at exit is expected: every run ends through exit()
# with the run's objects alive. Out of memory is not run here: valgrind
# needs far more address space than the limit that provokes it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-valgrind}

. tools/install_missing.sh
missing=()
command -v valgrind >/dev/null || missing+=(valgrind)
command -v cmake >/dev/null || missing+=(cmake)
install_missing ${missing[@]+"${missing[@]}"}
cmake -S . -B "$build" -DFUSEMILL_STATIC=OFF $([ -f "$build/CMakeCache.txt" ] || echo -DFUSEMILL_TESTS=OFF) \
  >/dev/null
cmake --build "$build" -j 4 --target fusemill >/dev/null
binary=$(cd "$build" && pwd)/fusemill

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'A0 A1 & D0\n-iresponse.hex\n' >"$work/list.rsp"
mkdir "$work/adir"

failures=0
# check <expected exit code> <what> <arguments...>
check() {
  local expected=$1 what=$2
  shift 2
  local log=$work/valgrind.log code=0
  (cd "$work" && valgrind --leak-check=full --error-exitcode=1 --log-file="$log" \
    "$binary" "$@" </dev/null >/dev/null 2>&1) || code=$?
  local errors definite
  errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log")
  definite=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$log")
  if [ "$code" = "$expected" ] && [ "$errors" = 0 ] && [ "${definite:-0}" = 0 ]; then
    echo "ok    $what (exit $code, 0 errors, definitely lost ${definite:-0})"
  else
    echo "FAIL  $what (exit $code, expected $expected; errors ${errors:-?}; definitely lost ${definite:-?})"
    cat "$log"
    failures=$((failures + 1))
  fi
}

check 0 "full 64 KiB image" 'A0A1&D0' 'AfAe|!D7' 'A3 A4 ! & D3 # note' -iout.hex
check 0 "strings from a response file" -xlist.rsp
# Enough work that the blocks are spread over threads.
heavy=()
for ((k = 0; k < 16; k++)); do
  text="AfA$((k % 10))&"
  for ((i = 0; i < 40; i++)); do text+="A$(((i + k) % 10))|A$(((i * 7 + k) % 16 < 10 ? (i * 7 + k) % 16 : 9))&"; done
  heavy+=("$text D$((k % 8))")
done
check 0 "heavy strings over threads" "${heavy[@]}" -iheavy.hex
check 0 "no argument: usage" 
check 2 "missing response file" -xmissing A0D0 -iout.hex
check 2 "response file that is a directory" -xadir A0D0 -iout.hex
check 2 "response file whose read fails" -x/proc/self/mem A0D0 -iout.hex
check 1 "unrecognised argument" A0D0 -iout.hex -q
check 1 "no strings" -iout.hex
check 1 "no output file" A0D0 -i
check 1 "bad RPN string" D0 -iout.hex
check 1 "stack overflow" A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0 -iout.hex
check 1 "stack underflow" 'A0&D0' -iout.hex
check 1 "stack residue" A0A1D0 -iout.hex
check 1 "output directory missing" A0D0 -inodir/out.hex
check 1 "output device full" AfD0 -i/dev/full

if [ $failures -gt 0 ]; then
  echo "valgrind: $failures run(s) failed"
  exit 1
fi
echo "valgrind: every run clean"
