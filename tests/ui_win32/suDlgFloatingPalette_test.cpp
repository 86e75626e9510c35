#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include "ui/win32/suWin32FormWindow.h"
#include "ui_win32/suWindowTestSupport.h"

namespace {

// The main window on screen at its design size, once on each tab.
TEST(DlgFloatingPaletteWindow, ScreenshotOfEachTab) {
    TDlgFloatingPalette form;
    form.SetBounds(60, 60, 205, 290);
    form.lblColorDetails.SetCaption("17/$11=255,0,128 #FF0080 used:1234");
    form.ListBoxOperationHistory.SetItems({"Load project", "Move colors", "Sort by Hue"});
    form.btnOkCE.SetVisible(true);
    form.btnCancelCE.SetVisible(true);
    form.Show();
    TWin32FormWindow window(form);
    TPixelImage grid;
    grid.SetSize(form.PaintboxPalette.Width(), form.PaintboxPalette.Height());
    for (int i = 0; i < 256; ++i) {
        const int x0 = (i % 16) * grid.Width() / 16, x1 = (i % 16 + 1) * grid.Width() / 16;
        const int y0 = (i / 16) * grid.Height() / 16, y1 = (i / 16 + 1) * grid.Height() / 16;
        grid.FillRect(x0, y0, x1, y1, static_cast<uint32_t>((i % 16) * 17 << 16 | (i / 16) * 17 << 8 | 0x80));
    }
    form.PaintboxPalette.OnPaint = [&] { form.PaintboxPalette.Draw(0, 0, grid); };
    Pump(300);
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_NE(GetWindowLongA(window.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    const char* names[] = {"palette_rgb", "palette_hsb", "palette_edit", "palette_contrast",
                           "palette_history"};
    for (int page = 0; page < 5; ++page) {
        form.PageControlModes.SetActivePageIndex(page);
        form.PaintboxPalette.Repaint();
        Pump(200);
        SaveScreenshot(window.Handle(), names[page]);
    }
    form.SetBounds(60, 60, 320, 360);
    form.PageControlModes.SetActivePageIndex(0);
    Pump(200);
    SaveScreenshot(window.Handle(), "palette_wide");
}

} // namespace
