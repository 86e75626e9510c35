#include "palette/apRGBPalette.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<uint32_t> WebColors(const TRGBPalette& p, int first, int count) {
    std::vector<uint32_t> colors;
    for (int i = first; i < first + count; ++i)
        colors.push_back(p.GetWebColor(i));
    return colors;
}

void SetWebColors(TRGBPalette& p, int first, std::initializer_list<uint32_t> colors) {
    for (uint32_t c : colors)
        p.SetRGB(first++, c >> 16, (c >> 8) & 0xFF, c & 0xFF);
}

SelectionFlags Select(std::initializer_list<int> cells) {
    SelectionFlags flags{};
    for (int cell : cells)
        flags[cell] = true;
    return flags;
}

IndexMap Sort(TRGBPalette& p, int first, int last, SelectionFlags selection, SortKind kind,
              UsageCounts counts = UsageCounts{}) {
    IndexMap map;
    map.fill(7);
    p.SortColors(first, last, selection, kind, counts, map);
    return map;
}

const SortKind kAllKinds[] = {SortKind::skBrightness,   SortKind::skHue,        SortKind::skSaturation,
                              SortKind::skColor,        SortKind::skPopularity, SortKind::skLightness,
                              SortKind::skPerceptualHue};

} // namespace

TEST(ColorSort, BrightnessAndHueSortDescending) {
    TRGBPalette p;
    SetWebColors(p, 0, {0x000000, 0xFFFFFF, 0x808080});
    IndexMap map = Sort(p, 0, 2, SelectionFlags{}, SortKind::skBrightness);
    EXPECT_EQ(WebColors(p, 0, 3), (std::vector<uint32_t>{0xFFFFFF, 0x808080, 0x000000}));
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], 2);
    EXPECT_EQ(map[2], 0);
    EXPECT_EQ(map[3], -1);

    // Greys (hue 0) end up behind every colour of a higher hue.
    SetWebColors(p, 0, {0x808080, 0xFF0000, 0x00FF00, 0x0000FF});
    Sort(p, 0, 3, SelectionFlags{}, SortKind::skHue);
    EXPECT_EQ(WebColors(p, 0, 4), (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0x808080, 0xFF0000}));

    SetWebColors(p, 0, {0x808080, 0xFF8080, 0xFF0000});
    Sort(p, 0, 2, SelectionFlags{}, SortKind::skSaturation);
    EXPECT_EQ(WebColors(p, 0, 3), (std::vector<uint32_t>{0xFF0000, 0xFF8080, 0x808080}));
}

TEST(ColorSort, ExchangeSortIsNotStable) {
    TRGBPalette p;
    UsageCounts counts{};
    counts[0] = 5; // A
    counts[1] = 7;
    counts[2] = 5; // B
    counts[3] = 9;
    const IndexMap map = Sort(p, 0, 3, SelectionFlags{}, SortKind::skPopularity, counts);
    EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + 5), (std::vector<int>{3, 1, 2, 0, -1}));
    EXPECT_EQ(WebColors(p, 0, 4), (std::vector<uint32_t>{0x030303, 0x010101, 0x020202, 0x000000}));
}

TEST(ColorSort, WithoutARangeOnlySelectedPositionsTakePart) {
    TRGBPalette p;
    UsageCounts counts{};
    const int keys[] = {3, 9, 1, 7, 5};
    for (int i = 0; i < 5; ++i)
        counts[i] = keys[i];
    const IndexMap map = Sort(p, -1, -1, Select({0, 2, 3, 4}), SortKind::skPopularity, counts);
    EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + 6), (std::vector<int>{3, 1, 4, 0, 2, 5}));
    EXPECT_EQ(WebColors(p, 0, 5), (std::vector<uint32_t>{0x030303, 0x010101, 0x040404, 0x000000, 0x020202}));
    EXPECT_EQ(map[255], 255);
}

TEST(ColorSort, ColorChainStartsFromWhiteAndLowestPositionWinsTies) {
    TRGBPalette p;
    SetWebColors(p, 0, {0x000000, 0xFFFFFF, 0x808080, 0xFAFAFA});
    Sort(p, 0, 3, SelectionFlags{}, SortKind::skColor);
    EXPECT_EQ(WebColors(p, 0, 4), (std::vector<uint32_t>{0xFFFFFF, 0xFAFAFA, 0x808080, 0x000000}));

    // Yellow and magenta tie from white; then black and magenta tie from yellow.
    SetWebColors(p, 0, {0x000000, 0xFFFF00, 0xFF00FF});
    const IndexMap map = Sort(p, 0, 2, SelectionFlags{}, SortKind::skColor);
    EXPECT_EQ(WebColors(p, 0, 3), (std::vector<uint32_t>{0xFFFF00, 0x000000, 0xFF00FF}));
    EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + 4), (std::vector<int>{1, 0, 2, -1}));
}

TEST(ColorSort, ColorChainFillsAScatteredSelectionInOrder) {
    TRGBPalette p;
    SetWebColors(p, 1, {0x000000});
    SetWebColors(p, 5, {0x808080});
    SetWebColors(p, 9, {0xFFFFFF});
    const IndexMap map = Sort(p, -1, 200, Select({1, 5, 9}), SortKind::skColor);
    EXPECT_EQ(p.GetWebColor(1), 0xFFFFFFu);
    EXPECT_EQ(p.GetWebColor(5), 0x808080u);
    EXPECT_EQ(p.GetWebColor(9), 0x000000u);
    EXPECT_EQ(map[1], 9);
    EXPECT_EQ(map[5], 5);
    EXPECT_EQ(map[9], 1);
    for (int i : {0, 2, 4, 6, 8, 10, 255}) {
        EXPECT_EQ(p.GetColor(i), static_cast<uint32_t>(i * 0x010101)) << i;
        EXPECT_EQ(map[i], i);
    }
}

// Every kind only permutes the colours of the taking-part positions, reports
// the permutation in the map, leaves flags bytes in place, and a second sort
// by the same key changes nothing (the chain excepted: it restarts from white).
TEST(ColorSort, EveryKindPermutesTakingPartColoursConsistently) {
    std::mt19937 random(12345);
    for (SortKind kind : kAllKinds) {
        for (int round = 0; round < 3; ++round) {
            TRGBPalette p;
            UsageCounts counts{};
            SelectionFlags selection{};
            for (int i = 0; i < kPaletteEntries; ++i) {
                p.SetRGB(i, random() % 256, random() % 256, random() % 256);
                p.Entries()[i * 4 + 3] = static_cast<uint8_t>(i);
                counts[i] = random() % 5;
                selection[i] = random() % 3 != 0;
            }
            const TRGBPalette before = p;
            const int first = round == 0 ? -1 : 17;
            const int last = round == 0 ? 0 : (round == 1 ? 200 : 999);
            const IndexMap map = Sort(p, first, last, selection, kind, counts);

            const int lo = first < 0 ? 0 : first;
            const int hi = first < 0 ? 255 : std::min(last, 255);
            std::vector<int> uses(kPaletteEntries, 0);
            for (int k = 0; k < kPaletteEntries; ++k) {
                EXPECT_EQ(p.Entries()[k * 4 + 3], k);
                if (k < lo || k > hi) {
                    EXPECT_EQ(map[k], -1);
                    EXPECT_EQ(p.GetColor(k), before.GetColor(k));
                    continue;
                }
                const bool takesPart = first >= 0 || selection[k];
                ASSERT_GE(map[k], lo);
                ASSERT_LE(map[k], hi);
                EXPECT_EQ(takesPart, first >= 0 || selection[map[k]]);
                if (!takesPart) {
                    EXPECT_EQ(map[k], k);
                }
                EXPECT_EQ(p.GetColor(k), before.GetColor(map[k]));
                ++uses[map[k]];
            }
            for (int k = lo; k <= hi; ++k)
                EXPECT_EQ(uses[k], 1) << k;

            if (kind == SortKind::skColor || kind == SortKind::skPopularity)
                continue;
            const TRGBPalette sorted = p;
            Sort(p, first, last, selection, kind, counts);
            EXPECT_EQ(std::memcmp(p.Entries(), sorted.Entries(), kPaletteBytes), 0);
        }
    }
}

TEST(ColorSort, PopularitySortIsStableOnItsOwnResult) {
    TRGBPalette p;
    UsageCounts counts{};
    for (int i = 0; i < 8; ++i)
        counts[i] = (i * 5) % 3;
    IndexMap map = Sort(p, 0, 7, SelectionFlags{}, SortKind::skPopularity, counts);
    UsageCounts moved{};
    for (int i = 0; i < 8; ++i)
        moved[i] = counts[map[i]];
    for (int i = 1; i < 8; ++i)
        EXPECT_GE(moved[i - 1], moved[i]);
    const TRGBPalette sorted = p;
    map = Sort(p, 0, 7, SelectionFlags{}, SortKind::skPopularity, moved);
    EXPECT_EQ(std::memcmp(p.Entries(), sorted.Entries(), kPaletteBytes), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(map[i], i);
}

TEST(ColorSort, NothingTakingPartLeavesThePaletteAlone) {
    for (SortKind kind : kAllKinds) {
        TRGBPalette p;
        IndexMap map = Sort(p, -1, -1, SelectionFlags{}, kind);
        EXPECT_EQ(std::memcmp(p.Entries(), TRGBPalette().Entries(), kPaletteBytes), 0);
        for (int k = 0; k < kPaletteEntries; ++k)
            EXPECT_EQ(map[k], k);

        const struct { int first, last; } empty[] = {{300, 400}, {INT_MAX, INT_MAX}, {10, 5}, {10, INT_MIN}};
        for (const auto& range : empty) {
            map = Sort(p, range.first, range.last, SelectionFlags{}, kind);
            for (int k = 0; k < kPaletteEntries; ++k)
                EXPECT_EQ(map[k], -1);
        }
        EXPECT_EQ(std::memcmp(p.Entries(), TRGBPalette().Entries(), kPaletteBytes), 0);
    }
}

// Pure blue looks mid-light though its grey value is among the near-blacks;
// the perceived lightness puts it there. Equal keys keep their order.
TEST(ColorSort, PerceivedLightnessSortsByHowLightColoursLook) {
    TRGBPalette p;
    SetWebColors(p, 0, {0x000000, 0x3C3C3C, 0x0000FF, 0xFFFFFF, 0x3C3C3C});
    Sort(p, 0, 4, SelectionFlags{}, SortKind::skBrightness);
    EXPECT_EQ(WebColors(p, 0, 5), (std::vector<uint32_t>{0xFFFFFF, 0x3C3C3C, 0x3C3C3C, 0x0000FF, 0x000000}));

    SetWebColors(p, 0, {0x000000, 0x3C3C3C, 0x0000FF, 0xFFFFFF, 0x3C3C3C});
    const IndexMap map = Sort(p, 0, 4, SelectionFlags{}, SortKind::skLightness);
    EXPECT_EQ(WebColors(p, 0, 5), (std::vector<uint32_t>{0xFFFFFF, 0x0000FF, 0x3C3C3C, 0x3C3C3C, 0x000000}));
    EXPECT_EQ((std::vector<int>(map.begin(), map.begin() + 5)), (std::vector<int>{3, 2, 1, 4, 0}));
}

// Colours by hue going down as the hue sort goes (blue, green, red), the
// near-greys behind them lightest first, equal colours in their order; without
// a range only the selected cells take part.
TEST(ColorSort, PerceivedHuePutsGreysLastLightestFirst) {
    TRGBPalette p;
    SetWebColors(p, 0, {0x808080, 0xFF0000, 0x202020, 0x00FF00, 0xFF0000, 0x0000FF, 0xFFFFFF, 0x818180});
    const IndexMap map = Sort(p, 0, 7, SelectionFlags{}, SortKind::skPerceptualHue);
    EXPECT_EQ(WebColors(p, 0, 8), (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000, 0xFFFFFF,
                                                         0x818180, 0x808080, 0x202020}));
    EXPECT_EQ(map[2], 1);
    EXPECT_EQ(map[3], 4);

    SetWebColors(p, 0, {0xFF0000, 0x123456, 0x0000FF});
    Sort(p, -1, -1, Select({0, 2}), SortKind::skPerceptualHue);
    EXPECT_EQ(WebColors(p, 0, 3), (std::vector<uint32_t>{0x0000FF, 0x123456, 0xFF0000}));
}
