#!/usr/bin/env bash
# wine_ctest.sh - runs the tests of a Windows build under Wine, in a fresh
# prefix that is removed afterwards:
#   tools/wine_ctest.sh BUILD_DIR [CTEST_ARGS...]
set -euo pipefail
build=$1
shift
. "$(dirname "$0")/wine_env.sh"
trap wine_stop EXIT
wine_start "$build/fusemill.exe"
ctest --test-dir "$build" "$@"
