#!/usr/bin/env bash
# Installs the missing Debian packages, builds the programs and opens the example model
# (examples/first-flow.emu): in the desktop program when a display is present, otherwise in the
# headless runner for ten simulated minutes, printing its event lines. Further arguments go to the
# program that runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the two programs: the tests (scripts/test.sh) and the benchmarks (scripts/bench.sh) build in
# folders of their own.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)" --target korvex korvex-run
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/qt/korvex examples/first-flow.emu "$@"
fi
echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running the example headless" \
     "with korvex-run for ten simulated minutes" >&2
exec ./build/tools/korvex-run examples/first-flow.emu --seconds 600 "$@"
