#include "ui/suPaintBox.h"

#include <algorithm>
#include <cstring>

#include "ui/suForm.h"
#include "ui/suUiEnvironment.h"

namespace {

TUiScale ScaleOf(const TControl& control) {
    const TForm* form = const_cast<TControl&>(control).Form();
    return form ? form->Scale() : TUiScale(TUiEnvironment::Current().Dpi);
}

} // namespace

// The box's window is placed by its edges in the form, so its size in pixels
// is the distance between its scaled edges, not its scaled size.
TPoint TPaintBox::SurfaceSize() const {
    const TBounds device = DeviceBounds(*this, ScaleOf(*this));
    return {std::max(device.width, 1), std::max(device.height, 1)};
}

TPoint TPaintBox::SurfacePoint(int x, int y) const {
    const TUiScale scale = ScaleOf(*this);
    return {scale.PointDevice(x), scale.PointDevice(y)};
}

// The surface follows the box's size in screen pixels; a new size clears it.
bool TPaintBox::FitSurface() {
    const auto [w, h] = SurfaceSize();
    if (m_surface.Width() == w && m_surface.Height() == h)
        return false;
    m_surface.SetSize(w, h);
    return true;
}

// The picture lands in the surface at (x, y) in its pixels, clipped to the box;
// outside a paint request the backend shows the changed pixels at once.
void TPaintBox::Draw(int x, int y, const TPixelImage& picture) {
    const bool resized = FitSurface();
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + picture.Width(), m_surface.Width());
    int left = m_surface.Width(), right = 0, top = m_surface.Height(), bottom = 0;
    if (x0 < x1) {
        const size_t n = static_cast<size_t>(x1 - x0);
        for (int row = std::max(y, 0); row < std::min(y + picture.Height(), m_surface.Height()); ++row) {
            uint32_t* to = m_surface.Pixels() + static_cast<size_t>(row) * m_surface.Width() + x0;
            const uint32_t* from =
                picture.Pixels() + static_cast<size_t>(row - y) * picture.Width() + (x0 - x);
            if (std::memcmp(to, from, n * sizeof(uint32_t)) == 0)
                continue;
            size_t first = 0, last = n - 1;
            while (to[first] == from[first])
                ++first;
            while (to[last] == from[last])
                --last;
            left = std::min(left, x0 + static_cast<int>(first));
            right = std::max(right, x0 + static_cast<int>(last) + 1);
            top = std::min(top, row);
            bottom = row + 1;
            std::memcpy(to + first, from + first, (last - first + 1) * sizeof(uint32_t));
        }
    }
    if (m_painting)
        return;
    if (resized)
        m_changed = {0, 0, m_surface.Width(), m_surface.Height()};
    else if (left < right)
        m_changed = {left, top, right - left, bottom - top};
    else
        return;
    Notify(TChange::Picture);
}

void TPaintBox::Paint() {
    FitSurface();
    m_painting = true;
    if (OnPaint)
        OnPaint();
    m_painting = false;
}

void TPaintBox::Repaint() {
    Paint();
    m_changed = {0, 0, m_surface.Width(), m_surface.Height()};
    Notify(TChange::Picture);
}
