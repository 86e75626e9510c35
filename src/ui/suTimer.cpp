#include "ui/suTimer.h"

#include "ui/suForm.h"

TTimer::~TTimer() {
    if (m_id && m_loop)
        m_loop->StopTimer(m_id);
}

void TTimer::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        Arm();
    } else if (m_id) {
        m_loop->StopTimer(m_id);
        m_id = 0;
    }
}

void TTimer::Arm() {
    m_loop = m_owner.EventLoop();
    if (!m_loop)
        return;
    if (m_interval == 0)
        m_id = m_loop->Post([this] { Fire(); });
    else
        m_id = m_loop->StartTimer(m_interval, [this] { Fire(); });
}

// The loop's timers fire once; a timer that stays enabled after its handler is
// armed again, so it ticks until the handler (or anyone) disables it. A posted
// call is off before its handler runs: it would otherwise post itself for
// ever and the loop would never wait.
void TTimer::Fire() {
    m_id = 0;
    if (!m_enabled)
        return;
    if (m_interval == 0)
        m_enabled = false;
    if (OnTimer)
        OnTimer();
    if (m_enabled && !m_id)
        Arm();
}
