#include "imaging/apOklabNearestColorIndex.h"

#include "imaging/apRGBNearestColorIndex.h"

#include <random>
#include <vector>

#include "palette/apRGBPalette.h"

#include <gtest/gtest.h>

namespace {

uint32_t Packed(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

std::vector<uint8_t> PaletteOf(std::initializer_list<uint32_t> colors) {
    std::vector<uint8_t> entries(1024);
    int i = 0;
    for (uint32_t c : colors) {
        entries[i * 4] = c & 0xFF;
        entries[i * 4 + 1] = (c >> 8) & 0xFF;
        entries[i * 4 + 2] = (c >> 16) & 0xFF;
        ++i;
    }
    for (; i < 256; ++i) // the rest repeat the first entry, so they never win
        std::copy(entries.begin(), entries.begin() + 4, entries.begin() + i * 4);
    return entries;
}

uint8_t Nearest(INearestColorIndex& service, const std::vector<uint8_t>& palette, uint32_t color) {
    uint8_t index = 0xEE;
    EXPECT_TRUE(service.FindNearest(palette.data(), &color, 1, &index));
    return index;
}

} // namespace

// An azure is nearer a dark navy by RGB distance, but looks nearer a mid grey
// of its own lightness; exact colours are found exactly, the lowest index first.
TEST(TOklabNearestColorIndex, ChoosesByHowColoursLook) {
    TOklabNearestColorIndex perceptual;
    TRGBNearestColorIndex rgb;
    const std::vector<uint8_t> palette = PaletteOf({Packed(0, 0, 120), Packed(80, 80, 80)});
    EXPECT_EQ(Nearest(rgb, palette, Packed(0, 128, 255)), 0);
    EXPECT_EQ(Nearest(perceptual, palette, Packed(0, 128, 255)), 1);

    const std::vector<uint8_t> twice =
        PaletteOf({Packed(9, 9, 9), Packed(1, 2, 3), Packed(200, 10, 10), Packed(1, 2, 3), Packed(1, 2, 4)});
    EXPECT_EQ(Nearest(perceptual, twice, Packed(1, 2, 3)), 1);
    EXPECT_EQ(Nearest(perceptual, twice, Packed(1, 2, 4)), 4);
    EXPECT_EQ(Nearest(perceptual, twice, Packed(190, 0, 0)), 2);

    const uint32_t many[3] = {Packed(200, 10, 10), Packed(0, 0, 0), Packed(1, 2, 3) | 0xFF000000u};
    uint8_t indices[3] = {};
    EXPECT_TRUE(perceptual.FindNearest(twice.data(), many, 3, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], 1); // bits above the colour are ignored
}

// The search that skips entries by lightness agrees with looking at every
// entry, ties included (palettes of few channel levels hold many).
TEST(TOklabNearestColorIndex, AgreesWithTheFullSearch) {
    std::mt19937 random(77);
    TOklabNearestColorIndex service;
    for (int levels : {256, 4, 2}) {
        std::vector<uint8_t> palette(1024);
        for (int i = 0; i < 1024; ++i)
            palette[i] = static_cast<uint8_t>(random() % levels * (255 / (levels - 1)));
        double lab[256][3];
        for (int i = 0; i < 256; ++i)
            TRGBPalette::RGBToOklab(palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2], lab[i][0],
                                    lab[i][1], lab[i][2]);
        for (int round = 0; round < 500; ++round) {
            const int r = random() & 0xFF, g = random() & 0xFF, b = random() & 0xFF;
            double want[3];
            TRGBPalette::RGBToOklab(r, g, b, want[0], want[1], want[2]);
            int best = 0;
            double bestDistance = 1e9;
            for (int i = 0; i < 256; ++i) {
                const double d = (lab[i][0] - want[0]) * (lab[i][0] - want[0]) +
                                 (lab[i][1] - want[1]) * (lab[i][1] - want[1]) +
                                 (lab[i][2] - want[2]) * (lab[i][2] - want[2]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            ASSERT_EQ(Nearest(service, palette, Packed(r, g, b)), best)
                << levels << ": " << r << "," << g << "," << b;
        }
    }
}
