#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/win32/suWin32FormWindow.h"
#include "ui_win32/suWindowTestSupport.h"

namespace {

// The main window on screen at its design size, once on each tab. The
// screenshots show the grid's cells in their palette colours, the colour
// details in white on the teal strip, and on every tab the tab strip below the
// sheet, where a page control with its tabs at the bottom puts it.
TEST(DlgFloatingPaletteWindow, ScreenshotOfEachTab) {
    TScopedUiEnvironment ui(Win32ServicesWithoutWindows());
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
    const HWND pages = TWin32FormWindow::HandleOf(form.PageControlModes);
    for (int page = 0; page < 5; ++page) {
        form.PageControlModes.SetActivePageIndex(page);
        form.PaintboxPalette.Repaint();
        Pump(200);
        SaveScreenshot(window.Handle(), names[page]);
        const TScreenPixels shot(window.Handle());
        RECT below, sheet;
        GetClientRect(pages, &below);
        GetWindowRect(TWin32FormWindow::HandleOf(*form.PageControlModes.ActivePage()), &sheet);
        MapWindowPoints(nullptr, pages, reinterpret_cast<POINT*>(&sheet), 2);
        below.top = sheet.bottom;
        // The first tab's icon: a red, a green and a blue dot.
        EXPECT_GT(shot.Count(pages, below, RGB(0xE0, 0, 0)), 20) << names[page] << ": no tab icon below the sheet";
        EXPECT_GT(shot.Count(pages, below, RGB(0, 0, 0xE0)), 20) << names[page] << ": no tab icon below the sheet";
    }

    // The grid and the status strip, as the last screenshot shows them.
    const TScreenPixels shot(window.Handle());
    const HWND cells = TWin32FormWindow::HandleOf(form.PaintboxPalette);
    for (int cell : {0x00, 0x37, 0xA5, 0xFF}) {
        const int column = cell % 16, row = cell / 16;
        EXPECT_EQ(ColorText(shot.At(cells, (2 * column + 1) * grid.Width() / 32, (2 * row + 1) * grid.Height() / 32)),
                  ColorText(RGB(column * 17, row * 17, 0x80)))
            << "cell " << cell;
    }
    const HWND details = TWin32FormWindow::HandleOf(form.lblColorDetails);
    const RECT strip{0, 0, form.lblColorDetails.Width(), form.lblColorDetails.Height()};
    EXPECT_GT(shot.Count(details, strip, RGB(255, 255, 255)), 100) << "no white text in the colour details strip";
    EXPECT_GT(shot.Count(details, strip, RGB(0, 0x80, 0x80)), strip.right * strip.bottom / 3)
        << "the colour details strip is not teal";
    form.SetBounds(60, 60, 320, 360);
    form.PageControlModes.SetActivePageIndex(0);
    Pump(200);
    SaveScreenshot(window.Handle(), "palette_wide");
}

} // namespace
