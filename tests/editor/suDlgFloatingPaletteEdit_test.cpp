#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/apDlgModifyColorChannel.h"
#include "history/hiOperationHistory.h"
#include "host/suProjectEntry.h"
#include "ui/suUiEnvironment.h"

namespace {

constexpr int kCell = 16; // the grid is 256 x 256 pixels: cell i spans 16 x 16

// The window put straight into the loaded state: a project with its history, a
// palette of distinct colours, usage counts that tell every colour apart, the
// grid loaded and the Edit tab showing. No host link is needed here.
class DlgFloatingPaletteEdit : public ::testing::Test {
protected:
    void SetUp() override {
        m_palette = TRGBPalette(); // the depth too, for the next case of a table
        for (int i = 0; i < kPaletteEntries; ++i)
            m_palette.SetRGB(i, i, 255 - i, (i * 37) & 0xFF);
        CurrentProject = std::make_unique<TProjectEntry>(1, 1);
        form = std::make_unique<TDlgFloatingPalette>();

        form->UsageGathered = true;
        for (int i = 0; i < kPaletteEntries; ++i) {
            form->Statistics.Counts[i] = i % 4 == 3 ? 0 : 1000 + i;
            form->Statistics.Used[i] = form->Statistics.Counts[i] > 0;
            form->Statistics.Unused[i] = !form->Statistics.Used[i];
        }
        form->Display.SetSize(16 * kCell, 16 * kCell);
        form->Display.SetPalette(WorkingPalette->Entries());
        form->RefreshHistoryList();
        form->PageControlModes.SetActivePage(&form->tabSheetEdit);
        form->UpdateTimer.SetEnabled(false);
    }

    void TearDown() override {
        form.reset();
        CurrentProject.reset();
    }

    // A fresh window for the next case of a table.
    void Reload() {
        TearDown();
        SetUp();
    }

    static int X(int cell) { return (cell % 16) * kCell + kCell / 2; }
    static int Y(int cell) { return (cell / 16) * kCell + kCell / 2; }

    void Press(int cell, TMouseButton button = TMouseButton::Left, TShiftState shift = {}) {
        form->PaintboxPalette.MouseDown(button, shift, X(cell), Y(cell));
    }
    void DragTo(int cell, TShiftState shift = {}) {
        shift.left = true;
        form->PaintboxPalette.MouseMove(shift, X(cell), Y(cell));
    }
    void Release(int cell) { form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, X(cell), Y(cell)); }
    void Click(int cell) {
        Press(cell);
        Release(cell);
    }
    // A range selection made with the mouse in range mode.
    void SelectRange(int first, int last) {
        form->btnRangeSelectionCE.Click();
        Press(first);
        DragTo(last);
        Release(last);
    }
    void Drag(int from, int to, TShiftState shift = {}) {
        Press(from);
        DragTo(to, shift);
        Release(to);
    }

    std::vector<uint32_t> Colors() const {
        std::vector<uint32_t> colors;
        for (int i = 0; i < kPaletteEntries; ++i)
            colors.push_back(WorkingPalette->GetColor(i));
        return colors;
    }
    std::vector<uint32_t> ShownColors() const {
        std::vector<uint32_t> colors;
        for (int i = 0; i < kPaletteEntries; ++i)
            colors.push_back(form->Display.ShownPalette.GetColor(i));
        return colors;
    }
    std::vector<int> SelectedCells() const {
        std::vector<int> cells;
        for (int i = 0; i < kPaletteEntries; ++i)
            if (form->Display.IsSelected(i))
                cells.push_back(i);
        return cells;
    }
    std::vector<std::string> HistoryLines() const { return form->ListBoxOperationHistory.Items(); }

    std::unique_ptr<TDlgFloatingPalette> form;

private:
    TRGBPalette m_palette;
    TScopedCurrentProject m_project;
    TScopedWorkingPalette m_working{m_palette};
};

std::vector<int> Cells(int first, int last) {
    std::vector<int> cells;
    for (int i = first; i <= last; ++i)
        cells.push_back(i);
    return cells;
}

// The request the window exists for: with moving on, entries 10..12 dragged three
// cells to the right are previewed live, and a click on a free cell records the
// move, carries the usage counts along and leaves 13..15 selected.
TEST_F(DlgFloatingPaletteEdit, DragThreeEntriesRightThenApplyWithAClickOnAFreeCell) {
    form->CheckBoxAutoUpdate.SetCheckedSilently(true);
    form->checkBoxRemap.SetCheckedSilently(true);
    form->btnMoveColor.Click();
    SelectRange(10, 12);
    const std::vector<uint32_t> before = Colors();
    const int32_t count10 = form->Statistics.Counts[10];
    const int32_t count13 = form->Statistics.Counts[13];

    Press(10);
    DragTo(11);
    DragTo(13);
    Release(13);

    EXPECT_EQ(form->Display.GetMoveOffset(), 3);
    EXPECT_EQ(Colors(), ShownColors());
    EXPECT_EQ(WorkingPalette->GetColor(13), before[10]);
    EXPECT_EQ(WorkingPalette->GetColor(10), before[13]);
    EXPECT_TRUE(form->UpdateTimer.Enabled());
    EXPECT_TRUE(form->btnOkCE.Visible());
    EXPECT_TRUE(form->btnCancelCE.Visible());
    EXPECT_FALSE(form->btnCopyColor.Enabled());
    EXPECT_FALSE(form->ActionSortByHue.Enabled());
    EXPECT_EQ(HistoryLines(), std::vector<std::string>{".."});

    form->UpdateTimer.SetEnabled(false);
    Click(40);

    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Move colors"}));
    EXPECT_EQ(SelectedCells(), Cells(13, 15));
    EXPECT_EQ(form->Display.SelectionStart, 13);
    EXPECT_EQ(form->Display.SelectionEnd, 15);
    EXPECT_EQ(form->Statistics.Counts[13], count10);
    EXPECT_EQ(form->Statistics.Counts[10], count13);
    EXPECT_EQ(WorkingPalette->GetColor(13), before[10]);
    EXPECT_TRUE(form->UpdateTimer.Enabled());
    EXPECT_FALSE(form->btnOkCE.Visible());
    EXPECT_TRUE(form->btnCopyColor.Enabled());
    EXPECT_TRUE(form->ActionUndo.Enabled());

    form->ActionUndo.Execute();
    EXPECT_EQ(Colors(), before);
    EXPECT_EQ(form->Statistics.Counts[10], count10);
}

// After an applied swap or move every cell's usage count is the count its colour
// had before: the colours pushed aside by the block keep theirs too, also where
// the block overlaps its own destination, wraps past 255 or was packed with Alt.
TEST_F(DlgFloatingPaletteEdit, AppliedSwapOrMoveCarriesEveryCountWithItsColor) {
    struct Case {
        const char* name;
        TSpeedButton TDlgFloatingPalette::*mode;
        std::vector<int> selected;
        int from;
        int to;
        bool alt;
    };
    const Case cases[] = {
        {"swap one cell on", &TDlgFloatingPalette::btnSwapColor, {10}, 10, 11, false},
        {"swap onto its own block", &TDlgFloatingPalette::btnSwapColor, {10, 11}, 10, 11, false},
        {"swap a row down", &TDlgFloatingPalette::btnSwapColor, {16, 17, 20}, 16, 32, false},
        {"swap past 255", &TDlgFloatingPalette::btnSwapColor, {254, 255}, 254, 255, false},
        {"swap packed", &TDlgFloatingPalette::btnSwapColor, {16, 20}, 16, 33, true},
        {"move three on", &TDlgFloatingPalette::btnMoveColor, {10}, 10, 13, false},
        {"move back", &TDlgFloatingPalette::btnMoveColor, {40, 41, 50}, 41, 20, false},
        {"move past 0", &TDlgFloatingPalette::btnMoveColor, {1, 2}, 1, 0, false},
        {"move packed", &TDlgFloatingPalette::btnMoveColor, {16, 20}, 16, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        form->Statistics.Counts[11] = 5000;
        std::map<uint32_t, int32_t> countOfColor;
        for (int i = 0; i < kPaletteEntries; ++i)
            countOfColor[WorkingPalette->GetColor(i)] = form->Statistics.Counts[i];

        ((*form).*c.mode).Click();
        form->btnSingleSelectCE.Click();
        for (int cell : c.selected)
            Click(cell);
        TShiftState alt;
        alt.alt = c.alt;
        Drag(c.from, c.to, alt);
        ASSERT_TRUE(form->btnOkCE.Visible());
        form->btnOkCE.Click();

        for (int i = 0; i < kPaletteEntries; ++i) {
            EXPECT_EQ(form->Statistics.Counts[i], countOfColor[WorkingPalette->GetColor(i)]) << "cell " << i;
            EXPECT_EQ(form->Statistics.Used[i], form->Statistics.Counts[i] > 0) << "cell " << i;
        }
    }
}

// Moving with blackening empties the sources; copying duplicates the colours and
// their counts over the destination cells. Both record the step by their name.
TEST_F(DlgFloatingPaletteEdit, CopyAndMoveAndBlackenKeepTheirCounting) {
    const int32_t count16 = form->Statistics.Counts[16];
    SelectRange(16, 17);
    Drag(16, 32);
    EXPECT_EQ(form->Display.GetMoveOffset(), 16);
    form->btnOkCE.Click();
    EXPECT_EQ(WorkingPalette->GetColor(16), 0u);
    EXPECT_EQ(form->Statistics.Counts[16], 0);
    EXPECT_EQ(form->Statistics.Counts[32], count16);
    EXPECT_EQ(SelectedCells(), Cells(32, 33));

    form->btnCopyColor.Click();
    const uint32_t color32 = WorkingPalette->GetColor(32);
    Drag(32, 48);
    form->btnOkCE.Click();
    EXPECT_EQ(WorkingPalette->GetColor(48), color32);
    EXPECT_EQ(WorkingPalette->GetColor(32), color32);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Move colors and blacken", "Copy colors"}));
}

// Pressing, dragging and releasing in each selection mode, on the Edit and the
// contrast tab; Cancel puts the palette back and keeps the selection.
TEST_F(DlgFloatingPaletteEdit, MouseSelectsDragsAndCancels) {
    SelectRange(5, 20);
    EXPECT_EQ(SelectedCells(), Cells(5, 20));
    EXPECT_EQ(form->Display.SelectionStart, 5);
    EXPECT_EQ(form->Display.SelectionEnd, 20);
    EXPECT_FALSE(form->btnOkCE.Visible());
    EXPECT_TRUE(form->ActionRampRgb.Enabled());
    EXPECT_TRUE(form->ActionRampOklab.Enabled());
    EXPECT_TRUE(form->ActionFlipColors.Enabled());

    const std::vector<uint32_t> before = Colors();
    Release(100); // nothing pending: a release on a free cell does nothing
    EXPECT_EQ(HistoryLines().size(), 1u);
    Drag(5, 4); // a drag left past cell 0 wraps the block to the end
    EXPECT_EQ(form->Display.GetMoveOffset(), -1);
    EXPECT_TRUE(form->Display.IsSelected(20 - 1));
    EXPECT_TRUE(form->Display.IsSelected(4));
    form->btnCancelCE.Click();
    EXPECT_EQ(Colors(), before);
    EXPECT_EQ(SelectedCells(), Cells(5, 20));
    EXPECT_FALSE(form->btnCancelCE.Visible());

    form->btnSingleSelectCE.Click();
    Click(7);
    Click(9);
    EXPECT_EQ(SelectedCells(), (std::vector<int>{7, 9}));
    TShiftState ctrl;
    ctrl.ctrl = true;
    Press(7, TMouseButton::Left, ctrl);
    EXPECT_EQ(SelectedCells(), std::vector<int>{9});
    Press(9, TMouseButton::Middle);
    EXPECT_TRUE(SelectedCells().empty());
    Click(7);
    Press(7); // a press on a selected cell without Ctrl grabs it
    DragTo(8);
    EXPECT_EQ(form->Display.GetMoveOffset(), 1);
    EXPECT_EQ(form->PaintboxPalette.Cursor(), TDlgFloatingPalette::crColorDragging);
    form->PaintboxPalette.MouseMove({}, X(8), Y(8));
    EXPECT_EQ(form->PaintboxPalette.Cursor(), TDlgFloatingPalette::crMove);
    form->PaintboxPalette.MouseMove({}, X(100), Y(100));
    EXPECT_EQ(form->PaintboxPalette.Cursor(), TDlgFloatingPalette::crOk);
    form->ActionSelectNone.Execute();
    EXPECT_EQ(Colors(), before);
    EXPECT_FALSE(form->btnOkCE.Visible());

    form->PageControlModes.SetActivePage(&form->tabsheetContrast);
    form->btnRangeSelectionCT.Click();
    Drag(3, 40);
    EXPECT_EQ(SelectedCells(), Cells(3, 40));
    EXPECT_EQ(form->PaintboxPalette.PopupMenu(), &form->PopupMenuContrast);
}

// Flip, the ramps and the sorts may use the range ends only where the selected
// cells are exactly that range; otherwise exactly the selected cells take part
// and every other colour stays where it is.
TEST_F(DlgFloatingPaletteEdit, RangeOperationsTouchOnlySelectedCellsUnlessTheRangeIsTrue) {
    struct Case {
        const char* name;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"inverted range",
         [this] {
             SelectRange(10, 20);
             form->ActionInvertSelection.Execute();
         }},
        {"all but one",
         [this] {
             form->ActionSelectAll.Execute();
             form->Display.SetSelected(false, 5);
         }},
        {"unused colours",
         [this] {
             form->ActionSelectUnusedColors.Execute();
             form->btnRangeSelectionCE.SetDown(true);
         }},
        {"rectangle",
         [this] {
             form->btnRectangleSelectionCE.Click();
             Drag(2, 36);
         }},
        {"drag wrapped past 255",
         [this] {
             form->btnCopyColor.Click();
             SelectRange(254, 255);
             Drag(254, 255);
             form->btnOkCE.Click();
         }},
    };
    const std::pair<const char*, TAction TDlgFloatingPalette::*> operations[] = {
        {"flip", &TDlgFloatingPalette::ActionFlipColors},
        {"sort", &TDlgFloatingPalette::ActionSortByBrightness},
        {"ramp", &TDlgFloatingPalette::ActionRampRgb},
        {"perceptual ramp", &TDlgFloatingPalette::ActionRampOklab},
        {"perceptual sort", &TDlgFloatingPalette::ActionSortByPerceivedHue},
    };
    for (const Case& c : cases) {
        for (const auto& [operationName, action] : operations) {
            SCOPED_TRACE(std::string(c.name) + ", " + operationName);
            Reload();
            c.select();
            ASSERT_NE(form->Display.SelectionStart, -1);
            form->UpdateEditButtons();
            EXPECT_FALSE(form->ActionRampRgb.Enabled());
            EXPECT_FALSE(form->ActionRampOklab.Enabled());
            const std::vector<uint32_t> before = Colors();
            ((*form).*action).Execute();
            for (int i = 0; i < kPaletteEntries; ++i) {
                if (!form->Display.IsSelected(i)) {
                    EXPECT_EQ(WorkingPalette->GetColor(i), before[i]) << "cell " << i;
                }
            }
        }
    }
}

// For an ordinary range nothing changes: flip reverses the whole range across row
// ends, the sort rearranges the range, the ramp fills its inside.
TEST_F(DlgFloatingPaletteEdit, TrueRangeIsFlippedSortedAndRampedAsOneRun) {
    SelectRange(14, 17);
    const std::vector<uint32_t> before = Colors();
    const int32_t count14 = form->Statistics.Counts[14];
    form->ActionFlipColors.Execute();
    EXPECT_EQ(WorkingPalette->GetColor(14), before[17]);
    EXPECT_EQ(WorkingPalette->GetColor(17), before[14]);
    EXPECT_EQ(WorkingPalette->GetColor(15), before[16]);
    EXPECT_EQ(form->Statistics.Counts[17], count14);

    form->ActionRampRgb.Execute();
    EXPECT_NE(WorkingPalette->GetColor(15), before[16]);
    EXPECT_EQ(WorkingPalette->GetColor(14), before[17]);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Flip colors", "Ramp RGB"}));

    const std::pair<TAction TDlgFloatingPalette::*, const char*> named[] = {
        {&TDlgFloatingPalette::ActionGrayColors, "Gray colors"},
        {&TDlgFloatingPalette::ActionInvertColors, "Invert colors"},
        {&TDlgFloatingPalette::ActionBlacken, "Blacken colors"},
        {&TDlgFloatingPalette::ActionRampHsv, "Ramp HSB"},
        {&TDlgFloatingPalette::ActionRampOklab, "Ramp OKLab"},
        {&TDlgFloatingPalette::ActionSortByColor, "Sort colors"},
        {&TDlgFloatingPalette::ActionSortByPerceivedLightness, "Sort colors"},
        {&TDlgFloatingPalette::ActionSortByPerceivedHue, "Sort colors"},
    };
    for (const auto& [action, name] : named) {
        ((*form).*action).Execute();
        EXPECT_EQ(HistoryLines().back(), name);
    }
    EXPECT_EQ(WorkingPalette->GetColor(15), 0u); // blackened, then only rearranged
}

// Undo, redo, a click in the history list and "Select all" away from the Edit tab
// first end a pending drag, so its preview never enters a snapshot: the redo
// after such an undo brings back the recorded step, not the preview.
TEST_F(DlgFloatingPaletteEdit, HistoryMovesFirstEndAPendingDrag) {
    const std::pair<const char*, std::function<void(TDlgFloatingPalette&)>> triggers[] = {
        {"undo", [](TDlgFloatingPalette& f) { f.ActionUndo.Execute(); }},
        {"list click", [](TDlgFloatingPalette& f) { f.ListBoxOperationHistory.SelectByUser(0); }},
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        Reload();
        const std::vector<uint32_t> initial = Colors();
        SelectRange(10, 12);
        form->ActionInvertColors.Execute();
        const std::vector<uint32_t> inverted = Colors();
        Drag(10, 30);
        ASSERT_NE(Colors(), inverted);

        trigger(*form);
        EXPECT_FALSE(form->btnCancelCE.Visible());
        EXPECT_EQ(form->Display.GetMoveOffset(), 0);
        EXPECT_EQ(Colors(), initial);
        form->ActionRedo.Execute();
        EXPECT_EQ(Colors(), inverted);
        EXPECT_FALSE(form->ActionRedo.Enabled());
    }

    Reload();
    SelectRange(10, 12);
    const std::vector<uint32_t> before = Colors();
    Drag(10, 30);
    form->PageControlModes.SelectTabByUser(form->TabSheet1.PageIndex());
    EXPECT_TRUE(form->btnCancelCE.Visible()); // the history tab keeps the drag
    form->ActionSelectAll.Execute();
    EXPECT_EQ(Colors(), before);
    EXPECT_EQ(SelectedCells().size(), 256u);
    EXPECT_FALSE(form->btnCancelCE.Visible());
}

// A colour adjustment still open on the contrast tab becomes its own step before
// an undo, so the undo takes back exactly the adjustment; leaving the tab records
// it too, and leaving with all bars at zero records nothing.
TEST_F(DlgFloatingPaletteEdit, ColorAdjustmentIsCommittedBeforeUndoAndOnLeavingTheTab) {
    const int contrastTab = form->tabsheetContrast.PageIndex();
    auto adjust = [this](int hue) {
        form->Display.HueOffset = hue;
        form->Display.ApplyHSBC();
        WorkingPalette->SetPalette(form->Display.ShownPalette.Entries());
    };
    SelectRange(40, 41);
    form->ActionInvertColors.Execute();
    form->PageControlModes.SelectTabByUser(contrastTab);
    form->btnRangeSelectionCT.Click();
    Drag(0, 31);
    const std::vector<uint32_t> before = Colors();
    adjust(120);
    const std::vector<uint32_t> adjusted = Colors();
    ASSERT_NE(adjusted, before);

    form->ActionUndo.Execute();
    EXPECT_EQ(HistoryLines(),
              (std::vector<std::string>{"..", "Invert colors", "Modify hue/sat/brightness/contrast"}));
    EXPECT_EQ(form->ListBoxOperationHistory.ItemIndex(), 1);
    EXPECT_EQ(Colors(), before);
    EXPECT_EQ(form->Display.HueOffset, 0);
    form->ActionRedo.Execute();
    EXPECT_EQ(Colors(), adjusted);

    adjust(30);
    form->HueScrollCT.SetPositionSilently(30);
    form->PageControlModes.SelectTabByUser(form->tabSheetEdit.PageIndex());
    EXPECT_EQ(HistoryLines().size(), 4u);
    EXPECT_EQ(form->HueScrollCT.Position(), 0);
    EXPECT_EQ(form->lblHueCT.Caption(), "0");
    EXPECT_EQ(form->Display.HueOffset, 0);

    form->PageControlModes.SelectTabByUser(contrastTab);
    form->PageControlModes.SelectTabByUser(form->TabSheet1.PageIndex());
    EXPECT_EQ(HistoryLines().size(), 4u);
}

// A double click edits the pressed entry through the single colour dialog; OK
// records one step that undoes to the colour from before the dialog.
TEST_F(DlgFloatingPaletteEdit, DoubleClickRecordsTheSingleColorDialogsChange) {
    const uint32_t old12 = WorkingPalette->GetColor(12);
    bool accept = false;
    int edited = -1;
    form->EditSingleColor = [&](int index) {
        edited = index;
        WorkingPalette->SetRGB(index, 1, 2, 3);
        if (!accept)
            WorkingPalette->SetColor(index, old12);
        return accept;
    };
    Press(12);
    form->PaintboxPalette.DblClick();
    EXPECT_EQ(edited, 12);
    EXPECT_EQ(HistoryLines().size(), 1u);
    EXPECT_EQ(WorkingPalette->GetColor(12), old12);

    accept = true;
    Press(12);
    form->PaintboxPalette.DblClick();
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Change single color"}));
    EXPECT_EQ(WorkingPalette->GetColor(12), 0x030201u);
    form->ActionUndo.Execute();
    EXPECT_EQ(WorkingPalette->GetColor(12), old12);
}

// Each sort of the window over a range: the range ends ordered by its key,
// most first; every colour keeps its usage count; the rest of the palette
// stays; one step, which undo takes back.
TEST_F(DlgFloatingPaletteEdit, SortsFromTheWindowOrderTheRangeAndCarryTheCounts) {
    struct TCase {
        TAction TDlgFloatingPalette::*action;
        const char* name;
    };
    const TCase cases[] = {
        {&TDlgFloatingPalette::ActionSortByHue, "hue"},
        {&TDlgFloatingPalette::ActionSortBySaturation, "saturation"},
        {&TDlgFloatingPalette::ActionSortByPopularity, "popularity"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        const std::vector<uint32_t> before = Colors();
        std::map<uint32_t, int> countOf;
        for (int i = 0; i < kPaletteEntries; ++i)
            countOf[before[i]] = form->Statistics.Counts[i];
        SelectRange(20, 35);
        (form.get()->*c.action).Execute();
        EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Sort colors"}));
        const std::vector<uint32_t> after = Colors();
        std::vector<uint32_t> inRange(after.begin() + 20, after.begin() + 36);
        std::vector<uint32_t> wasInRange(before.begin() + 20, before.begin() + 36);
        std::sort(inRange.begin(), inRange.end());
        std::sort(wasInRange.begin(), wasInRange.end());
        EXPECT_EQ(inRange, wasInRange);
        int previous = INT32_MAX;
        for (int i = 0; i < kPaletteEntries; ++i) {
            EXPECT_EQ(form->Statistics.Counts[i], countOf[after[i]]) << i;
            if (i < 20 || i > 35) {
                EXPECT_EQ(after[i], before[i]) << i;
                continue;
            }
            int h = 0, sat = 0, b = 0;
            WorkingPalette->GetHSB(i, h, sat, b);
            const int key = c.action == &TDlgFloatingPalette::ActionSortByHue ? h
                            : c.action == &TDlgFloatingPalette::ActionSortBySaturation
                                ? sat
                                : form->Statistics.Counts[i];
            EXPECT_LE(key, previous) << i;
            previous = key;
        }
        EXPECT_NE(after, before);
        form->ActionUndo.Execute();
        EXPECT_EQ(Colors(), before);
    }
}

// In single mode the middle button, pressed or dragged, and the left one with
// Ctrl deselect the cells they pass, on the Edit tab and on the contrast tab.
TEST_F(DlgFloatingPaletteEdit, MiddleButtonAndCtrlDeselectWhileDragging) {
    TShiftState middle;
    middle.middle = true;
    TShiftState ctrl;
    ctrl.ctrl = true;
    for (TTabSheet* tab : {&form->tabSheetEdit, &form->tabsheetContrast}) {
        SCOPED_TRACE(tab == &form->tabSheetEdit ? "Edit" : "contrast");
        form->PageControlModes.SelectTabByUser(tab->PageIndex());
        (tab == &form->tabSheetEdit ? form->btnSingleSelectCE : form->btnSingleSelectCT).Click();
        form->ActionSelectNone.Execute();
        Press(0);
        for (int cell = 1; cell <= 9; ++cell)
            DragTo(cell);
        Release(9);
        ASSERT_EQ(SelectedCells(), Cells(0, 9));
        Press(3, TMouseButton::Middle);
        form->PaintboxPalette.MouseMove(middle, X(4), Y(4));
        form->PaintboxPalette.MouseMove(middle, X(5), Y(5));
        form->PaintboxPalette.MouseUp(TMouseButton::Middle, {}, X(5), Y(5));
        Press(7, TMouseButton::Left, ctrl);
        DragTo(8, ctrl);
        Release(8);
        EXPECT_EQ(SelectedCells(), (std::vector<int>{0, 1, 2, 6, 9}));
        EXPECT_EQ(form->Display.GetMoveOffset(), 0);
    }
}

// The Blacken button of the Edit tab is offered with a selection and makes
// one step that undo takes back.
TEST_F(DlgFloatingPaletteEdit, BlackenButtonBlackensTheSelection) {
    form->UpdateEditButtons();
    EXPECT_FALSE(form->btnBlackenColors.Enabled());
    const std::vector<uint32_t> before = Colors();
    SelectRange(5, 7);
    ASSERT_TRUE(form->btnBlackenColors.Enabled());
    form->btnBlackenColors.Click();
    for (int i = 0; i < kPaletteEntries; ++i)
        EXPECT_EQ(Colors()[i], i >= 5 && i <= 7 ? 0u : before[i]) << i;
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Blacken colors"}));
    form->ActionUndo.Execute();
    EXPECT_EQ(Colors(), before);
}

// The unused colours are selected in single mode and marked on request; the mode
// buttons and the tab shows set the grid's selection mode, menu and overlays.
TEST_F(DlgFloatingPaletteEdit, UnusedColorsAndTabShows) {
    form->ActionSelectUnusedColors.Execute();
    EXPECT_TRUE(form->btnSingleSelectCE.Down());
    EXPECT_EQ(form->Display.GetSelectionMode(), TPaletteEditDisplay::kSelectSingle);
    EXPECT_EQ(SelectedCells().size(), 64u);
    EXPECT_TRUE(form->Display.IsSelected(3));

    // The button and the menu item show the marks' state alike.
    const TMenuItem* showItem = nullptr;
    for (const auto& item : form->PopupMenuColorEdit.Items().Items())
        if (item->Caption() == "Show unused Colors")
            showItem = item.get();
    ASSERT_NE(showItem, nullptr);
    EXPECT_FALSE(showItem->Checked());
    form->btnShowUnusedColorsCE.Click();
    EXPECT_TRUE(form->btnShowUnusedColorsCE.Down());
    EXPECT_TRUE(showItem->Checked());
    EXPECT_TRUE(form->Display.Marked[7]);
    EXPECT_FALSE(form->Display.Marked[8]);
    form->ActionShowUnusedColors.Execute();
    EXPECT_FALSE(form->btnShowUnusedColorsCE.Down());
    EXPECT_FALSE(showItem->Checked());
    EXPECT_FALSE(form->Display.Marked[7]);

    form->btnRectangleSelectionCE.Click();
    form->PageControlModes.SetActivePage(&form->TabSheetRGB);
    EXPECT_EQ(form->PaintboxPalette.PopupMenu(), nullptr);
    EXPECT_EQ(form->Display.GetDisplayOptions(), TPaletteEditDisplay::kShowFocus);
    EXPECT_TRUE(form->editWebColor.Enabled());
    form->PageControlModes.SetActivePage(&form->tabSheetEdit);
    EXPECT_EQ(form->Display.GetSelectionMode(), TPaletteEditDisplay::kSelectRectangle);
    EXPECT_EQ(form->PaintboxPalette.PopupMenu(), &form->PopupMenuColorEdit);
    EXPECT_FALSE(form->editWebColor.Enabled());
    EXPECT_EQ(form->Display.GetDisplayOptions(),
              TPaletteEditDisplay::kShowSelection | TPaletteEditDisplay::kShowMarked);
}

// The RGB button's dialog, worked with `work` while it is shown; answers what
// its fields showed on opening (red, green, blue, stretch).
std::vector<int> EditChannels(TDlgFloatingPalette& window,
                              const std::function<void(TDlgModifyColorChannel&)>& work) {
    std::vector<int> shown;
    TScopedUiEnvironment ui;
    ui->ModalHook = [&](TForm& f) {
        auto& d = dynamic_cast<TDlgModifyColorChannel&>(f);
        EXPECT_EQ(d.Owner(), &window);
        shown = {d.RedBitSpin.Value(), d.GreenBitSpin.Value(), d.BlueBitSpin.Value(),
                 d.CheckBoxStretchChannels.Checked()};
        work(d);
    };
    window.btnRgbChannelEdit.Click();
    return shown;
}

std::vector<int> Depth(const TRGBPalette& palette) {
    return {palette.RedBits, palette.GreenBits, palette.BlueBits, palette.StretchRgbChannels};
}

std::vector<std::string> ChannelLabels(const TDlgFloatingPalette& f) {
    return {f.LabelRedChannelBits.Caption(), f.LabelGreenChannelBits.Caption(),
            f.LabelBlueChannelBits.Caption()};
}

// Red at 2 bits quantises every red of the palette at once and leaves green
// and blue: 200 becomes 192, or 255 with stretching, where 100 becomes 85. The
// step undoes to the old entries and depth, the channel labels following, and
// the next opening shows the depth in effect.
TEST_F(DlgFloatingPaletteEdit, ChannelDepthQuantisesEveryEntryAsOneStep) {
    struct Case {
        const char* name;
        bool stretch;
        int red200;
        int red100;
    };
    for (const Case& c : {Case{"levels kept", false, 192, 64}, Case{"stretched", true, 255, 85}}) {
        SCOPED_TRACE(c.name);
        Reload();
        form->UpdateChannelLabels();
        const std::vector<uint32_t> before = Colors();
        const std::vector<int> first = EditChannels(*form, [&](TDlgModifyColorChannel& d) {
            d.RedBitSpin.TypeText("\b2");
            if (c.stretch)
                d.CheckBoxStretchChannels.Click();
            d.BtnOk.Click();
        });
        EXPECT_EQ(first, (std::vector<int>{8, 8, 8, false}));

        EXPECT_EQ(WorkingPalette->GetColor(200) & 0xFF, static_cast<uint32_t>(c.red200));
        EXPECT_EQ(WorkingPalette->GetColor(100) & 0xFF, static_cast<uint32_t>(c.red100));
        for (int i = 0; i < kPaletteEntries; ++i)
            ASSERT_EQ(WorkingPalette->GetColor(i) & 0xFFFF00, before[i] & 0xFFFF00) << "entry " << i;
        EXPECT_EQ(Depth(*WorkingPalette), (std::vector<int>{2, 8, 8, c.stretch}));
        EXPECT_EQ((std::vector<int>{form->ChannelRedBits, form->ChannelGreenBits, form->ChannelBlueBits,
                                    form->ChannelStretch}),
                  Depth(*WorkingPalette));
        EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Modify RGB channel size"}));
        EXPECT_TRUE(form->ActionUndo.Enabled());
        EXPECT_TRUE(form->UpdateTimer.Enabled());
        EXPECT_EQ(ShownColors(), Colors());
        EXPECT_EQ(ChannelLabels(*form), (std::vector<std::string>{"4", "256", "256"}));
        const std::vector<uint32_t> quantised = Colors();

        form->ActionUndo.Execute();
        EXPECT_EQ(Colors(), before);
        EXPECT_EQ(Depth(*WorkingPalette), (std::vector<int>{8, 8, 8, false}));
        EXPECT_EQ(ChannelLabels(*form), (std::vector<std::string>{"256", "256", "256"}));
        form->ActionRedo.Execute();
        EXPECT_EQ(Colors(), quantised);
        EXPECT_EQ(ChannelLabels(*form), (std::vector<std::string>{"4", "256", "256"}));

        const std::vector<int> again =
            EditChannels(*form, [](TDlgModifyColorChannel& d) { d.BtnCancel.Click(); });
        EXPECT_EQ(again, (std::vector<int>{2, 8, 8, c.stretch}));
    }
}

// OK with nothing changed is still a step (on entries that already lie on the
// levels, so none changes); the RGB sliders and their value labels are left
// showing what they showed.
TEST_F(DlgFloatingPaletteEdit, ChannelDialogOkIsAlwaysAStepAndLeavesTheSliders) {
    form->RScroll.SetPositionSilently(77);
    form->RLabel.SetCaption("77");
    const std::vector<uint32_t> before = Colors();
    EditChannels(*form, [](TDlgModifyColorChannel& d) { d.KeyDown(kKeyReturn, {}); });
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Modify RGB channel size"}));
    EXPECT_EQ(Colors(), before);

    EditChannels(*form, [](TDlgModifyColorChannel& d) {
        d.RedBitSpin.TypeText("\b3");
        d.BtnOk.Click();
    });
    EXPECT_EQ(HistoryLines().size(), 3u);
    EXPECT_NE(Colors(), before);
    EXPECT_EQ(form->RScroll.Position(), 77);
    EXPECT_EQ(form->RLabel.Caption(), "77");
}

// Cancel, Esc released and the close box change no entry, record nothing and
// start no preview; the channel fields the settings keep then hold the
// palette's depth as the dialog opened on it.
TEST_F(DlgFloatingPaletteEdit, ChannelDialogLeftWithoutOkChangesNothing) {
    const std::pair<const char*, std::function<void(TDlgModifyColorChannel&)>> exits[] = {
        {"Cancel", [](TDlgModifyColorChannel& d) { d.BtnCancel.Click(); }},
        {"Esc released", [](TDlgModifyColorChannel& d) { d.KeyUp(kKeyEscape, {}); }},
        {"close box", [](TDlgModifyColorChannel& d) { d.Close(); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        Reload();
        WorkingPalette->GreenBits = 5;
        form->ChannelRedBits = -1;
        form->ChannelGreenBits = 7;
        form->ChannelStretch = true;
        const std::vector<uint32_t> before = Colors();
        EditChannels(*form, [&leave = leave](TDlgModifyColorChannel& d) {
            d.RedBitSpin.TypeText("\b2");
            d.CheckBoxStretchChannels.Click();
            leave(d);
            EXPECT_EQ(d.ModalResult(), TModalResult::Cancel);
        });
        EXPECT_EQ(Colors(), before);
        EXPECT_EQ(Depth(*WorkingPalette), (std::vector<int>{8, 5, 8, false}));
        EXPECT_EQ(HistoryLines(), std::vector<std::string>{".."});
        EXPECT_FALSE(form->UpdateTimer.Enabled());
        EXPECT_EQ((std::vector<int>{form->ChannelRedBits, form->ChannelGreenBits, form->ChannelBlueBits,
                                    form->ChannelStretch}),
                  (std::vector<int>{8, 5, 8, false}));
    }
}

// A drag still pending when the dialog opens is dropped first, so the step's
// snapshot holds the palette without it and the undo brings back the colours
// from before the drag.
TEST_F(DlgFloatingPaletteEdit, ChannelDialogFirstEndsAPendingDrag) {
    const std::vector<uint32_t> initial = Colors();
    SelectRange(10, 12);
    Drag(10, 30);
    ASSERT_NE(Colors(), initial);
    EditChannels(*form, [](TDlgModifyColorChannel& d) {
        d.BlueBitSpin.TypeText("\b4");
        d.BtnOk.Click();
    });
    EXPECT_FALSE(form->btnCancelCE.Visible());
    EXPECT_EQ(form->Display.GetMoveOffset(), 0);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Modify RGB channel size"}));
    EXPECT_EQ(WorkingPalette->GetColor(10) & 0xFFFF, initial[10] & 0xFFFF);
    form->ActionUndo.Execute();
    EXPECT_EQ(Colors(), initial);
}

} // namespace

// A cycle moves with its colours through a flip and a sort; undo and redo
// move it back and forth while it stands where the step left it, keeping a
// rate set meanwhile, and leave alone a list the user changed since.
TEST_F(DlgFloatingPaletteEdit, CyclesFollowStepsAndTheirUndo) {
    SelectRange(16, 19);
    ASSERT_EQ(form->Cycles.Add(form->Display.GetSelectionFlags()), "");
    const auto entries = [this] { return form->Cycles.Cycles()[0].Entries; };
    const std::vector<int32_t> ahead = {16, 17, 18, 19}, back = {19, 18, 17, 16};

    form->ActionFlipColors.Execute();
    EXPECT_EQ(entries(), back);
    form->Cycles.SetRateQuarters(0, 8);
    form->ActionUndo.Execute();
    EXPECT_EQ(entries(), ahead);
    EXPECT_EQ(form->Cycles.Cycles()[0].RateQuarters, 8);
    form->ActionRedo.Execute();
    EXPECT_EQ(entries(), back);

    SelectRange(30, 31);
    ASSERT_EQ(form->Cycles.Add(form->Display.GetSelectionFlags()), "");
    form->ActionUndo.Execute();
    EXPECT_EQ(entries(), back) << "a cycle added since: the list is the user's";
}
