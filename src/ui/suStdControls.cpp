#include "ui/suStdControls.h"

#include <algorithm>

#include "ui/suUiEnvironment.h"

void TLabel::SetCaption(std::string caption) {
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    Notify(TChange::Text);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    AdjustSize();
}

// Without a backend to measure the font, a caption is taken as six pixels a
// character, which is enough for layouts and hit tests in the headless runs.
void TLabel::AdjustSize() {
    if (!m_autoSize || m_wordWrap)
        return;
    const TUiEnvironment::TLabelMeasure& measure = TUiEnvironment::Current().MeasureLabel;
    TPoint size = measure ? measure(*this) : TPoint{static_cast<int>(m_caption.size()) * 6, 13};
    if (size.x != Width() || size.y != Height())
        SetBounds(Left(), Top(), size.x, size.y);
}

void TPanel::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Notify(TChange::Text);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    m_bevelOuter = bevel;
    Notify(TChange::State);
    Realign();
}

TBounds TPanel::ClientRect() const {
    const int inset = m_bevelOuter == TBevelCut::None ? 0 : 1;
    return {inset, inset, std::max(Width() - 2 * inset, 0), std::max(Height() - 2 * inset, 0)};
}

void TShape::SetBrushColor(TColor color) {
    m_brush = color;
    Invalidate();
}

void TShape::SetPenColor(TColor color) {
    m_pen = color;
    Invalidate();
}

void TProgressBar::SetRange(int min, int max) {
    m_min = min;
    m_max = std::max(min, max);
    m_position = std::clamp(m_position, m_min, m_max);
    Notify(TChange::State);
}

void TProgressBar::SetPosition(int position) {
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    Notify(TChange::State);
}
