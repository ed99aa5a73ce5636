#!/usr/bin/env bash
# Runs every test of a configured and built test build as CI runs them: with the sanitizers'
# settings, under a virtual X server, each program in its shards.
#   scripts/run-tests.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$1"
# The runtime's dynamic-TLS interceptor misreads blocks of the GL driver's libraries as an old
# glibc layout now and then, which crashes the leak checker at exit; leaks are still checked.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "${2:-$(nproc)}" --timeout 600
