// Times frame remapping and usage counting on pixel bytes given in files, for
// comparison with another imaging library on the very same picture:
//   imaging_timings WIDTH HEIGHT PIXELS OLD_PALETTE NEW_PALETTE REPEATS OUT_PIXELS OUT_COUNTS
// PIXELS holds WIDTH * HEIGHT indices, the palettes 1024 bytes each. Prints the
// best time of REPEATS runs of each operation in seconds, and writes the
// remapped pixels and the counts (256 decimal numbers) for checking.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "imaging/apFrameBitmap8.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "imaging/suBitmapStatistics.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(
            stderr,
            "usage: imaging_timings W H PIXELS OLD_PALETTE NEW_PALETTE REPEATS OUT_PIXELS OUT_COUNTS\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const std::vector<uint8_t> pixels = ReadFile(argv[3]);
    const std::vector<uint8_t> oldPalette = ReadFile(argv[4]);
    const std::vector<uint8_t> newPalette = ReadFile(argv[5]);
    const int repeats = std::atoi(argv[6]);
    TFrameBitmap8 frame;
    if (!frame.SetSize(width, height) || pixels.size() != size_t(frame.PixelCount()) ||
        oldPalette.size() != 1024 || newPalette.size() != 1024 || repeats <= 0) {
        std::fprintf(stderr, "bad input\n");
        return 2;
    }

    TRGBNearestColorIndex service;
    double remap = 1e9, copyRemap = 1e9, count = 1e9;
    for (int r = 0; r < repeats; ++r) {
        std::memcpy(frame.PixelData(), pixels.data(), pixels.size());
        frame.SetPalette(oldPalette.data(), true);
        frame.SetPalette(newPalette.data(), false);
        auto start = std::chrono::steady_clock::now();
        frame.remapColors(service);
        remap = std::min(remap, Seconds(start));

        frame.SetPalette(oldPalette.data(), true);
        frame.SetPalette(newPalette.data(), false);
        start = std::chrono::steady_clock::now();
        std::memcpy(frame.PixelData(), pixels.data(), pixels.size());
        frame.remapColors(service);
        copyRemap = std::min(copyRemap, Seconds(start));
    }
    std::ofstream(argv[7], std::ios::binary)
        .write(reinterpret_cast<const char*>(frame.PixelData()), frame.PixelCount());

    std::memcpy(frame.PixelData(), pixels.data(), pixels.size());
    TBitmapStatistics statistics;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        statistics.Reset();
        statistics.AddBitmap(frame);
        count = std::min(count, Seconds(start));
    }
    std::ofstream counts(argv[8]);
    for (int i = 0; i < 256; ++i)
        counts << statistics.Counts[i] << '\n';

    std::printf("remap %.9f\ncopy_remap %.9f\ncount %.9f\n", remap, copyRemap, count);
    return 0;
}
