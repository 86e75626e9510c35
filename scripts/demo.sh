#!/usr/bin/env bash
# Installs what is missing, builds the two Windows programs and runs the demo
# under Wine: the host stand-in with its bundled sample animation, and the
# palette editor beside it. With a usable display both windows open for you and
# the script waits until the palette editor ends. Without one (a server, CI)
# they run in a private X server, a short scripted edit plays (select a range,
# drag it, apply, sort, OK), and screenshots before and after are left in
# build/win64/screenshots/demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
# The probe depends on the plugin and the host stand-in, so this builds all three.
cmake --build build/win64 -j"$(nproc)" --target e2eWindowProbe

mode=()
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export KROMIX_REAL_DISPLAY=1
else
  mode=(--scripted)
  echo "demo: no usable display, playing a scripted edit in a private X server"
fi
source scripts/wine-env.sh
wine_env_start
python3 tests/e2e/palette_e2e.py demo "${mode[@]}" --bin build/win64/bin \
  --screenshots build/win64/screenshots/demo --work build/win64/demo
