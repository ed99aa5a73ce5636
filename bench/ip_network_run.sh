#!/bin/sh
# The IP network as a planner runs it: bench_ip_network writes its models as model files (fixed
# step 0.05 s) and korvex-run runs each for the same simulated time with the event log off; prints
# nanoseconds of the process's CPU time per device-step for the IP networks (1,000 IP devices, the
# part sources and sinks counted in their time) and for the yardstick, 1,000 straight conveyors
# carrying five loads. Loading and closing a model, timed by a run of one tick, are taken off.
# Three repetitions, interleaved, so that the figures of one line share the machine's load.
#
#   bench/ip_network_run.sh [BUILD_DIR] [SECONDS]   (default: build-bench, built by scripts/bench.sh, and
#                                                   120; a Release build gives the real figures)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_build_dir.sh"
build=$(bench_build_dir "$here/.." "${1:-}")
seconds=${2:-120}
bench="$build/bench/bench_ip_network"
host="$build/tools/korvex-run"
[ -x "$bench" ] || { echo "ip_network_run.sh: $bench not built (needs Google Benchmark)" >&2; exit 1; }
[ -x "$host" ] || { echo "ip_network_run.sh: $host not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$bench" --write-models "$work")
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" python3 -c '
import resource, subprocess, sys
host, seconds = sys.argv[1], float(sys.argv[2])
step, devices = 0.05, 1000
models = ["ip-network.emu", "ip-network-flowing.emu", "conveyors.emu"]
def cpu(model, length):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([host, model, "--quiet", "--no-log", "--seconds", "%g" % length], check=True, capture_output=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
load = {m: min(cpu(m, step) for _ in range(3)) for m in models}
steps = devices * round(seconds / step)
print("korvex-run, %g simulated s in steps of %g s: ns per device-step" % (seconds, step))
print("target (a floor): the flowing IP network's device-step level with the conveyors' by instructions"
      " (callgrind, steady state); by CPU time the ratio below")
print("%-12s %14s %14s %14s %8s %8s" % ("repetition", "ip (sink end)", "ip (flowing)", "conveyors", "ratio", "flowing"))
for r in range(3):
    ns = {m: max(cpu(m, seconds) - load[m], 0.0) * 1e9 / steps for m in models}
    c = ns["conveyors.emu"]
    print("%-12d %14.1f %14.1f %14.1f %8.2f %8.2f" % (r + 1, ns[models[0]], ns[models[1]], c, ns[models[0]] / c, ns[models[1]] / c))
' "$host" "$seconds")
