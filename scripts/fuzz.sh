#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each of them for SECONDS, side by side, on a corpus seeded from fuzz/seeds and examples/.
# Usage: scripts/fuzz.sh SECONDS
#   FUZZ_WORKERS=N   fuzz each target with N processes (libFuzzer's -fork), default 1
#   FUZZ_BUILD=DIR   build folder, default build-fuzz
#   JOBS=N           build jobs, default all cores
# Inputs that crash or fail a check are written to DIR/artifacts; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
workers=${FUZZ_WORKERS:-1}
build=${FUZZ_BUILD:-build-fuzz}
targets=(network_file script_import csv_reader gtfs_import geojson_places)

scripts/install-deps.sh clang-14 libclang-rt-14-dev
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLINWERK_FUZZ=ON -DLINWERK_WERROR=ON -DBUILD_TESTING=OFF -DLINWERK_GUI=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzzer}"

# Inputs may reach past the readers' blocks (1 MiB for network files, 64 KiB for scripts and
# CSV tables), and the seeds below do, so that the fuzzers work on the block boundaries too.
# The script and feed limits also keep their networks below some 16000 nodes, whose matrices
# fit the fuzzer's memory limit.
declare -A max_len=([network_file]=$((3 << 19)) [script_import]=$((96 << 10))
  [csv_reader]=$((96 << 10)) [gtfs_import]=$((96 << 10)) [geojson_places]=$((64 << 10)))

artifacts="$build/artifacts"
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  cp -n fuzz/seeds/"$target"/* "$build/corpus/$target/"
done
cp -n examples/*.scr "$build/corpus/script_import/"

# Seeds larger than a block, made here rather than kept in the tree. A network of 380 nodes in
# a line (1.16 MB: the block ends inside a row of link cells), a network of 12000 types
# (1.14 MB: the block ends inside the type records), and a script of 70 KB of comment lines and
# interchange entries before the worked example's line blocks.
cells() {  # N link cells without a link
  [ "$1" -gt 0 ] && printf '\xff\xff\x00\x00\x00\x00\x00\x00%.0s' $(seq "$1")
  return 0
}
{
  printf '\x7c\x01'  # 380 nodes
  for i in $(seq 0 379); do
    if [ "$i" -lt 379 ]; then
      cells $((i + 1))
      printf '\x64\x00\x00\x00\x00\x00\x00\x00'  # 100 s to the next node
      cells $((378 - i))
    else
      cells 380
    fi
    printf '\x09\x00N%03d (L)\x00\x00\x00\x00\x00' "$i"
  done
  printf '\x01\x00\x02\x00L\x00\x64\x00'
} >"$build/corpus/network_file/380-nodes.ntw"
{
  printf '\x00\x00\xe0\x2e'  # no nodes, 12000 types
  for k in $(seq 12000); do printf '\x5b\x00T%089d\x00\x64\x00' "$k"; done
} >"$build/corpus/network_file/12000-types.ntw"
{
  for c in $(seq 400); do printf '/%098d\r\n' "$c"; done
  for e in $(seq 3000); do printf '%s\r\n%d\r\n' "R-B" $((e % 500)); done
  printf '*\r\nRed\r\nR\r\nElm\r\n100\r\nOak\r\n200\r\nAsh\r\n*\r\n'
  printf 'Blue\r\nB\r\nOak\r\n50\r\nPine\r\n*\r\n*\r\n'
} >"$build/corpus/script_import/70-kb.scr"

options=(-max_total_time="$seconds" -print_final_stats=1)
[ "$workers" -gt 1 ] && options+=(-fork="$workers" -ignore_crashes=1)

pids=()
for target in "${targets[@]}"; do
  "$build/fuzz/${target}_fuzzer" "${options[@]}" -max_len="${max_len[$target]}" \
    -dict="fuzz/$target.dict" \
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
