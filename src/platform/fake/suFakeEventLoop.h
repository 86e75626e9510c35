#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/suEventLoop.h"

// An event loop on a virtual clock for tests. Messages are callbacks due at a
// virtual time (Post, timers); a call posted without a delay is due at once,
// after the messages already due. ProcessMessages runs every one that is due,
// WaitForMessage moves the clock forward to the next one or by the time-out,
// whichever comes first, and records how long each wait could have slept.
// Run turns until an exit is requested or nothing is left to happen. The clock
// stops a test that would wait forever (an hour of virtual time) with a fatal
// error instead of hanging.
class TFakeEventLoop : public IEventLoop {
public:
    void ProcessMessages() override;
    bool WaitForMessage(uint32_t timeoutMs) override;
    uint64_t NowMs() override { return m_now; }
    TTimerId StartTimer(uint32_t delayMs, std::function<void()> onFire) override;
    void StopTimer(TTimerId id) override;
    TTimerId Post(std::function<void()> onRun) override;
    void Run() override;
    void RequestExit() override { m_exitRequested = true; }
    bool ExitRequested() const override { return m_exitRequested; }

    void Post(uint32_t delayMs, std::function<void()> message);
    // Turns the loop as a waiting caller does until ms of virtual time passed.
    void RunFor(uint32_t ms);
    bool HasPendingMessages() const { return !m_queue.empty(); }
    uint32_t LongestWaitMs() const { return m_longestWait; }
    int WaitCount() const { return m_waits; }

private:
    using TKey = std::pair<uint64_t, int>;

    void CheckClock() const;

    uint64_t m_now = 0;
    int m_nextId = 1;
    std::map<TKey, std::function<void()>> m_queue;
    std::map<int, TKey> m_timers;
    bool m_exitRequested = false;
    uint32_t m_longestWait = 0;
    int m_waits = 0;
};
