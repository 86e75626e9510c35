#include "platform/win32/suWin32EventLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "win32/tsWin32Input.h"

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
// Once the system's own loop runs (a menu, a message box), a timer types
// `during` and then turns messages for 300 ms, as a host command's wait
// would; `after` is typed once that wait is over.
void TypeAroundAWait(TWin32EventLoop& loop, WORD during, WORD after) {
    loop.StartTimer(200, [&loop, during, after] {
        PressKey(during);
        const uint64_t end = loop.NowMs() + 300;
        while (loop.NowMs() < end) {
            loop.WaitForMessage(50);
            loop.ProcessMessages();
        }
        PressKey(after);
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

namespace {
struct TScrollWatch {
    std::function<void()> onFirstLine;
    std::function<void()> onEnd;
    int lines = 0;
    int endsDuringWait = 0;
    int ends = 0;
    bool waiting = false;
};

LRESULT CALLBACK ScrollWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* watch = reinterpret_cast<TScrollWatch*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_HSCROLL && watch != nullptr) {
        if (LOWORD(wParam) == SB_LINEDOWN && ++watch->lines == 1)
            watch->onFirstLine();
        if (LOWORD(wParam) == SB_ENDSCROLL) {
            ++watch->ends;
            watch->endsDuringWait += watch->waiting ? 1 : 0;
            watch->onEnd();
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A top-most window of a class of its own with `proc`, whose user data points
// at what the test watches through it.
HWND WatchWindow(const char* className, WNDPROC proc, void* watched) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, className, className, WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                  60, nullptr, nullptr, nullptr, nullptr);
    if (window != nullptr)
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(watched));
    return window;
}
} // namespace

// A click on a scroll bar's arrow: the bar tracks the press in a loop of its
// own, where a timer may start a host command (here right after the bar's
// first step). Its wait, longer than the bar's first repeat, must leave the
// release to the bar: one step, no steps repeated while the button is up, and
// the end of the scroll after the wait.
TEST(Win32EventLoop, AWaitInsideAScrollBarsTrackingLeavesItTheRelease) {
    TWin32EventLoop loop;
    TScrollWatch watch;
    HWND owner = WatchWindow("kxScrollWatch", ScrollWatchProc, &watch);
    ASSERT_NE(owner, nullptr);
    HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 280, 20, owner,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 50, TRUE);
    SetForegroundWindow(owner);
    loop.ProcessMessages();

    watch.onFirstLine = [&] {
        loop.StartTimer(10, [&] {
            POINT at;
            GetCursorPos(&at);
            MouseAt(at.x, at.y, MOUSEEVENTF_LEFTUP);
            watch.waiting = true;
            const uint64_t end = loop.NowMs() + 400;
            while (loop.NowMs() < end) {
                loop.WaitForMessage(50);
                loop.ProcessMessages();
            }
            watch.waiting = false;
        });
    };
    watch.onEnd = [&] { loop.RequestExit(); };
    loop.StartTimer(5000, [&] { loop.RequestExit(); }); // should the click never arrive
    RECT r;
    GetWindowRect(bar, &r);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    MouseAt(r.right - arrow / 2, (r.top + r.bottom) / 2, MOUSEEVENTF_LEFTDOWN);
    loop.Run();
    const int position = GetScrollPos(bar, SB_CTL);
    DestroyWindow(owner);
    EXPECT_EQ(watch.lines, 1);
    EXPECT_EQ(watch.ends, 1);
    EXPECT_EQ(watch.endsDuringWait, 0);
    EXPECT_EQ(position, 50) << "the test's owner does not move the bar itself";
}

namespace {
LRESULT CALLBACK ClickWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

// A pressed button holds the mouse too, but runs no loop of its own: the
// program's loop must still take its release, which clicks it.
TEST(Win32EventLoop, APressedButtonsReleaseIsTakenByTheLoop) {
    TWin32EventLoop loop;
    int clicks = 0;
    HWND owner = WatchWindow("kxClickWatch", ClickWatchProc, &clicks);
    ASSERT_NE(owner, nullptr);
    HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                                  owner, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    SetForegroundWindow(owner);
    loop.ProcessMessages();
    RECT r;
    GetWindowRect(button, &r);
    MouseAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, MOUSEEVENTF_LEFTDOWN);
    const uint64_t end = loop.NowMs() + 3000;
    while (GetCapture() != button && loop.NowMs() < end) {
        loop.WaitForMessage(50);
        loop.ProcessMessages();
    }
    ASSERT_EQ(GetCapture(), button) << "the press did not reach the button";
    MouseAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, MOUSEEVENTF_LEFTUP);
    while (clicks == 0 && loop.NowMs() < end) {
        loop.WaitForMessage(50);
        loop.ProcessMessages();
    }
    DestroyWindow(owner);
    EXPECT_EQ(clicks, 1);
}
