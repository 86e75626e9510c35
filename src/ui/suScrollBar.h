#pragma once

#include "ui/suControl.h"

enum class TScrollBarKind { Horizontal, Vertical };
enum class TScrollCode { LineUp, LineDown, PageUp, PageDown, Position, Track, Top, Bottom, EndScroll };

// A scroll bar used as a slider. Every position is limited to Min..Max. The
// setter runs OnChange nested when the position really changes;
// SetPositionSilently sets it with the event detached.
class TScrollBar : public TControl {
public:
    explicit TScrollBar(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::ScrollBar; }

    TScrollBarKind ScrollKind() const { return m_kind; }
    void SetScrollKind(TScrollBarKind kind) { m_kind = kind; }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetRange(int min, int max);
    int Position() const { return m_position; }
    void SetPosition(int position);
    void SetPositionSilently(int position);
    int SmallChange() const { return m_smallChange; }
    void SetSmallChange(int step) { m_smallChange = step; }
    int LargeChange() const { return m_largeChange; }
    void SetLargeChange(int step) { m_largeChange = step; }
    bool CanFocus() const override { return true; }

    void ScrollByUser(TScrollCode code, int thumbPosition = 0);

    TNotifyEvent OnChange;

private:
    TScrollBarKind m_kind = TScrollBarKind::Horizontal;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_smallChange = 1;
    int m_largeChange = 1;
};
