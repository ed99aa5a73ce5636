#!/usr/bin/env bash
# Configures the test build in the folder given (default build-test): a Debug build without
# optimisation (the sanitizers and the tests need no more, and it compiles in half the time),
# with AddressSanitizer and UndefinedBehaviorSanitizer, every program loading the system as one
# shared library, and the common headers precompiled; the benchmarks are not part of it
# (scripts/bench.sh).
#   scripts/configure-test-build.sh [BUILD_DIR] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
shift || true
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" \
      -DKORVEX_SANITIZE=ON -DKORVEX_SHARED_SYSTEM=ON -DKORVEX_BUILD_BENCH=OFF "$@"
