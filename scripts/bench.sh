#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (Release) and runs them all, then prints the
# table of times and ratios. Extra arguments go to every benchmark program, for example
#   scripts/bench.sh --benchmark_filter=route/.*/1000
# The JSON of the run is kept in build-bench/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev libboost-graph-dev
jobs=$(nproc)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLINWERK_BENCH=ON -DBUILD_TESTING=OFF \
  -DLINWERK_GUI=OFF >/dev/null
cmake --build build-bench -j"$jobs" --target route_bench file_bench go_bench memory_bench \
  matrix_bench

results=build-bench/bench-results
rm -rf "$results"
mkdir -p "$results"
for program in route_bench file_bench go_bench memory_bench matrix_bench; do
  echo "== $program"
  "build-bench/bench/$program" --benchmark_out="$results/$program.json" \
    --benchmark_out_format=json "$@"
done
echo
python3 bench/report.py "$results"/*.json
