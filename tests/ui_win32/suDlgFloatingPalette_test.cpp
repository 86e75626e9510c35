#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/suProjectEntry.h"
#include "ui/win32/suWin32ApplicationWindow.h"
#include "ui/win32/suWin32FormWindow.h"
#include "ui_win32/suMainWindowTestSupport.h"
#include "ui_win32/suWindowTestSupport.h"

namespace {

// The main window on screen at its design size, once on each tab. The
// screenshots show the grid's cells in their palette colours, the colour
// details in white on the teal strip, and on every tab the tab strip below the
// sheet, where a page control with its tabs at the bottom puts it.
TEST(DlgFloatingPaletteWindow, ScreenshotOfEachTab) {
    TScopedUiEnvironment ui(Win32ServicesWithoutWindows());
    TDlgFloatingPalette form;
    ShowSampleMainWindow(form);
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

// A press posted to a window, as the mouse gives it; the scroll bar's own
// tracking loop takes the release from the queue.
void PostClick(HWND window, int x, int y) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump(150);
}

// In real windows a press on a slider's arrow focuses the slider and steps it,
// a press on a gradient bar sets its slider without taking the focus, and the
// focus moving on to another control records the slider's one history step.
TEST(DlgFloatingPaletteWindow, SliderPressesFocusStepAndRecord) {
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    TScopedCurrentProject project;
    CurrentProject = std::make_unique<TProjectEntry>(1, 1);
    TScopedUiEnvironment ui(Win32ServicesWithoutWindows());
    TDlgFloatingPalette form;
    form.SetBounds(60, 60, 205, 290);
    form.Show();
    TWin32FormWindow window(form);
    form.RefreshHistoryList();
    form.FocusColor(40);
    Pump(200);

    const HWND red = TWin32FormWindow::HandleOf(form.RScroll);
    PostClick(red, form.RScroll.Width() - 3, form.RScroll.Height() / 2);
    EXPECT_TRUE(form.RScroll.Focused());
    EXPECT_EQ(GetFocus(), red);
    EXPECT_EQ(form.RScroll.Position(), 41);
    EXPECT_EQ(WorkingPalette->GetColor(40), 0x282829u);

    PostClick(TWin32FormWindow::HandleOf(form.ImageGreenRange), 0, 2);
    EXPECT_EQ(form.GScroll.Position(), 0);
    EXPECT_EQ(WorkingPalette->GetColor(40), 0x280029u);
    EXPECT_TRUE(form.RScroll.Focused());

    form.PageControlModes.SetActivePage(&form.TabSheet1);
    Pump(100);
    PostClick(TWin32FormWindow::HandleOf(form.ListBoxOperationHistory), 5, 20);
    EXPECT_FALSE(form.RScroll.Focused());
    EXPECT_EQ(form.ListBoxOperationHistory.Items(), (std::vector<std::string>{"..", "Change color (RGB)"}));
    form.PageControlModes.SetActivePage(&form.TabSheetRGB);
    Pump(100);
    SaveScreenshot(window.Handle(), "palette_rgb_edited");
}

// The taskbar shows the application's title: the main window stays a tool
// window on top, owned by a window of no size that carries the title and has
// the taskbar button. Activating that entry (the taskbar, Alt+Tab) activates
// the main window; closing it closes the main window as its close box does.
TEST(DlgFloatingPaletteWindow, TaskbarEntryCarriesTheApplicationTitle) {
    TScopedUiEnvironment ui(Win32ServicesWithoutWindows());
    TWin32ApplicationWindow application("Palette Manupulation Plugin");
    ASSERT_NE(application.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(application.Handle()));
    TDlgFloatingPalette form;
    form.SetMainForm(true);
    form.SetBounds(60, 60, 205, 290);
    int closes = 0;
    form.OnClose = [&](TCloseAction& action) {
        ++closes;
        action = TCloseAction::None;
    };
    application.Show();
    form.Show();
    TWin32FormWindow window(form);
    Pump(200);

    const HWND entry = application.Handle();
    EXPECT_EQ(GetWindow(window.Handle(), GW_OWNER), entry);
    EXPECT_TRUE(IsWindowVisible(entry));
    char title[64] = {};
    GetWindowTextA(entry, title, sizeof title);
    EXPECT_STREQ(title, "Palette Manupulation Plugin");
    EXPECT_EQ(GetWindowLongA(entry, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindow(entry, GW_OWNER), nullptr);
    RECT r{};
    GetWindowRect(entry, &r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    const LONG exStyle = GetWindowLongA(window.Handle(), GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    GetWindowTextA(window.Handle(), title, sizeof title);
    EXPECT_STREQ(title, " Palette Editor");

    SetActiveWindow(entry);
    Pump(200);
    EXPECT_EQ(GetActiveWindow(), window.Handle());

    PostMessageA(entry, WM_CLOSE, 0, 0);
    Pump(200);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(IsWindow(entry));
    EXPECT_TRUE(IsWindow(window.Handle()));
}

} // namespace
