/*
 * Tests the palette grid display, which shows 256 palette entries as 16 columns by 16 rows. It
 * maps points to cell indices, keeps a selection with range ends, and builds ShownPalette from
 * BasePalette by moving the selection by an offset in one of four modes. It also adjusts selected
 * colours by hue, saturation, brightness and contrast, and paints cells and overlays into Image.
 * The fixture loads a palette whose entries all differ and sizes the image 100 by 160. Most checks
 * compare a shown cell with TestColor of the source index expected there, and confirm that
 * BasePalette itself never changes.
 */
#include "editor/suPaletteEditDisplay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <vector>

namespace {

using Display = TPaletteEditDisplay;

// Every entry distinct: red = index.
uint32_t TestColor(int i) {
    // Red is the index itself, so no two of the 256 colours are equal and a shown colour tells
    // which entry it came from; green and blue only vary the picture. For example, i = 2 gives red
    // 2, green 253 and blue 74.
    return static_cast<uint32_t>(i) | (static_cast<uint32_t>(255 - i) << 8) |
           (static_cast<uint32_t>((i * 37) & 255) << 16);
}

// Packs the colours four bytes per entry in the order red, green, blue, then a fourth byte. The
// fourth byte is 1 for every entry, so whole-block memcmp checks also catch a move that loses that
// byte.
std::vector<uint8_t> TestEntries() {
    std::vector<uint8_t> block(kPaletteBytes);
    for (int i = 0; i < kPaletteEntries; ++i) {
        const uint32_t c = TestColor(i);
        block[4 * i] = c & 0xFF;
        block[4 * i + 1] = (c >> 8) & 0xFF;
        block[4 * i + 2] = (c >> 16) & 0xFF;
        block[4 * i + 3] = 1;
    }
    return block;
}

// Reads the raw Selection array, where any non-negative value means selected. ShownSelected below
// asks IsSelected instead, which follows the cells the shown palette puts the selection in after a
// move.
std::set<int> Selected(const Display& d) {
    std::set<int> s;
    for (int i = 0; i < kPaletteEntries; ++i)
        if (d.Selection[i] >= 0)
            s.insert(i);
    return s;
}

std::set<int> ShownSelected(const Display& d) {
    std::set<int> s;
    for (int i = 0; i < kPaletteEntries; ++i)
        if (d.IsSelected(i))
            s.insert(i);
    return s;
}

class DisplayTest : public ::testing::Test {
protected:
    // Every fixture test starts from the distinct test palette on a 100 x 160 image, so each cell
    // is 6.25 pixels wide and 10 high.
    void SetUp() override {
        d.SetPalette(TestEntries().data());
        d.SetSize(100, 160);
    }

    // Clears first, so each call replaces the selection instead of adding to it.
    void Select(std::initializer_list<int> indices) {
        d.ClearSelection();
        for (int i : indices)
            d.SetSelected(true, i);
    }

    // Colour shown in cell i, which the move and HSBC tests compare with TestColor of the source
    // they expect there.
    uint32_t Shown(int i) const { return d.ShownPalette.GetColor(i); }

    Display d;
};

} // namespace

// A display built with no calls shows the default palette in both palettes, holds a 1 x 1 image,
// and has no selection, no focus and no move offset.
TEST(PaletteEditDisplay, NewDisplayShowsTheDefaultPaletteWithNothingSelected) {
    Display d;
    TRGBPalette defaults;
    defaults.SetDefaultPalette();
    EXPECT_EQ(0, std::memcmp(d.BasePalette.Entries(), defaults.Entries(), kPaletteBytes));
    EXPECT_EQ(0, std::memcmp(d.ShownPalette.Entries(), defaults.Entries(), kPaletteBytes));
    EXPECT_EQ(d.Image.Width(), 1);
    EXPECT_EQ(d.Image.Height(), 1);
    EXPECT_FALSE(d.HasSelection());
    EXPECT_EQ(d.SelectionStart, -1);
    EXPECT_EQ(d.GetFocusedIndex(), -1);
    EXPECT_EQ(d.GetMoveOffset(), 0);
}

// Column is x / 6.25 and row is y / 10, both truncated toward zero, giving index row * 16 +
// column. So x = 18 gives 2.88, column 2, and x = 19 gives 3.04, column 3. Unclamped, -7 gives -1,
// y = -11 gives row -1 and index -16, and (13, 25) gives column 2 and row 2, index 34. Clamping
// holds each axis to 0..15, so (5000, -5000) becomes column 15, row 0, index 15.
TEST_F(DisplayTest, HitTestWithAndWithoutClamping) {
    // Cells are 6.25 x 10 pixels.
    struct Case {
        int x, y;
        bool clamp;
        int index;
    } cases[] = {
        {0, 0, true, 0},          {18, 0, true, 2},        {19, 0, true, 3},     {-1, 0, true, 0},
        {-1, 0, false, 0},        {100, 0, false, 16},     {100, 0, true, 15},   {99, 159, true, 255},
        {-7, 0, false, -1},       {0, -11, false, -16},    {0, 170, false, 272}, {5000, -5000, true, 15},
        {-5000, 5000, true, 240}, {13, 25, false, 2 + 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.IndexAtPoint(c.x, c.y, c.clamp), c.index) << c.x << "," << c.y << " clamp " << c.clamp;
}

// Zero, negative and extreme sizes must still leave an image of 1..kMaxSide on each side. Drawing
// every overlay must still work at that size, and a clamped hit test must land inside 0..255 for
// any point. The unclamped result is only computed and never checked.
TEST(PaletteEditDisplay, AnySizeIsSafeAndKeepsTheHitTestInTheGrid) {
    Display d;
    for (auto [w, h] : {std::pair{0, 0}, {-5, 10}, {1, 1}, {15, 3}, {100000, 100000}, {INT_MAX, INT_MIN}}) {
        d.SetSize(w, h);
        EXPECT_GE(d.Image.Width(), 1);
        EXPECT_LE(d.Image.Width(), TPixelImage::kMaxSide);
        EXPECT_GE(d.Image.Height(), 1);
        EXPECT_LE(d.Image.Height(), TPixelImage::kMaxSide);
        d.SetFocusedIndex(255);
        d.SetDisplayOptions(Display::kShowFocus | Display::kShowSelection | Display::kShowMarked);
        d.SelectAll();
        d.Redraw();
        for (int p : {INT_MIN, -1, 0, 7, INT_MAX}) {
            const int i = d.IndexAtPoint(p, p, true);
            EXPECT_GE(i, 0);
            EXPECT_LE(i, 255);
            d.IndexAtPoint(p, -p - 1, false); // must not overflow
        }
    }
}

// Before each case, entry 200 is selected and the offset set to 4. No expected result keeps 200 or
// a non-zero offset, so SelectRange replaces the selection and resets the offset. Mode 1 selects
// a..b inclusive whichever end is larger, while mode 0 records the ends but selects nothing. Mode
// 2 selects a rectangle: 2 is row 0, column 2 and 49 is row 3, column 1, giving columns 1..2 of
// rows 0..3. An end outside 0..255 selects nothing and is stored as -1.
TEST_F(DisplayTest, SelectRangeByMode) {
    struct Case {
        int mode, a, b;
        std::set<int> selected;
        int start, end;
    } cases[] = {
        {1, 40, 3, {}, 3, 40},
        {0, 40, 3, {}, 3, 40},
        {2, 2, 49, {1, 2, 17, 18, 33, 34, 49, 50}, 2, 49},
        {2, 18, 33, {17, 18, 33, 34}, 18, 33},
        {2, 7, 7, {7}, 7, 7},
        {1, -1, -1, {}, -1, -1},
        {1, 300, 5, {}, -1, 5},
    };
    // Fills the expected set of the first case with 3 through 40 inclusive.
    for (int i = 3; i <= 40; ++i)
        cases[0].selected.insert(i);
    for (const Case& c : cases) {
        d.SetSelectionMode(c.mode);
        d.SetSelected(true, 200);
        d.SetMoveOffset(4);
        d.SelectRange(c.a, c.b);
        EXPECT_EQ(Selected(d), c.selected) << c.mode << ": " << c.a << ".." << c.b;
        EXPECT_EQ(ShownSelected(d), c.selected);
        EXPECT_EQ(d.SelectionStart, c.start);
        EXPECT_EQ(d.SelectionEnd, c.end);
        EXPECT_EQ(d.GetMoveOffset(), 0);
    }
}

// Single SetSelected calls add entries without setting range ends and ignore indices outside
// 0..255. InvertSelection, SelectAll and SetSelectionFlags set the ends to the lowest and highest
// selected entry, even when the selection has gaps. An empty result resets both ends to -1.
TEST_F(DisplayTest, SelectionOperationsSetTheRangeEnds) {
    d.SetSelectionMode(Display::kSelectRange);
    d.SelectRange(5, 9);
    d.SetSelectionMode(Display::kSelectSingle); // a change of mode clears
    EXPECT_FALSE(d.HasSelection());
    EXPECT_EQ(d.SelectionStart, -1);

    d.SetSelected(true, 12);
    d.SetSelected(true, 30);
    d.SetSelected(true, 256); // ignored
    d.SetSelected(true, -1);  // ignored
    EXPECT_EQ(Selected(d), (std::set<int>{12, 30}));
    EXPECT_EQ(d.SelectionStart, -1); // single clicks set no range
    EXPECT_EQ(d.SelectionEnd, -1);

    d.InvertSelection();
    EXPECT_EQ(Selected(d).size(), 254u);
    EXPECT_FALSE(d.IsSelected(12));
    EXPECT_EQ(d.SelectionStart, 0);
    EXPECT_EQ(d.SelectionEnd, 255);

    SelectionFlags flags{};
    flags[4] = flags[90] = true;
    d.SetSelectionFlags(flags);
    EXPECT_EQ(Selected(d), (std::set<int>{4, 90}));
    EXPECT_EQ(d.SelectionStart, 4);
    EXPECT_EQ(d.SelectionEnd, 90);
    EXPECT_FALSE(d.IsSelected(-1));
    EXPECT_FALSE(d.IsSelected(256));

    d.SelectAll();
    EXPECT_EQ(Selected(d).size(), 256u);
    EXPECT_EQ(d.SelectionStart, 0);
    EXPECT_EQ(d.SelectionEnd, 255);
    d.InvertSelection();
    EXPECT_FALSE(d.HasSelection());
    EXPECT_EQ(d.SelectionStart, -1);
    EXPECT_EQ(d.SelectionEnd, -1);
}

// The offset is reduced like the C++ % operator: the sign is kept and the size is taken modulo
// 256. So 300 gives 44, -300 gives -44, INT_MAX gives 255 and INT_MIN gives 0.
TEST_F(DisplayTest, OffsetFoldsIntoOneTurn) {
    d.SetSelected(true, 0);
    const std::pair<int, int> cases[] = {{0, 0},     {1, 1},         {255, 255},   {-255, -255},
                                         {256, 0},   {-256, 0},      {300, 44},    {-300, -44},
                                         {511, 255}, {INT_MAX, 255}, {INT_MIN, 0}, {-511, -255}};
    for (auto [in, out] : cases) {
        d.SetMoveOffset(in);
        EXPECT_EQ(d.GetMoveOffset(), out) << in;
    }
}

// In kMoveColors, Placement maps each shown cell to the source index it shows. Entries 250 and 251
// moved by 10 reach 260 and 261, which wrap to cells 4 and 5. The shown selection follows them
// there, while the flag of entry 250 is cleared.
TEST_F(DisplayTest, PlacementWrapsAroundTheGrid) {
    d.SetMoveMode(Display::kMoveColors);
    Select({250, 251});
    d.SetMoveOffset(10);
    EXPECT_EQ(d.Placement[4], 250);
    EXPECT_EQ(d.Placement[5], 251);
    EXPECT_EQ(ShownSelected(d), (std::set<int>{4, 5}));
    EXPECT_EQ(d.GetSelectionFlags()[4], true);
    EXPECT_EQ(d.GetSelectionFlags()[250], false);
    // The other colours close up in their old order around the moved block.
    std::vector<int> expected;
    // Expected source order: 0..3 before the block, then 250 and 251, then 4..255 with those two
    // left out.
    for (int c = 0; c < 4; ++c)
        expected.push_back(c);
    expected.push_back(250);
    expected.push_back(251);
    for (int c = 4; c < 256; ++c)
        if (c != 250 && c != 251)
            expected.push_back(c);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(Shown(c), TestColor(expected[c])) << c;

    // Moving backward wraps too: entries 1 and 2 moved by -3 reach -2 and -1, that is cells 254
    // and 255.
    Select({1, 2});
    d.SetMoveOffset(-3);
    EXPECT_EQ(ShownSelected(d), (std::set<int>{254, 255}));
    EXPECT_EQ(d.Placement[254], 1);
    EXPECT_EQ(d.Placement[255], 2);
}

// With Compact set, the selection is first packed into consecutive cells from its lowest entry,
// then moved. So {3, 7, 255} becomes 3, 4, 5 and then 4, 5, 6 at offset 1. Without Compact, {3,
// 255} at offset 1 puts entry 3 in cell 4 and wraps entry 255 into cell 0.
TEST_F(DisplayTest, CompactPacksTheSelectionBeforeMoving) {
    d.SetMoveMode(Display::kMoveCopy);
    d.Compact = true;
    Select({3, 7, 255});
    d.SetMoveOffset(1);
    EXPECT_EQ(ShownSelected(d), (std::set<int>{4, 5, 6}));
    EXPECT_EQ(Shown(4), TestColor(3));
    EXPECT_EQ(Shown(5), TestColor(7));
    EXPECT_EQ(Shown(6), TestColor(255));

    Select({3, 255});
    d.SetMoveOffset(1);
    EXPECT_EQ(ShownSelected(d), (std::set<int>{4, 5}));
    EXPECT_EQ(Shown(4), TestColor(3));
    EXPECT_EQ(Shown(5), TestColor(255));

    d.Compact = false;
    d.SetMoveOffset(1);
    EXPECT_EQ(ShownSelected(d), (std::set<int>{4, 0}));
    EXPECT_EQ(Shown(0), TestColor(255));
}

// Each case shows which source fills cells 10..13 after the move. kMoveAndBlacken leaves the
// vacated cell at 0, and kMoveCopy leaves the source colour in place. kMoveSwap and kMoveColors
// permute the palette. In a swap with {10, 11, 12} and offset -1, the block takes cells 9..11 and
// the displaced entry 9 lands in the freed cell 12. In kMoveColors with offset 2, entries 12 and
// 13 close up into cells 10 and 11.
TEST_F(DisplayTest, FourMoveModesBuildTheShownPalette) {
    const int black = -1;
    struct Case {
        int mode;
        std::vector<int> selection;
        int offset;
        std::vector<int> cells10to13; // source index shown in cells 10..13, or black
    } cases[] = {
        {Display::kMoveAndBlacken, {10, 11}, 1, {black, 10, 11, 13}},
        {Display::kMoveCopy, {10, 11}, 1, {10, 10, 11, 13}},
        {Display::kMoveSwap, {10}, 1, {11, 10, 12, 13}},
        // A swap onto its own block rotates: the displaced colour lands in the freed cell.
        {Display::kMoveSwap, {10, 11}, 1, {12, 10, 11, 13}},
        {Display::kMoveSwap, {10, 11, 12}, -1, {11, 12, 9, 13}},
        {Display::kMoveColors, {10, 11}, 1, {12, 10, 11, 13}},
        {Display::kMoveColors, {10, 11}, 2, {12, 13, 10, 11}},
    };
    for (const Case& c : cases) {
        d.SetMoveMode(c.mode);
        d.ClearSelection();
        for (int i : c.selection)
            d.SetSelected(true, i);
        d.SetMoveOffset(c.offset);
        for (int k = 0; k < 4; ++k) {
            const int src = c.cells10to13[k];
            // A blackened cell must read as 0 in all three colour bytes.
            EXPECT_EQ(Shown(10 + k), src == black ? 0u : TestColor(src))
                << "mode " << c.mode << " cell " << 10 + k;
        }
        // A cell far from the block must keep its own colour in every mode.
        EXPECT_EQ(Shown(200), TestColor(200));
        if (c.mode == Display::kMoveSwap || c.mode == Display::kMoveColors) {
            std::multiset<uint32_t> colors;
            for (int i = 0; i < kPaletteEntries; ++i)
                colors.insert(Shown(i));
            EXPECT_EQ(colors.size(), 256u);
            // The multiset always holds 256 values; it is the set of distinct values that proves
            // the permuting modes neither duplicate nor drop a colour.
            EXPECT_EQ(std::set<uint32_t>(colors.begin(), colors.end()).size(), 256u) << "no colour lost";
        }
        // Moves only rebuild ShownPalette; the loaded base must be left byte for byte.
        EXPECT_EQ(0, std::memcmp(d.BasePalette.Entries(), TestEntries().data(), kPaletteBytes));
        d.SetMoveOffset(0);
        // Offset 0 must restore the whole block, fourth bytes included.
        EXPECT_EQ(0, std::memcmp(d.ShownPalette.Entries(), TestEntries().data(), kPaletteBytes));
    }
}

// ApplyMove carries the selection to where the block went (5 and 6 at -3 become 2 and 3), sets the
// range ends to match and sets the offset back to 0. The shown palette keeps the moved colours,
// with the vacated cells still black.
TEST_F(DisplayTest, ApplyMoveMovesTheSelectionAndKeepsTheResult) {
    d.SetMoveMode(Display::kMoveAndBlacken);
    Select({5, 6});
    d.SetMoveOffset(-3);
    d.ApplyMove();
    EXPECT_EQ(Selected(d), (std::set<int>{2, 3}));
    EXPECT_EQ(ShownSelected(d), (std::set<int>{2, 3}));
    EXPECT_EQ(d.SelectionStart, 2);
    EXPECT_EQ(d.SelectionEnd, 3);
    EXPECT_EQ(d.GetMoveOffset(), 0);
    EXPECT_EQ(Shown(2), TestColor(5));
    EXPECT_EQ(Shown(3), TestColor(6));
    EXPECT_EQ(Shown(5), 0u);
    EXPECT_EQ(Shown(6), 0u);

    // Loading the result keeps the selection where the block went.
    std::vector<uint8_t> result(d.ShownPalette.Entries(), d.ShownPalette.Entries() + kPaletteBytes);
    d.SetPalette(result.data());
    EXPECT_EQ(ShownSelected(d), (std::set<int>{2, 3}));
    EXPECT_EQ(0, std::memcmp(d.BasePalette.Entries(), result.data(), kPaletteBytes));
}

// Raw values written into Selection are normalized when a move is built: a non-negative value
// becomes the entry's own index and a negative one becomes -1. The swap by 1 then shows entry 7 in
// cell 8.
TEST_F(DisplayTest, DirectlyWrittenSelectionNeverPointsOutsideThePalette) {
    d.ClearSelection();
    d.Selection[7] = 1000; // any non-negative value means "selected"
    d.Selection[9] = -50;
    d.SetMoveMode(Display::kMoveSwap);
    d.SetMoveOffset(1);
    EXPECT_EQ(d.Selection[7], 7);
    EXPECT_EQ(d.Selection[9], -1);
    EXPECT_EQ(d.Placement[8], 7);
    EXPECT_EQ(ShownSelected(d), (std::set<int>{8}));
    EXPECT_EQ(Shown(8), TestColor(7));
}

namespace {

struct HsbcCase {
    // Same byte layout as TestColor, red in the low byte.
    uint32_t color; // red + green * 256 + blue * 65536
    int hue, saturation, brightness, contrast;
    uint32_t expected;
};

uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

} // namespace

// Each case sets only entry 0 of BasePalette and selects only that entry, so entry 1 must keep its
// test colour. Hue 120 turns pure red into pure green, and ±360 returns red unchanged. Brightness
// +50 lifts black to 127 grey and -100 gives black. Contrast -100 collapses any colour to 128
// grey, while +100 pushes 127 down to 0 and 128 and 255 up to 255.
TEST_F(DisplayTest, HsbcAdjustsTheSelectedColours) {
    const HsbcCase cases[] = {
        {Rgb(255, 0, 0), 120, 0, 0, 0, Rgb(0, 255, 0)},
        {Rgb(255, 0, 0), -360, 0, 0, 0, Rgb(255, 0, 0)},
        {Rgb(255, 0, 0), 360, 0, 0, 0, Rgb(255, 0, 0)},
        {Rgb(0, 0, 255), 200, 0, 0, 0, Rgb(174, 255, 0)},
        {Rgb(255, 0, 0), 0, -50, 0, 0, Rgb(255, 127, 127)},
        {Rgb(255, 0, 0), 0, 10, 0, 0, Rgb(255, 2, 2)},
        {Rgb(128, 128, 128), 0, 50, 0, 0, Rgb(127, 127, 127)},
        {Rgb(0, 0, 0), 0, 0, 50, 0, Rgb(127, 127, 127)},
        {Rgb(200, 30, 90), 0, 0, -100, 0, Rgb(0, 0, 0)},
        {Rgb(200, 30, 90), 0, 0, 0, -100, Rgb(128, 128, 128)},
        {Rgb(127, 128, 255), 0, 0, 0, 100, Rgb(0, 255, 255)},
    };
    d.SetSelected(true, 0);
    for (const HsbcCase& c : cases) {
        d.BasePalette.SetColor(0, c.color);
        d.HueOffset = c.hue;
        d.SaturationOffset = c.saturation;
        d.BrightnessOffset = c.brightness;
        d.ContrastOffset = c.contrast;
        d.ApplyHSBC();
        EXPECT_EQ(d.ShownPalette.GetColor(0), c.expected)
            << std::hex << c.color << " " << std::dec << c.hue << "/" << c.saturation << "/" << c.brightness
            << "/" << c.contrast;
        EXPECT_EQ(Shown(1), TestColor(1)); // unselected entries keep their colour
    }
}

// At saturation -100, every entry must come out with red, green and blue equal.
TEST_F(DisplayTest, HsbcFullDesaturationGivesGrey) {
    d.SelectAll();
    d.SaturationOffset = -100;
    d.ApplyHSBC();
    for (int i = 0; i < kPaletteEntries; ++i) {
        int r, g, b;
        d.ShownPalette.GetRGB(i, r, g, b);
        EXPECT_TRUE(r == g && g == b) << i;
    }
}

// Setting the offsets back to zero, directly or through ResetAdjustments, must reproduce the base
// palette exactly. Any rounding left over from the earlier adjustment would fail the memcmp.
TEST_F(DisplayTest, HsbcBackAtZeroGivesTheBasePaletteExactly) {
    d.SelectAll();
    d.HueOffset = 30;
    d.ContrastOffset = 20;
    d.ApplyHSBC();
    EXPECT_NE(0, std::memcmp(d.ShownPalette.Entries(), d.BasePalette.Entries(), kPaletteBytes));
    d.HueOffset = 0;
    d.ContrastOffset = 0;
    d.ApplyHSBC();
    EXPECT_EQ(0, std::memcmp(d.ShownPalette.Entries(), d.BasePalette.Entries(), kPaletteBytes));

    d.SaturationOffset = 40;
    d.BrightnessOffset = -10;
    d.ApplyHSBC();
    d.ResetAdjustments();
    EXPECT_EQ(d.SaturationOffset, 0);
    EXPECT_EQ(d.BrightnessOffset, 0);
    EXPECT_EQ(0, std::memcmp(d.ShownPalette.Entries(), d.BasePalette.Entries(), kPaletteBytes));
}

// With no entry selected, non-zero offsets must leave every shown byte equal to the base.
TEST_F(DisplayTest, HsbcWithNothingSelectedChangesNothing) {
    d.HueOffset = 90;
    d.BrightnessOffset = 50;
    d.ApplyHSBC();
    EXPECT_EQ(0, std::memcmp(d.ShownPalette.Entries(), d.BasePalette.Entries(), kPaletteBytes));
}

// Cell edges are Round(column * 6.25) with ties to even, and each cell ends one pixel before the
// next edge. Pixel values use the image's own format from PixelFromColor, while overlay colours
// are compared as the literal values white and black.
TEST_F(DisplayTest, RedrawPaintsCellsAndOverlays) {
    // 100 x 160 pixels: cells 6.25 x 10; column edges 0, 6, 12, 19, 25, 31, 38 (ties to even).
    const auto pixel = [](int i) { return TPixelImage::PixelFromColor(TestColor(i)); };
    const uint32_t white = 0xFFFFFF;
    const uint32_t black = 0;
    d.Redraw();
    const TPixelImage& img = d.Image;
    EXPECT_EQ(img.Pixel(0, 0), pixel(0));
    EXPECT_EQ(img.Pixel(11, 0), pixel(1));
    EXPECT_EQ(img.Pixel(12, 0), pixel(2)); // Round(12.5) = 12
    EXPECT_EQ(img.Pixel(18, 9), pixel(2));
    EXPECT_EQ(img.Pixel(19, 0), pixel(3)); // Round(18.75) = 19
    EXPECT_EQ(img.Pixel(24, 0), pixel(3));
    EXPECT_EQ(img.Pixel(25, 0), pixel(4));
    EXPECT_EQ(img.Pixel(37, 0), pixel(5)); // Round(37.5) = 38
    EXPECT_EQ(img.Pixel(38, 0), pixel(6));
    EXPECT_EQ(img.Pixel(0, 10), pixel(16));
    EXPECT_EQ(img.Pixel(99, 159), pixel(255));
    // Blue in the low byte, red in the third: the layout of a 32-bit DIB.
    EXPECT_EQ(img.Pixel(0, 0) & 0xFF, (TestColor(0) >> 16) & 0xFF);

    // Marked, selected and focused cells draw nothing until SetDisplayOptions enables the matching
    // overlays.
    d.Marked[17] = true; // row 1, column 1: x 6..12, y 10..20
    d.SetSelected(true, 3);
    d.SetFocusedIndex(34); // row 2, column 2
    d.Redraw();
    EXPECT_EQ(img.Pixel(6, 10), pixel(17)) << "no overlays without options";
    EXPECT_EQ(img.Pixel(19, 5), pixel(3));

    // With all three overlays enabled, cell 17 (x 6..11, y 10..19) gets its cross and cell 3 gets
    // a two-pixel selection line at its middle row. Cell 34 (x 12..18, y 20..29) gets a focus
    // square inset two pixels from each side.
    d.SetDisplayOptions(Display::kShowFocus | Display::kShowSelection | Display::kShowMarked);
    d.Redraw();
    // Cross: white diagonal from (6, 10) down-right, black one from (6, 19) up-right.
    EXPECT_EQ(img.Pixel(6, 10), white);
    EXPECT_EQ(img.Pixel(7, 11), white);
    EXPECT_EQ(img.Pixel(6, 19), black);
    EXPECT_EQ(img.Pixel(7, 18), black);
    // (8, 10) is off both diagonals, so the cross leaves it with the cell colour.
    EXPECT_EQ(img.Pixel(8, 10), pixel(17));
    // Selection line of cell 3: white at y = 5, black at y = 6, over x 19..24.
    for (int x = 19; x <= 24; ++x) {
        EXPECT_EQ(img.Pixel(x, 5), white) << x;
        EXPECT_EQ(img.Pixel(x, 6), black) << x;
    }
    // The selection line stays inside cell 3: the next column and the rows just above and below
    // keep their cell colours.
    EXPECT_EQ(img.Pixel(25, 5), pixel(4));
    EXPECT_EQ(img.Pixel(19, 4), pixel(3));
    EXPECT_EQ(img.Pixel(19, 7), pixel(3));
    // Focus square of cell 34: x 14..16, y 22..27, black outline, white inside.
    EXPECT_EQ(img.Pixel(14, 22), black);
    EXPECT_EQ(img.Pixel(16, 27), black);
    EXPECT_EQ(img.Pixel(14, 25), black);
    EXPECT_EQ(img.Pixel(15, 23), white);
    EXPECT_EQ(img.Pixel(15, 26), white);
    EXPECT_EQ(img.Pixel(13, 24), pixel(34));
    EXPECT_EQ(img.Pixel(17, 24), pixel(34));
    EXPECT_EQ(img.Pixel(15, 21), pixel(34));
    EXPECT_EQ(img.Pixel(15, 28), pixel(34));

    // Focus over the selection line over the cross: mark, select and focus one cell.
    d.SetFocusedIndex(17);
    d.SetSelected(true, 17); // line at y = Trunc(10 + 5) = 15
    d.Redraw();
    EXPECT_EQ(img.Pixel(6, 15), white); // selection line covers the cross's column
    EXPECT_EQ(img.Pixel(7, 16), black);
    // The focus square for cell 17 (x 8..10, y 12..17) is drawn last, so its black outline
    // replaces the cross's white diagonal at (8, 12).
    EXPECT_EQ(img.Pixel(8, 12), black); // focus outline (x 8..10, y 12..17) over the cross
}
