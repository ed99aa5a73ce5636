#!/bin/sh
# The sparse warehouse (bench/SparseWarehouse.h: 500 lines of a pallet source, eight 2 m conveyors
# at 1 m/s and a sink) run for two simulated hours by korvex-run with --no-log on the model file
# the benchmark writes, and the same warehouse as a SimPy process model
# (sparse_warehouse_simpy.py), one after the other on this machine; each the best of three, in
# simulated seconds per second of CPU time. SimPy times its run alone (not starting Python and
# building the model); korvex-run is timed as a whole process, and its run alone is that time less
# the best of three of the same command run for one tick (starting, reading the model, closing).
# Prints the rates and Korvex's run as a multiple of SimPy's (target 15, a floor: a change that falls
# below it is not landed), and the whole process's multiple beside it.
#
#   bench/peer/run_sparse_warehouse.sh [BUILD_DIR]   (default: build-bench, built by scripts/bench.sh; a
#                                                    Release build gives the real figures)
#
# Installs python3-simpy3 with apt-get when SimPy is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../bench_build_dir.sh"
build=$(bench_build_dir "$here/../.." "${1:-}")
bench="$build/bench/bench_sparse_warehouse"
host="$build/tools/korvex-run"
[ -x "$bench" ] || { echo "run_sparse_warehouse.sh: $bench not built (needs Google Benchmark)" >&2; exit 1; }
[ -x "$host" ] || { echo "run_sparse_warehouse.sh: $host not built" >&2; exit 1; }
. "$here/simpy_python.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-model "$work/sparse-warehouse.emu"
# korvex-run in a folder of its own (its settings file and data folders there).
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$python" -c '
import re, resource, subprocess, sys
host, model, peer = sys.argv[1], sys.argv[2], sys.argv[3]
hours = 2.0
seconds = hours * 3600.0
def cpu_of(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime, out
def korvex_cpu(run_seconds):
    return min(cpu_of([host, model, "--quiet", "--no-log", "--seconds", "%g" % run_seconds, "--seed", "86"])
               for _ in range(3))
korvex_whole, summary = korvex_cpu(seconds)
# One tick of the fixed step (0.1 s): what the process costs around the run.
korvex_around, _ = korvex_cpu(0.1)
korvex = korvex_whole - korvex_around
# SimPy times its run itself (CPU time, without starting Python and building the model).
simpy_runs = [cpu_of([sys.executable, peer, "--hours", "%g" % hours])[1] for _ in range(3)]
simpy_rate = max(float(re.search(r": ([0-9.]+) sim_s_per_wall_s", line).group(1)) for line in simpy_runs)
korvex_rate = seconds / korvex
whole_rate = seconds / korvex_whole
print("simpy sparse warehouse: %.0f sim_s_per_wall_s  [%s]" % (simpy_rate, simpy_runs[0]))
print("korvex-run --no-log sparse warehouse: %.0f sim_s_per_wall_s  [%s; whole process %.3f s CPU, of it %.3f s"
      " starting, reading the model and closing]" % (korvex_rate, summary, korvex_whole, korvex_around))
print("korvex-run / simpy: %.2f (target 15, a floor); whole process: %.2f" % (korvex_rate / simpy_rate, whole_rate / simpy_rate))
' "$host" "$work/sparse-warehouse.emu" "$here/sparse_warehouse_simpy.py")
