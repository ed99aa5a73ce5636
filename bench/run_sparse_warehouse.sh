#!/bin/sh
# The sparse warehouse as a planner runs it: the benchmark writes the 5,000-device warehouse as a
# model file (fixed step 0.1 s) and korvex-run runs it for two simulated hours with the event log
# off; prints simulated seconds per second of the process's CPU time, for the whole process and for
# the run alone: loading and closing the model, timed by a run of one tick, taken off. The target is
# a multiple of a SimPy model of the same warehouse, timed by bench/peer/run_sparse_warehouse.sh.
# The speed-up of sleeping over keeping every device awake is the benchmark's own
# (bench_sparse_warehouse).
#
#   bench/run_sparse_warehouse.sh [BUILD_DIR]   (default: build-bench, built by scripts/bench.sh; a Release
#                                               build gives the real figures)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_build_dir.sh"
build=$(bench_build_dir "$here/.." "${1:-}")
bench="$build/bench/bench_sparse_warehouse"
host="$build/tools/korvex-run"
[ -x "$bench" ] || { echo "run_sparse_warehouse.sh: $bench not built (needs Google Benchmark)" >&2; exit 1; }
[ -x "$host" ] || { echo "run_sparse_warehouse.sh: $host not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-model "$work/sparse-warehouse.emu"
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" python3 -c '
import resource, subprocess, sys
host, model = sys.argv[1], sys.argv[2]
seconds = 2 * 3600.0
def run(length):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run([host, model, "--quiet", "--no-log", "--seconds", "%g" % length, "--seed", "86"],
                         check=True, capture_output=True, text=True).stdout.strip()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime, out
# Loading, one tick of 0.1 s and closing, then the whole run; the best of three each.
load = min(run(0.1) for _ in range(3))[0]
best, summary = min(run(seconds) for _ in range(3))
print("korvex-run sparse warehouse: %.0f sim_s_per_wall_s, %.0f x real time  [%s]" % (seconds / best, seconds / best, summary))
print("  loading and closing %.3f s of CPU; the run alone %.0f x real time" % (load, seconds / max(best - load, 1e-9)))
' "$host" "$work/sparse-warehouse.emu")
