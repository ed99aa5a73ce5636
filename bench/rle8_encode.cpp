// Encoding a rendered 1600 x 1200 picture as an RLE 8 bitmap, as the save-screen dialog does at
// 200 percent of an 800 x 600 view (target: under 1 s in a Release build). The picture is what a
// view shows: a plain background with shaded boxes, 200 colours in all, so the encoding keeps to
// RLE 8 rather than falling back to 24 bits.
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/Dib.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1200;

// Red, green, blue and alpha per pixel, bottom row first: a grey ground with a grid of boxes,
// each in one of 199 shades.
std::vector<BYTE> RenderedPicture() {
    std::vector<BYTE> rgba(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = rgba.data() + (size_t(y) * kWidth + x) * 4;
            const bool inBox = x % 80 >= 10 && x % 80 < 70 && y % 60 >= 10 && y % 60 < 50;
            const int shade = (x / 80 * 20 + y / 60) % 199;
            p[0] = inBox ? BYTE(40 + shade) : 96;
            p[1] = inBox ? BYTE(200 - shade / 2) : 96;
            p[2] = inBox ? BYTE(shade) : 112;
            p[3] = 255;
        }
    return rgba;
}

void BM_EncodeRle8_1600x1200(benchmark::State& state) {
    const std::vector<BYTE> picture = RenderedPicture();
    size_t bytes = 0;
    DWORD compression = 0;
    for (auto _ : state) {
        const PackedDib dib = RawToDIB(picture.data(), 32, TRUE, kWidth, kHeight);
        bytes = dib.size();
        if (dib.size() >= sizeof(BITMAPINFOHEADER))
            compression = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data())->biCompression;
        benchmark::DoNotOptimize(dib.data());
    }
    if (compression != BI_RLE8) state.SkipWithError("the picture was not encoded as RLE 8");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeRle8_1600x1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
