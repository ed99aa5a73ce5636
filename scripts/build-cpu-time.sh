#!/usr/bin/env bash
# Prints the CPU time (user + sys) and the wall time of the test build from nothing, and of the test
# run in that build: the same configuration and run as scripts/test.sh, in a scratch build folder,
# with the compiler cache off; then the whole, and an estimate for a two-core machine.
# Usage: scripts/build-cpu-time.sh [JOBS [cmake options...]]   (the scratch folder is removed afterwards)
# e.g. scripts/build-cpu-time.sh 8 -DKORVEX_PCH=OFF for the build without precompiled headers.
# KORVEX_TIME_BUILD_ONLY=1 times the build alone.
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
test_wall=0 test_user=0 test_sys=0
if [ "${KORVEX_TIME_BUILD_ONLY:-0}" != 1 ]; then
  # The test run as scripts/test.sh runs it (its sanitizer settings and virtual X server).
  { time bash scripts/run-tests.sh "$build" "$jobs" >"$build/test.log" 2>&1; } \
      2>"$build/test-time.txt" || { grep -E "tests passed|FAILED|Failed|\*\*\*" "$build/test.log" | tail -20; exit 1; }
  read -r test_wall test_user test_sys <"$build/test-time.txt"
  grep -E "tests passed" "$build/test.log" || true
fi
awk -v w="$wall" -v u="$user" -v s="$sys" -v tw="$test_wall" -v tu="$test_user" -v ts="$test_sys" -v j="$jobs" 'BEGIN {
    printf "build CPU time (user + sys): %.1f min; wall time on %d jobs: %.1f min\n", (u + s) / 60, j, w / 60
    if (tw > 0) {
        printf "test run CPU time (user + sys): %.1f min; wall time on %d jobs: %.1f min\n", (tu + ts) / 60, j, tw / 60
    }
    printf "whole CPU time: %.1f min; estimated wall time on 2 cores: %.1f min\n", (u + s + tu + ts) / 60, (u + s + tu + ts) / 120
}'
