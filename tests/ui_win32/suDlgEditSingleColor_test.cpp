#include "editor/suDlgEditSingleColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette/apRGBPalette.h"
#include "platform/win32/suWin32EventLoop.h"
#include "ui/win32/suWin32FormWindow.h"
#include "ui_win32/suWindowTestSupport.h"

namespace {

std::string EntryText(int index) {
    int r = 0, g = 0, b = 0;
    WorkingPalette->GetRGB(index, r, g, b);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

HWND Of(const TControl& c) {
    return TWin32FormWindow::HandleOf(c);
}

void Press(HWND window, int x, int y) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void Release(HWND window, int x, int y) {
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A key as the keyboard delivers it to the focused window: down, then its character.
void Key(HWND window, WPARAM key, char ch = 0) {
    SendMessageA(window, WM_KEYDOWN, key, 0);
    if (ch)
        SendMessageA(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 0);
}

// The dialog in real windows over a shown owner, worked by window messages: a
// press and a drag in the colour strip, a press on the red range bar, the up
// key in the green field (5 bits: one level up), digits typed into the blue
// field and Enter, which closes with OK and takes the typed value. A second
// showing is closed by its close box, which cancels. The screenshot shows the
// dialog before Enter.
TEST(DlgEditSingleColorWindow, MessagesReachTheHandlersAndTheCloseBoxCancels) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TRGBPalette palette;
    palette.GreenBits = 5;
    TScopedWorkingPalette working(palette);
    palette.SetRGB(12, 100, 101, 102);
    TWin32EventLoop loop;
    TForm owner;
    owner.SetCaption("Owner");
    owner.SetEventLoop(&loop);
    owner.SetBounds(80, 60, 420, 420);
    owner.Show();
    TTimer updateTimer(owner);

    {
        TDlgEditSingleColor dialog(&owner, updateTimer);
        dialog.EditIndex = 12;
        ui->ModalHook = [&](TForm&) {
            Pump(200);
            // Under Xvfb without a window manager Wine leaves a dialog frame's
            // caption to the manager, so the screenshot has none; the window has one.
            char caption[32] = {};
            GetWindowTextA(Of(dialog), caption, sizeof caption);
            EXPECT_STREQ(caption, "Edit single Color");
            EXPECT_EQ(GetWindowLongA(Of(dialog), GWL_STYLE) & (WS_CAPTION | WS_SYSMENU),
                      WS_CAPTION | WS_SYSMENU);
            EXPECT_EQ(GetWindow(Of(dialog), GW_OWNER), Of(owner));
            EXPECT_EQ(dialog.GSpin.Value(), 98);
            const HWND strip = Of(dialog.PalImage);
            Press(strip, 133, 0);
            EXPECT_EQ(dialog.RSpin.Value(), 252);
            SendMessageA(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 49));
            Release(strip, 0, 49);
            EXPECT_EQ(dialog.RSpin.Value(), 2);

            Press(Of(dialog.ImageRedRange), 127, 2);
            Release(Of(dialog.ImageRedRange), 127, 2);
            EXPECT_EQ(dialog.RScroll.Position(), 253);
            EXPECT_EQ(GetScrollPos(Of(dialog.RScroll), SB_CTL), 253);

            const HWND green = Of(dialog.GSpin);
            SetFocus(green);
            EXPECT_EQ(dialog.FocusedControl(), &dialog.GSpin);
            Key(green, VK_UP);
            EXPECT_EQ(dialog.CurrentColor.Green, 8);
            char text[16] = {};
            GetWindowTextA(green, text, sizeof text);
            EXPECT_STREQ(text, "8");

            const HWND blue = Of(dialog.BSpin);
            SetFocus(blue);
            EXPECT_EQ(dialog.FocusedControl(), &dialog.BSpin);
            SendMessageA(blue, EM_SETSEL, 0, -1);
            Key(blue, '7', '7');
            Key(blue, '7', '7');
            EXPECT_EQ(dialog.BSpin.Text(), "77");
            EXPECT_TRUE(dialog.SpinTyping);
            EXPECT_EQ(dialog.CurrentColor.Blue, 0);

            Pump(300);
            SaveScreenshot(Of(dialog), "single_color");
            const TScreenPixels shot(Of(dialog));
            EXPECT_EQ(ColorText(shot.At(Of(dialog.ShapeNewColor), 12, 12)), ColorText(RGB(253, 8, 0)));
            EXPECT_EQ(ColorText(shot.At(Of(dialog.ShapeOldColor), 12, 12)), ColorText(RGB(100, 101, 102)));
            EXPECT_EQ(ColorText(shot.At(Of(dialog.ImageRedRange), 127, 4)), ColorText(RGB(253, 8, 0)));
            EXPECT_EQ(ColorText(shot.At(Of(dialog.ImageRedRange), 0, 0)), ColorText(RGB(0, 8, 0)));
            EXPECT_EQ(ColorText(shot.At(strip, 133, 0)), ColorText(RGB(252, 252, 252)));
            EXPECT_EQ(ColorText(shot.At(strip, 0, 25)), ColorText(RGB(124, 1, 1)));
            EXPECT_EQ(ColorText(shot.At(Of(dialog), 4, 4)), ColorText(RGB(128, 128, 128))) << "not grey";

            Key(blue, VK_RETURN, '\r');
        };
        EXPECT_EQ(dialog.ShowModal(), TModalResult::Ok);
        EXPECT_EQ(EntryText(12), "253,8,77");
        EXPECT_TRUE(IsWindowEnabled(Of(owner)));
    }

    {
        palette.SetRGB(12, 100, 101, 102);
        TDlgEditSingleColor dialog(&owner, updateTimer);
        dialog.EditIndex = 12;
        ui->ModalHook = [&](TForm&) {
            Pump(100);
            EXPECT_FALSE(IsWindowEnabled(Of(owner)));
            const HWND red = Of(dialog.RScroll);
            SendMessageA(red, SBM_SETPOS, 30, TRUE);
            SendMessageA(Of(dialog), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30),
                         reinterpret_cast<LPARAM>(red));
            EXPECT_EQ(dialog.CurrentColor.Red, 30);
            Pump(300);
            EXPECT_EQ(EntryText(12), "30,98,102");
            SendMessageA(Of(dialog), WM_SYSCOMMAND, SC_CLOSE, 0);
        };
        EXPECT_EQ(dialog.ShowModal(), TModalResult::Cancel);
        EXPECT_EQ(EntryText(12), "100,101,102");
    }
}

// What a showing of the dialog starts with in its windows: which control's
// window has the keyboard focus (its place among the dialog's controls; -1
// the dialog's own window, -2 another), and each field's selection and undo.
struct TWindowStart {
    int focused = -2;
    std::vector<std::string> fields;
};

void Controls(const TControl& c, std::vector<const TControl*>& out) {
    for (const TControl* child : c.Children()) {
        out.push_back(child);
        Controls(*child, out);
    }
}

TWindowStart WindowStartOf(const TDlgEditSingleColor& d) {
    std::vector<const TControl*> all;
    Controls(d, all);
    TWindowStart start;
    const HWND focus = GetFocus();
    if (focus == Of(d))
        start.focused = -1;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const HWND window = Of(*all[i]);
        if (window && window == focus)
            start.focused = i;
        if (all[i]->Kind() != TControlKind::Edit && all[i]->Kind() != TControlKind::SpinEdit)
            continue;
        DWORD from = 0, to = 0;
        SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        const bool undo = SendMessageA(window, EM_CANUNDO, 0, 0) != 0;
        start.fields.push_back(std::to_string(from) + "-" + std::to_string(to) + (undo ? " undo" : ""));
    }
    return start;
}

// The dialog made once, as the main window keeps it, starts its second
// showing in its windows as a newly made dialog does, although the first
// ended with the web code field focused, its code typed anew and part of it
// selected: the field does not get the focus back, and its caret, selection
// and undo are a new field's. Typed keys then reach no field.
TEST(DlgEditSingleColorWindow, EveryShowingStartsAsANewlyMadeDialogInItsWindows) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    palette.SetRGB(12, 100, 101, 102);
    TWin32EventLoop loop;
    TForm owner;
    owner.SetCaption("Owner");
    owner.SetEventLoop(&loop);
    owner.SetBounds(80, 60, 420, 420);
    owner.Show();
    TTimer updateTimer(owner);

    TWindowStart fresh;
    {
        TDlgEditSingleColor dialog(&owner, updateTimer);
        dialog.EditIndex = 12;
        ui->ModalHook = [&](TForm&) {
            Pump(100);
            fresh = WindowStartOf(dialog);
            dialog.CancelBtn.Click();
        };
        dialog.ShowModal();
    }
    EXPECT_EQ(fresh.focused, -1);

    TDlgEditSingleColor dialog(&owner, updateTimer);
    dialog.EditIndex = 12;
    ui->ModalHook = [&](TForm&) {
        Pump(100);
        const HWND web = Of(dialog.EditRGB);
        SetFocus(web);
        SendMessageA(web, EM_SETSEL, 0, -1);
        for (const char ch : std::string("646566"))
            Key(web, static_cast<WPARAM>(ch), ch);
        SendMessageA(web, EM_SETSEL, 2, 4);
        ASSERT_EQ(dialog.FocusedControl(), &dialog.EditRGB);
        ASSERT_NE(SendMessageA(web, EM_CANUNDO, 0, 0), 0);
        Key(web, VK_RETURN, '\r');
    };
    EXPECT_EQ(dialog.ShowModal(), TModalResult::Ok);
    EXPECT_EQ(EntryText(12), "100,101,102");

    TWindowStart second;
    ui->ModalHook = [&](TForm&) {
        Pump(100);
        second = WindowStartOf(dialog);
        EXPECT_EQ(dialog.FocusedControl(), nullptr);
        Key(GetFocus(), '1', '1');
        char text[16] = {};
        GetWindowTextA(Of(dialog.EditRGB), text, sizeof text);
        EXPECT_STREQ(text, "646566");
        dialog.CancelBtn.Click();
    };
    dialog.ShowModal();
    EXPECT_EQ(second.focused, fresh.focused);
    EXPECT_EQ(second.fields, fresh.fields);
}

} // namespace
