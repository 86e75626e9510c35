#pragma once

#include <cstdint>
#include <functional>

// The user-interface thread's message loop, which waits turn themselves so the
// program stays responsive.
// - ProcessMessages handles every message pending now, once.
// - WaitForMessage returns as soon as a message is pending (true) or after
//   timeoutMs (false); it is not a blind sleep, so a reply is taken at once.
// - NowMs is a monotonic clock for deadlines.
// - StartTimer calls onFire once, about delayMs later, from message
//   processing; StopTimer cancels one that has not fired (unknown ids ignored).
// - Post calls onRun once, as soon as the message being handled is done:
//   before the next input is taken and before windows paint or timers fire
//   (the order Windows gives a posted message). StopTimer cancels it too
//   while it has not run.
// - Run turns the loop until RequestExit; an exit requested inside a nested
//   wait ends the program at the next turn of Run, not inside the wait.
class IEventLoop {
public:
    using TTimerId = int;

    virtual ~IEventLoop() = default;

    virtual void ProcessMessages() = 0;
    virtual bool WaitForMessage(uint32_t timeoutMs) = 0;
    virtual uint64_t NowMs() = 0;

    virtual TTimerId StartTimer(uint32_t delayMs, std::function<void()> onFire) = 0;
    virtual void StopTimer(TTimerId id) = 0;
    virtual TTimerId Post(std::function<void()> onRun) = 0;

    virtual void Run() = 0;
    virtual void RequestExit() = 0;
    virtual bool ExitRequested() const = 0;
};
