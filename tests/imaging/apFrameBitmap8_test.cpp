/*
 * Exercises TFrameBitmap8, an 8-bit indexed frame with a pixel block and two 1024-byte palettes,
 * current and source, of four bytes per entry with the fourth a flags byte. The tests cover sizing
 * and its overflow limits, clamped row reads and writes, and rect clipping and copying. They also
 * cover remapColors, which moves pixels to new indices when the current palette's colours differ
 * from the source palette's, asking an INearestColorIndex for the nearest entries. Two test
 * doubles fail or count those lookups, so tests can see whether a search was asked for.
 * PixelBytesDigest gets its own sensitivity test at the end.
 */
#include "imaging/apFrameBitmap8.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/apRGBNearestColorIndex.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif

namespace {

// Pixel i gets i * 7 + 1 modulo 256. Since 7 is odd, any 256 consecutive pixels hold different
// values and a moved pixel shows.
void FillPattern(TFrameBitmap8& frame) {
    for (int i = 0; i < frame.PixelCount(); ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(i * 7 + 1);
}

// Copies the whole pixel block, ignoring row breaks, for a by-value compare.
std::vector<uint8_t> Pixels(const TFrameBitmap8& frame) {
    return std::vector<uint8_t>(frame.PixelData(), frame.PixelData() + frame.PixelCount());
}

// A palette of distinct colours, entry i = (i, 255 - i, i / 2), flags 0.
std::vector<uint8_t> DistinctPalette() {
    std::vector<uint8_t> entries(1024, 0);
    for (int i = 0; i < 256; ++i) {
        entries[i * 4] = static_cast<uint8_t>(i);
        entries[i * 4 + 1] = static_cast<uint8_t>(255 - i);
        entries[i * 4 + 2] = static_cast<uint8_t>(i / 2);
    }
    return entries;
}

void SetEntry(uint8_t* entries, int index, uint8_t r, uint8_t g, uint8_t b) {
    entries[index * 4] = r;
    entries[index * 4 + 1] = g;
    entries[index * 4 + 2] = b;
}

// A frame whose pixels are every index in turn, both palettes the given one.
void MakeRemapFrame(TFrameBitmap8& frame, const std::vector<uint8_t>& palette, int width, int height) {
    // An ASSERT in a void helper returns from the helper only. The calling test goes on, so a
    // failed size shows up as later failures.
    ASSERT_TRUE(frame.SetSize(width, height));
    for (int i = 0; i < frame.PixelCount(); ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(i);
    // Passing true sets both palettes, so source and current start equal. A later SetPalette with
    // false changes only the current one.
    frame.SetPalette(palette.data(), true);
}

// Fails every lookup and counts the calls, to check that remapColors reports the failure and does
// not touch pixels.
class TFailingNearestIndex : public INearestColorIndex {
public:
    bool FindNearest(const uint8_t*, const uint32_t*, int, uint8_t*) override {
        ++Calls;
        return false;
    }
    int Calls = 0;
};

// Forwards to the portable lookup and counts calls, so a test can see whether and how often
// remapColors searched.
class TCountingNearestIndex : public INearestColorIndex {
public:
    bool FindNearest(const uint8_t* entries, const uint32_t* colors, int count, uint8_t* indices) override {
        ++Calls;
        return m_portable.FindNearest(entries, colors, count, indices);
    }
    int Calls = 0;

private:
    TRGBNearestColorIndex m_portable;
};

class FrameRemap : public testing::Test {
protected:
    // One portable lookup is shared by the remap tests that need no call count.
    TRGBNearestColorIndex portable;
};

} // namespace

TEST(TFrameBitmap8, NewFrameIsFourByFourWithZeroPalettes) {
    TFrameBitmap8 frame;
    EXPECT_EQ(frame.Width(), 4);
    EXPECT_EQ(frame.Height(), 4);
    EXPECT_EQ(frame.PixelCount(), 16);
    EXPECT_NE(frame.PixelData(), nullptr);
    const std::vector<uint8_t> zero(1024, 0);
    // Palette and SourcePalette are each 1024 bytes: 256 entries of four bytes.
    EXPECT_EQ(std::memcmp(frame.Palette(), zero.data(), 1024), 0);
    EXPECT_EQ(std::memcmp(frame.SourcePalette(), zero.data(), 1024), 0);
}

TEST(TFrameBitmap8, SetSizeWithTheSameByteCountKeepsThePixels) {
    TFrameBitmap8 frame;
    ASSERT_TRUE(frame.SetSize(4, 8));
    FillPattern(frame);
    const std::vector<uint8_t> before = Pixels(frame);
    // 4 x 8 and 8 x 4 are both 32 bytes, so the block and its byte order stay even though the rows
    // change shape.
    ASSERT_TRUE(frame.SetSize(8, 4));
    EXPECT_EQ(frame.Width(), 8);
    EXPECT_EQ(frame.Height(), 4);
    EXPECT_EQ(Pixels(frame), before);

    ASSERT_TRUE(frame.SetSize(5, 5));
    EXPECT_EQ(frame.PixelCount(), 25);
    // The widest allowed row is accepted at a height of one.
    ASSERT_TRUE(frame.SetSize(TFrameBitmap8::kMaxWidth, 1));
    EXPECT_EQ(frame.PixelCount(), TFrameBitmap8::kMaxWidth);
}

TEST(TFrameBitmap8, SetSizeRefusesSizesItCannotHoldAndKeepsTheFrame) {
    const int sizes[][2] = {
        {0, 5},       {5, 0},          {-1, 5},        {5, -1}, {INT_MIN, INT_MIN},
        {32770, 1},   {INT_MAX, 1},    {32769, 65536}, // 2,147,516,416 bytes: above 2^31 - 1
        {2, 1 << 30}, {32768, 131072},                 // 2^31 bytes, and 2^32 which wraps to 0 in 32 bits
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        // Each case starts from a filled 3 x 2 frame, so a refusal can be seen to leave both the
        // size and the pixel bytes untouched.
        TFrameBitmap8 frame;
        ASSERT_TRUE(frame.SetSize(3, 2));
        FillPattern(frame);
        const std::vector<uint8_t> before = Pixels(frame);
        EXPECT_FALSE(frame.SetSize(size[0], size[1]));
        EXPECT_EQ(frame.Width(), 3);
        EXPECT_EQ(frame.Height(), 2);
        EXPECT_EQ(Pixels(frame), before);
    }
}

#if defined(__linux__)
// With the address space capped, a 2 GiB frame cannot be allocated: the frame
// must come out empty and every operation on it must stay inside nothing.
TEST(TFrameBitmap8, FailedAllocationLeavesAnEmptyFrameThatIsSafeToUse) {
    long pages = 0;
    // The first field of statm is the process's total size in pages.
    std::ifstream("/proc/self/statm") >> pages;
    ASSERT_GT(pages, 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit capped = saved;
    // The cap is the current size plus 256 MiB: room for the small frame but not for a block near
    // 2 GiB.
    capped.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (256u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);

    TFrameBitmap8 frame;
    ASSERT_TRUE(frame.SetSize(100, 100));
    // 32768 x 65535 is 2,147,450,880 bytes, just under 2^31 - 1, so it passes the size checks and
    // fails only at allocation.
    const bool resized = frame.SetSize(32768, 65535);
    // The limit is restored before any assertion, since a failed ASSERT returns at once and would
    // leave the process capped.
    setrlimit(RLIMIT_AS, &saved);

    ASSERT_FALSE(resized);
    // Unlike a refused size, a failed allocation drops the old 100 x 100 frame and leaves it 0 x 0
    // with no data.
    EXPECT_EQ(frame.Width(), 0);
    EXPECT_EQ(frame.Height(), 0);
    EXPECT_EQ(frame.PixelCount(), 0);
    EXPECT_EQ(frame.PixelData(), nullptr);
    uint8_t row[16] = {};
    EXPECT_EQ(frame.ReadRow(row, 0, 0, 16), 0);
    EXPECT_EQ(frame.WriteRow(row, 0, 1, 16), 0);
    std::vector<uint8_t> palette = DistinctPalette();
    frame.SetPalette(palette.data(), true);
    std::swap(palette[0], palette[4]);
    // Swapping the red bytes of entries 0 and 1 makes the palettes differ, so remap has work to do
    // but no pixels. It still succeeds, and the source takes the new palette.
    frame.SetPalette(palette.data(), false);
    TRGBNearestColorIndex portable;
    EXPECT_TRUE(frame.remapColors(portable));
    EXPECT_EQ(std::memcmp(frame.SourcePalette(), palette.data(), 1024), 0);

    TFrameBitmap8 other;
    // Copies in both directions with an empty frame must read and write no pixel bytes.
    frame.CopyRect(other, MakeRect(0, 0, 4, 4), false);
    other.CopyRect(frame, MakeRect(0, 0, 4, 4), false);
    // The emptied frame can be sized again.
    EXPECT_TRUE(frame.SetSize(2, 2));
}
#endif

TEST(TFrameBitmap8, RowRunsAreClampedToThePixelMemory) {
    TFrameBitmap8 frame;
    ASSERT_TRUE(frame.SetSize(4, 3));
    FillPattern(frame);
    uint8_t row[32];
    // A run does not stop at the row's end, only at the block's.
    EXPECT_EQ(frame.ReadRow(row, 2, 1, 5), 5);
    EXPECT_EQ(std::memcmp(row, frame.PixelData() + 6, 5), 0);
    // (2, 2) is byte 10 of 12, so a 32-byte request gets 2.
    EXPECT_EQ(frame.ReadRow(row, 2, 2, 32), 2);
    // Row 3 of a 3-row frame is past the block. Negative or huge coordinates must not wrap back
    // into range.
    EXPECT_EQ(frame.ReadRow(row, 0, 3, 1), 0);
    EXPECT_EQ(frame.ReadRow(row, -1, 0, 1), 0);
    EXPECT_EQ(frame.ReadRow(row, 0, INT_MAX, 1), 0);
    EXPECT_EQ(frame.ReadRow(row, INT_MIN, INT_MAX, 1), 0);

    const uint8_t source[4] = {9, 9, 9, 9};
    // (1, 2) is byte 9, which leaves 3 bytes, the last of them byte 11.
    EXPECT_EQ(frame.WriteRow(source, 1, 2, 4), 3);
    EXPECT_EQ(frame.PixelData()[11], 9);
    EXPECT_EQ(frame.WriteRow(source, 0, -1, 4), 0);
}

TEST(ClipRect, CutsTheRectToTheBounds) {
    struct Case {
        TFrameRect rect, bounds, expected;
    };
    // A side cut on the left or top moves that edge to 0 and shortens the rect by the cut, so left
    // -2 with width 5 keeps 3. A rect wholly outside on one axis gets zero extent on that axis
    // only. Its edge is clamped on the low side and left alone on the high side.
    const Case cases[] = {
        {MakeRect(1, 2, 3, 4), MakeRect(0, 0, 10, 10), MakeRect(1, 2, 3, 4)},
        {MakeRect(-2, 0, 5, 4), MakeRect(0, 0, 10, 10), MakeRect(0, 0, 3, 4)},
        {MakeRect(0, -3, 4, 5), MakeRect(0, 0, 10, 10), MakeRect(0, 0, 4, 2)},
        {MakeRect(0, 0, 10, 10), MakeRect(0, 0, 6, 8), MakeRect(0, 0, 6, 8)},
        {MakeRect(5, 5, 10, 10), MakeRect(0, 0, 8, 7), MakeRect(5, 5, 3, 2)},
        {MakeRect(-20, 0, 5, 5), MakeRect(0, 0, 10, 10), MakeRect(0, 0, 0, 5)},
        {MakeRect(12, 0, 5, 5), MakeRect(0, 0, 10, 10), MakeRect(12, 0, 0, 5)},
        {MakeRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX), MakeRect(0, 0, 10, 10),
         MakeRect(INT_MAX, INT_MAX, 0, 0)},
        {MakeRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), MakeRect(0, 0, 10, 10), MakeRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        TFrameRect rect = c.rect;
        ClipRect(rect, c.bounds);
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.Left << "," << c.rect.Top << " " << c.rect.Width
                                        << "x" << c.rect.Height);
        EXPECT_EQ(rect.Left, c.expected.Left);
        EXPECT_EQ(rect.Top, c.expected.Top);
        EXPECT_EQ(rect.Width, c.expected.Width);
        EXPECT_EQ(rect.Height, c.expected.Height);
    }
}

TEST(TFrameBitmap8, CopyRectCopiesTheClippedOverlapRowByRow) {
    struct Case {
        TFrameRect rect;
        int left, top, width, height; // the part expected to be copied
    };
    // The rect has the same coordinates in both frames and is clipped to both. (4, 6) with 9 x 9
    // leaves 2 x 2 in the 6 x 8 target, and a left of 7 leaves nothing.
    const Case cases[] = {
        {MakeRect(0, 0, 10, 10), 0, 0, 6, 8},
        {MakeRect(-2, 1, 5, 3), 0, 1, 3, 3},
        {MakeRect(4, 6, 9, 9), 4, 6, 2, 2},
        {MakeRect(7, 0, 3, 3), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.Left << "," << c.rect.Top);
        TFrameBitmap8 source, target;
        ASSERT_TRUE(source.SetSize(10, 10));
        ASSERT_TRUE(target.SetSize(6, 8));
        FillPattern(source);
        // 0xFF marks bytes the copy must not touch, and 48 is the whole 6 x 8 target.
        std::memset(target.PixelData(), 0xFF, 48);
        source.CopyRect(target, c.rect, false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
                // Rows step by each frame's own width, 6 and 10, so a copy using one stride for
                // both would fail here.
                EXPECT_EQ(target.PixelData()[y * 6 + x], inside ? source.PixelData()[y * 10 + x] : 0xFF)
                    << "at " << x << "," << y;
            }
    }
}

TEST(TFrameBitmap8, CopyRectCarriesPalettesOnlyWhenAsked) {
    TFrameBitmap8 source, target;
    // Four distinct fill values tell which palette ended up where.
    std::vector<uint8_t> current(1024, 1), original(1024, 2), targetPalette(1024, 3), targetSource(1024, 4);
    source.SetSourcePalette(original.data());
    source.SetPalette(current.data(), false);
    target.SetSourcePalette(targetSource.data());
    target.SetPalette(targetPalette.data(), false);

    source.CopyRect(target, MakeRect(0, 0, 4, 4), false);
    EXPECT_EQ(std::memcmp(target.Palette(), targetPalette.data(), 1024), 0);
    EXPECT_EQ(std::memcmp(target.SourcePalette(), targetSource.data(), 1024), 0);

    // An empty rect still carries both palettes when asked, so the palette copy does not depend on
    // any pixel being copied.
    source.CopyRect(target, MakeRect(0, 0, 0, 0), true);
    EXPECT_EQ(std::memcmp(target.Palette(), current.data(), 1024), 0);
    EXPECT_EQ(std::memcmp(target.SourcePalette(), original.data(), 1024), 0);
}

TEST_F(FrameRemap, FlagsOnlyDifferenceChangesNothing) {
    TCountingNearestIndex service;
    std::vector<uint8_t> palette = DistinctPalette();
    TFrameBitmap8 frame;
    MakeRemapFrame(frame, palette, 16, 16);
    // Only each entry's fourth byte changes, so the colours still match.
    for (int i = 0; i < 256; ++i)
        palette[i * 4 + 3] = 1;
    frame.SetPalette(palette.data(), false);
    const std::vector<uint8_t> before = Pixels(frame);

    EXPECT_TRUE(frame.remapColors(service));
    // There is no search and no pixel change, and the source keeps its old flags byte: with equal
    // colours nothing is copied.
    EXPECT_EQ(service.Calls, 0);
    EXPECT_EQ(Pixels(frame), before);
    EXPECT_EQ(frame.SourcePalette()[3], 0);
    EXPECT_EQ(frame.Palette()[3], 1);
}

TEST_F(FrameRemap, PixelsFollowMovedAndRecolouredEntries) {
    struct Change {
        int index;
        uint8_t r, g, b;
    };
    struct Case {
        const char* name;
        std::vector<Change> setup; // applied to both palettes first
        std::vector<Change> changes;
        std::vector<std::pair<int, int>> moves; // old index -> new index of its pixels
    };
    const auto old = DistinctPalette();
    // colorOf gives the original colour of entry i, and at places such a colour at another index.
    auto colorOf = [&](int i) { return Change{0, old[i * 4], old[i * 4 + 1], old[i * 4 + 2]}; };
    auto at = [](int index, Change c) { return Change{index, c.r, c.g, c.b}; };
    const Case cases[] = {
        {"swap 3 and 7", {}, {at(3, colorOf(7)), at(7, colorOf(3))}, {{3, 7}, {7, 3}}},
        // Entry 0 is black too: pixels 0 stay 0 although entry 5 now equals it.
        {"move 5 to 9 and blacken 5",
         {at(0, {0, 0, 0, 0})},
         {at(5, {0, 0, 0, 0}), at(9, colorOf(5))},
         {{0, 0}, {5, 9}, {9, 8}}}, // the old colour of 9 is nearest to 8
        // Entry 12 already has the new colour of 4; pixels 4 go to the entry nearest
        // to the old colour of 4, (5, 250, 2) at distance 2, not to 12.
        {"recolour 4", {}, {at(4, colorOf(12))}, {{4, 5}, {12, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> before = old;
        for (const Change& change : c.setup)
            SetEntry(before.data(), change.index, change.r, change.g, change.b);
        TFrameBitmap8 frame;
        // 256 x 2 holds each index once per row, so pixel i holds index i modulo 256.
        MakeRemapFrame(frame, before, 256, 2);
        std::vector<uint8_t> after = before;
        for (const Change& change : c.changes)
            SetEntry(after.data(), change.index, change.r, change.g, change.b);
        frame.SetPalette(after.data(), false);

        ASSERT_TRUE(frame.remapColors(portable));
        std::vector<int> expected(256);
        for (int i = 0; i < 256; ++i)
            expected[i] = i;
        for (const auto& move : c.moves)
            expected[move.first] = move.second;
        for (int i = 0; i < frame.PixelCount(); ++i)
            ASSERT_EQ(frame.PixelData()[i], expected[i % 256]) << "pixel " << i;
        // After a successful remap the source palette holds the new colours, so the next call
        // starts from them.
        EXPECT_EQ(std::memcmp(frame.SourcePalette(), after.data(), 1024), 0);
    }
}

// A redirected entry's pixels go to its target with no search: entry 20 is
// blackened and its colour now stands at 21, yet its pixels go to 30; 40
// keeps its colour and still moves to 41; 50 is redirected to itself and
// keeps its pixels though its colour changed. The rest remap as without a
// table: 5, recoloured, goes by search to 6, which now holds its colour.
TEST_F(FrameRemap, RedirectedEntriesGoWhereTheTableSays) {
    std::vector<uint8_t> before = DistinctPalette();
    TFrameBitmap8 frame;
    MakeRemapFrame(frame, before, 256, 2);
    std::vector<uint8_t> after = before;
    std::memcpy(&after[21 * 4], &before[20 * 4], 3);
    SetEntry(after.data(), 20, 0, 0, 0);
    SetEntry(after.data(), 50, 1, 2, 3);
    std::memcpy(&after[6 * 4], &before[5 * 4], 3);
    SetEntry(after.data(), 5, 9, 9, 9);
    frame.SetPalette(after.data(), false);
    int32_t redirects[256];
    // -1 marks an entry with no redirect.
    std::fill(std::begin(redirects), std::end(redirects), -1);
    redirects[20] = 30;
    redirects[40] = 41;
    redirects[50] = 50;

    TCountingNearestIndex service;
    ASSERT_TRUE(frame.remapColors(service, redirects));
    // One lookup serves the whole frame, even though several entries changed and a table is given.
    EXPECT_EQ(service.Calls, 1);
    const std::pair<int, int> moves[] = {{20, 30}, {40, 41}, {50, 50}, {5, 6},
                                         {0, 0},   {30, 30}, {41, 41}, {255, 255}};
    for (const auto& [from, to] : moves)
        EXPECT_EQ(frame.PixelData()[from], to) << "pixel " << from;

    // With no entry changed a table that moves pixels still applies; a table
    // of self-redirects alone asks nothing and moves nothing.
    TFrameBitmap8 same;
    MakeRemapFrame(same, before, 256, 1);
    std::fill(std::begin(redirects), std::end(redirects), -1);
    redirects[7] = 7;
    ASSERT_TRUE(same.remapColors(service, redirects));
    EXPECT_EQ(same.PixelData()[7], 7);
    // A real move with no colour change still applies. Calls stays at 1 across both calls on this
    // frame, so no lookup was made.
    redirects[8] = 9;
    ASSERT_TRUE(same.remapColors(service, redirects));
    EXPECT_EQ(same.PixelData()[8], 9);
    EXPECT_EQ(same.PixelData()[10], 10);
    EXPECT_EQ(service.Calls, 1);
}

TEST_F(FrameRemap, WholeFrameIsRemappedAtAnySize) {
    // 1 x 1 is a single pixel, kMaxWidth x 2 has the widest rows, and 13 x 7 is 91 pixels, fewer
    // than one full run of indices.
    const int sizes[][2] = {{1, 1}, {TFrameBitmap8::kMaxWidth, 2}, {13, 7}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        // A palette reversed: every pixel i must become 255 - i.
        const std::vector<uint8_t> before = DistinctPalette();
        std::vector<uint8_t> after(1024);
        // DistinctPalette's colours are all different, so old entry i's exact colour now stands
        // only at 255 - i.
        for (int i = 0; i < 256; ++i)
            std::memcpy(&after[i * 4], &before[(255 - i) * 4], 4);
        TFrameBitmap8 frame;
        MakeRemapFrame(frame, before, size[0], size[1]);
        frame.SetPalette(after.data(), false);
        ASSERT_TRUE(frame.remapColors(portable));
        for (int i = 0; i < frame.PixelCount(); ++i)
            ASSERT_EQ(frame.PixelData()[i], 255 - (i % 256)) << "pixel " << i;

        // The palettes are now equal: a second call does nothing.
        const std::vector<uint8_t> once = Pixels(frame);
        EXPECT_TRUE(frame.remapColors(portable));
        EXPECT_EQ(Pixels(frame), once);
    }
}

TEST_F(FrameRemap, FailedLookupAnswersFalseAndLeavesTheFrameUnchanged) {
    TFailingNearestIndex service;
    std::vector<uint8_t> palette = DistinctPalette();
    TFrameBitmap8 frame;
    MakeRemapFrame(frame, palette, 8, 8);
    // Changing entry 2 forces a lookup, which this double refuses.
    SetEntry(palette.data(), 2, 1, 1, 1);
    frame.SetPalette(palette.data(), false);
    const std::vector<uint8_t> before = Pixels(frame);

    EXPECT_FALSE(frame.remapColors(service));
    EXPECT_EQ(service.Calls, 1);
    EXPECT_EQ(Pixels(frame), before);
    // Byte 8 is entry 2's red, still 2 from DistinctPalette. A failed remap leaves the source
    // palette as it was, which is why the next call asks again.
    EXPECT_EQ(frame.SourcePalette()[8], 2);

    // A second try asks again and still changes nothing.
    EXPECT_FALSE(frame.remapColors(service));
    EXPECT_EQ(service.Calls, 2);
    EXPECT_EQ(Pixels(frame), before);
}

// Lengths around the four-lane block and its tail: the same bytes give the
// same digest, any one changed byte (low or high bit, in any lane or in the
// tail) gives another, and so does the same content one byte longer.
TEST(PixelBytesDigest, EveryByteCountsAtEveryLength) {
    // 31, 32 and 33 straddle one 32-byte block, 95 is two blocks and a 31-byte tail, and 1000 is
    // 31 blocks and an 8-byte tail.
    for (const size_t count :
         {size_t{1}, size_t{7}, size_t{31}, size_t{32}, size_t{33}, size_t{95}, size_t{1000}}) {
        SCOPED_TRACE(count);
        // One spare byte gives the count + 1 check real data to read.
        std::vector<uint8_t> pixels(count + 1);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 37 + 5);
        const uint64_t digest = PixelBytesDigest(pixels.data(), count);
        const std::vector<uint8_t> copy(pixels);
        EXPECT_EQ(PixelBytesDigest(copy.data(), count), digest);
        EXPECT_NE(PixelBytesDigest(pixels.data(), count + 1), digest);
        for (size_t i = 0; i < count; ++i) {
            for (const uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
                // Flips bit 0 and then bit 7 of each byte, putting it back after each check.
                pixels[i] ^= bit;
                EXPECT_NE(PixelBytesDigest(pixels.data(), count), digest) << "byte " << i;
                pixels[i] ^= bit;
            }
        }
        // Two blocks that trade places are not the same picture.
        if (count >= 64) {
            // Only 1000 is long enough. Swapping the first two blocks checks that the digest
            // depends on where a block lies, not only on what it holds.
            std::swap_ranges(pixels.begin(), pixels.begin() + 32, pixels.begin() + 32);
            EXPECT_NE(PixelBytesDigest(pixels.data(), count), digest);
        }
    }
}
