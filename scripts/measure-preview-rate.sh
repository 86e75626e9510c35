#!/bin/bash
# How many frames the host stand-in receives per second while a slider's arrow
# is held down and while the pointer drags across a gradient bar (each change
# is pushed as soon as its input is handled, changes made while a push waits
# go out together after it, so the host sets the pace), and whether the last
# frame shows the colour the palette window shows. Runs under Wine in
# a private X server (KROMIX_REAL_DISPLAY=1 uses $DISPLAY instead).
# Usage: scripts/measure-preview-rate.sh [bin folder of the x86_64 build]
#   default: build/win64/bin of this checkout. HOLD_S=s (default 4) is how
#   long each input is held.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$root/build/win64/bin}" 2>/dev/null && pwd) || {
  echo "measure-preview-rate: no folder ${1:-$root/build/win64/bin}; build the x86_64 programs first" >&2
  exit 1
}
source "$root/scripts/wine-env.sh"
wine_env_start
work=$(mktemp -d /tmp/kromix-rate.XXXXXX)
trap 'rm -rf "$work"; wine_env_stop' EXIT
python3 "$root/tests/e2e/palette_e2e.py" preview-rate --bin "$BIN" --work "$work/run" \
  --screenshots "$work/screenshots" --hold "${HOLD_S:-4}"
