#include "ui/suUiScale.h"

#include "ui/suPixelImage.h"

namespace {

// The biggest scale Windows offers is 500 %; anything beyond ten times is a
// broken answer rather than a screen.
constexpr int kMaxDpi = 10 * TUiScale::kDesignDpi;

// Integer floor division, right for negative positions too (a monitor left of
// or above the primary one).
long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

TUiScale::TUiScale(int dpi) : m_dpi(dpi >= kDesignDpi && dpi <= kMaxDpi ? dpi : kDesignDpi) {}

// Rounds half up in integers, so the result does not depend on the
// floating-point environment.
int TUiScale::Edge(int units) const {
    return static_cast<int>(FloorDiv(2LL * units * m_dpi + kDesignDpi, 2LL * kDesignDpi));
}

TBounds TUiScale::Device(const TBounds& b) const {
    const int left = Edge(b.left);
    const int top = Edge(b.top);
    return {left, top, Edge(b.left + b.width) - left, Edge(b.top + b.height) - top};
}

int TUiScale::Units(int device) const {
    return static_cast<int>(FloorDiv(2LL * device * kDesignDpi + m_dpi, 2LL * m_dpi));
}

int TUiScale::PointUnits(int device) const {
    return static_cast<int>(FloorDiv(static_cast<long long>(device) * kDesignDpi, m_dpi));
}

// The pixels whose floor is this unit run from the first at or after its
// scaled start to the last before its scaled end; the middle one of them.
int TUiScale::PointDevice(int units) const {
    const long long first = -FloorDiv(-static_cast<long long>(units) * m_dpi, kDesignDpi);
    const long long end = -FloorDiv(-(static_cast<long long>(units) + 1) * m_dpi, kDesignDpi);
    return static_cast<int>(FloorDiv(first + end - 1, 2));
}

// Rounded as Windows rounds a point size: 8 pt is 11 pixels at 96 dpi.
int TUiScale::FontPixels(int points) const {
    return static_cast<int>(FloorDiv(2LL * points * m_dpi + 72, 144));
}

std::string TUiScale::FontFace(const std::string& face) const {
    if (m_dpi > kDesignDpi && face == "Small Fonts")
        return "Tahoma";
    return face;
}

int TUiScale::FontRequestHeight(const std::string& face, int points) const {
    if (FontFace(face) != face)
        return Length(TUiScale().FontPixels(points));
    return -FontPixels(points);
}

int TUiScale::PictureFactor() const {
    return m_dpi / kDesignDpi;
}

TBounds FormBounds(const TControl& control) {
    TBounds b = control.Bounds();
    for (const TControl* p = control.Parent(); p && p->Kind() != TControlKind::Form; p = p->Parent()) {
        b.left += p->Left();
        b.top += p->Top();
    }
    return b;
}

TBounds DeviceBounds(const TControl& control, const TUiScale& scale) {
    if (control.Kind() == TControlKind::Form)
        return scale.Device(control.Bounds());
    const TBounds b = FormBounds(control);
    TBounds device = scale.Device(b);
    const TControl* parent = control.Parent();
    if (parent && parent->Kind() != TControlKind::Form) {
        const TBounds p = FormBounds(*parent);
        device.left -= scale.Edge(p.left);
        device.top -= scale.Edge(p.top);
    }
    // A small caption placed a unit left of its parent's edge relies on the
    // blank first column of "Small Fonts"; the face that stands in for it
    // above the design's scale draws from its first column, which the parent
    // would cut off.
    if (control.Kind() == TControlKind::Label && !scale.IsDesign() && device.left < 0)
        device.left = 0;
    return device;
}

TPixelImage ScalePicture(const TPixelImage& picture, int factor) {
    if (factor <= 1)
        return picture;
    TPixelImage scaled;
    const int w = picture.Width();
    const int h = picture.Height();
    scaled.SetSize(w * factor, h * factor); // at most the largest picture
    uint32_t* out = scaled.Pixels();
    for (int y = 0; y < scaled.Height(); ++y)
        for (int x = 0; x < scaled.Width(); ++x)
            *out++ = picture.Pixels()[(y / factor) * w + x / factor];
    return scaled;
}
