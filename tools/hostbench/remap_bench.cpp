// Timings of the remap's pixel pass in the Windows programs, run by hand, in
// the 32-bit and the 64-bit build alike: each translation path this processor
// can run, and the whole remap of a frame as the plugin does it, beside a
// memcpy of the same bytes, in turns within one run (memcpy, then every path,
// round after round), so that a busy machine slows all of them alike. Prints
// each one's median and its ratio to memcpy's median, marks the paths this
// build may take ("ships") and the one it takes here ("chosen"), and whether
// each of those stays within 2x memcpy.
//
// Usage: remap_bench.exe [ROUNDS]   (default 15)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hbTiming.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apPixelTranslation.h"
#include "imaging/apRGBNearestColorIndex.h"

namespace {

constexpr double kShippedLimit = 2.0;

struct TSize {
    int width, height;
};

// Keeps the compiler from dropping or moving a pass whose result is unread.
void Touch(const uint8_t* bytes) {
    __asm__ __volatile__("" : : "r"(bytes) : "memory");
}

// A permutation, so that translating the same pixels again and again keeps
// them spread over all 256 values.
void RandomPermutation(uint8_t* table, std::mt19937& random) {
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    for (int i = 255; i > 0; --i)
        std::swap(table[i], table[random() % (i + 1)]);
}

// The whole remap of one frame (nearest entries by the portable search): every
// entry of the palette moved one place, so that every pixel is translated.
struct TRemapCase {
    TFrameBitmap8 frame;
    uint8_t shifted[1024];
    TRGBNearestColorIndex nearest;

    TRemapCase(const TSize& size, std::mt19937& random) {
        frame.SetSize(size.width, size.height);
        for (int i = 0; i < frame.PixelCount(); ++i)
            frame.PixelData()[i] = static_cast<uint8_t>(random());
        for (int i = 0; i < 256; ++i) {
            shifted[i * 4] = static_cast<uint8_t>(i);
            shifted[i * 4 + 1] = static_cast<uint8_t>(255 - i);
            shifted[i * 4 + 2] = static_cast<uint8_t>(i * 7);
            shifted[i * 4 + 3] = 0;
        }
    }

    double Time() {
        uint8_t moved[1024];
        for (int i = 0; i < 256; ++i)
            std::memcpy(moved + ((i + 1) % 256) * 4, shifted + i * 4, 4);
        frame.SetSourcePalette(shifted);
        frame.SetPalette(moved, false);
        const double start = NowMs();
        frame.remapColors(nearest);
        const double ms = NowMs() - start;
        Touch(frame.PixelData());
        return ms;
    }
};

void Run(const TSize& size, int rounds) {
    const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    std::mt19937 random(7);
    std::vector<uint8_t> source(count), target(count), pixels(count);
    for (size_t i = 0; i < count; ++i)
        source[i] = pixels[i] = static_cast<uint8_t>(random());
    uint8_t table[256];
    RandomPermutation(table, random);
    TRemapCase remap(size, random);

    std::vector<const TTranslationPath*> paths;
    std::vector<std::string> lacking;
    for (size_t p = 0; p < kTranslationPathCount; ++p) {
        uint8_t probe[64] = {};
        if (kTranslationPaths[p].Translate(probe, sizeof probe, table))
            paths.push_back(&kTranslationPaths[p]);
        else
            lacking.push_back(kTranslationPaths[p].Name);
    }

    std::vector<double> copies;
    std::vector<std::vector<double>> times(paths.size() + 1);
    for (int round = 0; round < rounds; ++round) {
        double start = NowMs();
        std::memcpy(target.data(), source.data(), count);
        copies.push_back(NowMs() - start);
        Touch(target.data());
        for (size_t p = 0; p < paths.size(); ++p) {
            start = NowMs();
            paths[p]->Translate(pixels.data(), count, table);
            times[p].push_back(NowMs() - start);
            Touch(pixels.data());
        }
        times[paths.size()].push_back(remap.Time());
    }

    const double copy = Median(copies);
    std::printf("\n%d x %d pixels, %d rounds; memcpy %.3f ms\n", size.width, size.height, rounds, copy);
    std::printf("  %-30s %10s %10s\n", "path", "median ms", "x memcpy");
    const TTranslationPath* chosen = &ChooseTranslationPath(count);
    std::string over;
    for (size_t p = 0; p <= paths.size(); ++p) {
        const bool whole = p == paths.size();
        const char* name = whole ? "remapColors (the whole remap)" : paths[p]->Name;
        const double ms = Median(times[p]);
        const bool shipped = whole || paths[p]->Shipped;
        std::printf("  %-30s %10.3f %10.2f%s%s\n", name, ms, ms / copy, shipped ? "  ships" : "",
                    !whole && paths[p] == chosen ? ", chosen" : "");
        if (shipped && ms / copy > kShippedLimit)
            over += std::string(over.empty() ? "" : "; ") + name;
    }
    for (const std::string& name : lacking)
        std::printf("  %-30s    not run: this processor lacks its instructions\n", name.c_str());
    std::printf("  paths that ship and ran, over %.0fx memcpy: %s\n", kShippedLimit,
                over.empty() ? "none" : over.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::printf("remap_bench, %d-bit build\n", static_cast<int>(sizeof(void*) * 8));
    for (const TSize& size : {TSize{4096, 4096}, TSize{1920, 1080}, TSize{320, 200}})
        Run(size, size.width * size.height < 100000 ? rounds * 20 : rounds);
    return 0;
}
