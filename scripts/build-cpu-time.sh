#!/usr/bin/env bash
# Prints the CPU time (user + sys) and the wall time of the test build from nothing: the same
# configuration as scripts/test.sh, in a scratch build folder, with the compiler cache off.
# Usage: scripts/build-cpu-time.sh [JOBS]   (the scratch folder is removed afterwards)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
build=$(mktemp -d "${TMPDIR:-/tmp}/korvex-build-time.XXXXXX")
trap 'rm -rf "$build"' EXIT
export CCACHE_DISABLE=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DKORVEX_SANITIZE=ON -DKORVEX_SHARED_SYSTEM=ON >/dev/null
TIMEFORMAT='%R %U %S'
{ time cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1; } 2>"$build/time.txt" ||
    { tail -20 "$build/build.log"; exit 1; }
read -r wall user sys <"$build/time.txt"
awk -v w="$wall" -v u="$user" -v s="$sys" -v j="$jobs" 'BEGIN {
    printf "build CPU time (user + sys): %.1f min\n", (u + s) / 60
    printf "wall time on %d jobs: %.1f min\n", j, w / 60
    printf "estimated wall time on 2 cores: %.1f min\n", (u + s) / 120
}'
