#include "platform/win32/suWin32ObjectCounts.h"

#include <gtest/gtest.h>

#include <utility>

#include "editor/suDlgFloatingPalette.h"
#include "host/suProjectEntry.h"
#include "ui/win32/suWin32GuiHandles.h"
#include "ui_win32/suWindowTestSupport.h"

namespace {

struct TCounts {
    long Gdi = TGuiObjectCounts::Gdi();
    long User = TGuiObjectCounts::User();
};

// Each owner counts its object once however it is moved, and a handle given
// away (Release) or closed (Reset, the owner's end) leaves the count.
TEST(Win32ObjectCounts, OwnersCountTakeMoveAndRelease) {
    const TCounts start;
    {
        TScopedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
        TScopedMenu menu(CreatePopupMenu());
        TWindowDc screen(nullptr);
        EXPECT_EQ(TGuiObjectCounts::Gdi(), start.Gdi + 2);
        EXPECT_EQ(TGuiObjectCounts::User(), start.User + 1);

        TScopedBrush moved(std::move(brush));
        TScopedBrush assigned;
        assigned = std::move(moved);
        EXPECT_EQ(TGuiObjectCounts::Gdi(), start.Gdi + 2);

        const HMENU given = menu.Release();
        EXPECT_EQ(TGuiObjectCounts::User(), start.User);
        DestroyMenu(given);

        assigned.Reset(CreateSolidBrush(RGB(4, 5, 6)));
        EXPECT_EQ(TGuiObjectCounts::Gdi(), start.Gdi + 2);
        TScopedHandle<HGDIOBJ, TGdiTraits> empty(nullptr);
        EXPECT_EQ(TGuiObjectCounts::Gdi(), start.Gdi + 2);
    }
    EXPECT_EQ(TGuiObjectCounts::Gdi(), start.Gdi);
    EXPECT_EQ(TGuiObjectCounts::User(), start.User);
}

// The palette window on screen counts a USER object for each control's window
// (and the form's and its tooltip) and its fonts and brushes as GDI objects;
// showing and repainting every tab adds no window, and its end gives every
// one of them back.
TEST(Win32ObjectCounts, PaletteWindowGivesBackWhatItTook) {
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    TScopedCurrentProject project;
    CurrentProject = std::make_unique<TProjectEntry>(1, 1);
    TScopedUiEnvironment ui(Win32ServicesWithoutWindows());
    const TCounts start;
    {
        TDlgFloatingPalette form;
        form.SetBounds(60, 60, 205, 290);
        form.Show();
        TWin32FormWindow window(form);
        Pump(200);
        const TCounts shown;
        EXPECT_GT(shown.User - start.User, 50);
        EXPECT_GT(shown.Gdi - start.Gdi, 0);
        for (int page = 0; page < 5; ++page) {
            form.PageControlModes.SetActivePageIndex(page);
            InvalidateRect(window.Handle(), nullptr, TRUE);
            Pump(100);
        }
        form.PageControlModes.SetActivePageIndex(0);
        Pump(100);
        const TCounts repainted;
        EXPECT_EQ(repainted.User, shown.User);
        EXPECT_LE(repainted.Gdi - shown.Gdi, 2) << "fonts or brushes of the other tabs";
    }
    EXPECT_EQ(TGuiObjectCounts::Gdi(), start.Gdi);
    EXPECT_EQ(TGuiObjectCounts::User(), start.User);
}

} // namespace
