#include "palette/apRGBPalette.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Web colours (red in the high byte) of the entries first, first+1, ...
std::vector<uint32_t> WebColors(const TRGBPalette& p, int first, int count) {
    std::vector<uint32_t> colors;
    for (int i = first; i < first + count; ++i)
        colors.push_back(p.GetWebColor(i));
    return colors;
}

SelectionFlags Select(std::initializer_list<int> cells) {
    SelectionFlags flags{};
    for (int cell : cells)
        flags[cell] = true;
    return flags;
}

bool SameEntries(const TRGBPalette& a, const TRGBPalette& b) {
    return std::memcmp(a.Entries(), b.Entries(), kPaletteBytes) == 0;
}

} // namespace

TEST(PaletteRamps, RGBRampTruncatesEachStepTowardZero) {
    const struct {
        uint32_t from, to;
        std::vector<uint32_t> expected;
    } cases[] = {
        {0xFF0000, 0x000000, {0xFF0000, 0xAB0000, 0x560000, 0x000000}},
        {0x000000, 0xFFFFFF, {0x000000, 0x545454, 0xA9A9A9, 0xFFFFFF}},
        {0x000000, 0xFFFFFF, {0x000000, 0x3F3F3F, 0x7F7F7F, 0xBFBFBF, 0xFFFFFF}},
    };
    for (const auto& c : cases) {
        TRGBPalette p;
        const int n = static_cast<int>(c.expected.size());
        p.SetRGB(40, c.from >> 16, (c.from >> 8) & 0xFF, c.from & 0xFF);
        p.SetRGB(40 + n - 1, c.to >> 16, (c.to >> 8) & 0xFF, c.to & 0xFF);
        p.RampRGB(40, n);
        EXPECT_EQ(WebColors(p, 40, n), c.expected);
    }
}

TEST(PaletteRamps, HSBRampInterpolatesHueAsANumber) {
    TRGBPalette p;
    p.SetRGB(10, 255, 0, 0);
    p.SetRGB(14, 0, 0, 255);
    p.RampHSB(10, 5);
    EXPECT_EQ(WebColors(p, 10, 5), (std::vector<uint32_t>{0xFF0000, 0xFFFA00, 0x04FF00, 0x00FFFA, 0x0000FF}));

    p.SetHSB(20, 350, 100, 100);
    p.SetHSB(22, 10, 100, 100);
    p.RampHSB(20, 3);
    int h, s, v;
    p.GetHSB(21, h, s, v);
    EXPECT_EQ(h, 180);
}

TEST(PaletteRamps, ShortRampsChangeNothingAndLongOnesStopAtTheEnd) {
    TRGBPalette p;
    p.SetRGB(5, 200, 0, 0);
    p.SetRGB(6, 0, 0, 0);
    const TRGBPalette before = p;
    for (int count : {INT_MIN, -1, 0, 1, 2}) {
        p.RampRGB(5, count);
        p.RampHSB(5, count);
    }
    EXPECT_TRUE(SameEntries(p, before));

    p.SetRGB(250, 0, 0, 0);
    p.SetRGB(255, 255, 255, 255);
    p.RampRGB(250, 100); // 3/5 held as a double lies just below 0.6: 152, not 153
    EXPECT_EQ(WebColors(p, 250, 6),
              (std::vector<uint32_t>{0x000000, 0x333333, 0x666666, 0x989898, 0xCCCCCC, 0xFFFFFF}));

    // Out-of-range starts write nothing; an enormous count from 0 covers 0..255.
    const TRGBPalette grey;
    TRGBPalette q;
    for (int first : {INT_MIN, -1, 256, INT_MAX}) {
        q.RampRGB(first, INT_MAX);
        q.RampHSB(first, 10);
    }
    EXPECT_TRUE(SameEntries(q, grey));
    q.SetRGB(255, 0, 0, 0);
    q.RampRGB(0, INT_MAX);
    q.RampHSB(0, INT_MAX);
    EXPECT_EQ(q.GetColor(0), 0u);
    EXPECT_EQ(q.GetColor(255), 0u);
}

TEST(PaletteRamps, StretchedRampQuantisesOnlyTheInnerEntries) {
    TRGBPalette p;
    p.StretchRgbChannels = true;
    p.RedBits = 2;
    p.SetRGB(0, 10, 0, 0);
    p.SetRGB(9, 250, 0, 0);
    p.RampRGB(0, 10);
    int r, g, b;
    p.GetRGB(0, r, g, b);
    EXPECT_EQ(r, 10);
    p.GetRGB(9, r, g, b);
    EXPECT_EQ(r, 250);
    for (int i = 1; i <= 8; ++i) {
        p.GetRGB(i, r, g, b);
        EXPECT_TRUE(r == 0 || r == 85 || r == 170 || r == 255) << i << ": " << r;
    }
}

TEST(PaletteFlips, RangeFlipMovesWholeEntriesAndReportsTheMap) {
    TRGBPalette p;
    p.Entries()[6 * 4 + 3] = 0;
    IndexMap map;
    p.FlipRange(3, 6, map);
    EXPECT_EQ(WebColors(p, 2, 6),
              (std::vector<uint32_t>{0x020202, 0x060606, 0x050505, 0x040404, 0x030303, 0x070707}));
    EXPECT_EQ(p.Entries()[3 * 4 + 3], 0);
    EXPECT_EQ(p.Entries()[6 * 4 + 3], 1);
    for (int k = 0; k < kPaletteEntries; ++k)
        EXPECT_EQ(map[k], k >= 3 && k <= 6 ? 9 - k : -1) << k;
}

TEST(PaletteFlips, RangeFlipEnds) {
    const struct {
        int first, last;
        int mappedFirst, mappedLast; // the positions that move; -1 when none
    } cases[] = {
        {-1, 17, 0, 255},   {INT_MIN, -5, 0, 255}, {250, 1000, 250, 255},
        {300, 400, -1, -1}, {6, 3, -1, -1},        {9, 9, 9, 9},
    };
    for (const auto& c : cases) {
        TRGBPalette p;
        IndexMap map;
        map.fill(7);
        p.FlipRange(c.first, c.last, map);
        for (int k = 0; k < kPaletteEntries; ++k) {
            const bool moved = c.mappedFirst >= 0 && k >= c.mappedFirst && k <= c.mappedLast;
            const int from = moved ? c.mappedFirst + c.mappedLast - k : k;
            EXPECT_EQ(map[k], moved ? from : -1) << c.first << ".." << c.last << " at " << k;
            EXPECT_EQ(p.GetColor(k), static_cast<uint32_t>(from * 0x010101)) << c.first << ".." << c.last;
        }
    }
}

TEST(PaletteFlips, SelectionFlipReversesTheFirstRunOfEachRow) {
    TRGBPalette p;
    IndexMap map;
    p.FlipSelection(Select({1, 2, 3, 9, 10}), 16, map);
    EXPECT_EQ(WebColors(p, 0, 11),
              (std::vector<uint32_t>{0x000000, 0x030303, 0x020202, 0x010101, 0x040404, 0x050505, 0x060606,
                                     0x070707, 0x080808, 0x090909, 0x0A0A0A}));
    for (int k = 0; k < kPaletteEntries; ++k)
        EXPECT_EQ(map[k], k >= 1 && k <= 3 ? 4 - k : -1) << k;

    TRGBPalette q;
    q.FlipSelection(Select({2, 3, 4, 18, 19, 20}), 16, map);
    EXPECT_EQ(WebColors(q, 2, 3), (std::vector<uint32_t>{0x040404, 0x030303, 0x020202}));
    EXPECT_EQ(WebColors(q, 18, 3), (std::vector<uint32_t>{0x141414, 0x131313, 0x121212}));
    EXPECT_EQ(map[18], 20);
    EXPECT_EQ(map[20], 18);
    EXPECT_EQ(map[5], -1);

    // A run at the end of a row does not continue into the next row.
    TRGBPalette r;
    r.FlipSelection(Select({14, 15, 16, 17}), 16, map);
    EXPECT_EQ(WebColors(r, 14, 4), (std::vector<uint32_t>{0x0F0F0F, 0x0E0E0E, 0x111111, 0x101010}));
}

TEST(PaletteFlips, SelectionFlipWithoutAUsableGridChangesNothing) {
    SelectionFlags all;
    all.fill(true);
    for (int columns : {INT_MIN, 0, -16, 257, INT_MAX}) {
        TRGBPalette p;
        IndexMap map;
        p.FlipSelection(all, columns, map);
        EXPECT_TRUE(SameEntries(p, TRGBPalette())) << columns;
        for (int k = 0; k < kPaletteEntries; ++k)
            EXPECT_EQ(map[k], -1);
    }
}

TEST(PaletteTransforms, GreyInvertAndFillTouchOnlySelectedChannels) {
    TRGBPalette p;
    p.StretchRgbChannels = true;
    p.RedBits = p.GreenBits = p.BlueBits = 2;
    p.SetRGB(1, 7, 7, 7);
    p.SetRGB(2, 10, 20, 30);
    p.SetRGB(3, 10, 20, 30);
    for (int i : {1, 2, 3, 4})
        p.Entries()[i * 4 + 3] = 0;

    p.GrayColors(Select({1}));
    p.InvertColors(Select({2}));
    p.FillColors(Select({3, 4}), 1, 2, 3);
    EXPECT_EQ(WebColors(p, 0, 6),
              (std::vector<uint32_t>{0x000000, 0x060606, 0xF5EBE1, 0x010203, 0x010203, 0x050505}));
    for (int i : {1, 2, 3, 4})
        EXPECT_EQ(p.Entries()[i * 4 + 3], 0) << i;

    const TRGBPalette before = p;
    p.GrayColors(SelectionFlags{});
    p.InvertColors(SelectionFlags{});
    p.FillColors(SelectionFlags{}, 0, 0, 0);
    EXPECT_TRUE(SameEntries(p, before));
}

TEST(PaletteTransforms, DefaultPaletteKeepsGreyWhereNoStepWrites) {
    TRGBPalette p;
    p.SetDefaultPalette();
    const struct {
        int index;
        uint32_t web;
    } cases[] = {
        {0, 0x000000},   {1, 0x000080},   {6, 0x808000},   {7, 0xC0C0C0},   {8, 0x656565},
        {9, 0x090909},   {10, 0x0000FF},  {15, 0x00FFFF},  {16, 0xEFEFEF},  {17, 0xE2E2E2},
        {31, 0x232323},  {143, 0x0005FF}, {225, 0xDB2400}, {231, 0x00FF00}, {245, 0xFF0000},
        {246, 0xF6F6F6}, {247, 0xF7F7F7}, {248, 0x808080}, {249, 0x0000FF}, {255, 0xFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.GetWebColor(c.index), c.web) << c.index;
    for (int i = 0; i < kPaletteEntries; ++i)
        EXPECT_EQ(p.Entries()[i * 4 + 3], 1) << i;
}
