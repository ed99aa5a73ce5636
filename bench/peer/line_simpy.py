#!/usr/bin/env python3
"""The conveyor line of bench/conveyor_line.cpp as a SimPy process model.

A pallet source draws its interval as the old C runtime's generator does (0.5 s plus 0.01 s times
the draw modulo 100, times the span 1.0 s: 0.5 to 1.49 s); each pallet (1 m long) travels three
straight conveyors of 6, 10 and 10 m at 2 m/s, each holding at most as many pallets as fit on
it, and ends in a sink. Prints the simulated seconds per wall second.

    line_simpy.py [--hours H] [--seed N]
"""
import argparse
import time

import simpy


class CrtRandom:
    """seed = seed * 214013 + 2531011; value = (seed >> 16) & 0x7FFF."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


CONVEYORS = (6.0, 10.0, 10.0)  # metres
SPEED = 2.0                     # metres per second
PALLET_LENGTH = 1.0


def pallet(env, conveyors, done):
    for length, space in zip(CONVEYORS, conveyors):
        with space.request() as slot:
            yield slot
            yield env.timeout(length / SPEED)
    done[0] += 1


def source(env, rng, conveyors, done):
    while True:
        env.process(pallet(env, conveyors, done))
        yield env.timeout(0.5 + (rng.next() % 100) * (1.5 - 0.5) * 0.01)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--hours", type=float, default=100.0)
    parser.add_argument("--seed", type=int, default=20260101)
    args = parser.parse_args()
    env = simpy.Environment()
    conveyors = [simpy.Resource(env, capacity=int(length / PALLET_LENGTH)) for length in CONVEYORS]
    done = [0]
    env.process(source(env, CrtRandom(args.seed), conveyors, done))
    seconds = args.hours * 3600.0
    # The rate is per second of the process's CPU time, as the benchmark counts its own: on a
    # loaded machine the wall time holds the waits for a processor.
    start = time.perf_counter()
    start_cpu = time.process_time()
    env.run(until=seconds)
    cpu = time.process_time() - start_cpu
    wall = time.perf_counter() - start
    print("simpy: %d pallets, %.0f simulated seconds in %.3f s CPU (%.3f s wall): %.0f sim_s_per_wall_s"
          % (done[0], seconds, cpu, wall, seconds / cpu))


if __name__ == "__main__":
    main()
