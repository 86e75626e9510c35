#include "platform/win32/suWin32EventLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

// Timers fire once, can be stopped, and an exit asked for from a handler
// ends Run at its next turn.
TEST(Win32EventLoop, OneShotTimersAndExit) {
    TWin32EventLoop loop;
    int fired = 0;
    int stopped = 0;
    loop.StartTimer(15, [&] { ++fired; });
    const IEventLoop::TTimerId cancelled = loop.StartTimer(15, [&] { ++stopped; });
    loop.StopTimer(cancelled);
    loop.StartTimer(120, [&] { loop.RequestExit(); });
    const uint64_t start = loop.NowMs();
    loop.Run();
    EXPECT_GE(loop.NowMs() - start, 100u);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(loop.ExitRequested());
}

// A wait returns as soon as a message is there rather than after its time:
// a message queued before the wait, one a peek has already seen, and one
// posted from another thread while the wait goes on. The time-out is far above
// any delay a busy machine adds, so reaching it means the wait slept it out.
TEST(Win32EventLoop, WaitReturnsOnAMessage) {
    constexpr uint32_t kLongWaitMs = 30000;
    TWin32EventLoop loop;
    EXPECT_FALSE(loop.WaitForMessage(10));
    const DWORD thread = GetCurrentThreadId();
    const auto waitEndsOnTheMessage = [&](const char* message) {
        const uint64_t start = loop.NowMs();
        EXPECT_TRUE(loop.WaitForMessage(kLongWaitMs)) << message;
        EXPECT_LT(loop.NowMs() - start, kLongWaitMs) << message;
        loop.ProcessMessages();
    };
    PostThreadMessageA(thread, WM_APP, 0, 0);
    waitEndsOnTheMessage("queued before the wait");
    PostThreadMessageA(thread, WM_APP, 0, 0);
    MSG seen;
    EXPECT_TRUE(PeekMessageA(&seen, nullptr, 0, 0, PM_NOREMOVE));
    waitEndsOnTheMessage("queued and seen by a peek");
    std::thread poster([thread] {
        Sleep(50);
        PostThreadMessageA(thread, WM_APP, 0, 0);
    });
    waitEndsOnTheMessage("posted from another thread during the wait");
    poster.join();
}

// Posted calls run at the next processing of messages, in the order posted
// and before a timer already due; a call posted from one of them runs in the
// same processing, and one stopped before it ran never does.
TEST(Win32EventLoop, PostedCallsRunAtTheNextProcessing) {
    TWin32EventLoop loop;
    std::string order;
    loop.StartTimer(1, [&] { order += 't'; });
    Sleep(30);
    loop.Post([&] {
        order += 'a';
        loop.Post([&] { order += 'c'; });
    });
    const IEventLoop::TTimerId stopped = loop.Post([&] { order += 'x'; });
    loop.Post([&] { order += 'b'; });
    loop.StopTimer(stopped);
    EXPECT_EQ(order, "");
    loop.ProcessMessages();
    EXPECT_EQ(order, "abct");
}

namespace {
void Press(WORD key) {
    INPUT input[2] = {};
    for (INPUT& i : input) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Once the system's own loop runs (a menu, a message box), a timer types
// `during` and then turns messages for 300 ms, as a host command's wait
// would; `after` is typed once that wait is over.
void TypeAroundAWait(TWin32EventLoop& loop, WORD during, WORD after) {
    loop.StartTimer(200, [&loop, during, after] {
        Press(during);
        const uint64_t end = loop.NowMs() + 300;
        while (loop.NowMs() < end) {
            loop.WaitForMessage(50);
            loop.ProcessMessages();
        }
        Press(after);
    });
}

bool InMenuMode() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}
} // namespace

// A timer that fires while a menu is open may start a host command, whose wait
// turns messages. A key typed meanwhile belongs to the menu: Down must still
// move its highlight, so that Return picks the first item rather than nothing.
TEST(Win32EventLoop, AWaitInsideAMenuLeavesTheKeysToTheMenu) {
    TWin32EventLoop loop;
    HWND owner = CreateWindowExA(0, "STATIC", "menu owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    SetForegroundWindow(owner);
    SetFocus(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "First");
    AppendMenuA(menu, MF_STRING, 2, "Second");
    bool waitedInMenu = false;
    loop.StartTimer(150, [&] { waitedInMenu = InMenuMode(); });
    TypeAroundAWait(loop, VK_DOWN, VK_RETURN);
    const int picked = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 120, 120, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    EXPECT_TRUE(waitedInMenu);
    EXPECT_EQ(picked, 1);
}

// Inside a message box, the same wait hands a key to the dialog manager: Tab
// moves the focus from OK to Cancel, so Return then answers Cancel.
TEST(Win32EventLoop, AWaitInsideAMessageBoxKeepsItsDialogKeys) {
    TWin32EventLoop loop;
    TypeAroundAWait(loop, VK_TAB, VK_RETURN);
    EXPECT_EQ(MessageBoxA(nullptr, "Tab, then Return", "nested wait", MB_OKCANCEL), IDCANCEL);
}
