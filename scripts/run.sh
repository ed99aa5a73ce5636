#!/usr/bin/env bash
# Builds the programs and starts the headless host on the example model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
exec ./build/tools/korvex-run --version "$@"
