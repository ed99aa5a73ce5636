#!/usr/bin/env python3
"""The conveyor line of bench/conveyor_line.cpp as a SimPy process model.

A pallet source draws its interval as the old C runtime's generator does (0.5 s plus 0.01 s times
the draw modulo 100, times the span 1.0 s: 0.5 to 1.49 s); each pallet (1 m long) travels three
straight conveyors of 6, 10 and 10 m at 2 m/s, each holding at most as many pallets as fit on
it, and ends in a sink. Prints the simulated seconds per wall second.

    line_simpy.py [--hours H] [--seed N]
"""
import argparse

import simpy

from peer_common import CrtRandom, run_timed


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
    run_timed(env, seconds, done)


if __name__ == "__main__":
    main()
