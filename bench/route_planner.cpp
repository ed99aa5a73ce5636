// The route planner of one floor among 50 to 1,000 rack footprints in rows: microseconds per plan
// between random free points, with the racks registered anew before every plan as the document does
// at every tick (the graph of the racks is built once and kept), and the allocations of the
// per-tick registration (every obstacle cleared and registered anew). Targets: the registration
// allocates nothing after the first tick; a plan among 200 racks costs at most 2.5 times one among
// 100. The first plan, which builds the graph, is reported apart (first_plan_ms, wall clock).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <chrono>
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
    // The first blocked plan builds the graph of the racks, which the plans timed then take up.
    Register(planner, racks);
    CGotoAction::Route first;
    const auto before = std::chrono::steady_clock::now();
    planner.SetClearance(0.4f);
    planner.SelectNamedParts(2.1f, -1.0f, 2.1f + 27.0f, float(((count + 9) / 10) * 14), 0, "", "", "", "", 0);
    planner.PlanRoute(2.1f, -1.0f, 2.1f + 27.0f, float(((count + 9) / 10) * 14), first);
    state.counters["first_plan_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    std::mt19937 random(7);
    long long points = 0;
    for (auto _ : state) {
        Register(planner, racks);
        CGotoAction::Route route;
        const RoutePoint start = FreePoint(random, count), goal = FreePoint(random, count);
        planner.SetClearance(0.4f);
        planner.SelectNamedParts(float(start.x), float(start.z), float(goal.x), float(goal.z), 0, "", "", "", "", 0);
        planner.PlanRoute(float(start.x), float(start.z), float(goal.x), float(goal.z), route);
        points += (long long)route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_points"] = benchmark::Counter(double(points) / double(state.iterations()));
    state.counters["graph_builds"] = double(planner.GetGraphBuildCount());
    state.counters["us_per_plan"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutePlan)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
