#pragma once

#include "platform/suEventLoop.h"
#include "ui/suControl.h"

class TForm;

// A message-driven timer of the owner form's event loop. While enabled it calls
// OnTimer every Interval milliseconds; enabling it while it runs keeps its
// schedule, so a burst of starts gives one call an interval after the first.
// An Interval of 0 makes it a posted call: OnTimer runs once, as soon as the
// message being handled is done (the loop's Post), and the timer is then off;
// starts before that still give one call.
class TTimer {
public:
    explicit TTimer(TForm& owner) : m_owner(owner) {}
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    unsigned Interval() const { return m_interval; }
    void SetInterval(unsigned ms) { m_interval = ms; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    void Arm();
    void Fire();

    TForm& m_owner;
    unsigned m_interval = 1000;
    bool m_enabled = false;
    IEventLoop* m_loop = nullptr;
    IEventLoop::TTimerId m_id = 0;
};
