#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks (Release) and runs them all, then prints the
# table of times and ratios (medians of the repetitions). Extra arguments go to every benchmark
# program instead of the default three repetitions after a warm-up, for example
#   scripts/bench.sh --benchmark_filter=route/.*/1000
# The JSON of the run is kept in build-bench/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev libboost-graph-dev unzip
jobs=$(nproc)

# The preset "bench": Release, with the desktop program (for qt_go_bench) and without the tests,
# in build-bench/.
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target route_bench file_bench go_bench memory_bench gtfs_bench \
  matrix_bench qt_go_bench matrix_threads_bench route_options_bench map_bench timetable_bench

results=build-bench/bench-results
rm -rf "$results"
mkdir -p "$results"
arguments=("$@")
if [ ${#arguments[@]} -eq 0 ]; then
  arguments=(--benchmark_repetitions=3 --benchmark_min_warmup_time=0.2)
fi
for program in route_bench file_bench go_bench qt_go_bench memory_bench gtfs_bench matrix_bench \
  matrix_threads_bench route_options_bench map_bench timetable_bench; do
  echo "== $program"
  "build-bench/bench/$program" --benchmark_out="$results/$program.json" \
    --benchmark_out_format=json "${arguments[@]}"
done
echo
python3 bench/report.py "$results"/*.json
