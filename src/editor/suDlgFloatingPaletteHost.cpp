#include "editor/suDlgFloatingPalette.h"

// Start-up, project load, preview and commit, the usage count and the settings.

void TDlgFloatingPalette::FormCreate() {}
void TDlgFloatingPalette::FormClose(TCloseAction&) {}
void TDlgFloatingPalette::UpdateTimerTimer() {}
void TDlgFloatingPalette::btnOverallOkClick() {}
void TDlgFloatingPalette::btnOverallCancelClick() {}
void TDlgFloatingPalette::CheckBoxAutoUpdateClick() {}
void TDlgFloatingPalette::checkBoxRemapClick() {}
