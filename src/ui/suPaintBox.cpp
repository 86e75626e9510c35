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

// The picture lands in the surface at (x, y) in its pixels, clipped to the box; outside a paint request
// the backend shows it at once.
void TPaintBox::Draw(int x, int y, const TPixelImage& picture) {
    const auto [w, h] = SurfaceSize();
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
    const auto [w, h] = SurfaceSize();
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
