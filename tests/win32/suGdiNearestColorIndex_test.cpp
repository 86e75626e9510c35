#include "platform/win32/suGdiNearestColorIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imaging/apRGBNearestColorIndex.h"

// The system's search must pick what the portable one picks, ties included:
// a remap must not depend on which of the two ran.
TEST(GdiNearestColorIndex, AgreesWithThePortableSearch) {
    std::mt19937 random(1234);
    std::vector<uint8_t> palette(1024);
    for (int i = 0; i < 256; ++i) {
        // Coarse channel values make many equal distances, and every eighth
        // entry repeats an earlier one.
        const int source = (i % 8 == 7) ? i - 5 : i;
        for (int c = 0; c < 3; ++c)
            palette[4 * i + c] =
                source == i ? static_cast<uint8_t>(random() % 8 * 36) : palette[4 * source + c];
        palette[4 * i + 3] = static_cast<uint8_t>(i % 4 == 0 ? 1 : 0);
    }
    std::vector<uint32_t> colors(20000);
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = i % 2 == 0 ? static_cast<uint32_t>(random() & 0xFFFFFF)
                               : static_cast<uint32_t>((random() % 15 * 18) | (random() % 15 * 18) << 8 |
                                                       (random() % 15 * 18) << 16);
    std::vector<uint8_t> indices(colors.size());
    TGdiNearestColorIndex gdi;
    ASSERT_TRUE(
        gdi.FindNearest(palette.data(), colors.data(), static_cast<int>(colors.size()), indices.data()));
    int mismatches = 0;
    for (size_t i = 0; i < colors.size(); ++i) {
        const uint8_t expected = TRGBNearestColorIndex::NearestBySearch(
            palette.data(), colors[i] & 0xFF, (colors[i] >> 8) & 0xFF, (colors[i] >> 16) & 0xFF);
        if (indices[i] != expected && ++mismatches <= 5)
            ADD_FAILURE() << "colour " << std::hex << colors[i] << ": " << std::dec << int(indices[i])
                          << " instead of " << int(expected);
    }
    EXPECT_EQ(mismatches, 0);
}
