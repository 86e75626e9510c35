// The palette operations that run on the user's click, on a full palette: the
// sorts (the exchange sort by brightness beside the perceptual ones), the
// ramps (RGB beside OKLab) and the grouping of similar colours, which follows
// a scroll bar live.
#include <random>

#include <benchmark/benchmark.h>

#include "palette/apColorGroups.h"
#include "palette/apRGBPalette.h"

namespace {

TRGBPalette RandomPalette() {
    std::mt19937 random(99);
    TRGBPalette palette;
    for (int i = 0; i < kPaletteEntries; ++i)
        palette.SetRGB(i, random() & 0xFF, random() & 0xFF, random() & 0xFF);
    return palette;
}

// Range 0: the sort kind.
void BM_Sort(benchmark::State& state) {
    const TRGBPalette start = RandomPalette();
    const SortKind kind = static_cast<SortKind>(state.range(0));
    IndexMap map;
    for (auto _ : state) {
        TRGBPalette palette = start;
        palette.SortColors(0, 255, SelectionFlags{}, kind, UsageCounts{}, map);
        benchmark::DoNotOptimize(palette.Entries());
    }
}

// Range 0: 0 = RGB, 1 = OKLab; from black to white over all 256 entries.
void BM_Ramp(benchmark::State& state) {
    TRGBPalette palette;
    palette.SetRGB(0, 0, 0, 40);
    palette.SetRGB(255, 255, 250, 160);
    for (auto _ : state) {
        if (state.range(0))
            palette.RampOklab(0, 256);
        else
            palette.RampRGB(0, 256);
        benchmark::DoNotOptimize(palette.Entries());
    }
}

// Range 0: the tolerance in thousandths (0.000, 0.020 and 0.100).
void BM_GroupSimilarColors(benchmark::State& state) {
    const TRGBPalette palette = RandomPalette();
    UsageCounts counts;
    for (int i = 0; i < kPaletteEntries; ++i)
        counts[i] = (i * 37) % 101;
    SelectionFlags all;
    all.fill(true);
    for (auto _ : state) {
        TColorGroups groups = GroupSimilarColors(palette, counts, all, state.range(0) / 1000.0);
        benchmark::DoNotOptimize(groups);
    }
}

} // namespace

BENCHMARK(BM_Sort)
    ->ArgName("kind")
    ->Arg(static_cast<int>(SortKind::skBrightness))
    ->Arg(static_cast<int>(SortKind::skLightness))
    ->Arg(static_cast<int>(SortKind::skPerceptualHue))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ramp)->ArgName("oklab")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupSimilarColors)
    ->ArgName("tolerance")
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
