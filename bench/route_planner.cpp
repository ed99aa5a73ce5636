// The route planner of one floor among 50, 100 and 200 rack footprints in rows: microseconds per
// plan between random free points (the graph is built for every plan that is blocked), and the
// allocations of the per-tick registration (every obstacle cleared and registered anew). Targets:
// the registration allocates nothing after the first tick; the time per plan grows no faster than
// the square of the obstacle count.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "worker/motion/RoutePlanner.h"

namespace {

struct Rack {
    double x0, z0, x1, z1;
};

// Racks of 1.2 x 10 in rows of ten, 3 apart across the aisles and 14 apart along them.
std::vector<Rack> Racks(int count) {
    std::vector<Rack> racks;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 10) * 3.0, z = (i / 10) * 14.0;
        racks.push_back({x, z, x + 1.2, z + 10.0});
    }
    return racks;
}

void Register(CRoutePlanner& planner, const std::vector<Rack>& racks) {
    planner.ClearObstacles();
    for (const Rack& r : racks) planner.AddObstacle({r.x0, r.z0}, {r.x1, r.z0}, {r.x1, r.z1}, {r.x0, r.z1});
}

// A point in an aisle or on a cross path, never inside a rack.
RoutePoint FreePoint(std::mt19937& random, int count) {
    const int rows = (count + 9) / 10;
    std::uniform_int_distribution<int> aisle(0, 9), row(0, rows - 1);
    std::uniform_real_distribution<double> along(0.0, 10.0);
    return {aisle(random) * 3.0 + 2.1, row(random) * 14.0 + along(random)};
}

} // namespace

static void BM_RoutePlan(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<Rack> racks = Racks(count);
    CRoutePlanner planner;
    Register(planner, racks);
    std::mt19937 random(7);
    long long points = 0;
    for (auto _ : state) {
        CGotoAction::Route route;
        const RoutePoint start = FreePoint(random, count), goal = FreePoint(random, count);
        planner.SetClearance(0.4f);
        planner.SelectNamedParts(float(start.x), float(start.z), float(goal.x), float(goal.z), 0, "", "", "", "", 0);
        planner.PlanRoute(float(start.x), float(start.z), float(goal.x), float(goal.z), route);
        points += (long long)route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_points"] = benchmark::Counter(double(points) / double(state.iterations()));
    state.counters["us_per_plan"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutePlan)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_RegisterObstacles(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<Rack> racks = Racks(count);
    CRoutePlanner planner;
    Register(planner, racks);  // the first tick
    long long ticks = 0;
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        Register(planner, racks);
        ++ticks;
    }
    const long long allocations = g_allocations.load() - allocationsBefore;
    state.counters["allocations_per_tick"] = benchmark::Counter(double(allocations) / double(ticks));
}
BENCHMARK(BM_RegisterObstacles)->Arg(50)->Arg(100)->Arg(200);

BENCHMARK_MAIN();
