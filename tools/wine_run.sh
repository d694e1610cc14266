#!/bin/sh
# wine_run.sh - runs a Windows program under Wine with exactly the given
# arguments: wine_run.sh PROGRAM.exe ARGS... Its streams and exit code are
# the program's. tools/wine_env.sh sets up the prefix and names WINE64.
if [ -z "${WINE64:-}" ]; then
  for WINE64 in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64 wine64; do
    [ -x "$WINE64" ] && break
  done
fi
# A Windows program can't ignore SIGXFSZ itself, and Wine leaves it at its
# default, which ends the process: ignored, a write past the file-size
# limit fails as it would on a full disk.
trap '' XFSZ
exec "$WINE64" "$@"
