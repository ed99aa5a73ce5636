#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KORVEX_TEST_BUILD_DIR:-build-test}
jobs=$(nproc)
bash scripts/configure-test-build.sh "$build"
cmake --build "$build" -j "$jobs"
bash scripts/run-tests.sh "$build" "$jobs"
