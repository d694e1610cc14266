# wine_env.sh - sourced by the scripts that run Windows builds under Wine.
#
#   . tools/wine_env.sh
#   wine_start          # a fresh prefix, a warm persistent server
#   ...                 # run .exe files with tools/wine_run.sh ("$WINE_RUN")
#   wine_stop           # the server stopped, the prefix removed
#
# Everything runs headless: no display, no crash dialog, no error lines.

# Debian's wine64 package keeps its programs out of PATH.
wine_find() {
  local name=$1 dir
  for dir in /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /usr/bin; do
    if [ -x "$dir/$name" ]; then
      echo "$dir/$name"
      return 0
    fi
  done
  command -v "$name"
}

# Makes a fresh WINEPREFIX, starts one persistent server with its streams
# away from ours and warms it with a first run: without that, Wine's services
# hold a captured pipe open and each run waits seconds, or hangs. The
# optional argument is an .exe for the warm-up run.
wine_start() {
  WINE64=$(wine_find wine64) || { echo "wine64 is not installed" >&2; return 1; }
  WINESERVER64=$(wine_find wineserver64) || { echo "wineserver64 is not installed" >&2; return 1; }
  WINE_RUN=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine_run.sh
  # Every start goes through wine_run.sh, which turns address-space
  # randomisation off; where that can't be done, starts may fail silently.
  command -v setarch >/dev/null || echo "setarch (util-linux) is missing: Wine starts with" \
    "address-space randomisation on, and now and then a run fails at its start with no output" >&2
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/fusemill-wine-XXXXXX")
  FUSEMILL_WINE_PREFIX=$WINEPREFIX  # the one prefix wine_stop may remove
  export WINE64 WINESERVER64 WINEPREFIX WINE_RUN
  export WINEDEBUG=-all
  # No Mono or Gecko installers; a crash ends the program with a code
  # instead of starting the debugger, which exits 0 and writes to stdout.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  unset DISPLAY
  "$WINE_RUN" wineboot --init </dev/null >/dev/null 2>&1 || { echo "wineboot failed" >&2; return 1; }
  "$WINESERVER64" -w
  "$WINESERVER64" -p </dev/null >/dev/null 2>&1
  # A few runs, until the services that the first one starts have settled.
  if [ $# -gt 0 ]; then
    local run
    for run in 1 2 3; do
      "$WINE_RUN" "$1" </dev/null >/dev/null 2>&1 || true
    done
    sleep 1
  fi
}

# Stops the server and removes the prefix that wine_start made, never one
# that the caller's environment named; safe to call more than once.
wine_stop() {
  if [ -n "${FUSEMILL_WINE_PREFIX:-}" ] && [ -d "$FUSEMILL_WINE_PREFIX" ]; then
    WINEPREFIX=$FUSEMILL_WINE_PREFIX "${WINESERVER64:-wineserver64}" -k >/dev/null 2>&1 || true
    rm -rf "$FUSEMILL_WINE_PREFIX"
  fi
  FUSEMILL_WINE_PREFIX=
}
