#!/usr/bin/env bash
# Builds the benchmarks (bench/) and the headless runner in a Release build of their own, which the
# test build and scripts/run.sh leave out, and runs one benchmark program when one is named.
#   scripts/bench.sh                      build only (into build-bench/, or KORVEX_BENCH_BUILD_DIR)
#   scripts/bench.sh NAME [ARGS...]       build, then run bench/bench_NAME with the arguments
# The side-by-side runs against SimPy (bench/peer/*.sh) and bench/*.sh call this script themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KORVEX_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEX_BUILD_BENCH=ON \
      -DKORVEX_BUILD_TESTS=OFF -DKORVEX_BUILD_QT=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >&2
if [ $# -ge 1 ]; then
  name=$1
  shift
  exec "$build/bench/bench_$name" "$@"
fi
