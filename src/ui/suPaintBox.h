#pragma once

#include "ui/suControl.h"
#include "ui/suPixelImage.h"

// An area that its owner paints. A paint request (the window needs repainting,
// or Repaint) runs OnPaint, whose handler draws pictures with Draw; what was
// drawn stays in Surface(), which the backend puts on the screen and tests read.
// Repaint paints and shows the result at once. A Draw outside a paint request
// shows only the pixels it changed: ChangedArea() bounds them for the backend,
// and a Draw that changes nothing shows nothing, so a one-cell edit of a large
// picture costs one cell on the screen.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::PaintBox; }

    void Draw(int x, int y, const TPixelImage& picture);
    const TPixelImage& Surface() const { return m_surface; }
    // The box in screen pixels at its form's scale, the size a picture that
    // fills it without being stretched has; and the screen pixel under a
    // pointer at (x, y) in units.
    TPoint SurfaceSize() const;
    TPoint SurfacePoint(int x, int y) const;
    // The part of the surface that the last shown Draw or Repaint changed.
    const TBounds& ChangedArea() const { return m_changed; }

    void Paint();
    void Repaint();
    bool Painting() const { return m_painting; }
    TNotifyEvent OnPaint;

private:
    bool FitSurface();

    TPixelImage m_surface;
    TBounds m_changed;
    bool m_painting = false;
};
