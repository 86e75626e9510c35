#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the native build,
# the 64-bit Windows build under Wine in Xvfb, and the 32-bit Windows build
# (compiled and linked only: 32-bit programs cannot run on this machine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/setup.sh

echo "== native build and tests"
cmake -S . -B build/native -DKROMIX_BENCH=ON >/dev/null
cmake --build build/native -j"$jobs"
(cd build/native && ctest --output-on-failure -j"$jobs")

echo "== 64-bit Windows build, tests under Wine"
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build build/win64 -j"$jobs"

echo "== 32-bit Windows build (compile and link)"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j"$jobs"

source scripts/wine-env.sh
wine_env_start
(cd build/win64 && ctest --output-on-failure)
