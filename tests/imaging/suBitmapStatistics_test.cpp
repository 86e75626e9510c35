#include "imaging/suBitmapStatistics.h"

#include <climits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/apFrameBitmap8.h"

namespace {

void ExpectUsedAgreesWithCounts(const TBitmapStatistics& statistics) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(statistics.Used[i], statistics.Counts[i] > 0) << "index " << i;
        EXPECT_EQ(statistics.Unused[i], statistics.Counts[i] <= 0) << "index " << i;
    }
}

IndexMap Untouched() {
    IndexMap map;
    map.fill(-1);
    return map;
}

// Counts k + 1 at every index k, distinct colours everywhere.
struct MappingFixture {
    MappingFixture() {
        for (int k = 0; k < 256; ++k) {
            statistics.Counts[k] = k + 1;
            palette.SetRGB(k, k, 255 - k, 7);
        }
    }
    TBitmapStatistics statistics;
    TRGBPalette palette;
};

} // namespace

TEST(TBitmapStatistics, ResetLeavesEveryIndexUnused) {
    TBitmapStatistics statistics;
    statistics.Counts[3] = 5;
    statistics.Reset();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(statistics.Counts[i], 0);
    ExpectUsedAgreesWithCounts(statistics);
}

TEST(TBitmapStatistics, AddBitmapCountsEveryPixelAndAdds) {
    TFrameBitmap8 frame;
    ASSERT_TRUE(frame.SetSize(2, 2));
    const uint8_t pixels[4] = {0, 0, 5, 255};
    frame.WriteRow(pixels, 0, 0, 4);
    TBitmapStatistics statistics;
    statistics.AddBitmap(frame);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(statistics.Counts[i], i == 0 ? 2 : i == 5 || i == 255 ? 1 : 0) << "index " << i;
    ExpectUsedAgreesWithCounts(statistics);

    // Sizes that leave a tail of fewer than eight pixels, counted twice over.
    std::mt19937 random(7);
    const int sizes[][2] = {{1, 1}, {7, 3}, {33, 17}, {TFrameBitmap8::kMaxWidth, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        ASSERT_TRUE(frame.SetSize(size[0], size[1]));
        std::vector<int64_t> expected(256, 0);
        for (int i = 0; i < frame.PixelCount(); ++i) {
            frame.PixelData()[i] = static_cast<uint8_t>(random() % 5 == 0 ? 200 : random());
            expected[frame.PixelData()[i]] += 2;
        }
        statistics.Reset();
        statistics.AddBitmap(frame);
        statistics.AddBitmap(frame);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(statistics.Counts[i], expected[i]) << "index " << i;
        ExpectUsedAgreesWithCounts(statistics);
    }
}

TEST(TBitmapStatistics, CountsSaturateInsteadOfWrapping) {
    TFrameBitmap8 frame; // 16 pixels, all index 9
    std::vector<uint8_t> nines(16, 9);
    frame.WriteRow(nines.data(), 0, 0, 16);
    TBitmapStatistics statistics;
    statistics.Counts[9] = INT_MAX - 5;
    statistics.AddBitmap(frame);
    EXPECT_EQ(statistics.Counts[9], INT_MAX);
    EXPECT_TRUE(statistics.Used[9]);

    // A copy onto an equal colour adds the two counts, also saturated.
    TRGBPalette palette;
    palette.SetRGB(4, 9, 9, 9);
    IndexMap map = Untouched();
    map[4] = 9;
    statistics.Counts[4] = 1000;
    statistics.ApplyMapping(map, palette, false);
    EXPECT_EQ(statistics.Counts[4], INT_MAX);
    EXPECT_EQ(statistics.Counts[9], INT_MAX);
}

TEST(TBitmapStatistics, ApplyMappingMovesCountsWithTheColours) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> map; // position <- source
        std::vector<std::pair<int, int>> sameColor;
        bool clearSources;
        std::vector<std::pair<int, int>> counts; // index -> count; others keep k + 1
    };
    const Case cases[] = {
        {"untouched", {}, {}, false, {}},
        {"mapped onto itself", {{3, 3}}, {}, false, {}},
        {"swap 3 and 7", {{3, 7}, {7, 3}}, {}, false, {{3, 8}, {7, 4}}},
        // Equal colours swapped: each position's pixels are the other's, not both.
        {"swap 3 and 7 of one colour", {{3, 7}, {7, 3}}, {{3, 7}}, false, {{3, 8}, {7, 4}}},
        {"copy 5 to 9", {{9, 5}}, {}, false, {{9, 6}}},
        {"copy 5 onto its colour at 9", {{9, 5}}, {{9, 5}}, false, {{9, 16}}},
        {"move 5 to 9, blackening 5", {{9, 5}, {5, -1}}, {}, true, {{9, 6}, {5, 0}}},
        {"move 5 to 9, keeping 5", {{9, 5}, {5, -1}}, {}, false, {{9, 6}}},
        {"values outside -1..255 ignored",
         {{1, 256}, {2, -2}, {3, INT_MAX}, {4, INT_MIN}, {6, 300}},
         {},
         true,
         {}},
        // Position 10 points at a source whose own map value is bogus: treated as
        // untouched, so with clearSources the source is cleared like any other.
        {"source with a bogus map value", {{10, 11}, {11, 999}}, {}, true, {{10, 12}, {11, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MappingFixture f;
        IndexMap map = Untouched();
        for (const auto& m : c.map)
            map[m.first] = m.second;
        for (const auto& same : c.sameColor)
            f.palette.SetColor(same.first, f.palette.GetColor(same.second));
        f.statistics.ApplyMapping(map, f.palette, c.clearSources);
        std::vector<int> expected(256);
        for (int k = 0; k < 256; ++k)
            expected[k] = k + 1;
        for (const auto& count : c.counts)
            expected[count.first] = count.second;
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(f.statistics.Counts[k], expected[k]) << "index " << k;
        ExpectUsedAgreesWithCounts(f.statistics);
    }
}

// A flip of the whole palette with black at both ends used to add the two black
// counts at both ends on every flip, doubling them until they overflowed.
TEST(TBitmapStatistics, RepeatedFlipsKeepTheTotal) {
    MappingFixture f;
    f.palette.SetRGB(0, 0, 0, 0);
    f.palette.SetRGB(255, 0, 0, 0);
    IndexMap flip;
    for (int k = 0; k < 256; ++k)
        flip[k] = 255 - k;
    for (int round = 0; round < 64; ++round)
        f.statistics.ApplyMapping(flip, f.palette, false);
    int64_t total = 0;
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(f.statistics.Counts[k], k + 1) << "index " << k; // an even number of flips
        total += f.statistics.Counts[k];
    }
    EXPECT_EQ(total, 256 * 257 / 2);
    f.statistics.ApplyMapping(flip, f.palette, false);
    EXPECT_EQ(f.statistics.Counts[0], 256);
    EXPECT_EQ(f.statistics.Counts[255], 1);
}
