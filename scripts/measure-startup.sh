#!/bin/bash
# Start-up of kromix.exe beside hostsim.exe (100 frames of the shared-palette
# sample), from the program's start to its window on the screen, under Wine
# in a private X server (KROMIX_REAL_DISPLAY=1 uses $DISPLAY instead).
# Usage: scripts/measure-startup.sh [bin folder of the x86_64 build]
#   default: build/win64/bin of this checkout. FRAMES=n changes the frame
#   count; HOST_OPTIONS="..." adds options of the host stand-in (e.g.
#   --item-per-conversation); WAIT_S=s (default 120) bounds each wait for a
#   window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
BIN=$(wine_bin_folder measure-startup "${1:-}" hostsim.exe kromix.exe)
WAIT_S=${WAIT_S:-120}
wine_env_start

# Polls for a shown window whose name matches, until the deadline; xdotool's
# own --sync waits for ever and looks only twice a second.
wait_window() { # name pattern, what, pid of the program that shows it
  local deadline=$((SECONDS + WAIT_S))
  until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    if ! kill -0 "$3" 2>/dev/null; then
      echo "measure-startup: $2 ended before its window came" >&2
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "measure-startup: no window of $2 within $WAIT_S s" >&2
      return 1
    fi
    sleep 0.01
  done
}

cd "$BIN"
"$WINE64" hostsim.exe --sample=shared --frames="${FRAMES:-100}" ${HOST_OPTIONS:-} >/dev/null 2>&1 &
HOST=$!
wait_window "^Quelmar V5" "hostsim.exe" "$HOST"
sleep 1
start=$(date +%s%N)
"$WINE64" kromix.exe >/dev/null 2>&1 &
PLUGIN=$!
wait_window "Palette Editor" "kromix.exe" "$PLUGIN"
end=$(date +%s%N)
echo "start-up to window shown: $(((end - start) / 1000000)) ms"
kill "$PLUGIN" "$HOST" 2>/dev/null || true
