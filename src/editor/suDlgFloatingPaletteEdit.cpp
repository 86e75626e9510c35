#include "editor/suDlgFloatingPalette.h"

#include <algorithm>

#include "editor/apDlgModifyColorChannel.h"
#include "editor/suDlgEditSingleColor.h"
#include "history/hiColorPaletteOperation.h"
#include "host/suProjectEntry.h"
#include "palette/apColorGroups.h"

// Selection and drag editing on the grid, the Edit tab's actions, the mode tabs,
// the history list and the channel depth step.

namespace {

const char* MoveOperationName(int moveMode) {
    switch (moveMode) {
    case TPaletteEditDisplay::kMoveCopy:
        return "Copy colors";
    case TPaletteEditDisplay::kMoveSwap:
        return "Swap colors";
    case TPaletteEditDisplay::kMoveColors:
        return "Move colors";
    default:
        return "Move colors and blacken";
    }
}

// The selection mode that a tab's group of three selection buttons stands for.
int SelectionModeOf(const TSpeedButton& single, const TSpeedButton& rectangle) {
    if (single.Down())
        return TPaletteEditDisplay::kSelectSingle;
    if (rectangle.Down())
        return TPaletteEditDisplay::kSelectRectangle;
    return TPaletteEditDisplay::kSelectRange;
}

// The colours the usage count found in no pixel, as grid flags.
SelectionFlags UnusedColors(const TBitmapStatistics& statistics) {
    SelectionFlags unused;
    std::copy(std::begin(statistics.Unused), std::end(statistics.Unused), unused.begin());
    return unused;
}

} // namespace

// ---- Shared helpers

// Palette edits need the project's history and the palette; the window takes
// input only while a project is loaded, but a handler may still be reached
// before the load has finished.
bool TDlgFloatingPalette::CanEditPalette() const {
    return CurrentProject && CurrentProject->History && WorkingPalette;
}

// Range ends survive selections that are not ranges (an inverted selection, the
// unused colours, a deselected cell, a drag that wrapped past 255); only when the
// selected cells are exactly the cells between the ends may the range operations
// trust them, else they would rewrite colours the user did not select.
bool TDlgFloatingPalette::IsLinearRange() const {
    const int first = Display.SelectionStart;
    const int last = Display.SelectionEnd;
    if (first < 0 || last < first || last >= kPaletteEntries)
        return false;
    for (int i = 0; i < kPaletteEntries; ++i)
        if ((Display.Selection[i] >= 0) != (i >= first && i <= last))
            return false;
    return true;
}

// The history makes and owns the operation; its RecordState puts it in the list.
TColorPaletteOperation& TDlgFloatingPalette::RecordOperation(const char* name) {
    TColorPaletteOperation& step = CurrentProject->History->NewOperation<TColorPaletteOperation>(name);
    step.RecordState(WorkingPalette, &Statistics, &Display);
    m_recordedStep = &step;
    return step;
}

// Snapshots taken for undo, redo or a jump through the history must not catch an
// edit half-way: a pending drag is dropped, a colour adjustment, an open slider
// edit or a spell of typing in the web field becomes its own step.
void TDlgFloatingPalette::FinishLiveEdit() {
    CancelPendingOperation();
    CommitColorAdjustment();
    FinishColorEdit();
}

// The adjustment is recorded as one step when the contrast tab is left, when
// the selection changes (the bars act on the selected cells, so a cell leaving
// the selection would lose the adjustment the host already shows) or when a
// history move needs the palette settled: the unadjusted palette is what the
// step restores, the adjusted one becomes the new base with all bars at zero.
void TDlgFloatingPalette::CommitColorAdjustment() {
    if (PageControlModes.ActivePage() != &tabsheetContrast || !CanEditPalette())
        return;
    if (Display.HueOffset == 0 && Display.SaturationOffset == 0 && Display.BrightnessOffset == 0 &&
        Display.ContrastOffset == 0)
        return;
    uint8_t adjusted[kPaletteBytes];
    std::copy_n(Display.ShownPalette.Entries(), kPaletteBytes, adjusted);
    Display.ResetAdjustments();
    WorkingPalette->SetPalette(Display.BasePalette.Entries());
    RecordOperation("Modify hue/sat/brightness/contrast");
    WorkingPalette->SetPalette(adjusted);
    ResetHSBCControls();

    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
}

// ---- Mode tabs

// A pending drag survives the change (only the tabs that show the grid's
// selection cancel it); the live edits of the tab being left are recorded.
void TDlgFloatingPalette::PageControlModesChanging(bool& allowChange) {
    allowChange = true;
    CommitColorAdjustment();
    FinishColorEdit();
}

void TDlgFloatingPalette::PageControlModesChange() {
    ShowModeHint();
}

void TDlgFloatingPalette::TabSheetRGBShow() {
    PaintboxPalette.SetPopupMenu(nullptr);
    CancelPendingOperation();
    LayoutRGBSliders();
    editWebColor.SetEnabled(true);
    lblEditWebColor.SetEnabled(true);
    UpdateWebColorEdit();
    ShowGridWith(TPaletteEditDisplay::kShowFocus);
}

void TDlgFloatingPalette::TabSheetHSVShow() {
    PaintboxPalette.SetPopupMenu(nullptr);
    CancelPendingOperation();
    editWebColor.SetEnabled(true);
    lblEditWebColor.SetEnabled(true);
    UpdateWebColorEdit();
    LayoutHSBSliders();
    ShowGridWith(TPaletteEditDisplay::kShowFocus);
}

// Between the two colour tabs the grid looks the same, and each keeps it up to
// date while it shows: only a change of look draws it again.
void TDlgFloatingPalette::ShowGridWith(uint8_t options) {
    if (Display.GetDisplayOptions() == options)
        return;
    Display.SetDisplayOptions(options);
    Display.Redraw();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::tabSheetEditShow() {
    PaintboxPalette.SetPopupMenu(&PopupMenuColorEdit);
    CancelPendingOperation();
    editWebColor.SetEnabled(false);
    lblEditWebColor.SetEnabled(false);
    Display.SetDisplayOptions(TPaletteEditDisplay::kShowSelection | TPaletteEditDisplay::kShowMarked);
    Display.SetSelectionMode(SelectionModeOf(btnSingleSelectCE, btnRectangleSelectionCE));
    Display.Redraw();
    PaintPaletteGrid();
    UpdateEditButtons();
}

void TDlgFloatingPalette::tabsheetContrastShow() {
    FitContrastBars();
    PaintboxPalette.SetPopupMenu(&PopupMenuContrast);
    CancelPendingOperation();
    editWebColor.SetEnabled(false);
    lblEditWebColor.SetEnabled(false);
    Display.SetDisplayOptions(TPaletteEditDisplay::kShowSelection | TPaletteEditDisplay::kShowMarked);
    Display.SetSelectionMode(SelectionModeOf(btnSingleSelectCT, btnRectangleSelectionCT));
    Display.Redraw();
    PaintPaletteGrid();
}

// A pending drag stays pending on the history tab; only the field is disabled.
void TDlgFloatingPalette::TabSheet1Show() {
    editWebColor.SetEnabled(false);
}

// ---- The grid's mouse

void TDlgFloatingPalette::PaintboxPaletteMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    LastDownPoint = {x, y};
    TTabSheet* tab = PageControlModes.ActivePage();
    const int i = Display.IndexAtPoint(x, y, true);

    // The second press of a double click on the HSB tab leaves the sliders alone,
    // so the dialog that the double click opens starts from the clicked colour.
    // An open slider or web edit belongs to the entry it started on: moving the
    // focus records it, and the edit goes on from the new entry.
    if (tab == &TabSheetRGB || (tab == &TabSheetHSV && !shift.dbl)) {
        const bool refocus = button == TMouseButton::Left && i != Display.GetFocusedIndex();
        if (refocus)
            FinishColorEdit();
        if (button == TMouseButton::Left)
            Display.SetFocusedIndex(i);
        if (tab == &TabSheetRGB)
            UpdateRGBControls();
        else
            UpdateHSBControls();
        if (refocus)
            ArmColorEdit();
        Display.Redraw();
        PaintPaletteGrid();
        UpdateWebColorEdit();
        return;
    }

    const bool single = Display.GetSelectionMode() == TPaletteEditDisplay::kSelectSingle;
    if (tab == &tabSheetEdit) {
        Dragging = false;
        DragAnchor = i;
        if (button == TMouseButton::Left) {
            const int offset = Display.GetMoveOffset();
            if (offset != 0) {
                // A press on a free cell waits for the release, which applies.
                if (Display.IsSelected(i)) {
                    Dragging = true;
                    DragStartOffset = offset;
                }
            } else if (!single) {
                if (Display.IsSelected(i)) {
                    Dragging = true;
                    DragStartOffset = 0;
                } else {
                    Display.SelectRange(i, i);
                }
            } else if (!Display.IsSelected(i) || shift.ctrl) {
                Display.SetSelected(!shift.ctrl, i);
            } else {
                Dragging = true;
                DragStartOffset = 0;
            }
        } else if (button == TMouseButton::Middle && btnSingleSelectCE.Down()) {
            CancelPendingOperation();
            Display.SetSelected(false, i);
        }
        Display.Redraw();
        PaintPaletteGrid();
        UpdateEditButtons();
    } else if (tab == &tabsheetContrast) {
        Dragging = false;
        DragAnchor = i;
        if (button == TMouseButton::Left || button == TMouseButton::Middle)
            CommitColorAdjustment();
        if (button == TMouseButton::Left) {
            if (single)
                Display.SetSelected(!shift.ctrl, i);
            else
                Display.SelectRange(i, i);
        } else if (button == TMouseButton::Middle && btnSingleSelectCT.Down()) {
            Display.SetSelected(false, i);
        }
        Display.Redraw();
        PaintPaletteGrid();
    }
}

void TDlgFloatingPalette::PaintboxPaletteMouseMove(TShiftState shift, int x, int y) {
    TTabSheet* tab = PageControlModes.ActivePage();
    const int i = Display.IndexAtPoint(x, y, true);
    ShowColorDetails(i);

    const bool single = Display.GetSelectionMode() == TPaletteEditDisplay::kSelectSingle;
    if (shift.left) {
        if (tab == &tabSheetEdit) {
            if (!Dragging) {
                if (single)
                    Display.SetSelected(!shift.ctrl, i);
                else
                    Display.SelectRange(DragAnchor, i);
            } else {
                // Offsets count in index space from the unclamped cell, so a drag
                // past an edge of the grid keeps counting.
                Display.Compact = shift.alt;
                Display.SetMoveOffset(Display.IndexAtPoint(x, y, false) - DragAnchor + DragStartOffset);
                StartUpdateTimer();
            }
            Display.Redraw();
            PaintPaletteGrid();
            UpdateEditButtons();
            if (WorkingPalette)
                WorkingPalette->SetPalette(Display.ShownPalette.Entries());
        } else if (tab == &tabsheetContrast) {
            CommitColorAdjustment();
            if (single)
                Display.SetSelected(!shift.ctrl, i);
            else
                Display.SelectRange(DragAnchor, i);
            Display.Redraw();
            PaintPaletteGrid();
        }
    } else if (shift.middle && single) {
        if (tab == &tabSheetEdit && !Dragging) {
            CancelPendingOperation();
            Display.SetSelected(false, i);
            Display.Redraw();
            PaintPaletteGrid();
        } else if (tab == &tabsheetContrast) {
            CommitColorAdjustment();
            Display.SetSelected(false, i);
            Display.Redraw();
            PaintPaletteGrid();
        }
    }

    // The shape follows the grid as this move left it, so the pointer over a
    // block that has just moved under it already shows that it can drag on.
    if (tab == &tabSheetEdit && Dragging && shift.left) {
        PaintboxPalette.SetCursor(PaintboxPalette.DragCursor());
    } else if (tab == &tabSheetEdit) {
        if (Display.IsSelected(i))
            PaintboxPalette.SetCursor(crMove);
        else
            PaintboxPalette.SetCursor(Display.GetMoveOffset() != 0 ? crOk : crSelectColors);
    } else if (tab == &tabsheetContrast) {
        PaintboxPalette.SetCursor(crSelectColors);
    } else if (tab == &TabSheetRGB || tab == &TabSheetHSV) {
        PaintboxPalette.SetCursor(crPipette);
    } else {
        PaintboxPalette.SetCursor(kCursorDefault);
    }
}

// Releasing over the moved block keeps the operation pending for more dragging;
// a click on a free cell applies it.
void TDlgFloatingPalette::PaintboxPaletteMouseUp(TMouseButton button, TShiftState, int x, int y) {
    if (PageControlModes.ActivePage() != &tabSheetEdit || button != TMouseButton::Left)
        return;
    Dragging = false;
    if (Display.GetMoveOffset() != 0 && !Display.IsSelected(Display.IndexAtPoint(x, y, true)))
        btnOkCEClick();
}

// The old colour is put back for the snapshot, so that the step restores the
// colour from before the dialog, then the new one is stored again.
void TDlgFloatingPalette::PaintboxPaletteDblClick() {
    CancelPendingOperation();
    if (!CanEditPalette())
        return;
    FinishColorEdit();
    const int e = Display.IndexAtPoint(LastDownPoint.x, LastDownPoint.y, true);
    int oldR = 0, oldG = 0, oldB = 0;
    WorkingPalette->GetRGB(e, oldR, oldG, oldB);

    if (EditSingleColor && EditSingleColor(e)) {
        int r = 0, g = 0, b = 0;
        WorkingPalette->GetRGB(e, r, g, b);
        WorkingPalette->SetRGB(e, oldR, oldG, oldB);
        RecordOperation("Change single color");
        RefreshHistoryList();
        WorkingPalette->SetRGB(e, r, g, b);
        StartUpdateTimer();
        RefreshPaletteGrid();
    }
    ArmColorEdit();

    TTabSheet* tab = PageControlModes.ActivePage();
    if (tab == &TabSheetRGB)
        UpdateRGBControls(nullptr, true);
    else if (tab == &TabSheetHSV)
        UpdateHSBControls(nullptr, false, true);
}

// The dialog is owned by the window, so that it is centred on it and runs in
// its event loop. One dialog serves every showing: making its windows takes
// longer than a hand waits for a double click to answer, and each showing
// starts it afresh from the entry.
void TDlgFloatingPalette::PrepareSingleColorDialog() {
    if (m_singleColorDialog)
        return;
    m_singleColorDialog = std::make_unique<TDlgEditSingleColor>(this, UpdateTimer);
    m_singleColorDialog->PrepareWindow();
}

bool TDlgFloatingPalette::RunSingleColorDialog(int index) {
    PrepareSingleColorDialog();
    m_singleColorDialog->EditIndex = index;
    return m_singleColorDialog->ShowModal() == TModalResult::Ok;
}

void TDlgFloatingPalette::PaintboxPaletteMouseLeave() {
    ShowModeHint();
}

// ---- Selection modes and drag operations

// The grid selects as the visible tab's buttons say, however a button got
// pressed: the settings press the buttons of hidden tabs too, and a hidden
// tab's mode would otherwise rule the grid under the visible tab's buttons.
// The other tabs leave the mode alone; the Edit and contrast tabs set it when
// they show.
void TDlgFloatingPalette::ApplyVisibleSelectionMode() {
    const TTabSheet* tab = PageControlModes.ActivePage();
    if (tab == &tabSheetEdit)
        Display.SetSelectionMode(SelectionModeOf(btnSingleSelectCE, btnRectangleSelectionCE));
    else if (tab == &tabsheetContrast)
        Display.SetSelectionMode(SelectionModeOf(btnSingleSelectCT, btnRectangleSelectionCT));
}

void TDlgFloatingPalette::btnSingleSelectCEClick() {
    CancelPendingOperation();
    ApplyVisibleSelectionMode();
    UpdateEditButtons();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::btnRangeSelectionCEClick() {
    CancelPendingOperation();
    ApplyVisibleSelectionMode();
    UpdateEditButtons();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::btnRectangleSelectionCEClick() {
    CancelPendingOperation();
    ApplyVisibleSelectionMode();
    UpdateEditButtons();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::btnSingleSelectCTClick() {
    ApplyVisibleSelectionMode();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::btnRangeSelectionCTClick() {
    ApplyVisibleSelectionMode();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::btnRectangleSelectionCTClick() {
    ApplyVisibleSelectionMode();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::btnRemoveColorClick() {
    UpdateMoveMode();
}

void TDlgFloatingPalette::btnCopyColorClick() {
    UpdateMoveMode();
}

void TDlgFloatingPalette::btnSwapColorClick() {
    UpdateMoveMode();
}

void TDlgFloatingPalette::btnMoveColorClick() {
    UpdateMoveMode();
}

void TDlgFloatingPalette::UpdateMoveMode() {
    if (btnCopyColor.Down())
        Display.SetMoveMode(TPaletteEditDisplay::kMoveCopy);
    else if (btnSwapColor.Down())
        Display.SetMoveMode(TPaletteEditDisplay::kMoveSwap);
    else if (btnMoveColor.Down())
        Display.SetMoveMode(TPaletteEditDisplay::kMoveColors);
    else
        Display.SetMoveMode(TPaletteEditDisplay::kMoveAndBlacken);
}

// The step records the palette from before the drag, counts included; the
// counts then follow every colour that changed its cell, the displaced ones of a
// swap or a move too.
void TDlgFloatingPalette::btnOkCEClick() {
    if (Display.GetMoveOffset() == 0 || !CanEditPalette())
        return;
    const int moveMode = Display.GetMoveMode();
    const IndexMap map = Display.MoveSources();

    WorkingPalette->SetPalette(Display.BasePalette.Entries());
    RecordOperation(MoveOperationName(moveMode));
    RefreshHistoryList();

    Statistics.ApplyMapping(map, Display.ShownPalette, moveMode == TPaletteEditDisplay::kMoveAndBlacken);
    FollowMovedEntries(map, moveMode == TPaletteEditDisplay::kMoveAndBlacken);
    Display.ApplyMove();

    WorkingPalette->SetPalette(Display.ShownPalette.Entries());
    StartUpdateTimer();
    RefreshPaletteGrid();
    UpdateEditButtons();
    UpdateWebColorEdit();
}

void TDlgFloatingPalette::btnCancelCEClick() {
    Display.SetMoveOffset(0);
    Display.Redraw();
    PaintPaletteGrid();
    UpdateEditButtons();
    if (WorkingPalette)
        WorkingPalette->SetPalette(Display.ShownPalette.Entries());
    StartUpdateTimer();
}

// The buttons are the visible sign of a pending operation; the offset is checked
// as well so that a drag left pending while the buttons were not refreshed is
// still dropped.
void TDlgFloatingPalette::CancelPendingOperation() {
    if (btnCancelCE.Visible() || Display.GetMoveOffset() != 0)
        btnCancelCEClick();
}

void TDlgFloatingPalette::PaintPaletteGrid() {
    PaintboxPalette.Draw(0, 0, Display.Image);
}

// The ramps interpolate between the range's ends, so they are offered only for a
// true linear range.
void TDlgFloatingPalette::UpdateEditButtons() {
    const bool pending = Display.GetMoveOffset() != 0;
    btnOkCE.SetVisible(pending);
    btnCancelCE.SetVisible(pending);
    for (TSpeedButton* button : {&btnCopyColor, &btnRemoveColor, &btnSwapColor, &btnMoveColor})
        button->SetEnabled(!pending);
    ActionFlipColors.SetEnabled(!pending && Display.SelectionStart != -1);
    const bool ramps = !pending && btnRangeSelectionCE.Down() && IsLinearRange();
    ActionRampRgb.SetEnabled(ramps);
    ActionRampHsv.SetEnabled(ramps);
    ActionRampOklab.SetEnabled(ramps);
    for (TAction* sort :
         {&ActionSortByBrightness, &ActionSortBySaturation, &ActionSortByHue, &ActionSortByColor,
          &ActionSortByPopularity, &ActionSortByPerceivedLightness, &ActionSortByPerceivedHue})
        sort->SetEnabled(!pending && !(sort == &ActionSortByPopularity && UsagePartial));
    const bool selected = !pending && Display.HasSelection();
    ActionGrayColors.SetEnabled(selected);
    ActionInvertColors.SetEnabled(selected);
    ActionBlacken.SetEnabled(selected);
    UpdateRoomCommands();
}

// ---- Transforms and sorts

// Every transform is one recorded step taken before it changes the palette.
void TDlgFloatingPalette::ApplyTransform(const char* name, const std::function<void()>& transform) {
    if (!CanEditPalette() || Display.GetMoveOffset() != 0)
        return;
    RecordOperation(name);
    transform();
    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
}

// A range is reversed as one run only when it is a true range; any other
// selection is mirrored run by run within each row.
void TDlgFloatingPalette::ActionFlipColorsExecute() {
    ApplyTransform("Flip colors", [this] {
        IndexMap map;
        if (btnRangeSelectionCE.Down() && IsLinearRange())
            WorkingPalette->FlipRange(Display.SelectionStart, Display.SelectionEnd, map);
        else
            WorkingPalette->FlipSelection(Display.GetSelectionFlags(), 16, map);
        Statistics.ApplyMapping(map, *WorkingPalette, false);
        FollowMovedEntries(map, false);
    });
}

void TDlgFloatingPalette::ActionGrayColorsExecute() {
    ApplyTransform("Gray colors", [this] { WorkingPalette->GrayColors(Display.GetSelectionFlags()); });
}

void TDlgFloatingPalette::ActionInvertColorsExecute() {
    ApplyTransform("Invert colors", [this] { WorkingPalette->InvertColors(Display.GetSelectionFlags()); });
}

void TDlgFloatingPalette::ActionBlackenExecute() {
    ApplyTransform("Blacken colors",
                   [this] { WorkingPalette->FillColors(Display.GetSelectionFlags(), 0, 0, 0); });
}

// Also refused here, not only by the enabling: a history move can change the
// selection without the buttons being refreshed.
void TDlgFloatingPalette::ActionRampRgbExecute() {
    if (!IsLinearRange())
        return;
    ApplyTransform("Ramp RGB", [this] {
        WorkingPalette->RampRGB(Display.SelectionStart, Display.SelectionEnd - Display.SelectionStart + 1);
    });
}

void TDlgFloatingPalette::ActionRampHsvExecute() {
    if (!IsLinearRange())
        return;
    ApplyTransform("Ramp HSB", [this] {
        WorkingPalette->RampHSB(Display.SelectionStart, Display.SelectionEnd - Display.SelectionStart + 1);
    });
}

void TDlgFloatingPalette::ActionRampOklabExecute() {
    if (!IsLinearRange())
        return;
    ApplyTransform("Ramp OKLab", [this] {
        WorkingPalette->RampOklab(Display.SelectionStart, Display.SelectionEnd - Display.SelectionStart + 1);
    });
}

// The range ends are passed only for a true range; otherwise exactly the
// selected cells take part.
void TDlgFloatingPalette::SortBy(SortKind kind) {
    if (!CanEditPalette() || Display.GetMoveOffset() != 0)
        return;
    RecordOperation("Sort colors");
    const bool range = IsLinearRange();
    UsageCounts counts;
    std::copy(std::begin(Statistics.Counts), std::end(Statistics.Counts), counts.begin());
    IndexMap map;
    WorkingPalette->SortColors(range ? Display.SelectionStart : -1, range ? Display.SelectionEnd : -1,
                               Display.GetSelectionFlags(), kind, counts, map);
    Statistics.ApplyMapping(map, *WorkingPalette, false);
    FollowMovedEntries(map, false);
    RefreshHistoryList();
    RefreshPaletteGrid();
    StartUpdateTimer();
}

void TDlgFloatingPalette::ActionSortByBrightnessExecute() {
    SortBy(SortKind::skBrightness);
}

void TDlgFloatingPalette::ActionSortByHueExecute() {
    SortBy(SortKind::skHue);
}

void TDlgFloatingPalette::ActionSortBySaturationExecute() {
    SortBy(SortKind::skSaturation);
}

void TDlgFloatingPalette::ActionSortByPopularityExecute() {
    GatherColorUsage();
    SortBy(SortKind::skPopularity);
}

void TDlgFloatingPalette::ActionSortByColorExecute() {
    SortBy(SortKind::skColor);
}

void TDlgFloatingPalette::ActionSortByPerceivedLightnessExecute() {
    SortBy(SortKind::skLightness);
}

void TDlgFloatingPalette::ActionSortByPerceivedHueExecute() {
    SortBy(SortKind::skPerceptualHue);
}

// ---- Selection commands

void TDlgFloatingPalette::ActionSelectAllExecute() {
    TTabSheet* tab = PageControlModes.ActivePage();
    if (tab == &tabSheetEdit) {
        btnRangeSelectionCE.SetDown(true);
        btnRangeSelectionCEClick();
    } else if (tab == &tabsheetContrast) {
        CommitColorAdjustment();
        btnRangeSelectionCT.SetDown(true);
        btnRangeSelectionCTClick();
    } else {
        // Elsewhere a drag may still be pending (it survives the history tab);
        // selecting would drop it from the grid but leave its colours behind.
        FinishLiveEdit();
    }
    Display.SelectAll();
    Display.Redraw();
    PaintPaletteGrid();
    UpdateEditButtons();
}

void TDlgFloatingPalette::ActionSelectNoneExecute() {
    CancelPendingOperation();
    CommitColorAdjustment();
    Display.ClearSelection();
    Display.Redraw();
    PaintPaletteGrid();
    UpdateEditButtons();
}

void TDlgFloatingPalette::ActionInvertSelectionExecute() {
    CancelPendingOperation();
    CommitColorAdjustment();
    Display.InvertSelection();
    Display.Redraw();
    PaintPaletteGrid();
    UpdateEditButtons();
}

void TDlgFloatingPalette::ActionSelectUnusedColorsExecute() {
    GatherColorUsage();
    btnSingleSelectCE.SetDown(true);
    btnSingleSelectCEClick();
    Display.SetSelectionFlags(UnusedColors(Statistics));
    Display.Redraw();
    PaintPaletteGrid();
    UpdateEditButtons();
}

// The marks show the usage at the moment of the command; they do not follow
// later edits.
void TDlgFloatingPalette::ActionShowUnusedColorsExecute() {
    GatherColorUsage();
    ActionShowUnusedColors.SetChecked(!ActionShowUnusedColors.Checked());
    btnShowUnusedColorsCE.SetDown(ActionShowUnusedColors.Checked());
    if (ActionShowUnusedColors.Checked())
        Display.SetMarkedColors(UnusedColors(Statistics));
    else
        Display.ClearMarkedColors();
    Display.Redraw();
    PaintPaletteGrid();
}

// ---- History

// The target line is taken before a live edit is finished, since recording that
// edit refreshes the list.
void TDlgFloatingPalette::ListBoxOperationHistoryClick() {
    if (!CanEditPalette())
        return;
    const int target = ListBoxOperationHistory.ItemIndex();
    FinishLiveEdit();
    CurrentProject->History->MoveTo(target);
    ArmColorEdit();
    RefreshHistoryList();
    UpdateChannelLabels();
    StartUpdateTimer();
    RefreshPaletteGrid();
    UpdateEditButtons();
}

// A live edit is finished first, so that undo takes back that edit rather than
// the step before it. Undo is offered while a live edit is open even before the
// first step; an edit that came to nothing leaves nothing to undo, and the
// action then says so.
void TDlgFloatingPalette::ActionUndoExecute() {
    FinishLiveEdit();
    const int line = ListBoxOperationHistory.ItemIndex();
    if (line > 0) {
        ListBoxOperationHistory.SetItemIndex(line - 1);
        ListBoxOperationHistoryClick();
    } else {
        RefreshHistoryList();
    }
}

void TDlgFloatingPalette::ActionRedoExecute() {
    FinishLiveEdit();
    const int line = ListBoxOperationHistory.ItemIndex();
    if (line >= 0 && line < static_cast<int>(ListBoxOperationHistory.Items().size()) - 1) {
        ListBoxOperationHistory.SetItemIndex(line + 1);
        ListBoxOperationHistoryClick();
    }
}

void TDlgFloatingPalette::RefreshHistoryList() {
    if (!CurrentProject || !CurrentProject->History) {
        ListBoxOperationHistory.SetItems({".."});
        ListBoxOperationHistory.SetItemIndex(0);
        ActionUndo.SetEnabled(false);
        ActionRedo.SetEnabled(false);
        return;
    }
    const TOperationHistory& history = *CurrentProject->History;
    m_historyLines.resize(static_cast<size_t>(history.Count()));
    m_historyLines[0] = "..";
    for (int slot = 1; slot < history.Count(); ++slot)
        m_historyLines[static_cast<size_t>(slot)] =
            history.Items(slot) ? history.Items(slot)->Name : std::string();
    ListBoxOperationHistory.SetItems(m_historyLines);
    ListBoxOperationHistory.SetItemIndex(history.CurrentIndex());
    ActionUndo.SetEnabled(history.CurrentIndex() > 0);
    ActionRedo.SetEnabled(history.CurrentIndex() < history.Count() - 1);
}

// ---- Channel depth

// The dialog opens on the palette's own depth, which is also what the settings
// keep when it is cancelled. A live edit is finished first so that the step's
// snapshot holds a settled palette. OK is always a step, even with nothing
// changed: entries that already lie on the levels keep their values.
void TDlgFloatingPalette::btnRgbChannelEditClick() {
    if (!CanEditPalette())
        return;
    FinishLiveEdit();
    TDlgModifyColorChannel dialog(this);
    ChannelRedBits = WorkingPalette->RedBits;
    ChannelGreenBits = WorkingPalette->GreenBits;
    ChannelBlueBits = WorkingPalette->BlueBits;
    ChannelStretch = WorkingPalette->StretchRgbChannels;
    if (EditColorChannels(dialog, ChannelRedBits, ChannelGreenBits, ChannelBlueBits, ChannelStretch) !=
        TModalResult::Ok)
        return;

    RecordOperation("Modify RGB channel size");
    WorkingPalette->RedBits = ChannelRedBits;
    WorkingPalette->GreenBits = ChannelGreenBits;
    WorkingPalette->BlueBits = ChannelBlueBits;
    WorkingPalette->StretchRgbChannels = ChannelStretch;
    TRGBPalette::ApplyChannelDepth(WorkingPalette->Entries(), ChannelRedBits, ChannelGreenBits,
                                   ChannelBlueBits, ChannelStretch);
    UpdateChannelLabels();
    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
}
