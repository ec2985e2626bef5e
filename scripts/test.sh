#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks that every source carries its licence line and that no
# function of src/ is longer than 60 lines, builds everything with warnings as errors and runs
# every test; then builds and runs the whole suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer. First it builds everything once as Release (where the optimizer
# warns of other things) and runs each fuzzer for a few seconds, so that neither rots. The
# builds are those of the presets "default" (build-test/), "asan" (build-asan/) and "release"
# (build-release/), and build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every source carries the licence's SPDX line.
scripts/add-spdx.sh --check
# The functions of src/ longer than 40 lines are listed; one over 60 fails.
scripts/function-lengths.sh
jobs=${JOBS:-$(nproc)}

cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
JOBS=$jobs scripts/fuzz.sh "${FUZZ_SECONDS:-5}"

for preset in default asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
