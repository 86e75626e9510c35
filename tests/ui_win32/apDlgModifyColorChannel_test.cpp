#include "editor/apDlgModifyColorChannel.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/suWin32EventLoop.h"
#include "ui/win32/suWin32FormWindow.h"
#include "ui_win32/suWindowTestSupport.h"

namespace {

HWND Of(const TControl& control) {
    return TWin32FormWindow::HandleOf(control);
}

std::string TextOf(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The up-down arrows of a spin edit: a window of their own at the field's
// right end, on the same parent.
HWND ArrowsOf(const TSpinEdit& spin) {
    const POINT inside{spin.Left() + spin.Width() - 4, spin.Top() + spin.Height() / 2};
    const HWND arrows = ChildWindowFromPointEx(GetParent(Of(spin)), inside, CWP_SKIPINVISIBLE);
    char name[64] = {};
    GetClassNameA(arrows, name, sizeof name);
    EXPECT_STREQ(name, UPDOWN_CLASSA);
    return arrows;
}

// A click on the upper (up) or lower (down) arrow.
void ClickArrow(HWND arrows, bool up) {
    RECT r;
    GetClientRect(arrows, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(arrows, WM_LBUTTONUP, 0, at);
}

class DlgModifyColorChannelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        owner.SetEventLoop(&loop);
        owner.SetBounds(200, 150, 420, 360);
        owner.Show();
    }

    // Runs the dialog on the values, working its windows with `work` once
    // they are on the screen.
    TModalResult Run(const std::function<void(HWND window)>& work) {
        ui->ModalHook = [&](TForm& f) {
            Pump(200);
            work(Of(f));
        };
        return EditColorChannels(dialog, red, green, blue, stretch);
    }

    TScopedUiEnvironment ui{Win32UiEnvironment()};
    TWin32EventLoop loop;
    TForm owner;
    TDlgModifyColorChannel dialog{&owner};
    int red = 5;
    int green = 6;
    int blue = 5;
    bool stretch = false;
};

// The dialog as the user sees it, centred over its owner with only a close
// box; a 9 typed over the red field stays one character and Enter takes it as
// 8; the arrows step within 2..8; the check box is clicked. The screenshot
// shows the dialog as it opened, the line above its buttons included; its
// caption and frame are left to a window manager, which the private X server
// of the tests does not run, so they show what lies behind.
TEST_F(DlgModifyColorChannelWindow, TypingArrowsAndEnterInRealWindows) {
    const TModalResult result = Run([&](HWND window) {
        EXPECT_EQ(TextOf(window), "Modify color channels");
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        EXPECT_NE(style & WS_SYSMENU, 0);
        EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
        RECT client, outer, over;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 273);
        EXPECT_EQ(client.bottom, 192);
        GetWindowRect(window, &outer);
        GetWindowRect(Of(owner), &over);
        EXPECT_NEAR((outer.left + outer.right) / 2, (over.left + over.right) / 2, 1);
        EXPECT_NEAR((outer.top + outer.bottom) / 2, (over.top + over.bottom) / 2, 1);
        EXPECT_EQ(TextOf(Of(dialog.RedBitSpin)), "5");
        EXPECT_EQ(TextOf(Of(dialog.GreenBitSpin)), "6");
        SaveScreenshot(window, "channel_dialog");
        const TScreenPixels shot(window);
        const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
        EXPECT_GT(shot.Count(Of(dialog.Bevel1), {0, 0, dialog.Bevel1.Width(), 1}, line), 200)
            << "no line along the bevel's top";

        const HWND redField = Of(dialog.RedBitSpin);
        SetFocus(redField);
        SendMessageA(redField, EM_SETSEL, 0, -1);
        SendMessageA(redField, WM_CHAR, '9', 0);
        SendMessageA(redField, WM_CHAR, '7', 0); // past the one character
        EXPECT_EQ(TextOf(redField), "9");
        EXPECT_EQ(dialog.RedBitSpin.Text(), "9");

        const HWND greenArrows = ArrowsOf(dialog.GreenBitSpin);
        for (int i = 0; i < 3; ++i)
            ClickArrow(greenArrows, true);
        const HWND blueArrows = ArrowsOf(dialog.BlueBitSpin);
        ClickArrow(blueArrows, false);
        EXPECT_EQ(TextOf(Of(dialog.GreenBitSpin)), "8");
        EXPECT_EQ(TextOf(Of(dialog.BlueBitSpin)), "4");
        for (int i = 0; i < 3; ++i)
            ClickArrow(blueArrows, false);
        EXPECT_EQ(TextOf(Of(dialog.BlueBitSpin)), "2");

        SendMessageA(Of(dialog.CheckBoxStretchChannels), BM_CLICK, 0, 0);
        EXPECT_EQ(SendMessageA(Of(dialog.CheckBoxStretchChannels), BM_GETCHECK, 0, 0), BST_CHECKED);
        SendMessageA(redField, WM_KEYDOWN, VK_RETURN, 0);
        SendMessageA(redField, WM_CHAR, '\r', 0);
    });
    EXPECT_EQ(result, TModalResult::Ok);
    EXPECT_EQ((std::vector<int>{red, green, blue, stretch}), (std::vector<int>{8, 8, 2, true}));
    EXPECT_FALSE(IsWindowVisible(Of(dialog)));
}

// The preset list is a drop-down list of its eight lines in a window of its
// own. The down key on the closed list chooses the first preset, which fills
// the fields and the check box on the screen; Esc while the list is open
// closes the list and not the dialog; Enter on the closed list is OK.
TEST_F(DlgModifyColorChannelWindow, PresetListInARealWindow) {
    const TModalResult result = Run([&](HWND window) {
        const HWND list = Of(dialog.ComboBoxPreset);
        char name[64] = {};
        GetClassNameA(list, name, sizeof name);
        EXPECT_STREQ(name, "ComboBox");
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
        EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 8);
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR); // 5-6-5 unstretched is none
        RECT field;
        GetWindowRect(list, &field);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&field), 2);
        EXPECT_EQ(field.top, dialog.ComboBoxPreset.Top());
        RECT client;
        GetClientRect(window, &client);
        EXPECT_LE(field.bottom, client.bottom) << "the closed list's field lies inside the dialog";

        SetFocus(list);
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageA(list, WM_KEYUP, VK_DOWN, 0xC0000001);
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(dialog.ComboBoxPreset.ItemIndex(), 0);
        EXPECT_EQ(TextOf(Of(dialog.RedBitSpin)), "2");
        EXPECT_EQ(TextOf(Of(dialog.GreenBitSpin)), "2");
        EXPECT_EQ(TextOf(Of(dialog.BlueBitSpin)), "2");
        EXPECT_EQ(SendMessageA(Of(dialog.CheckBoxStretchChannels), BM_GETCHECK, 0, 0), BST_CHECKED);

        SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
        SendMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
        SendMessageA(list, WM_CHAR, VK_ESCAPE, 0);
        SendMessageA(list, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        EXPECT_FALSE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(dialog.ModalResult(), TModalResult::None);
        EXPECT_EQ(dialog.ComboBoxPreset.ItemIndex(), 0);
        SaveScreenshot(window, "channel_dialog_preset");

        SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
        SendMessageA(list, WM_CHAR, '\r', 0);
    });
    EXPECT_EQ(result, TModalResult::Ok);
    EXPECT_EQ((std::vector<int>{red, green, blue, stretch}), (std::vector<int>{2, 2, 2, true}));
}

// Esc pressed and released, Esc only released, and the close box all give
// Cancel and keep the values, whatever was typed.
TEST_F(DlgModifyColorChannelWindow, EscAndTheCloseBoxCancel) {
    const std::pair<const char*, std::function<void(HWND window, HWND field)>> exits[] = {
        {"Esc",
         [](HWND, HWND field) {
             SendMessageA(field, WM_KEYDOWN, VK_ESCAPE, 0);
             SendMessageA(field, WM_CHAR, VK_ESCAPE, 0);
             SendMessageA(field, WM_KEYUP, VK_ESCAPE, 0xC0000001);
         }},
        {"Esc released", [](HWND, HWND field) { SendMessageA(field, WM_KEYUP, VK_ESCAPE, 0xC0000001); }},
        {"close box", [](HWND window, HWND) { SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        const TModalResult result = Run([&leave = leave, this](HWND window) {
            const HWND field = Of(dialog.GreenBitSpin);
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
            SendMessageA(field, WM_CHAR, '3', 0);
            EXPECT_EQ(dialog.GreenBitSpin.Text(), "3");
            leave(window, field);
        });
        EXPECT_EQ(result, TModalResult::Cancel);
        EXPECT_EQ((std::vector<int>{red, green, blue, stretch}), (std::vector<int>{5, 6, 5, false}));
    }
}

} // namespace
