#include "ui/suScrollBar.h"

#include <algorithm>

// A narrowed range drags the position along, through the setter, so the change
// handler learns of it as of any other move.
void TScrollBar::SetRange(int min, int max) {
    m_min = min;
    m_max = std::max(min, max);
    Notify(TChange::State);
    SetPosition(m_position);
}

void TScrollBar::SetPosition(int position) {
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    Notify(TChange::State);
    if (OnChange)
        OnChange();
}

void TScrollBar::SetPositionSilently(int position) {
    TNotifyEvent detached = std::move(OnChange);
    OnChange = nullptr;
    SetPosition(position);
    OnChange = std::move(detached);
}

void TScrollBar::ScrollByUser(TScrollCode code, int thumbPosition) {
    if (!Enabled())
        return;
    switch (code) {
    case TScrollCode::LineUp:
        SetPosition(m_position - m_smallChange);
        break;
    case TScrollCode::LineDown:
        SetPosition(m_position + m_smallChange);
        break;
    case TScrollCode::PageUp:
        SetPosition(m_position - m_largeChange);
        break;
    case TScrollCode::PageDown:
        SetPosition(m_position + m_largeChange);
        break;
    case TScrollCode::Position:
    case TScrollCode::Track:
        SetPosition(thumbPosition);
        break;
    case TScrollCode::Top:
        SetPosition(m_min);
        break;
    case TScrollCode::Bottom:
        SetPosition(m_max);
        break;
    case TScrollCode::EndScroll:
        break;
    }
}
