#!/usr/bin/env bash
# Prints the CPU time (user + sys) and the wall time of the test build from nothing: the same
# configuration as scripts/test.sh, in a scratch build folder, with the compiler cache off.
# Usage: scripts/build-cpu-time.sh [JOBS [cmake options...]]   (the scratch folder is removed afterwards)
# e.g. scripts/build-cpu-time.sh 8 -DKORVEX_PCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" for the earlier build
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
shift || true
build=$(mktemp -d "${TMPDIR:-/tmp}/korvex-build-time.XXXXXX")
trap 'rm -rf "$build"' EXIT
export CCACHE_DISABLE=1
bash scripts/configure-test-build.sh "$build" "$@" >/dev/null
TIMEFORMAT='%R %U %S'
{ time cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1; } 2>"$build/time.txt" ||
    { tail -20 "$build/build.log"; exit 1; }
read -r wall user sys <"$build/time.txt"
awk -v w="$wall" -v u="$user" -v s="$sys" -v j="$jobs" 'BEGIN {
    printf "build CPU time (user + sys): %.1f min\n", (u + s) / 60
    printf "wall time on %d jobs: %.1f min\n", j, w / 60
    printf "estimated wall time on 2 cores: %.1f min\n", (u + s) / 120
}'
