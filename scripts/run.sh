#!/usr/bin/env bash
# Builds the programs and runs the example model (examples/first-flow.emu) for ten simulated minutes
# in the headless host, printing its event lines.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
exec ./build/tools/korvex-run examples/first-flow.emu --seconds 600 "$@"
