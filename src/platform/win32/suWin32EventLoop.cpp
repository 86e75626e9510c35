#include "platform/win32/suWin32EventLoop.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr char kWindowClass[] = "kxEventLoopWindow";
// A posted call; its id is the message's wParam.
constexpr UINT kPostedCallMessage = WM_APP + 1;
// The timer the system's controls use for their own repeats (WM_SYSTIMER).
constexpr UINT kSystemTimerMessage = 0x0118;

// The windows whose messages this thread's loops are handing on now,
// innermost last.
std::vector<HWND> g_dispatching;

// A system control (its class not registered by this module) that holds the
// mouse and tracks it in a loop of its own under this one: a scroll bar runs
// that loop inside the handling of its press, until the button goes up. A
// button holds the mouse too, but its press was handled and its release is
// for any loop to take. The program's own controls handle the mouse from any
// loop, so their drags keep drawing during a wait.
bool IsSystemTracking(HWND capture) {
    return capture != nullptr &&
           reinterpret_cast<HMODULE>(GetClassLongPtrA(capture, GCLP_HMODULE)) != GetModuleHandleA(nullptr) &&
           std::find(g_dispatching.begin(), g_dispatching.end(), capture) != g_dispatching.end();
}

// A menu's loop, a move or size loop, or a system control tracking a press.
bool SystemLoopTakesInput() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info))
        return false;
    return (info.flags & (GUI_INMENUMODE | GUI_INMOVESIZE)) != 0 || IsSystemTracking(info.hwndCapture);
}
} // namespace

UINT MessagesToTakeNow() {
    return SystemLoopTakesInput() ? PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT : 0;
}

DWORD MessagesToAwaitNow() {
    return SystemLoopTakesInput() ? QS_POSTMESSAGE | QS_TIMER | QS_HOTKEY | QS_SENDMESSAGE | QS_PAINT
                                  : QS_ALLINPUT;
}

void DispatchTakenMessage(MSG& message) {
    // A tracking control's repeat ticks are its own loop's: dispatched here,
    // with the button's release still queued, they would step it on as if
    // the button were held. A tick taken is only skipped; timers come again.
    if ((message.message == WM_TIMER || message.message == kSystemTimerMessage) && message.hwnd != nullptr &&
        message.hwnd == GetCapture() && IsSystemTracking(message.hwnd))
        return;
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    char cls[16] = {};
    if (root != nullptr && GetClassNameA(root, cls, sizeof cls) > 0 && std::strcmp(cls, "#32770") == 0 &&
        IsDialogMessageA(root, &message))
        return;
    g_dispatching.push_back(message.hwnd);
    TranslateMessage(&message);
    DispatchMessageA(&message);
    g_dispatching.pop_back();
}

TWin32EventLoop::TWin32EventLoop() {
    m_window.Reset(CreateMessageWindow(kWindowClass, WindowProc));
    SetWindowLongPtrA(m_window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// A quit message (from PostQuitMessage elsewhere) asks the loop to end like
// RequestExit does.
void TWin32EventLoop::ProcessMessages() {
    MSG message;
    const UINT taken = MessagesToTakeNow();
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | taken)) {
        if (message.message == WM_QUIT) {
            m_exitRequested = true;
            continue;
        }
        DispatchTakenMessage(message);
    }
}

// MWMO_INPUTAVAILABLE also wakes for messages that were already in the queue
// but seen by an earlier peek, so a waiting reply is never slept over.
bool TWin32EventLoop::WaitForMessage(uint32_t timeoutMs) {
    const DWORD result =
        MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, MessagesToAwaitNow(), MWMO_INPUTAVAILABLE);
    return result == WAIT_OBJECT_0;
}

IEventLoop::TTimerId TWin32EventLoop::StartTimer(uint32_t delayMs, std::function<void()> onFire) {
    const TTimerId id = m_nextTimer++;
    if (SetTimer(m_window.Get(), static_cast<UINT_PTR>(id), delayMs, nullptr) == 0)
        return 0;
    m_timers[id] = std::move(onFire);
    return id;
}

void TWin32EventLoop::StopTimer(TTimerId id) {
    if (m_timers.erase(id) > 0)
        KillTimer(m_window.Get(), static_cast<UINT_PTR>(id));
    m_posted.erase(id);
}

// Windows takes posted messages before input, paint and timers, so the call
// runs once the message being handled is done. A call stopped before its
// message arrives leaves the message to find nothing.
IEventLoop::TTimerId TWin32EventLoop::Post(std::function<void()> onRun) {
    const TTimerId id = m_nextTimer++;
    if (!PostMessageA(m_window.Get(), kPostedCallMessage, static_cast<WPARAM>(id), 0))
        return 0;
    m_posted[id] = std::move(onRun);
    return id;
}

void TWin32EventLoop::RunPosted(TTimerId id) {
    auto it = m_posted.find(id);
    if (it == m_posted.end())
        return;
    std::function<void()> onRun = std::move(it->second);
    m_posted.erase(it);
    onRun();
}

// Window timers repeat; each is killed before its handler runs so that it
// fires once, and the handler may start it again.
void TWin32EventLoop::FireTimer(TTimerId id) {
    KillTimer(m_window.Get(), static_cast<UINT_PTR>(id));
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    std::function<void()> onFire = std::move(it->second);
    m_timers.erase(it);
    onFire();
}

void TWin32EventLoop::Run() {
    while (!m_exitRequested) {
        WaitForMessage(INFINITE);
        ProcessMessages();
    }
}

// The flag ends Run at its next turn; the posted message wakes a Run that is
// waiting for messages.
void TWin32EventLoop::RequestExit() {
    m_exitRequested = true;
    PostMessageA(m_window.Get(), WM_NULL, 0, 0);
}

LRESULT CALLBACK TWin32EventLoop::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto* loop = reinterpret_cast<TWin32EventLoop*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (loop != nullptr)
            loop->FireTimer(static_cast<TTimerId>(wParam));
        return 0;
    }
    if (message == kPostedCallMessage) {
        auto* loop = reinterpret_cast<TWin32EventLoop*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (loop != nullptr)
            loop->RunPosted(static_cast<TTimerId>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
