#include "imaging/apRGBNearestColorIndex.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

uint32_t Packed(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Palettes with few distinct channel levels give many exact duplicates and
// many equal distances, where only the lowest index may win.
std::vector<uint8_t> RandomPalette(std::mt19937& random, std::vector<int> levels) {
    std::uniform_int_distribution<size_t> pick(0, levels.size() - 1);
    std::vector<uint8_t> entries(1024);
    for (int i = 0; i < 256; ++i) {
        entries[i * 4] = static_cast<uint8_t>(levels[pick(random)]);
        entries[i * 4 + 1] = static_cast<uint8_t>(levels[pick(random)]);
        entries[i * 4 + 2] = static_cast<uint8_t>(levels[pick(random)]);
        entries[i * 4 + 3] = static_cast<uint8_t>(random());
    }
    return entries;
}

} // namespace

TEST(TRGBNearestColorIndex, AgreesWithTheFullSearchIncludingTies) {
    std::mt19937 random(1234);
    std::vector<int> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = i;
    const std::vector<std::vector<int>> levelSets = {all, {0, 128, 255}, {0, 255}, {10, 11, 12}, {0, 64}};
    TRGBNearestColorIndex service;
    for (const auto& levels : levelSets) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<uint8_t> palette = RandomPalette(random, levels);
            // Half the colours come from the palette itself, half anywhere.
            std::vector<uint32_t> colors(256);
            for (int i = 0; i < 256; ++i) {
                const int from = static_cast<int>(random() % 256);
                colors[i] = i % 2 == 0
                                ? Packed(palette[from * 4], palette[from * 4 + 1], palette[from * 4 + 2])
                                : static_cast<uint32_t>(random()); // high byte must be ignored
            }
            std::vector<uint8_t> found(256);
            ASSERT_TRUE(service.FindNearest(palette.data(), colors.data(), 256, found.data()));
            for (int i = 0; i < 256; ++i) {
                const uint32_t c = colors[i];
                const uint8_t expected = TRGBNearestColorIndex::NearestBySearch(
                    palette.data(), c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
                ASSERT_EQ(found[i], expected) << "colour " << std::hex << c;
            }
        }
    }
}

TEST(TRGBNearestColorIndex, SearchFindsLowestIndexAndFarColours) {
    std::vector<uint8_t> palette(1024, 0); // all black
    palette[200 * 4 + 2] = 254;            // 200 is blue
    palette[201 * 4 + 2] = 254;            // so is 201
    struct Case {
        uint32_t color;
        uint8_t expected;
    };
    const Case cases[] = {
        {Packed(0, 0, 0), 0},
        {Packed(0, 0, 254), 200},
        {Packed(0, 0, 128), 200}, // 15876 against 16384
        {Packed(0, 0, 127), 0},   // 16129 to black and to blue: the lowest index
        // Every distance far above 65535.
        {Packed(255, 255, 127), 0},   // 146179 to both
        {Packed(255, 255, 128), 200}, // 145926 against 146434
    };
    TRGBNearestColorIndex service;
    for (const Case& c : cases) {
        uint8_t found = 99;
        ASSERT_TRUE(service.FindNearest(palette.data(), &c.color, 1, &found));
        EXPECT_EQ(found, c.expected) << "colour " << std::hex << c.color;
    }
}
