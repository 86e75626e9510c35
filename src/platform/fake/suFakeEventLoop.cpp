/*
 * Simulates an event loop on a virtual clock, with messages queued by due time, then by a rising
 * id, so those due together run in posting order. WaitForMessage moves the clock, ProcessMessages
 * runs what is due, and RunFor and Run drive both. Only entries made through StartTimer can be
 * stopped.
 */
#include "platform/fake/suFakeEventLoop.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr uint64_t kVirtualTimeLimitMs = 3600 * 1000;
}

// Messages posted while processing run in the same call when they are due.
void TFakeEventLoop::ProcessMessages() {
    while (!m_queue.empty() && m_queue.begin()->first.first <= m_now) {
        auto it = m_queue.begin();
        // The message is moved out and erased before it runs, so one that posts or stops timers
        // sees a queue without itself.
        std::function<void()> message = std::move(it->second);
        m_timers.erase(it->first.second);
        m_queue.erase(it);
        message();
    }
}

bool TFakeEventLoop::WaitForMessage(uint32_t timeoutMs) {
    ++m_waits;
    if (timeoutMs > m_longestWait)
        m_longestWait = timeoutMs;
    // A message due within the timeout ends the wait at its due time: at 100 ms with one due at
    // 130, a 50 ms wait moves the clock to 130 and returns true.
    if (!m_queue.empty() && m_queue.begin()->first.first <= m_now + timeoutMs) {
        if (m_queue.begin()->first.first > m_now)
            m_now = m_queue.begin()->first.first;
        return true;
    }
    m_now += timeoutMs;
    CheckClock();
    return false;
}

IEventLoop::TTimerId TFakeEventLoop::StartTimer(uint32_t delayMs, std::function<void()> onFire) {
    const int id = m_nextId++;
    const TKey key{m_now + delayMs, id};
    m_queue.emplace(key, std::move(onFire));
    m_timers.emplace(id, key);
    return id;
}

void TFakeEventLoop::StopTimer(TTimerId id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    m_queue.erase(it->second);
    m_timers.erase(it);
}

IEventLoop::TTimerId TFakeEventLoop::Post(std::function<void()> onRun) {
    return StartTimer(0, std::move(onRun));
}

void TFakeEventLoop::Post(uint32_t delayMs, std::function<void()> message) {
    m_queue.emplace(TKey{m_now + delayMs, m_nextId++}, std::move(message));
}

void TFakeEventLoop::RunFor(uint32_t ms) {
    const uint64_t end = m_now + ms;
    while (m_now < end) {
        WaitForMessage(static_cast<uint32_t>(end - m_now));
        ProcessMessages();
    }
}

void TFakeEventLoop::Run() {
    while (!m_exitRequested) {
        ProcessMessages();
        if (m_exitRequested || m_queue.empty())
            break;
        // Run jumps straight to the next due time, so a delay of any length costs no real time.
        m_now = m_queue.begin()->first.first;
        CheckClock();
    }
}

// A test whose wait could never end would otherwise spin forever.
void TFakeEventLoop::CheckClock() const {
    if (m_now > kVirtualTimeLimitMs) {
        std::fprintf(stderr, "fake event loop: an hour of virtual time passed, the test waits forever\n");
        std::abort();
    }
}
