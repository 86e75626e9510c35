#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the native build,
# the 64-bit Windows build under Wine in a private Xvfb, and the 32-bit Windows
# build (compiled and linked only: 32-bit programs cannot run on this machine).
# Every test runs; a missing tool or display fails the run, it skips nothing.
#
# Beside the Windows tests each fuzz target runs for a 60 s smoke time in the
# background, at the lowest priority (scripts/fuzz.sh; longer runs are done by
# hand with that script); the run fails if any of them fails.
#
# Usage: bash scripts/test.sh [--real-display]
#   --real-display  run the Windows tests on the X server of $DISPLAY instead
#                   of a private one: their windows show on your desktop and
#                   the end-to-end test moves your mouse
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

for arg in "$@"; do
  case $arg in
    --real-display) export KROMIX_REAL_DISPLAY=1 ;;
    -h | --help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "test: unknown option '$arg' (see --help)" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh

# What the Windows tests under Wine need, checked before the long builds so
# that a missing piece fails the run at once and says what it is.
missing=()
need() { # tool, Debian package
  if [[ $1 == /* ]]; then [ -x "$1" ] || missing+=("$1 (package $2)")
  else command -v "$1" >/dev/null || missing+=("$1 is not on PATH (package $2)"); fi
}
need cmake cmake
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need i686-w64-mingw32-g++-posix g++-mingw-w64-i686-posix
need /usr/lib/wine/wine64 wine64
need /usr/lib/wine/wineserver wine64
need Xvfb xvfb
need xdpyinfo x11-utils
need xdotool xdotool
need import imagemagick
need convert imagemagick
need python3 python3
if ((${#missing[@]})); then
  echo "test: FAILED before building: the Windows tests under Wine (among them the end-to-end test) cannot run here:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
if [ "${KROMIX_REAL_DISPLAY:-0}" = 1 ] && ! xdpyinfo >/dev/null 2>&1; then
  echo "test: --real-display, but DISPLAY='${DISPLAY:-}' has no X server that answers" >&2
  exit 1
fi

echo "== native build and tests"
cmake -S . -B build/native -DKROMIX_BENCH=ON >/dev/null
cmake --build build/native -j"$jobs"
(cd build/native && ctest --output-on-failure --no-tests=error -j"$jobs")

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# Every report fails its test. The frame tests ask for more memory than there
# is on purpose and expect an empty answer, not the sanitizer's abort.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/native-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build/native-san -j"$jobs" --target core_tests
(cd build/native-san && ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
  ctest --output-on-failure --no-tests=error -j"$jobs")

echo "== 64-bit Windows build"
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build build/win64 -j"$jobs"

echo "== 32-bit Windows build (compile and link)"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j"$jobs"
# The shipped programs need no DLL beside them (what scripts/release.sh checks).
(cd build/win32 && ctest -L imports --output-on-failure --no-tests=error)

source scripts/wine-env.sh
wine_env_start
echo "== fuzz targets, a 60 s smoke run each, in the background at the lowest priority"
# The Windows tests under Wine spend most of their time waiting for windows
# and replies; the fuzzers take that idle time and give way to everything
# else, so the test programs' timing is not disturbed. An input counts as a
# hang only after 60 s: at the lowest priority a fuzzer may wait its turn for
# seconds. The result is checked at the end.
fuzz_log=build/fuzz-smoke.log
mkdir -p build
# A group of its own, so that a failing step ends the fuzzers with it.
FUZZ_TIMEOUT=60 setsid nice -n 19 bash scripts/fuzz.sh 60 >"$fuzz_log" 2>&1 &
fuzz_pid=$!
trap 'kill -- -"$fuzz_pid" 2>/dev/null || true; wine_env_stop' EXIT

echo "== 64-bit Windows tests under Wine"
(cd build/win64 && ctest --output-on-failure --no-tests=error)

echo "== fuzz smoke run (started with the Windows tests)"
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
trap wine_env_stop EXIT
grep -E '^(fuzz: |== )' "$fuzz_log" || true
if [ "$fuzz_status" -ne 0 ]; then
  echo "test: FAILED: the fuzz smoke run (exit $fuzz_status); its whole output is in $fuzz_log" >&2
  tail -30 "$fuzz_log" >&2
  exit 1
fi
