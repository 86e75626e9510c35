#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "platform/suEventLoop.h"
#include "platform/win32/suWin32ScopedHandles.h"

// While an open menu (or a window being moved or sized, or a system control
// such as a scroll bar tracking a press) runs the system's own loop, the
// keyboard and the mouse are that loop's. A wait that turns messages
// meanwhile (a timer's host command, a push) takes only posted, sent and
// paint messages, so keys stay queued for the menu instead of reaching the
// window under it, and a scroll bar gets its button's release itself. These
// give the PeekMessage flags (beside PM_REMOVE) and the wake mask for such a
// wait, and everything while no such loop runs.
UINT MessagesToTakeNow();
DWORD MessagesToAwaitNow();

// Handles a message taken by such a wait. A key for a system dialog box (a
// file dialog or a message box, whose own loop is waiting under this one)
// goes through the dialog manager as that loop would send it, so Tab, Enter
// and Esc keep working there; a tracking scroll bar's repeat tick is skipped.
void DispatchTakenMessage(MSG& message);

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
