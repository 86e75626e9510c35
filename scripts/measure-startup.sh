#!/bin/bash
# Start-up of kromix.exe beside hostsim.exe (100 frames of the shared-palette
# sample), from the program's start to its window on the screen, under Wine.
# Usage: scripts/measure-startup.sh [bin folder of the x86_64 build]
set -euo pipefail
BIN=${1:-/work/main/build/win64/bin}
source "$(dirname "$0")/wine-env.sh"
wine_env_start
cd "$BIN"
"$WINE64" hostsim.exe --sample=shared --frames=${FRAMES:-100} >/dev/null 2>&1 &
HOST=$!
xdotool search --sync --name "^Quelmar V5" >/dev/null
sleep 1
start=$(date +%s%N)
"$WINE64" kromix.exe >/dev/null 2>&1 &
PLUGIN=$!
xdotool search --sync --onlyvisible --name "Palette Editor" >/dev/null
end=$(date +%s%N)
echo "start-up to window shown: $(((end - start) / 1000000)) ms"
kill "$PLUGIN" "$HOST" 2>/dev/null || true
