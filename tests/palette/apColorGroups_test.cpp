#include "palette/apColorGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

SelectionFlags All() {
    SelectionFlags all;
    all.fill(true);
    return all;
}

SelectionFlags Only(std::initializer_list<int> cells) {
    SelectionFlags flags{};
    for (int cell : cells)
        flags[cell] = true;
    return flags;
}

std::vector<int> IntoOf(const TColorGroups& groups, int first, int last) {
    return std::vector<int>(groups.Into.begin() + first, groups.Into.begin() + last + 1);
}

} // namespace

// Exact duplicates merge at tolerance 0; the most used entry of a group keeps
// its colour, the lowest index on equal counts.
TEST(ColorGroups, DuplicatesMergeIntoTheMostUsedEntry) {
    TRGBPalette palette;
    for (int i = 0; i < kPaletteEntries; ++i)
        palette.SetRGB(i, i, 255 - i, (i * 7) & 0xFF); // all distinct
    palette.SetRGB(10, 40, 40, 40);
    palette.SetRGB(11, 40, 40, 40);
    palette.SetRGB(12, 40, 40, 40);
    palette.SetRGB(13, 41, 40, 40); // near, not equal
    UsageCounts counts{};
    counts[12] = 5;
    const TColorGroups exact = GroupSimilarColors(palette, counts, All(), 0.0);
    EXPECT_EQ(IntoOf(exact, 10, 13), (std::vector<int>{12, 12, -1, -1}));
    EXPECT_EQ(exact.Merging, 3);
    EXPECT_EQ(exact.Groups, 1);
    EXPECT_EQ(exact.Freed(), 2);

    counts[12] = 0; // equal counts: the lowest index keeps
    const TColorGroups near = GroupSimilarColors(palette, counts, All(), 0.02);
    EXPECT_EQ(IntoOf(near, 10, 13), (std::vector<int>{-1, 10, 10, 10}));

    // Only candidates take part.
    const TColorGroups some = GroupSimilarColors(palette, counts, Only({11, 13}), 0.02);
    EXPECT_EQ(IntoOf(some, 10, 13), (std::vector<int>{-1, -1, -1, 11}));
}

// A chain of greys each just within the tolerance of the next does not merge
// end to end: the first keeps its neighbour, the third starts a group anew.
TEST(ColorGroups, AChainDoesNotMergeEndToEnd) {
    TRGBPalette palette;
    const int greys[] = {100, 104, 108, 112};
    for (int i = 0; i < 4; ++i)
        palette.SetRGB(i, greys[i], greys[i], greys[i]);
    double L0, L1, a, b;
    TRGBPalette::RGBToOklab(100, 100, 100, L0, a, b);
    TRGBPalette::RGBToOklab(104, 104, 104, L1, a, b);
    const double step = L1 - L0;
    const TColorGroups groups = GroupSimilarColors(palette, UsageCounts{}, Only({0, 1, 2, 3}), step * 1.5);
    EXPECT_EQ(IntoOf(groups, 0, 3), (std::vector<int>{-1, 0, -1, 2}));
    EXPECT_EQ(groups.Groups, 2);
    EXPECT_EQ(groups.Freed(), 2);

    const TColorGroups none = GroupSimilarColors(palette, UsageCounts{}, Only({0, 1, 2, 3}), step * 0.5);
    EXPECT_EQ(none.Merging, 0);
    EXPECT_EQ(IntoOf(none, 0, 3), (std::vector<int>{-1, -1, -1, -1}));
}

// The used colours of the taking-part positions come first in their order, the
// unused follow in theirs; other positions keep their colours.
TEST(ColorGroups, PackIsAStablePartition) {
    SelectionFlags used{};
    for (int p : {1, 4, 5, 9})
        used[p] = true;
    const IndexMap all = PackUsedColors(All(), used);
    EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 7), (std::vector<int>{1, 4, 5, 9, 0, 2, 3}));
    EXPECT_EQ(all[255], 255);

    const IndexMap some = PackUsedColors(Only({2, 4, 6, 9}), used);
    EXPECT_EQ(std::vector<int>(some.begin(), some.begin() + 10),
              (std::vector<int>{-1, -1, 4, -1, 9, -1, 2, -1, -1, 6}));
}

// Near black the eye tells small steps apart: black and (1, 1, 1) lie about
// 0.067 apart, so they merge only towards the bar's end.
TEST(ColorGroups, NearBlackMergesOnlyAtTheLargestTolerance) {
    TRGBPalette palette;
    palette.SetRGB(0, 0, 0, 0);
    palette.SetRGB(1, 1, 1, 1);
    UsageCounts counts{};
    counts[1] = 3;
    EXPECT_EQ(GroupSimilarColors(palette, counts, Only({0, 1}), 0.02).Merging, 0);
    const TColorGroups largest = GroupSimilarColors(palette, counts, Only({0, 1}), 0.10);
    EXPECT_EQ(IntoOf(largest, 0, 1), (std::vector<int>{1, -1}));
}

// The redirect table through the reorderings: each case starts from 3 -> 5
// (entry 3's pixels lie on 5) and 7 -> 7.
TEST(ColorGroups, RedirectsFollowTheirTargetThroughReorderings) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> map; // position <- index whose colour now stands there
        bool clearSources;
        int three, seven; // the targets afterwards
    };
    const Case cases[] = {
        {"swap 5 and 9", {{5, 9}, {9, 5}}, false, 9, 7},
        {"copy 5 onto 9: 5 keeps its colour", {{9, 5}}, false, 5, 7},
        {"move 5 to 9 and blacken 5", {{9, 5}}, true, 9, 7},
        {"copy 2 onto 5: the colour is gone", {{5, 2}}, false, -1, 7},
        {"reverse 0..9",
         {{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}, {9, 0}},
         false,
         4,
         2},
        {"elsewhere", {{20, 21}, {21, 20}}, false, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexMap redirects;
        redirects.fill(-1);
        redirects[3] = 5;
        redirects[7] = 7;
        IndexMap map;
        map.fill(-1);
        for (const auto& [position, from] : c.map)
            map[position] = from;
        FollowIndexMap(redirects, map, c.clearSources);
        EXPECT_EQ(redirects[3], c.three);
        EXPECT_EQ(redirects[7], c.seven);
        EXPECT_EQ(std::count(redirects.begin(), redirects.end(), -1), 254 + (c.three == -1));
    }
}

// Pixels sent on purpose: those lying on a moved position go with it,
// whether a redirect, their own entry or the search for their colour put them
// there; 6's colour changed and its pixels lie on 7, so they follow 7, and
// nothing is sent from 6 itself. Positions that stay keep their redirects.
TEST(ColorGroups, RedirectPixelsSendsWhatLiesOnAPosition) {
    IndexMap redirects;
    redirects.fill(-1);
    redirects[3] = 5;
    redirects[8] = 2;
    IndexMap lying;
    for (int i = 0; i < kPaletteEntries; ++i)
        lying[i] = i;
    lying[3] = 5;
    lying[8] = 2;
    lying[6] = 7;
    IndexMap destination;
    destination.fill(-1);
    destination[5] = 1;
    destination[4] = 2;
    destination[6] = 0;
    destination[7] = 3;
    RedirectPixels(redirects, destination, lying);
    EXPECT_EQ(std::vector<int>(redirects.begin(), redirects.begin() + 9),
              (std::vector<int>{-1, -1, -1, 1, 2, 1, 3, 3, 2}));
}
