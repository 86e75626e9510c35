#include "ui/suPaintBox.h"

#include <algorithm>
#include <cstring>

// The picture lands in the surface, clipped to the box; outside a paint request
// the backend shows it at once.
void TPaintBox::Draw(int x, int y, const TPixelImage& picture) {
    const int w = std::max(Width(), 1);
    const int h = std::max(Height(), 1);
    if (m_surface.Width() != w || m_surface.Height() != h)
        m_surface.SetSize(w, h);
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + picture.Width(), m_surface.Width());
    if (x0 < x1) {
        for (int row = std::max(y, 0); row < std::min(y + picture.Height(), m_surface.Height()); ++row)
            std::memcpy(m_surface.Pixels() + static_cast<size_t>(row) * m_surface.Width() + x0,
                        picture.Pixels() + static_cast<size_t>(row - y) * picture.Width() + (x0 - x),
                        static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    }
    if (!m_painting)
        Notify(TChange::Picture);
}

void TPaintBox::Paint() {
    const int w = std::max(Width(), 1);
    const int h = std::max(Height(), 1);
    if (m_surface.Width() != w || m_surface.Height() != h)
        m_surface.SetSize(w, h);
    m_painting = true;
    if (OnPaint)
        OnPaint();
    m_painting = false;
}

void TPaintBox::Repaint() {
    Paint();
    Notify(TChange::Picture);
}
