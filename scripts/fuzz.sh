#!/usr/bin/env bash
# Fuzzes one reader for real: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is a folder name under fuzz/corpus (README.md lists them with their readers).
# Builds the libFuzzer programs with clang (AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/, starts from the target's corpus, and writes new inputs to build-fuzz/corpus/TARGET
# and any crash to build-fuzz/crashes/TARGET/. A crash found belongs in fuzz/corpus/TARGET once
# mended, so that CTest replays it.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
cd "$(dirname "$0")/.."
root=$(pwd)
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "no such fuzz target: $target (see fuzz/corpus/)" >&2
  exit 2
fi
bash scripts/install-deps.sh
# clang and its runtime libraries (libFuzzer, the sanitizers).
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
build=${KORVEX_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${KORVEX_FUZZ_JOBS:-3}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKORVEX_SANITIZE=ON -DKORVEX_FUZZ=ON \
      -DKORVEX_BUILD_QT=OFF -DKORVEX_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$jobs" --target "fuzz_$target"
mkdir -p "$build/corpus/$target" "$build/crashes/$target"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build/crashes/$target"
# The model run starts from the example models as well.
seeds=()
case $target in model_run) seeds=("$root/examples") ;; esac
# The targets work in a scratch folder of their own: the artifacts are named by their full path.
exec "$root/$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=65536 -artifact_prefix="$root/$build/crashes/$target/" "$@" "$root/$build/corpus/$target" "$root/fuzz/corpus/$target" "${seeds[@]}"
