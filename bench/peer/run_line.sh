#!/bin/sh
# Runs the conveyor line benchmark (log on and log off) and the same line as a SimPy process model
# on this machine, one after the other, and prints Korvex's speed as a multiple of SimPy's.
#
#   bench/peer/run_line.sh [BUILD_DIR]      (default: build; a Release build gives the real figures)
#
# Installs python3-simpy3 with apt-get when SimPy is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build"}
bench="$build/bench/bench_conveyor_line"
[ -x "$bench" ] || { echo "run_line.sh: $bench not built (needs Google Benchmark)" >&2; exit 1; }

# The package goes into the system's Python, which may not be the first python3 on the path.
python=python3
python3 -c 'import simpy' 2>/dev/null || python=/usr/bin/python3
if ! "$python" -c 'import simpy' 2>/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q python3-simpy3 >/dev/null; else sudo apt-get install -y -q python3-simpy3 >/dev/null; fi
fi

simpy_line=$("$python" "$here/line_simpy.py" --hours 100)
echo "$simpy_line"
simpy_rate=$(echo "$simpy_line" | sed -n 's/.*: \([0-9.]*\) sim_s_per_wall_s.*/\1/p')

json=$("$bench" --benchmark_format=json 2>/dev/null)
echo "$json" | "$python" -c '
import json, sys
simpy = float(sys.argv[1])
rates = {b["name"].split("/")[0]: b["sim_s_per_wall_s"] for b in json.load(sys.stdin)["benchmarks"]}
for name, label, target in (("BM_ConveyorLineLogOn", "log on ", 1.5), ("BM_ConveyorLineLogOff", "log off", 5.0)):
    rate = rates[name]
    print("korvex %s: %.0f sim_s_per_wall_s, %.2f x SimPy (target %.1f)" % (label, rate, rate / simpy, target))
' "$simpy_rate"
