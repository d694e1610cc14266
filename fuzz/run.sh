#!/usr/bin/env bash
# run.sh - builds the libFuzzer targets and runs each for a bounded time.
#
#   fuzz/run.sh [seconds] [target...]
#
# Installs clang-14 and its fuzzer runtime when they are missing, builds in
# build-fuzz/, and runs every target (or the named ones) in parallel for the
# given time (default 30 s) on a working copy of its seed corpus, so the seeds
# in the repository stay as they are. Statistics and any crash input land in
# build-fuzz/runs/<target>/. Exits non-zero when any target finds a crash.
# FUSEMILL_WERROR=ON in the environment makes a warning fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true

. tools/install_missing.sh
missing=()
command -v clang++-14 >/dev/null || missing+=(clang-14)
compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null \
  || missing+=(libclang-rt-14-dev)
command -v cmake >/dev/null || missing+=(cmake)
command -v make >/dev/null || missing+=(make)
install_missing ${missing[@]+"${missing[@]}"}

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DFUSEMILL_FUZZ=ON -DFUSEMILL_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUSEMILL_WERROR="${FUSEMILL_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j "$(nproc)"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*_fuzzer.cc; do
    name=$(basename "$source" _fuzzer.cc)
    targets+=("$name")
  done
fi

# Files that the targets write go to memory where the machine has it.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

pids=()
for name in "${targets[@]}"; do
  # Absolute paths: a target may change its working directory.
  run=$PWD/build-fuzz/runs/$name
  rm -rf "$run"
  mkdir -p "$run/corpus"
  cp fuzz/corpus/"$name"/* "$run/corpus/"
  ./build-fuzz/"$name"_fuzzer "$run/corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$run/" \
    >"$run/log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  log=build-fuzz/runs/$name/log
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  # The last status line carries the coverage; the final stats the executions.
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' "$log" | tail -1 || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  speed=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  echo "$name: $result, ${runs:-?} executions (${speed:-?}/s), $cov"
  if [ "$result" = FAILED ]; then
    tail -40 "$log"
    ls build-fuzz/runs/"$name"/crash-* build-fuzz/runs/"$name"/leak-* \
      build-fuzz/runs/"$name"/timeout-* build-fuzz/runs/"$name"/oom-* 2>/dev/null || true
  fi
done
exit $status
