#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "platform/suEventLoop.h"
#include "platform/win32/suWin32ScopedHandles.h"

// The thread's Windows message queue as the program's event loop; one-shot
// timers are window timers, and posted calls private messages, on a
// message-only window of the loop's own.
class TWin32EventLoop : public IEventLoop {
public:
    TWin32EventLoop();
    TWin32EventLoop(const TWin32EventLoop&) = delete;
    TWin32EventLoop& operator=(const TWin32EventLoop&) = delete;

    void ProcessMessages() override;
    bool WaitForMessage(uint32_t timeoutMs) override;
    uint64_t NowMs() override { return GetTickCount64(); }
    TTimerId StartTimer(uint32_t delayMs, std::function<void()> onFire) override;
    void StopTimer(TTimerId id) override;
    TTimerId Post(std::function<void()> onRun) override;
    void Run() override;
    void RequestExit() override;
    bool ExitRequested() const override { return m_exitRequested; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void FireTimer(TTimerId id);
    void RunPosted(TTimerId id);

    TWindow m_window;
    std::map<TTimerId, std::function<void()>> m_timers;
    std::map<TTimerId, std::function<void()>> m_posted;
    TTimerId m_nextTimer = 1;
    bool m_exitRequested = false;
};
