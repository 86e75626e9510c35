// The clipboard bitmap codec against a plain copy of the same bytes: writing
// a frame into a CF_DIB block and reading it back, at 320 x 200 and 1920 x
// 1080. The codec should cost at most 1.5 times the copy.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/suDibCodec.h"
#include "imaging/apFrameBitmap8.h"

namespace {

void MakeFrame(TFrameBitmap8& frame, int width, int height) {
    frame.SetSize(width, height);
    for (int i = 0; i < width * height; ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(i * 31 + i / width);
    uint8_t palette[1024];
    for (int i = 0; i < 1024; ++i)
        palette[i] = static_cast<uint8_t>(i * 7);
    frame.SetPalette(palette, true);
}

void BM_Memcpy(benchmark::State& state) {
    const size_t size = DibBlockSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> source(size, 1);
    std::vector<uint8_t> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Encode(benchmark::State& state) {
    TFrameBitmap8 frame;
    MakeFrame(frame, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const size_t size = DibBlockSize(frame.Width(), frame.Height());
    std::vector<uint8_t> block(size);
    for (auto _ : state) {
        EncodeDib(frame, block.data());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Decode(benchmark::State& state) {
    TFrameBitmap8 source;
    MakeFrame(source, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const size_t size = DibBlockSize(source.Width(), source.Height());
    std::vector<uint8_t> block(size);
    EncodeDib(source, block.data());
    TFrameBitmap8 frame;
    frame.SetSize(source.Width(), source.Height());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeDib(block.data(), block.size(), frame));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

} // namespace

BENCHMARK(BM_Memcpy)->Args({320, 200})->Args({1920, 1080});
BENCHMARK(BM_Encode)->Args({320, 200})->Args({1920, 1080});
BENCHMARK(BM_Decode)->Args({320, 200})->Args({1920, 1080});
BENCHMARK_MAIN();
