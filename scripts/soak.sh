#!/bin/bash
# The full soak under Wine in a private X server (KROMIX_REAL_DISPLAY=1 uses
# $DISPLAY instead): 10,000 preview pushes of a 640x480 frame to a hidden
# hostsim.exe and 10,000 history steps (a colour change, undo, redo) in the
# palette window, with the handles, GDI and USER objects and memory sampled
# after the warm-up, every 1000 and at the end. It prints the table and fails
# naming what grew. Usage: scripts/soak.sh [bin folder of the x86_64 build]
#   default: build/win64/bin of this checkout. PUSHES=n, STEPS=m and EVERY=k
#   change the counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
BIN=$(wine_bin_folder soak "${1:-}" hostsim.exe soak.exe)
wine_env_start

start=$SECONDS
status=0
(cd "$BIN" && "$WINE64" soak.exe --pushes="${PUSHES:-10000}" --steps="${STEPS:-10000}" \
  --every="${EVERY:-1000}") || status=$?
echo "soak: $((SECONDS - start)) s under Wine, exit status $status"
exit "$status"
