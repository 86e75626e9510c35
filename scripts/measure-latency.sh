#!/bin/bash
# Input-to-pixels latency of the palette window under Wine, beside the host
# stand-in, at its design size and at 1200 x 1200, against a bare window that
# repaints one colour per input; and from the input to the host stand-in's own
# window showing a grid drag step and a slider step (the stand-in draws each
# received frame at once), with frames of 320 x 200 and 1920 x 1080, beside a
# bare client's push of the same frame. Prints medians and 95th percentiles
# per interaction. A measurement, not a test.
# Usage: scripts/measure-latency.sh [bin folder of the x86_64 build]
#   default: build/win64/bin. The probe is build/native/tools/latency/latencyprobe
#   (PROBE=path to use another). SAMPLES=n (default 30) per interaction;
#   ONLY=word measures only the interactions whose name holds it;
#   SIZES=design,1200x1200 chooses the window sizes; HOST_SIZES=320x200,1920x1080
#   the frame sizes of the host rows (empty: none); SCREENSHOTS=folder for the
#   screenshot after each interaction (default build/win64/screenshots/latency).
#   LATENCY_PREVIEW=0 turns the host preview off; LATENCY_DETAIL=1 prints the
#   single samples of the tab switch and the dialog; LATENCY_TIMEOUT_MS=ms is
#   how long an input may take to show (default 3000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Room for the 1200 x 1200 window and the host beside it.
export KROMIX_XVFB_SCREEN=${KROMIX_XVFB_SCREEN:-1920x1440x24}
source "$root/scripts/wine-env.sh"
BIN=$(wine_bin_folder measure-latency "${1:-}" hostsim.exe kromix.exe e2eWindowProbe.exe latencyfloor.exe)
PROBE=${PROBE:-$root/build/native/tools/latency/latencyprobe}
if [ ! -x "$PROBE" ]; then
  echo "measure-latency: $PROBE is not built (it needs libx11-dev and libxtst-dev; cmake --build build/native)" >&2
  exit 1
fi
wine_env_start
work=$(mktemp -d /tmp/kromix-latency.XXXXXX)
trap 'rm -rf "$work"; wine_env_stop' EXIT
python3 "$root/tools/latency/measure_latency.py" --bin "$BIN" --probe "$PROBE" --work "$work" \
  --screenshots "${SCREENSHOTS:-$root/build/win64/screenshots/latency}" \
  --samples "${SAMPLES:-30}" --only "${ONLY:-}" --sizes "${SIZES:-design,1200x1200}" \
  --host-sizes "${HOST_SIZES-320x200,1920x1080}"
