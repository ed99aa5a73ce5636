# Sourced by the benchmark scripts: bench_build_dir ROOT [BUILD_DIR] prints the build folder to use:
# the one named, else the benchmarks' own Release build, built or brought up to date first by
# scripts/bench.sh.
bench_build_dir() {
  if [ -n "${2:-}" ]; then
    (cd "$2" && pwd)
  else
    bash "$1/scripts/bench.sh" && (cd "$1/${KORVEX_BENCH_BUILD_DIR:-build-bench}" && pwd)
  fi
}
