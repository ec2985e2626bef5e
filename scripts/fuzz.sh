#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each of them for SECONDS, side by side, on a corpus seeded from fuzz/seeds and examples/.
# Usage: scripts/fuzz.sh SECONDS
#   FUZZ_WORKERS=N   fuzz each target with N processes (libFuzzer's -fork), default 1
#   FUZZ_BUILD=DIR   build folder, default build-fuzz
# Inputs that crash or fail a check are written to DIR/artifacts; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
workers=${FUZZ_WORKERS:-1}
build=${FUZZ_BUILD:-build-fuzz}
targets=(network_file script_import csv_reader gtfs_import)

scripts/install-deps.sh clang-14 libclang-rt-14-dev
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLINWERK_FUZZ=ON -DLINWERK_WERROR=ON -DBUILD_TESTING=OFF -DLINWERK_GUI=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

artifacts="$build/artifacts"
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  cp -n fuzz/seeds/"$target"/* "$build/corpus/$target/"
done
cp -n examples/*.scr "$build/corpus/script_import/"

options=(-max_total_time="$seconds" -print_final_stats=1)
[ "$workers" -gt 1 ] && options+=(-fork="$workers" -ignore_crashes=1)

pids=()
for target in "${targets[@]}"; do
  "$build/fuzz/${target}_fuzzer" "${options[@]}" -dict="fuzz/$target.dict" \
    -artifact_prefix="$artifacts/$target-" "$build/corpus/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "${targets[@]}"; do
  echo "== $target (log: $build/$target.log)"
  grep -E '^#[0-9]+' "$build/$target.log" | tail -n 1 || true
  grep -E '^stat::' "$build/$target.log" || true
done
found=$(find "$artifacts" -type f | sort)
if [ -n "$found" ]; then
  echo "Findings:"
  echo "$found"
  exit 1
fi
exit "$status"
