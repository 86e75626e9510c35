#pragma once

#include "ui/suControl.h"
#include "ui/suPixelImage.h"

// An area that its owner paints. A paint request (the window needs repainting,
// or Repaint) runs OnPaint, whose handler draws pictures with Draw; what was
// drawn stays in Surface(), which the backend puts on the screen and tests read.
// Repaint paints and shows the result at once.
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

    void Paint();
    void Repaint();
    bool Painting() const { return m_painting; }
    TNotifyEvent OnPaint;

private:
    TPixelImage m_surface;
    bool m_painting = false;
};
