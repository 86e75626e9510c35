/*
 * Checks TProjectEntry through its public calls: a new entry's fields and history, the per-frame
 * initial and current palette slots filled from raw kPaletteBytes blocks, and the frame bounds
 * that decide whether a slot exists at all. It also checks that TScopedCurrentProject empties the
 * global CurrentProject for its scope and puts back the one it found. Each test builds its own
 * entry, and only CurrentProject is shared between tests. The scope test leaves CurrentProject as
 * it found it.
 */
#include "host/suProjectEntry.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// Every byte equals seed, so blocks from different seeds differ at each position.
std::vector<uint8_t> Block(uint8_t seed) {
    return std::vector<uint8_t>(kPaletteBytes, seed);
}

// Copies the stored bytes out for a by-value compare, so the palette must not be null.
std::vector<uint8_t> ColorsOf(const TSimpleRGBPalette* palette) {
    return std::vector<uint8_t>(palette->Colors(), palette->Colors() + kPaletteBytes);
}

// A scope starts with no project and, when it ends, gives back the one it
// found, not the one loaded inside it.
TEST(ProjectEntry, ScopedCurrentProjectKeepsTheLoadedOneAside) {
    TScopedCurrentProject outer;
    CurrentProject = std::make_unique<TProjectEntry>(7, 3);
    // The raw pointer shows that the same object comes back, not just one with equal fields.
    TProjectEntry* const kept = CurrentProject.get();
    {
        TScopedCurrentProject inner;
        EXPECT_EQ(CurrentProject, nullptr);
        CurrentProject = std::make_unique<TProjectEntry>(8, 5);
    }
    EXPECT_EQ(CurrentProject.get(), kept);
    EXPECT_EQ(CurrentProject->ProjectNumber, 7);
}

TEST(ProjectEntry, NewEntryHasEmptySlotsAndAnEmptyHistory) {
    TProjectEntry entry(17, 40);
    EXPECT_EQ(entry.ProjectNumber, 17);
    EXPECT_EQ(entry.LastFrame, 40);
    EXPECT_EQ(entry.CurrentFrame, 1);
    ASSERT_NE(entry.History, nullptr);
    // A new history already holds one item, with the cursor on it.
    EXPECT_EQ(entry.History->Count(), 1);
    EXPECT_EQ(entry.History->CurrentIndex(), 0);
    for (int frame : {1, 20, 40}) {
        EXPECT_EQ(entry.GetInitialPalette(frame), nullptr);
        EXPECT_EQ(entry.GetCurrentPalette(frame), nullptr);
    }
}

TEST(ProjectEntry, InitialPaletteIsNeverReplaced) {
    TProjectEntry entry(1, 3);
    std::vector<uint8_t> first = Block(0x11);
    entry.SetInitialPalette(2, first.data());
    // If the entry kept the caller's pointer, this change would show in the stored colours.
    first[0] = 0; // the entry holds its own copy
    const std::vector<uint8_t> second = Block(0x22);
    // The slot is already filled, so this set is ignored and the bytes stay those of seed 0x11. It
    // does not fill the current slot either.
    entry.SetInitialPalette(2, second.data());
    ASSERT_NE(entry.GetInitialPalette(2), nullptr);
    EXPECT_EQ(ColorsOf(entry.GetInitialPalette(2)), Block(0x11));
    EXPECT_EQ(entry.GetCurrentPalette(2), nullptr);
}

TEST(ProjectEntry, CurrentPaletteIsRefilledInPlace) {
    TProjectEntry entry(1, 1); // a one-frame project
    const std::vector<uint8_t> first = Block(0x11), second = Block(0x22);
    entry.SetCurrentPalette(1, first.data());
    // Kept to show that the second set refills this object instead of making another.
    TSimpleRGBPalette* stored = entry.GetCurrentPalette(1);
    ASSERT_NE(stored, nullptr);
    entry.SetCurrentPalette(1, second.data());
    EXPECT_EQ(entry.GetCurrentPalette(1), stored);
    EXPECT_EQ(ColorsOf(stored), second);
    EXPECT_EQ(entry.GetInitialPalette(1), nullptr);
}

// Frames outside 1..LastFrame, and any frame above the 9,999 slots whatever
// LastFrame says, are refused without touching memory.
TEST(ProjectEntry, FramesWithoutASlotAreRefused) {
    struct Case {
        int32_t lastFrame;
        int32_t frame;
        bool hasSlot;
    };
    // For example, a LastFrame of 20000 still stops at slot 9999, so frame 10000 is refused. A
    // LastFrame of 0 or -3 leaves no valid frame at all.
    const Case cases[] = {
        {9999, 1, true},
        {9999, 9999, true},
        {9999, 0, false},
        {9999, -1, false},
        {9999, 10000, false},
        {9999, INT_MIN, false},
        {9999, INT_MAX, false},
        {5, 5, true},
        {5, 6, false},
        {20000, 9999, true},
        {20000, 10000, false},
        {20000, 20000, false},
        {INT_MAX, INT_MAX, false},
        {0, 0, false},
        {0, 1, false},
        {-3, 1, false},
    };
    const std::vector<uint8_t> block = Block(0x5A);
    for (const Case& c : cases) {
        TProjectEntry entry(1, c.lastFrame);
        // Setting first shows that a refused frame is also a silent no-op on write.
        entry.SetInitialPalette(c.frame, block.data());
        entry.SetCurrentPalette(c.frame, block.data());
        EXPECT_EQ(entry.HasFrameSlot(c.frame), c.hasSlot) << c.lastFrame << " " << c.frame;
        EXPECT_EQ(entry.GetInitialPalette(c.frame) != nullptr, c.hasSlot) << c.lastFrame << " " << c.frame;
        EXPECT_EQ(entry.GetCurrentPalette(c.frame) != nullptr, c.hasSlot) << c.lastFrame << " " << c.frame;
    }
}

TEST(ProjectEntry, MissingEntriesStoreNothing) {
    TProjectEntry entry(1, 2);
    // Unlike a TSimpleRGBPalette built from null, a null block here stores no palette at all.
    entry.SetInitialPalette(1, nullptr);
    entry.SetCurrentPalette(1, nullptr);
    EXPECT_EQ(entry.GetInitialPalette(1), nullptr);
    EXPECT_EQ(entry.GetCurrentPalette(1), nullptr);
}

} // namespace
