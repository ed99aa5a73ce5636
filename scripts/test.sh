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
# The runtime's dynamic-TLS interceptor misreads blocks of the GL driver's libraries as an old
# glibc layout now and then, which crashes the leak checker at exit; leaks are still checked.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 600
