#!/bin/sh
# Runs the conveyor line benchmark (log on and log off), korvex-run on the same line saved as a
# model file (bench/peer/line.emu, with the event log written and with --no-log) and the same line
# as a SimPy process model on this machine, one after the other, and prints Korvex's speed as a
# multiple of SimPy's. All rates are simulated seconds per second of the process's CPU time.
#
#   bench/peer/run_line.sh [BUILD_DIR]      (default: build-bench, built by scripts/bench.sh; a Release
#                                          build gives the real figures)
#
# Installs python3-simpy3 with apt-get when SimPy is missing. line.emu is the line the benchmark
# builds in code, saved by the program (test PeerLineModel in tests/tools checks it and, with
# KORVEX_WRITE_EXAMPLES=1, writes it anew).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../bench_build_dir.sh"
build=$(bench_build_dir "$here/../.." "${1:-}")
bench="$build/bench/bench_conveyor_line"
host="$build/tools/korvex-run"
[ -x "$bench" ] || { echo "run_line.sh: $bench not built (needs Google Benchmark)" >&2; exit 1; }
[ -x "$host" ] || { echo "run_line.sh: $host not built" >&2; exit 1; }

. "$here/simpy_python.sh"

# The targets, as multiples of SimPy: with the event log written, and with --no-log. They are
# floors: a change that falls below one is not landed.
target_log_on=3.3
target_log_off=4.5

# SimPy's best of three (it times its run alone).
simpy_rate=0
for i in 1 2 3; do
  simpy_line=$("$python" "$here/line_simpy.py" --hours 100)
  echo "$simpy_line"
  simpy_rate=$(echo "$simpy_line" | sed -n 's/.*: \([0-9.]*\) sim_s_per_wall_s.*/\1/p' |
               "$python" -c 'import sys; print(max(float(sys.stdin.read()), float(sys.argv[1])))' "$simpy_rate")
done

json=$("$bench" --benchmark_format=json 2>/dev/null)
echo "$json" | "$python" -c '
import json, sys
simpy, log_on, log_off = (float(a) for a in sys.argv[1:4])
rates = {b["name"].split("/")[0]: b["sim_s_per_wall_s"] for b in json.load(sys.stdin)["benchmarks"]}
for name, label, target in (("BM_ConveyorLineLogOn", "log on ", log_on), ("BM_ConveyorLineLogOff", "log off", log_off)):
    rate = rates[name]
    print("korvex %s: %.0f sim_s_per_wall_s, %.2f x SimPy (target %g, a floor)" % (label, rate, rate / simpy, target))
' "$simpy_rate" "$target_log_on" "$target_log_off"

# korvex-run as a planner runs it: the model file, --quiet, in a folder of its own (its settings
# file there, its data folders too). The model gets a title of this run's own, so the event log
# files it writes (wherever the log options put them) are found and removed afterwards.
work=$(mktemp -d)
trap 'rm -rf "$work"; find "$build/tools" -name "peer-line-$$[._]*" -delete 2>/dev/null || true' EXIT
cp "$here/line.emu" "$work/peer-line-$$.emu"
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$python" -c '
import os, resource, subprocess, sys
host, model = sys.argv[1], sys.argv[2]
simpy, log_on, log_off = (float(a) for a in sys.argv[3:6])
seconds = 20 * 3600.0
def run(extra, run_seconds=seconds):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run([host, model, "--quiet", "--seconds", "%g" % run_seconds, "--seed", "20260101"] + extra,
                         check=True, capture_output=True, text=True).stdout.strip()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime, out
# Each the best of three; the run alone is the whole process less the same command run for one
# tick of the fixed step (starting, reading the model, opening and closing the logs), as SimPy
# times its run alone.
for label, extra, target in (("log on ", [], log_on), ("log off", ["--no-log"], log_off)):
    whole, summary = min(run(extra) for _ in range(3))
    around = min(run(extra, 0.1)[0] for _ in range(3))
    rate = seconds / (whole - around)
    print("korvex-run %s: %.0f sim_s_per_wall_s, %.2f x SimPy (target %g, a floor); whole process %.2f x  [%s]"
          % (label, rate, rate / simpy, target, seconds / whole / simpy, summary))
' "$host" "$work/peer-line-$$.emu" "$simpy_rate" "$target_log_on" "$target_log_off")
