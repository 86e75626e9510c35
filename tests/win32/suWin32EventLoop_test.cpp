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
