#include "platform/win32/suWin32WindowSystem.h"

#include <gtest/gtest.h>

#include "host/suHostDiscovery.h"
#include "host/suPluginInterface.h"
#include "hsHostSimProcess.h"
#include "tsWin32TestPlatform.h"

// Finding the host stand-in's window and control panel from another process.
namespace {

int32_t PositionOf(IWindowSystem& windows, TWindowHandle host) {
    for (const TWindowText& child : windows.DescendantClasses(host)) {
        int32_t position = -1;
        if (child.Text == "TScrollBar" && windows.ScrollPosition(child.Handle, position))
            return position;
    }
    return -1;
}

// Of two host windows the first in enumeration order wins, whichever was
// started first; a "Quelmar V4" window before them is passed over.
TEST(WindowDiscovery, FirstHostWindowInEnumerationOrderWins) {
    THostSimProcess older("--scroll=7", "Quelmar V4.0 - older");
    THostSimProcess first("--scroll=7", "Quelmar V5.2 - first");
    THostSimProcess second("--scroll=9", "Quelmar V5.2 - second");
    ASSERT_TRUE(older.IsReady() && first.IsReady() && second.IsReady());
    TWin32WindowSystem windows;
    TWindowHandle expected = kNoWindow;
    for (const TWindowText& window : windows.TopLevelWindows()) {
        if (window.Handle == reinterpret_cast<TWindowHandle>(first.Window()) ||
            window.Handle == reinterpret_cast<TWindowHandle>(second.Window())) {
            expected = window.Handle;
            break;
        }
    }
    ASSERT_NE(expected, kNoWindow);
    TWindowHandle hostWindow = kNoWindow;
    const TWindowHandle scrollBar = FindHostWindow(windows, hostWindow);
    ASSERT_NE(scrollBar, kNoWindow);
    EXPECT_EQ(hostWindow, expected);
    int32_t position = 0;
    ASSERT_TRUE(windows.ScrollPosition(scrollBar, position));
    EXPECT_EQ(position, expected == reinterpret_cast<TWindowHandle>(first.Window()) ? 7 : 9);
}

TEST(WindowDiscovery, ScrollPositionZeroReadsAsZero) {
    THostSimProcess host("--scroll=0");
    ASSERT_TRUE(host.IsReady());
    TWin32WindowSystem windows;
    EXPECT_EQ(PositionOf(windows, reinterpret_cast<TWindowHandle>(host.Window())), 0);
}

// Moving the control panel's scroll bar, as a user would, changes the host's
// current frame.
TEST(WindowDiscovery, MovingTheScrollBarChangesTheCurrentFrame) {
    THostSimProcess host("--scroll=3");
    ASSERT_TRUE(host.IsReady());
    TWin32WindowSystem windows;
    TWindowHandle hostWindow = kNoWindow;
    HWND scrollBar = reinterpret_cast<HWND>(FindHostWindow(windows, hostWindow));
    ASSERT_NE(scrollBar, nullptr);
    SendMessageA(GetParent(scrollBar), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(scrollBar));
    int32_t position = 0;
    ASSERT_TRUE(windows.ScrollPosition(reinterpret_cast<TWindowHandle>(scrollBar), position));
    EXPECT_EQ(position, 4);
    TTestPlatform platform;
    TPluginInterface link(platform.Platform);
    ASSERT_TRUE(link.Connect());
    int32_t frame = 0;
    EXPECT_TRUE(link.GetCurrentFrameNumber(frame));
    EXPECT_EQ(frame, 4);
}

// The host draws its panel a little after a command, but the scroll bar
// holds the new frame as soon as the command is answered.
TEST(WindowDiscovery, FrameChangeByCommandMovesTheScrollBarAtOnce) {
    THostSimProcess host("--scroll=3");
    ASSERT_TRUE(host.IsReady());
    TWin32WindowSystem windows;
    TTestPlatform platform;
    TPluginInterface link(platform.Platform);
    ASSERT_TRUE(link.Connect());
    ASSERT_TRUE(link.GotoFrame(12));
    EXPECT_EQ(PositionOf(windows, reinterpret_cast<TWindowHandle>(host.Window())), 12);
    ASSERT_TRUE(link.GotoFrame(5));
    EXPECT_EQ(PositionOf(windows, reinterpret_cast<TWindowHandle>(host.Window())), 5);
}

} // namespace

namespace {
void TurnMessages() {
    MSG message;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(10);
    }
}
} // namespace

// The stretch of activity lasts while this program's window is the active
// one, reads 0 while another program's is, and is a new one after the user
// came back.
TEST(ActivityWatch, AStretchEndsWhenAnotherProgramIsActivated) {
    THostSimProcess host("--scroll=1");
    ASSERT_TRUE(host.IsReady());
    TWin32WindowSystem windows;
    HWND own = CreateWindowExA(0, "STATIC", "activity watch test", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    SetForegroundWindow(own);
    TurnMessages();
    const uint64_t first = windows.ActiveStretch();
    EXPECT_NE(first, 0u);
    TurnMessages();
    EXPECT_EQ(windows.ActiveStretch(), first);

    SetForegroundWindow(host.Window());
    TurnMessages();
    EXPECT_EQ(windows.ActiveStretch(), 0u);
    SetForegroundWindow(own);
    TurnMessages();
    const uint64_t back = windows.ActiveStretch();
    EXPECT_NE(back, 0u);
    EXPECT_NE(back, first);
    DestroyWindow(own);
}
