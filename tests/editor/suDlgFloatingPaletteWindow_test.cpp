#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/fake/suFakePlatform.h"
#include "ui/suUiEnvironment.h"
#include "ui/suUiScale.h"

namespace {

// The window as it stands after a load: a palette whose entries all differ
// (red = index, green = 255 - index), fake platform services, a host link over
// a fake conversation, and the screen of an ordinary desktop.
class DlgFloatingPaletteWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPaletteEntries; ++i)
            palette.SetRGB(i, i, 255 - i, 0);
        ui->ScreenSize = {1280, 1024};

        form.Platform = &platform;
        form.HostLink = std::make_unique<TPluginInterface>(platform);
        form.RefreshPaletteGrid();
    }

    static uint32_t ColorOf(int index) { return TPixelImage::PixelFromColor(index | (255 - index) << 8); }

    // The grid picture, drawn at (0, 0), is exactly the paint box's size; every
    // cell lies inside it, shows its colour at its centre and is found there by
    // the hit test.
    void ExpectWholeGridReachable() {
        const TPixelImage& image = form.Display.Image;
        ASSERT_EQ(image.Width(), form.PaintboxPalette.Width());
        ASSERT_EQ(image.Height(), form.PaintboxPalette.Height());
        EXPECT_FLOAT_EQ(form.CellWidth, image.Width() / 16.0f);
        EXPECT_FLOAT_EQ(form.CellHeight, image.Height() / 16.0f);
        for (int i = 0; i < kPaletteEntries; ++i) {
            const int x = static_cast<int>((i % 16 + 0.5f) * form.CellWidth);
            const int y = static_cast<int>((i / 16 + 0.5f) * form.CellHeight);
            ASSERT_LT(y, form.PaintboxPalette.Height()) << "cell " << i;
            EXPECT_EQ(form.Display.IndexAtPoint(x, y, false), i);
            EXPECT_EQ(image.Pixel(x, y), ColorOf(i)) << "cell " << i;
        }
    }

    TRGBPalette palette;
    TFakePlatform fakes;
    TFakeMessageBox& messages = fakes.MessageBox;
    TFakeShell& shell = fakes.Shell;
    TFakeIniFile& settings = fakes.SettingsFile;
    TPlatform& platform = fakes.Platform;
    TDlgFloatingPalette form;
    TScopedUiEnvironment ui;

private:
    TScopedWorkingPalette m_working{palette};
};

// The grid fills the paint box between the status strip and the bottom panel,
// at the design size (the last rows used to hide under the bottom panel) and
// at any larger size.
TEST_F(DlgFloatingPaletteWindow, AllCellsVisibleAndHitAtEverySize) {
    form.Show();
    EXPECT_EQ(form.Width(), 205);
    EXPECT_EQ(form.Height(), 290);
    EXPECT_NEAR(form.CellWidth, 12.3f, 0.1f);
    ExpectWholeGridReachable();

    for (auto [w, h] : {std::pair{305, 390}, {206, 291}, {800, 300}, {220, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        form.SetBounds(form.Left(), form.Top(), w, h);
        ExpectWholeGridReachable();
    }
}

// On the contrast tab the four bars reach up to the value labels at any width.
TEST_F(DlgFloatingPaletteWindow, ContrastBarsFollowTheWidth) {
    form.PageControlModes.SetActivePage(&form.tabsheetContrast);
    for (int width : {205, 420, 260}) {
        form.SetBounds(0, 0, width, 290);
        for (TScrollBar* bar :
             {&form.HueScrollCT, &form.SaturationScrollCT, &form.BrightnessScrollCT, &form.ContrastScrollCT})
            EXPECT_EQ(bar->Left() + bar->Width(), form.ContrastValuePanel.Left() - 2) << width;
    }
}

// Below 96 px of grid (possible only without the window's minimum size) the
// client snaps back to 16 cells of 6 px, plus the strip and the bottom panel.
TEST_F(DlgFloatingPaletteWindow, CellsNeverShrinkBelowSixPixels) {
    form.SetConstraints({});
    form.SetBounds(0, 0, 60, 200);
    EXPECT_EQ(form.ClientWidth(), 96);
    EXPECT_EQ(form.ClientHeight(), 96 + 15 + 152);
    EXPECT_FLOAT_EQ(form.CellWidth, 6.0f);
    EXPECT_FLOAT_EQ(form.CellHeight, 6.0f);
    ExpectWholeGridReachable();
}

// Stored bounds from the settings: a window that starts off the screen comes
// back by its own size, a negative edge becomes 0, one reaching past an edge
// stays, and a stored size below the minimum gives the minimum.
TEST_F(DlgFloatingPaletteWindow, ShowPlacesTheWindowOnTheScreen) {
    struct TCase {
        int left, top, width, height;
        int screenW, screenH;
        int wantLeft, wantTop, wantWidth, wantHeight;
    };
    const TCase cases[] = {
        {100, 50, 205, 290, 1280, 1024, 100, 50, 205, 290},      // as stored
        {1200, 900, 300, 400, 1280, 1024, 1200, 900, 300, 400},  // partly off: stays
        {1300, 50, 205, 290, 1280, 1024, 1075, 50, 205, 290},    // beyond the right edge
        {1280, 1024, 205, 290, 1280, 1024, 1075, 734, 205, 290}, // just beyond both edges
        {50, 5000, 300, 400, 1280, 1024, 50, 624, 300, 400},     // beyond the bottom
        {-30, -5, 205, 290, 1280, 1024, 0, 0, 205, 290},         // negative
        {2000, 2000, 100, 100, 1280, 1024, 1075, 734, 205, 290}, // hand-edited size
        {500, 500, 205, 290, 150, 200, 0, 0, 205, 290},          // screen smaller than window
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        TDlgFloatingPalette window;
        ui->ScreenSize = {c.screenW, c.screenH};
        window.WindowLeft = c.left;
        window.WindowTop = c.top;
        window.WindowWidth = c.width;
        window.WindowHeight = c.height;
        window.Show();
        EXPECT_EQ(window.Left(), c.wantLeft);
        EXPECT_EQ(window.Top(), c.wantTop);
        EXPECT_EQ(window.Width(), c.wantWidth);
        EXPECT_EQ(window.Height(), c.wantHeight);
        EXPECT_EQ(window.editWebColor.Height(), 17);
        EXPECT_EQ(window.Display.Image.Height(), window.PaintboxPalette.Height());
    }
}

// On a scaled screen the grid is drawn in screen pixels, the paint box's size
// there: every cell is one colour edge to edge, its width one of the two whole
// pixel widths the scale allows, and a pointer anywhere in a cell's screen
// pixels finds that cell. The window's bounds stay in 96-dpi units, so the
// stored place is kept on the screen by the same units.
TEST_F(DlgFloatingPaletteWindow, GridInScreenPixelsAtEveryScale) {
    for (const int dpi : {120, 144, 192}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        ui->Dpi = dpi;
        const TUiScale scale(dpi);
        ui->ScreenSize = {scale.Units(1920), scale.Units(1080)};
        TDlgFloatingPalette window;
        window.WindowLeft = 1900; // stored at another scale, now off the screen
        window.WindowTop = 40;
        window.WindowWidth = 231;
        window.WindowHeight = 330;
        window.Show();
        EXPECT_EQ(window.Left(), scale.Units(1920) - 231);
        EXPECT_EQ(window.Width(), 231);
        window.Display.SetPalette(palette.Entries());
        window.Display.SetDisplayOptions(0);
        window.Display.Redraw();
        const TPixelImage& image = window.Display.Image;
        ASSERT_EQ(image.Width(), window.PaintboxPalette.SurfaceSize().x);
        ASSERT_EQ(image.Height(), window.PaintboxPalette.SurfaceSize().y);
        // Along every pixel row and column the cells follow each other in
        // order, each one run of its own colour.
        const auto runs = [&](int count, int length, auto pixel, int cellStep, int line) {
            int cell = 0;
            int run = 0;
            for (int i = 0; i < length; ++i, ++run) {
                if (pixel(i) == ColorOf(line + cell * cellStep))
                    continue;
                ASSERT_LE(std::abs(run - length / 16.0), 1.0) << "cell " << line + cell * cellStep;
                ++cell;
                run = 0;
                ASSERT_EQ(pixel(i), ColorOf(line + cell * cellStep)) << "at " << i;
            }
            ASSERT_EQ(cell, count - 1);
        };
        const auto indexAt = [&](int x, int y) { return static_cast<int>(image.Pixel(x, y) >> 16 & 0xFF); };
        for (int y = 0; y < image.Height(); ++y) {
            ASSERT_EQ(indexAt(0, y) % 16, 0) << "row " << y;
            runs(
                16, image.Width(), [&](int x) { return image.Pixel(x, y); }, 1, indexAt(0, y));
        }
        for (int x = 0; x < image.Width(); ++x) {
            ASSERT_LT(indexAt(x, 0), 16) << "column " << x;
            runs(
                16, image.Height(), [&](int y) { return image.Pixel(x, y); }, 16, indexAt(x, 0));
        }
        // The pointer in the unit under a cell's middle pixel finds that cell.
        for (int i = 0; i < kPaletteEntries; ++i) {
            const int cx = static_cast<int>((i % 16 + 0.5) * image.Width() / 16);
            const int cy = static_cast<int>((i / 16 + 0.5) * image.Height() / 16);
            const TPoint p = window.PaintboxPalette.SurfacePoint(scale.PointUnits(cx), scale.PointUnits(cy));
            EXPECT_EQ(window.Display.IndexAtPoint(p.x, p.y, true), i);
        }
    }
}

// Each tab's instruction, which also becomes the tooltip; the history tab and
// no tab keep the text. Colour details leave the tooltip alone.
TEST_F(DlgFloatingPaletteWindow, StatusLineInstructionsAndDetails) {
    const std::pair<TTabSheet*, const char*> tabs[] = {
        {&form.TabSheetRGB, "Edit RGB color"},
        {&form.TabSheetHSV, "Edit HSB color"},
        {&form.tabSheetEdit, "Select and drag colors. ALT=compact."},
        {&form.tabsheetContrast, "Select colors to modify."},
        {&form.TabSheet1, "Select colors to modify."},
        {nullptr, "Select colors to modify."},
    };
    for (const auto& [tab, text] : tabs) {
        form.PageControlModes.SetActivePage(tab);
        form.ShowModeHint();
        EXPECT_EQ(form.lblColorDetails.Caption(), text);
        EXPECT_EQ(form.lblColorDetails.Hint(), text);
    }

    form.PageControlModes.SetActivePage(&form.tabSheetEdit);
    form.ShowModeHint();
    form.ShowColorDetails(3);
    EXPECT_EQ(form.lblColorDetails.Caption(), "3/$03=3,252,0 #03FC00 unused");
    EXPECT_EQ(form.lblColorDetails.Hint(), "Select and drag colors. ALT=compact.");
}

TEST_F(DlgFloatingPaletteWindow, FormatColorDetails) {
    struct TCase {
        int index, r, g, b, count;
        const char* text;
    };
    const TCase cases[] = {
        {17, 255, 0, 128, 1234, "17/$11=255,0,128 #FF0080 used:1234"},
        {0, 0, 0, 0, 0, "0/$00=0,0,0 #000000 unused"},
        {255, 1, 2, 171, 1, "255/$FF=1,2,171 #0102AB used:1"},
        {160, 255, 255, 255, 2000000000, "160/$A0=255,255,255 #FFFFFF used:2000000000"},
    };
    for (const TCase& c : cases) {
        palette.SetRGB(c.index, c.r, c.g, c.b);
        form.Statistics.Counts[c.index] = c.count;
        form.Statistics.Used[c.index] = c.count > 0;
        EXPECT_EQ(form.FormatColorDetails(c.index), c.text);
    }
    EXPECT_EQ(form.FormatColorDetails(-1), ""); // no focused colour
    EXPECT_EQ(form.FormatColorDetails(256), "");
}

// Esc with a drag operation waiting for its apply or cancel button only takes
// that operation back; with none waiting it closes the window with Cancel.
// Other keys pass on.
TEST_F(DlgFloatingPaletteWindow, EscCancelsAPendingDragFirstThenCloses) {
    form.Show();
    EXPECT_EQ(form.KeyPress('a'), 'a');

    form.btnOkCE.SetVisible(true);
    form.btnCancelCE.SetVisible(true);
    EXPECT_EQ(form.KeyPress(27), 0);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.ModalResult(), TModalResult::None);

    form.btnOkCE.SetVisible(false); // what cancelling the operation leaves
    form.btnCancelCE.SetVisible(false);
    EXPECT_EQ(form.KeyPress(27), 0);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.ModalResult(), TModalResult::Cancel);
}

// "Functions..." opens the Edit tab's menu where any mouse button is released.
TEST_F(DlgFloatingPaletteWindow, FunctionsButtonOpensItsMenuOnRelease) {
    form.SetBounds(300, 200, 205, 290);
    form.PageControlModes.SetActivePage(&form.tabSheetEdit);
    int count = 0;
    for (TMouseButton button : {TMouseButton::Left, TMouseButton::Right, TMouseButton::Middle}) {
        form.btnMenuColorEdit.MouseDown(button, {}, 4, 6);
        EXPECT_EQ(form.PopupMenuColorEdit.PopupCount(), count);
        form.btnMenuColorEdit.MouseUp(button, {}, 10 + count, 6);
        ++count;
        EXPECT_EQ(form.PopupMenuColorEdit.PopupCount(), count);
        const TPoint want = form.btnMenuColorEdit.ClientToScreen({10 + count - 1, 6});
        EXPECT_EQ(form.PopupMenuColorEdit.LastPopupPoint().x, want.x);
        EXPECT_EQ(form.PopupMenuColorEdit.LastPopupPoint().y, want.y);
        EXPECT_GT(want.x, 300);
    }
}

TEST_F(DlgFloatingPaletteWindow, HelpOpensThePageInTheHelpFolderBesideTheProgram) {
    shell.Folder = "C:\\Tools\\kromix\\";
    form.btnHelp.Click();
    ASSERT_EQ(shell.Executed.size(), 1u);
    EXPECT_EQ(shell.Executed[0].Verb, "open");
    EXPECT_EQ(shell.Executed[0].Document, "help.html");
    EXPECT_EQ(shell.Executed[0].Folder, "C:\\Tools\\kromix\\help");
}

TEST_F(DlgFloatingPaletteWindow, HostErrorShowsTheLinksLastText) {
    form.HostLink->LastReply = "Unable to open the clipboard";
    form.ShowHostError();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "Unable to open the clipboard");
    EXPECT_EQ(messages.Shown[0].Icon, TMessageIcon::Error);
}

// The bar counts three frames as 0, 33, 66, hides when done, and after the load
// fills the status strip.
TEST_F(DlgFloatingPaletteWindow, ProgressBarDuringTheUsageCount) {
    for (auto [k, position] : {std::pair{1, 0}, {2, 33}, {3, 66}}) {
        form.ShowProgress(k, 3);
        EXPECT_TRUE(form.ProgressBar.Visible());
        EXPECT_EQ(form.ProgressBar.Position(), position);
    }
    form.HideProgress();
    EXPECT_FALSE(form.ProgressBar.Visible());
    EXPECT_EQ(form.ProgressBar.Left(), 27); // still at its design place

    form.FitProgressBar();
    form.ShowProgress(1, 1);
    const TBounds strip = form.Panel2.ClientRect();
    EXPECT_EQ(form.ProgressBar.Width(), strip.width);
    EXPECT_EQ(form.ProgressBar.Height(), strip.height);
}

// A palette change reaches the grid picture and drops a pending drag offset.
TEST_F(DlgFloatingPaletteWindow, RefreshPaletteGridShowsTheWorkingPalette) {
    form.Show();
    form.Display.SelectRange(0, 0);
    form.Display.SetMoveOffset(5);
    palette.SetRGB(40, 12, 34, 56);
    form.RefreshPaletteGrid();
    EXPECT_EQ(form.Display.GetMoveOffset(), 0);
    const int x = static_cast<int>(8.5f * form.CellWidth);
    const int y = static_cast<int>(2.5f * form.CellHeight);
    EXPECT_EQ(form.Display.Image.Pixel(x, y), TPixelImage::PixelFromColor(12 | 34 << 8 | 56 << 16));
}

} // namespace
