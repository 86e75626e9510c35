// Frame remapping and usage counting against a plain copy of the same pixel
// bytes, and the nearest-entry table against a whole small remap.
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "imaging/apFrameBitmap8.h"
#include "imaging/apOklabNearestColorIndex.h"
#include "imaging/apPixelTranslation.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "imaging/suBitmapStatistics.h"

namespace {

// 256 distinct colours.
std::vector<uint8_t> BasePalette() {
    std::vector<uint8_t> entries(1024, 0);
    for (int i = 0; i < 256; ++i) {
        entries[i * 4] = static_cast<uint8_t>(i);
        entries[i * 4 + 1] = static_cast<uint8_t>((i * 37) & 0xFF);
        entries[i * 4 + 2] = static_cast<uint8_t>(255 - i);
    }
    return entries;
}

// Every entry changed, every old colour still present (a reversal, as a flip
// or sort of the whole palette makes).
std::vector<uint8_t> ReversedPalette() {
    const std::vector<uint8_t> base = BasePalette();
    std::vector<uint8_t> entries(1024);
    for (int i = 0; i < 256; ++i)
        std::memcpy(&entries[i * 4], &base[(255 - i) * 4], 4);
    return entries;
}

// Every entry changed, no old colour left (a brightness step).
std::vector<uint8_t> BrightenedPalette() {
    std::vector<uint8_t> entries = BasePalette();
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            entries[i * 4 + c] =
                static_cast<uint8_t>(entries[i * 4 + c] < 250 ? entries[i * 4 + c] + 3 : 255);
    entries[255 * 4 + 2] ^= 1; // entry 255 was white-ish; make sure it changes too
    return entries;
}

std::vector<uint8_t> NewPalette(int64_t kind) {
    return kind == 0 ? ReversedPalette() : BrightenedPalette();
}

void FillRandom(TFrameBitmap8& frame) {
    std::mt19937 random(42);
    for (int i = 0; i < frame.PixelCount(); ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(random());
}

void BM_Memcpy(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0) * state.range(1));
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Range 2: 0 = every colour moved, 1 = every colour gone.
void BM_Remap(benchmark::State& state) {
    TFrameBitmap8 frame;
    frame.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FillRandom(frame);
    const std::vector<uint8_t> before = BasePalette();
    const std::vector<uint8_t> after = NewPalette(state.range(2));
    frame.SetPalette(after.data(), false);
    TRGBNearestColorIndex service;
    for (auto _ : state) {
        frame.SetSourcePalette(before.data());
        frame.remapColors(service);
        benchmark::DoNotOptimize(frame.PixelData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * frame.PixelCount());
}

void BM_RemapNothingChanged(benchmark::State& state) {
    TFrameBitmap8 frame;
    frame.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FillRandom(frame);
    const std::vector<uint8_t> palette = BasePalette();
    frame.SetPalette(palette.data(), true);
    TRGBNearestColorIndex service;
    for (auto _ : state) {
        frame.remapColors(service);
        benchmark::ClobberMemory();
    }
}

// The nearest-entry look-ups of one remap alone: 256 changed entries (range 1:
// 0 = by RGB distance, 1 = by perceived colour).
void BM_RemapTable(benchmark::State& state) {
    const std::vector<uint8_t> before = BasePalette();
    const std::vector<uint8_t> after = NewPalette(state.range(0));
    uint32_t colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = before[i * 4] | (before[i * 4 + 1] << 8) | (before[i * 4 + 2] << 16);
    TRGBNearestColorIndex rgb;
    TOklabNearestColorIndex perceptual;
    INearestColorIndex& service = state.range(1) ? static_cast<INearestColorIndex&>(perceptual) : rgb;
    uint8_t indices[256];
    for (auto _ : state) {
        service.FindNearest(after.data(), colors, 256, indices);
        benchmark::DoNotOptimize(indices);
        benchmark::ClobberMemory();
    }
}

// Range 2: 0 = random pixels, 1 = one flat colour (each count increments the
// same counter).
void BM_AddBitmap(benchmark::State& state) {
    TFrameBitmap8 frame;
    frame.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (state.range(2) == 0)
        FillRandom(frame);
    else
        std::memset(frame.PixelData(), 17, static_cast<size_t>(frame.PixelCount()));
    TBitmapStatistics statistics;
    for (auto _ : state) {
        statistics.Reset();
        statistics.AddBitmap(frame);
        benchmark::DoNotOptimize(statistics.Counts);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * frame.PixelCount());
}

// The pixel pass alone in each of its paths (range 0: the index into
// kTranslationPaths; ranges 1 and 2: width and height).
void BM_TranslateVariant(benchmark::State& state) {
    TFrameBitmap8 frame;
    frame.SetSize(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    FillRandom(frame);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(255 - i);
    const size_t count = static_cast<size_t>(frame.PixelCount());
    const TTranslationPath& path = kTranslationPaths[state.range(0)];
    state.SetLabel(path.Name);
    if (!path.Translate(frame.PixelData(), count, table)) {
        state.SkipWithError("not run: this processor lacks its instructions");
        return;
    }
    for (auto _ : state) {
        path.Translate(frame.PixelData(), count, table);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count));
}

// The digest a push takes of the frame it hands over, beside a copy of the
// same bytes.
void BM_PixelBytesDigest(benchmark::State& state) {
    TFrameBitmap8 frame;
    frame.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FillRandom(frame);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PixelBytesDigest(frame.PixelData(), static_cast<size_t>(frame.PixelCount())));
    state.SetBytesProcessed(int64_t(state.iterations()) * frame.PixelCount());
}

} // namespace

BENCHMARK(BM_Memcpy)
    ->ArgNames({"w", "h"})
    ->Args({4096, 4096})
    ->Args({1920, 1080})
    ->Args({320, 200})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Remap)
    ->ArgNames({"w", "h", "gone"})
    ->Args({4096, 4096, 0})
    ->Args({4096, 4096, 1})
    ->Args({320, 200, 0})
    ->Args({320, 200, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateVariant)
    ->ArgNames({"variant", "w", "h"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {4096}, {4096}})
    ->Args({0, 320, 200})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemapNothingChanged)->ArgNames({"w", "h"})->Args({4096, 4096})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemapTable)
    ->ArgNames({"gone", "perceptual"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelBytesDigest)->ArgNames({"w", "h"})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddBitmap)
    ->ArgNames({"w", "h", "flat"})
    ->Args({4096, 4096, 0})
    ->Args({4096, 4096, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
