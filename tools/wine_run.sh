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
# Wine starts with address-space randomisation off: Debian's wine64 has no
# preloader to reserve its fixed addresses, so the randomised heap now and
# then covers the page where Wine maps the shared user data (0x7ffe0000),
# and Wine then quits before the program runs, printing nothing. Without
# setarch the start is as before; tools/wine_env.sh says so.
if command -v setarch >/dev/null 2>&1; then
  exec setarch "$(uname -m)" -R "$WINE64" "$@"
fi
exec "$WINE64" "$@"
