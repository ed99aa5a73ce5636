#!/usr/bin/env python3
"""The sparse warehouse of bench/SparseWarehouse.h as a SimPy process model.

500 lines side by side, each a pallet source, eight straight conveyors of 2 m at 1 m/s and a sink.
A line's source makes its first pallet after 5 + (line mod 40) s, then one every 20 to 60 s, drawn
as the old C runtime's generator does (20 s plus 0.01 times the draw modulo 100 of the 40 s span).
Each conveyor is a resource of capacity 1: a pallet holds it for the 2 s it takes to cross it and
until the next conveyor is granted to it; the sink takes every pallet at once. Devices with nothing
to do cost nothing. Prints the simulated seconds per second of CPU time.

    sparse_warehouse_simpy.py [--hours H] [--lines N] [--seed N]
"""
import argparse

import simpy

from peer_common import CrtRandom, run_timed


CONVEYORS_PER_LINE = 8
CROSSING = 2.0           # seconds: 2 m at 1 m/s
FIRST_PALLET = 5.0       # plus the line's number modulo 40, in seconds
SHORTEST, LONGEST = 20.0, 60.0


def pallet(env, conveyors, done):
    held, holder = None, None
    for conveyor in conveyors:
        request = conveyor.request()
        yield request
        if holder is not None:
            holder.release(held)
        held, holder = request, conveyor
        yield env.timeout(CROSSING)
    holder.release(held)
    done[0] += 1


def source(env, line, rng, conveyors, done):
    yield env.timeout(FIRST_PALLET + line % 40)
    while True:
        env.process(pallet(env, conveyors, done))
        yield env.timeout(SHORTEST + (rng.next() % 100) * (LONGEST - SHORTEST) * 0.01)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--hours", type=float, default=2.0)
    parser.add_argument("--lines", type=int, default=500)
    parser.add_argument("--seed", type=int, default=86)
    args = parser.parse_args()
    env = simpy.Environment()
    rng = CrtRandom(args.seed)
    done = [0]
    for line in range(args.lines):
        conveyors = [simpy.Resource(env, capacity=1) for _ in range(CONVEYORS_PER_LINE)]
        env.process(source(env, line, rng, conveyors, done))
    seconds = args.hours * 3600.0
    run_timed(env, seconds, done)


if __name__ == "__main__":
    main()
