"""What the SimPy peer models share: the old C runtime's random generator, which the sources draw
their intervals from, and the timed run."""
import time


class CrtRandom:
    """seed = seed * 214013 + 2531011; value = (seed >> 16) & 0x7FFF."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def run_timed(env, seconds, pallets):
    """Runs the model for the simulated seconds and prints the rate per second of the process's CPU
    time, as the benchmarks count their own: on a loaded machine the wall time holds the waits for a
    processor. pallets is a one-item list the model counts its finished pallets in."""
    start = time.perf_counter()
    start_cpu = time.process_time()
    env.run(until=seconds)
    cpu = time.process_time() - start_cpu
    wall = time.perf_counter() - start
    print("simpy: %d pallets, %.0f simulated seconds in %.3f s CPU (%.3f s wall): %.0f sim_s_per_wall_s"
          % (pallets[0], seconds, cpu, wall, seconds / cpu))
