#include "platform/win32/suWin32EventLoop.h"

#include <gtest/gtest.h>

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

// A wait returns as soon as a message is there rather than after its time.
TEST(Win32EventLoop, WaitReturnsOnAMessage) {
    TWin32EventLoop loop;
    EXPECT_FALSE(loop.WaitForMessage(10));
    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
    const uint64_t start = loop.NowMs();
    EXPECT_TRUE(loop.WaitForMessage(1000));
    EXPECT_LT(loop.NowMs() - start, 100u);
    loop.ProcessMessages();
}
