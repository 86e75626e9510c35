#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for the given number
# of seconds, two at a time. Each starts from its committed seeds in
# fuzz/corpus/<name> and keeps what it finds in build/fuzz/corpus/<name>; the
# committed seeds are not changed. Any crash, sanitizer report, input slower
# than the time-out or memory blow-up fails the run; the input that did it is
# left in build/fuzz/artifacts/ and the target's log in build/fuzz/logs/.
#
# Usage: bash scripts/fuzz.sh SECONDS [TARGET...]
#   SECONDS  how long each target runs
#   TARGET   run only these (fuzz_dib_decode or dib_decode); default: all
# Environment: FUZZ_JOBS (targets side by side, default 2), FUZZ_TIMEOUT
# (seconds one input may take before it counts as a hang, default 10),
# FUZZ_RUNS (stop a target after this many executions, even before SECONDS).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  echo "fuzz: give the seconds per target as a whole number above 0" >&2
  exit 2
fi
seconds=$1
shift
jobs=${FUZZ_JOBS:-2}
timeout=${FUZZ_TIMEOUT:-10}
runs_limit=()
if [ -n "${FUZZ_RUNS:-}" ]; then
  [[ $FUZZ_RUNS =~ ^[0-9]+$ ]] || { echo "fuzz: FUZZ_RUNS must be a whole number" >&2; exit 2; }
  runs_limit=(-runs="$FUZZ_RUNS")
fi

# The toolchain is a setup step (scripts/setup.sh installs it), never a skip.
missing=()
command -v clang >/dev/null || missing+=("clang is not on PATH (package clang)")
command -v clang++ >/dev/null || missing+=("clang++ is not on PATH (package clang)")
if ((${#missing[@]} == 0)) &&
  ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  missing+=("clang++ cannot link -fsanitize=fuzzer,address,undefined (package libclang-rt-14-dev)")
fi
if ((${#missing[@]})); then
  echo "fuzz: FAILED before building: the fuzzer toolchain is missing (bash scripts/setup.sh installs it):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "== fuzz build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DKROMIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target fuzz_all

targets=()
if [ $# -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
else
  for name in "$@"; do targets+=("fuzz_${name#fuzz_}"); done
fi
for target in "${targets[@]}"; do
  [ -x "build/fuzz/fuzz/$target" ] || { echo "fuzz: no target $target (fuzz/$target.cpp)" >&2; exit 2; }
  [ -d "fuzz/corpus/${target#fuzz_}" ] || { echo "fuzz: $target has no seeds in fuzz/corpus/${target#fuzz_}" >&2; exit 2; }
done

mkdir -p build/fuzz/logs build/fuzz/artifacts
# One target: its own working corpus, the seeds read alongside. The fuzzer's
# exit status and its log both count: a sanitizer report fails the run even
# where the fuzzer would carry on.
run_target() {
  local target=$1 name=${1#fuzz_}
  local log=build/fuzz/logs/$target.log work=build/fuzz/corpus/$name
  mkdir -p "$work"
  local status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/$target" "$work" "fuzz/corpus/$name" -max_total_time="$seconds" "${runs_limit[@]}" -timeout="$timeout" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" \
    >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    printf 'fuzz: %-28s FAILED (exit %s) after %s executions; log %s\n' "$target" "$status" "${runs:-?}" "$log"
    grep -E 'ERROR:|runtime error:|SUMMARY:|check failed|artifact_prefix|Test unit written' "$log" | head -8 | sed 's/^/    /'
    return 1
  fi
  local took
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  printf 'fuzz: %-28s ok, %s executions in %s s\n' "$target" "${runs:-?}" "${took:-$seconds}"
}

echo "== fuzzing ${#targets[@]} targets, $seconds s each, $jobs at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: FAILED: see the logs above; rerun one input with build/fuzz/fuzz/<target> <artifact>" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
