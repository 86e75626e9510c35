#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the demo.
# Until the editor window exists this builds everything and shows the core at
# work: the colour tables and the imaging benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/native -DKROMIX_BENCH=ON >/dev/null
cmake --build build/native -j"$(nproc)"
(cd build/native && ctest -j"$(nproc)" | tail -3)
for b in build/native/bench/*_bench; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.05
done
