#include "editor/suDlgFloatingPalette.h"

// Selection and drag editing on the grid, the Edit tab's actions, the mode tabs
// and the history list.

void TDlgFloatingPalette::PageControlModesChanging(bool&) {}
void TDlgFloatingPalette::PageControlModesChange() {}
void TDlgFloatingPalette::TabSheetRGBShow() {}
void TDlgFloatingPalette::TabSheetHSVShow() {}
void TDlgFloatingPalette::tabSheetEditShow() {}
void TDlgFloatingPalette::tabsheetContrastShow() {}
void TDlgFloatingPalette::TabSheet1Show() {}
void TDlgFloatingPalette::PaintboxPaletteMouseDown(TMouseButton, TShiftState, int, int) {}
void TDlgFloatingPalette::PaintboxPaletteMouseMove(TShiftState, int, int) {}
void TDlgFloatingPalette::PaintboxPaletteMouseUp(TMouseButton, TShiftState, int, int) {}
void TDlgFloatingPalette::PaintboxPaletteDblClick() {}
void TDlgFloatingPalette::PaintboxPaletteMouseLeave() {}
void TDlgFloatingPalette::btnSingleSelectCEClick() {}
void TDlgFloatingPalette::btnRangeSelectionCEClick() {}
void TDlgFloatingPalette::btnRectangleSelectionCEClick() {}
void TDlgFloatingPalette::btnSingleSelectCTClick() {}
void TDlgFloatingPalette::btnRangeSelectionCTClick() {}
void TDlgFloatingPalette::btnRectangleSelectionCTClick() {}
void TDlgFloatingPalette::btnRemoveColorClick() {}
void TDlgFloatingPalette::btnCopyColorClick() {}
void TDlgFloatingPalette::btnSwapColorClick() {}
void TDlgFloatingPalette::btnMoveColorClick() {}
void TDlgFloatingPalette::btnOkCEClick() {}
void TDlgFloatingPalette::btnCancelCEClick() {}
void TDlgFloatingPalette::ListBoxOperationHistoryClick() {}
void TDlgFloatingPalette::ActionFlipColorsExecute() {}
void TDlgFloatingPalette::ActionGrayColorsExecute() {}
void TDlgFloatingPalette::ActionInvertColorsExecute() {}
void TDlgFloatingPalette::ActionRampRgbExecute() {}
void TDlgFloatingPalette::ActionRampHsvExecute() {}
void TDlgFloatingPalette::ActionSelectUnusedColorsExecute() {}
void TDlgFloatingPalette::ActionShowUnusedColorsExecute() {}
void TDlgFloatingPalette::ActionSortByBrightnessExecute() {}
void TDlgFloatingPalette::ActionSortByHueExecute() {}
void TDlgFloatingPalette::ActionSortBySaturationExecute() {}
void TDlgFloatingPalette::ActionSortByPopularityExecute() {}
void TDlgFloatingPalette::ActionSortByColorExecute() {}
void TDlgFloatingPalette::ActionSelectAllExecute() {}
void TDlgFloatingPalette::ActionSelectNoneExecute() {}
void TDlgFloatingPalette::ActionInvertSelectionExecute() {}
void TDlgFloatingPalette::ActionBlackenExecute() {}
void TDlgFloatingPalette::ActionUndoExecute() {}
void TDlgFloatingPalette::ActionRedoExecute() {}
void TDlgFloatingPalette::PaintPaletteGrid() {}
void TDlgFloatingPalette::UpdateEditButtons() {}
void TDlgFloatingPalette::CancelPendingOperation() {}
void TDlgFloatingPalette::RefreshHistoryList() {}
