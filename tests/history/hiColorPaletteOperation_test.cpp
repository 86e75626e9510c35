/*
 * Checks that a colour palette operation, made by the history and handed the palette, the bitmap
 * statistics and the edit display through RecordState, brings all of them back as the history
 * moves back and forth. Record snapshots the before-state at the moment it is called, so each test
 * records first and changes the companions afterwards. Since Record never calls Add yet the count
 * grows, the tests expect RecordState itself to enter the step into the history. State gathers
 * every restored field into one TEditorState, so a single equality covers them all.
 */
#include "history/hiColorPaletteOperation.h"

#include "editor/suPaletteEditDisplay.h"
#include "history/hiOperationHistory.h"
#include "imaging/suBitmapStatistics.h"
#include "palette/apRGBPalette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Everything an operation saves and restores, in a form that compares as a whole.
struct TEditorState {
    // All kPaletteBytes raw bytes, not one value per entry, so every channel byte of the palette
    // is compared.
    std::vector<uint8_t> Entries;
    std::vector<int32_t> Counts;
    std::vector<bool> Used;
    std::vector<bool> Unused;
    int32_t SelectionStart;
    int32_t SelectionEnd;
    // One value per cell, read as selected when non-negative, as SelectedIndices does; this keeps
    // single picks that the range ends cannot describe.
    std::vector<int32_t> Selection;
    int SelectionMode;
    int RedBits, GreenBits, BlueBits;
    bool Stretch;
    IndexMap Redirects;

    bool operator==(const TEditorState& o) const {
        return Entries == o.Entries && Counts == o.Counts && Used == o.Used && Unused == o.Unused &&
               SelectionStart == o.SelectionStart && SelectionEnd == o.SelectionEnd &&
               Selection == o.Selection && SelectionMode == o.SelectionMode && RedBits == o.RedBits &&
               GreenBits == o.GreenBits && BlueBits == o.BlueBits && Stretch == o.Stretch &&
               Redirects == o.Redirects;
    }
};

class ColorPaletteOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives each entry distinct channels: red is the index, green steps by 7 modulo 256, blue
        // counts down, so entry 10 is (10, 70, 245).
        for (int i = 0; i < kPaletteEntries; ++i)
            palette.SetRGB(i, i, (i * 7) & 0xFF, 255 - i);
        // A redirect exists before any recording, so ChangeEverything taking it away with -1 is a
        // real change for undo to reverse.
        palette.Redirects[5] = 6;
        for (int i = 0; i < kPaletteEntries; ++i)
            statistics.Counts[i] = i % 3 == 0 ? 0 : i * 10;
        RecomputeUsed();
    }

    // Keeps Used and Unused exact complements of Counts; call it after every change to Counts, or
    // State compares stale flags.
    void RecomputeUsed() {
        for (int i = 0; i < kPaletteEntries; ++i) {
            statistics.Used[i] = statistics.Counts[i] != 0;
            statistics.Unused[i] = statistics.Counts[i] == 0;
        }
    }

    // Returns a pointer to the operation the history made and keeps; the snapshot is of the state
    // at this call, so changes must come after it.
    TColorPaletteOperation* Record(const char* name) {
        TColorPaletteOperation& op = history.NewOperation<TColorPaletteOperation>(name);
        op.RecordState(&palette, &statistics, &display);
        return &op;
    }

    // A change touching every companion, as the editing actions do; the
    // redirects include targets 0 and 255 and one taken away.
    void ChangeEverything(int seed) {
        for (int i = 0; i < kPaletteEntries; ++i)
            palette.SetRGB(i, (i + seed) & 0xFF, seed & 0xFF, i);
        // The index wraps with the seed: seed 300 raises entry 44, seed 130 entry 130.
        statistics.Counts[seed & 0xFF] += 1000;
        // Entry 1 starts at 10, so zeroing it flips its Used and Unused flags.
        statistics.Counts[1] = 0;
        RecomputeUsed();
        // With seed 40 this selects 40 to 42; the ends are masked separately and are not reordered
        // if they wrap.
        display.SelectRange(seed & 0xFF, (seed + 2) & 0xFF);
        palette.RedBits = 5;
        palette.GreenBits = 6;
        palette.BlueBits = 4;
        palette.StretchRgbChannels = true;
        palette.Redirects[seed & 0xFF] = 0;
        palette.Redirects[3] = 255;
        palette.Redirects[4] = seed & 0x7F;
        palette.Redirects[5] = -1;
    }

    // Copies the raw arrays into vectors, so the snapshot does not change when the editor does.
    TEditorState State() const {
        const uint8_t* e = palette.Entries();
        return {std::vector<uint8_t>(e, e + kPaletteBytes),
                std::vector<int32_t>(statistics.Counts, statistics.Counts + kPaletteEntries),
                std::vector<bool>(statistics.Used, statistics.Used + kPaletteEntries),
                std::vector<bool>(statistics.Unused, statistics.Unused + kPaletteEntries),
                display.SelectionStart,
                display.SelectionEnd,
                std::vector<int32_t>(display.Selection, display.Selection + kPaletteEntries),
                display.SelectionMode,
                palette.RedBits,
                palette.GreenBits,
                palette.BlueBits,
                palette.StretchRgbChannels,
                palette.Redirects};
    }

    // Lists the values of the selected cells in cell order, the form the selection tests compare
    // against.
    std::vector<int> SelectedIndices() const {
        std::vector<int> selected;
        for (int i = 0; i < kPaletteEntries; ++i)
            if (display.Selection[i] >= 0)
                selected.push_back(display.Selection[i]);
        return selected;
    }

    TRGBPalette palette;
    TBitmapStatistics statistics;
    TPaletteEditDisplay display;
    TOperationHistory history;
};

TEST_F(ColorPaletteOperationTest, UndoAndRedoRestoreEveryCompanionThroughTheHistory) {
    display.SetSelectionMode(TPaletteEditDisplay::kSelectRange);
    display.SelectRange(3, 7);
    // Taken after the range is selected, so the restored selection must include cells 3 to 7.
    const TEditorState before = State();
    Record("Ramp RGB");
    ChangeEverything(40);
    const TEditorState after = State();
    // Guards against a vacuous test: if ChangeEverything missed the state, both comparisons below
    // would pass trivially.
    ASSERT_FALSE(before == after);
    // The nil slot plus the one recorded step.
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Items(1)->Name, "Ramp RGB");

    history.MoveTo(0);
    EXPECT_EQ(State(), before);
    history.MoveTo(1);
    EXPECT_EQ(State(), after);
}

TEST_F(ColorPaletteOperationTest, SeveralStepsUndoAndRedoInOrder) {
    // states[k] is the state after k steps, so each index matches the history slot MoveTo takes.
    std::vector<TEditorState> states{State()};
    for (int step = 1; step <= 3; ++step) {
        Record("Sort colors");
        ChangeEverything(step * 50);
        states.push_back(State());
    }
    // Jumps over several steps in both directions, including from one end to the other.
    for (int target : {0, 3, 1, 2, 0, 3}) {
        history.MoveTo(target);
        EXPECT_EQ(State(), states[static_cast<size_t>(target)]) << target;
    }
}

// Single picks cannot be rebuilt from range ends; the cells themselves come back.
TEST_F(ColorPaletteOperationTest, UndoRestoresScatteredSelectionCellsExactly) {
    display.SetSelected(true, 3);
    display.SetSelected(true, 9);
    display.SetSelected(true, 200);
    Record("Gray colors");
    display.ClearSelection();
    display.SetSelected(true, 20);

    history.MoveTo(0);
    EXPECT_EQ(SelectedIndices(), (std::vector<int>{3, 9, 200}));
    // Range ends of -1 show the selection came back cell by cell, not rebuilt from a range.
    EXPECT_EQ(display.SelectionStart, -1);
    EXPECT_EQ(display.SelectionEnd, -1);
    history.MoveTo(1);
    EXPECT_EQ(SelectedIndices(), (std::vector<int>{20}));
}

TEST_F(ColorPaletteOperationTest, UndoInAnotherSelectionModeLeavesTheSelectionAlone) {
    display.SetSelectionMode(TPaletteEditDisplay::kSelectRange);
    display.SelectRange(3, 7);
    const TEditorState before = State();
    Record("Invert colors");
    ChangeEverything(90);
    const TEditorState after = State();

    display.SetSelectionMode(TPaletteEditDisplay::kSelectRectangle);
    display.SelectRange(2, 49);
    // As the expected list implies with 16 cells a row, cell 2 is row 0 column 2 and cell 49 row 3
    // column 1, so the rectangle covers columns 1 and 2 of rows 0 to 3.
    const std::vector<int> rectangle{1, 2, 17, 18, 33, 34, 49, 50};
    ASSERT_EQ(SelectedIndices(), rectangle);

    history.MoveTo(0);
    // The selection made in the new mode survives undo, while the palette, counts and depths below
    // are still restored.
    EXPECT_EQ(SelectedIndices(), rectangle);
    EXPECT_EQ(display.SelectionStart, 2);
    EXPECT_EQ(display.SelectionEnd, 49);
    EXPECT_EQ(State().Entries, before.Entries);
    EXPECT_EQ(State().Counts, before.Counts);
    EXPECT_EQ(State().Unused, before.Unused);
    EXPECT_EQ(palette.RedBits, before.RedBits);

    history.MoveTo(1);
    EXPECT_EQ(SelectedIndices(), rectangle);
    EXPECT_EQ(display.SelectionStart, 2);
    EXPECT_EQ(State().Entries, after.Entries);
    EXPECT_EQ(State().Counts, after.Counts);
    EXPECT_EQ(palette.BlueBits, after.BlueBits);
}

TEST_F(ColorPaletteOperationTest, UndoRedoUndoGivesTheSamePaletteAsTheFirstUndo) {
    Record("Flip colors");
    ChangeEverything(7);
    Record("Blacken colors");
    ChangeEverything(130);

    history.MoveTo(0);
    const TEditorState firstUndo = State();
    // Redoes both steps and undoes again; the second undo must land where the first did, so redo
    // may not replace the before-snapshots.
    history.MoveTo(2);
    history.MoveTo(0);
    EXPECT_EQ(State(), firstUndo);
}

// The entries of a quantised palette come back unquantised even though the
// palette still holds the lower depth when they are loaded.
TEST_F(ColorPaletteOperationTest, UndoOfADepthChangeRestoresEntriesDepthsAndStretch) {
    // Odd channel values lose bits at depths 3, 2 and 1, which the ASSERT_NE below confirms.
    palette.SetRGB(10, 0x13, 0x57, 0x9B);
    const TEditorState before = State();
    Record("Modify RGB channel size");
    palette.RedBits = 3;
    palette.GreenBits = 2;
    palette.BlueBits = 1;
    palette.StretchRgbChannels = true;
    // Quantises the entries in place, as a depth change does, so the undo must bring back the
    // original bytes.
    TRGBPalette::ApplyChannelDepth(palette.Entries(), 3, 2, 1, true);
    const TEditorState after = State();
    ASSERT_NE(after.Entries, before.Entries);

    history.MoveTo(0);
    EXPECT_EQ(State(), before);
    int r, g, b;
    palette.GetRGB(10, r, g, b);
    EXPECT_EQ(r, 0x13);
    EXPECT_EQ(g, 0x57);
    EXPECT_EQ(b, 0x9B);
    history.MoveTo(1);
    EXPECT_EQ(State(), after);
}

TEST_F(ColorPaletteOperationTest, MisuseChangesNothing) {
    const TEditorState start = State();

    // Never recorded: undo and redo have nothing to restore.
    TColorPaletteOperation loose(&history, "Copy colors");
    EXPECT_TRUE(loose.Undo());
    EXPECT_TRUE(loose.Redo());
    // With no statistics the recording is refused and the history stays at its nil slot.
    loose.RecordState(&palette, nullptr, &display);
    EXPECT_EQ(history.Count(), 1);

    // A redo before any undo has no after-state; a second RecordState is ignored.
    TColorPaletteOperation* op = Record("Swap colors");
    ChangeEverything(60);
    const TEditorState changed = State();
    // Redo before any undo returns true and leaves the changed state untouched.
    EXPECT_TRUE(op->Redo());
    EXPECT_EQ(State(), changed);
    // A second RecordState neither re-snapshots nor adds a step, so undo still reaches the state
    // of the first.
    op->RecordState(&palette, &statistics, &display);
    EXPECT_EQ(history.Count(), 2);

    history.MoveTo(0);
    EXPECT_EQ(State(), start);
}

// Each step keeps full snapshots and the history never drops steps on its own, so
// its memory is what the user can accumulate in one run.
TEST_F(ColorPaletteOperationTest, TenThousandStepsStayUnderOneHundredMegabytes) {
    constexpr int kSteps = 10000;
    // A decimal limit of 100,000,000 bytes.
    constexpr size_t kLimit = 100u * 1000u * 1000u;
    // The object bound alone keeps 10,000 steps under the limit: 8,192 × 10,000 is 81,920,000
    // bytes.
    EXPECT_LE(sizeof(TColorPaletteOperation), 8u * 1024u);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // mallinfo2 exists from glibc 2.33; uordblks plus hblkhd is the heap in use from the arena and
    // from mapped blocks.
    const struct mallinfo2 start = mallinfo2();
#endif
    for (int i = 0; i < kSteps; ++i) {
        Record("Modify hue/sat/brightness/contrast");
        // Changes one entry per step, cycling through all 256, so every step has a real difference
        // to store.
        palette.SetRGB(i & 0xFF, i & 0xFF, 0, 0);
    }
    // Every step plus the nil slot.
    ASSERT_EQ(history.Count(), kSteps + 1);
    EXPECT_LT(sizeof(TColorPaletteOperation) * kSteps, kLimit);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 end = mallinfo2();
    const size_t grown = (end.uordblks + end.hblkhd) - (start.uordblks + start.hblkhd);
    std::printf("history of %d steps: %zu bytes on the heap (%zu per step, object %zu)\n", kSteps, grown,
                grown / kSteps, sizeof(TColorPaletteOperation));
    EXPECT_LT(grown, kLimit);
#endif
}

} // namespace
