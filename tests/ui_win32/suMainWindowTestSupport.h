#pragma once

#include "editor/suDlgFloatingPalette.h"

// The main window as the window tests show it: at its design size, with a line
// of colour details, three history steps, and the Edit tab's OK and Cancel.
inline void ShowSampleMainWindow(TDlgFloatingPalette& form) {
    form.SetBounds(60, 60, 205, 290);
    form.lblColorDetails.SetCaption("17/$11=255,0,128 #FF0080 used:1234");
    form.ListBoxOperationHistory.SetItems({"Load project", "Move colors", "Sort by Hue"});
    form.btnOkCE.SetVisible(true);
    form.btnCancelCE.SetVisible(true);
    form.Show();
}
