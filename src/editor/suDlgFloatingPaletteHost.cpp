#include "editor/suDlgFloatingPalette.h"

// Start-up, project load, preview and commit, the usage count and the settings.

void TDlgFloatingPalette::FormCreate() {}
void TDlgFloatingPalette::FormClose(TCloseAction&) {}
void TDlgFloatingPalette::UpdateTimerTimer() {}
void TDlgFloatingPalette::btnOverallOkClick() {}
void TDlgFloatingPalette::btnOverallCancelClick() {}
void TDlgFloatingPalette::CheckBoxAutoUpdateClick() {}
void TDlgFloatingPalette::checkBoxRemapClick() {}
bool TDlgFloatingPalette::LoadProject() {
    return false;
}
bool TDlgFloatingPalette::CommitFrame() {
    return false;
}
void TDlgFloatingPalette::GatherColorUsage() {}
void TDlgFloatingPalette::StartUpdateTimer() {}
void TDlgFloatingPalette::LoadSettings() {}
void TDlgFloatingPalette::SaveSettings() {}
