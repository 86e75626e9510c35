#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the native build,
# and the tests of both Windows builds under Wine, the 32-bit one (the form
# that ships) under Wine's 32-bit loader and the 64-bit one under wine64, side
# by side, each in a private Xvfb and Wine prefix of its own.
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
need /usr/lib/wine/wine wine32:i386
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

echo "== 32-bit Windows build"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j"$jobs"

source scripts/wine-env.sh
# Some virtual machines' kernels refuse every 32-bit x86 program ("Exec format
# error") although the 32-bit loader is installed, and no package changes
# that. There the 32-bit build's Wine tests cannot run: the run says so at its
# start and at its end, runs the import and x87 checks of the 32-bit programs only, and
# does not count them as tested. Any other failure of the loader fails the run.
win32_refused=
win32_probe_status=0
win32_probe=$("$WINE32" --version 2>&1) || win32_probe_status=$?
if [ "$win32_probe_status" -ne 0 ]; then
  if [ "$win32_probe_status" -eq 126 ] && grep -q "Exec format error" <<<"$win32_probe"; then
    win32_refused="this machine's kernel refuses to start 32-bit programs (\"Exec format error\" from $WINE32)"
    echo "== NOTE: the 32-bit Windows tests cannot run here: $win32_refused"
  else
    echo "test: FAILED: the 32-bit Wine loader $WINE32 does not start (exit $win32_probe_status): $win32_probe" >&2
    exit 1
  fi
fi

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
trap 'kill -- -"$fuzz_pid" 2>/dev/null || true' EXIT

# One build's tests in a Wine environment of its own (a private Xvfb, prefix
# and wineserver), so that two builds' windows, clipboards and mice never meet.
windows_tests() { # build folder, Wine loader
  (wine_env_start "$2" && cd "$1" && ctest --output-on-failure --no-tests=error)
}
# The 32-bit tests run beside the 64-bit ones, their output kept in a log that
# is shown when they end. On the user's own display they would share one mouse,
# so there they run one after the other.
win32_log=build/win32-tests.log
if [ -n "$win32_refused" ]; then
  echo "== 32-bit Windows build: the import and x87 checks of its programs only (see the note above)"
  win32_status=0
  (cd build/win32 && ctest -L 'imports|x87' --output-on-failure --no-tests=error) || win32_status=$?
  echo "== 64-bit Windows tests under Wine"
  win64_status=0
  windows_tests build/win64 "$WINE64" || win64_status=$?
elif [ "${KROMIX_REAL_DISPLAY:-0}" = 1 ]; then
  echo "== 64-bit Windows tests under Wine"
  win64_status=0
  windows_tests build/win64 "$WINE64" || win64_status=$?
  echo "== 32-bit Windows tests under Wine (the shipped form)"
  win32_status=0
  windows_tests build/win32 "$WINE32" 2>&1 | tee "$win32_log" || win32_status=$?
else
  echo "== 32-bit Windows tests under Wine (the shipped form), in the background; log: $win32_log"
  # A process group of its own (job control on for this start), so that a
  # failing or interrupted run ends it with everything it started.
  set -m
  windows_tests build/win32 "$WINE32" >"$win32_log" 2>&1 &
  win32_pid=$!
  set +m
  trap 'kill -- -"$fuzz_pid" -"$win32_pid" 2>/dev/null || true' EXIT
  echo "== 64-bit Windows tests under Wine"
  win64_status=0
  windows_tests build/win64 "$WINE64" || win64_status=$?
  win32_status=0
  wait "$win32_pid" || win32_status=$?
  echo "== 32-bit Windows tests under Wine (the shipped form), from $win32_log"
  cat "$win32_log"
fi
windows_failed=()
[ "$win64_status" -eq 0 ] || windows_failed+=("64-bit (exit $win64_status)")
[ "$win32_status" -eq 0 ] || windows_failed+=("32-bit (exit $win32_status)")

echo "== fuzz smoke run (started with the Windows tests)"
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
trap - EXIT
grep -E '^(fuzz: |== )' "$fuzz_log" || true
if [ "$fuzz_status" -ne 0 ]; then
  echo "test: FAILED: the fuzz smoke run (exit $fuzz_status); its whole output is in $fuzz_log" >&2
  tail -30 "$fuzz_log" >&2
  exit 1
fi
if ((${#windows_failed[@]})); then
  echo "test: FAILED: the Windows tests under Wine of the ${windows_failed[*]} build" >&2
  exit 1
fi
if [ -n "$win32_refused" ]; then
  echo "test: passed, but the 32-bit Windows tests did NOT run: $win32_refused; only the import and x87 checks of the 32-bit programs ran"
fi
