// Normal generation of an imported 3DS model: a grid of bumps whose neighbouring triangles meet at
// sharp and smooth edges, up to 200,000 triangles. The time per triangle stays flat as the mesh
// grows (under 1 s for the largest in a Release build).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/GL3DSGraphic.h"

namespace {

// An n x n grid of quads (2 n^2 triangles) over a ridged surface, one material.
void BuildGrid(CGL3DSGraphic& model, int n) {
    auto& vertices = model.GetVertices();
    vertices.clear();
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            CGL3DSGraphic::Vertex v;
            v.x = float(x), v.z = float(z), v.y = float((x % 3 == 0) ? 1 : 0) + 0.1f * std::sin(float(z));
            vertices.push_back(v);
        }
    model.GetMaterials().assign(1, CGL3DSGraphic::Material{});
    auto& triangles = model.GetMaterials()[0].triangles;
    auto corner = [n](int x, int z) { return int32_t(z * (n + 1) + x); };
    auto add = [&](int32_t a, int32_t b, int32_t c) {
        CGL3DSGraphic::Triangle t;
        t.index[0] = a, t.index[1] = b, t.index[2] = c;
        const auto& A = vertices[size_t(a)];
        const auto& B = vertices[size_t(b)];
        const auto& C = vertices[size_t(c)];
        const float u[3] = {B.x - A.x, B.y - A.y, B.z - A.z}, w[3] = {C.x - B.x, C.y - B.y, C.z - B.z};
        float nrm[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float length = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
        for (int k = 0; k < 3; ++k) t.normal[k] = nrm[k] / length;
        triangles.push_back(t);
    };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            add(corner(x, z), corner(x, z + 1), corner(x + 1, z + 1));
            add(corner(x, z), corner(x + 1, z + 1), corner(x + 1, z));
        }
}

void BM_GenerateNormals(benchmark::State& state) {
    const int n = int(state.range(0));
    int64_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CGL3DSGraphic model;
        BuildGrid(model, n);
        triangles += int64_t(model.GetMaterials()[0].triangles.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.GenerateNormals());
    }
    state.SetItemsProcessed(triangles);
}

} // namespace

// 2 n^2 triangles: 2,000 to 200,000.
BENCHMARK(BM_GenerateNormals)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
