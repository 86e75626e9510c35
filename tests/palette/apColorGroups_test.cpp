#include "palette/apColorGroups.h"

#include <gtest/gtest.h>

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
