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

"$bench" --benchmark_counters_tabular=true | tee /tmp/korvex-line-bench.$$ >&2
rate() { sed -n "s/^$1 .* \([0-9.][0-9.]*[kM]*\)\/s.*/\1/p" /tmp/korvex-line-bench.$$ | head -1; }
on=$(rate BM_ConveyorLineLogOn)
off=$(rate BM_ConveyorLineLogOff)
rm -f /tmp/korvex-line-bench.$$
# Google Benchmark prints rates with k and M suffixes.
num() { echo "$1" | sed -e 's/k$/*1000/' -e 's/M$/*1000000/' | bc -l; }
on=$(num "$on")
off=$(num "$off")
printf 'korvex log on : %.0f sim_s_per_wall_s, %.2f x SimPy (target 1.5)\n' "$on" "$(echo "$on / $simpy_rate" | bc -l)"
printf 'korvex log off: %.0f sim_s_per_wall_s, %.2f x SimPy (target 5)\n' "$off" "$(echo "$off / $simpy_rate" | bc -l)"
