#pragma once

#include <string>

#include "ui/suControl.h"

class TPixelImage;

// The screen's scale as dots per inch, and the arithmetic between the units
// forms are designed in (pixels at 96 dpi) and the screen's pixels. A control's
// place is scaled by its edges, each rounded to the nearest pixel, so controls
// that touch at the design size still touch, and a screen position taken back
// into units comes out as the units it was made from. Points go the other way
// by flooring, so every screen pixel belongs to exactly one unit. Fonts scale
// by their point size; pictures scale by the largest whole factor not above
// the scale, so their pixels stay square and sharp.
class TUiScale {
public:
    static constexpr int kDesignDpi = 96;

    TUiScale() = default;
    // Values below the design's scale, and absurd ones, are taken as the
    // design's: a screen that answers 0 or nonsense is not shrunk to nothing.
    explicit TUiScale(int dpi);

    int Dpi() const { return m_dpi; }
    bool IsDesign() const { return m_dpi == kDesignDpi; }

    // A coordinate or an edge in units on the screen.
    int Edge(int units) const;
    // A length in units that starts at 0.
    int Length(int units) const { return Edge(units); }
    TBounds Device(const TBounds& units) const;
    // A screen coordinate back in units: nearest for positions and sizes the
    // screen reports, floor for a pointer.
    int Units(int device) const;
    int PointUnits(int device) const;
    // The screen pixel in the middle of a unit, where the pointer in that unit
    // is taken to be when something is hit-tested in screen pixels.
    int PointDevice(int units) const;

    // The text height in pixels of a font of that many points.
    int FontPixels(int points) const;
    // The face a font is drawn with: "Small Fonts" is a bitmap face with no
    // larger sizes, so above the design's scale its captions use Tahoma.
    std::string FontFace(const std::string& face) const;
    // The height to ask the system for, as a font's height is given to it:
    // negative for the height of the letters (a point size), positive for
    // the whole line. Tahoma standing in for "Small Fonts" gets the design's
    // line of the small captions scaled, as its lines are taller than theirs
    // at one point size and the small captions are stacked a line apart.
    int FontRequestHeight(const std::string& face, int points) const;

    int PictureFactor() const;

    friend bool operator==(const TUiScale& a, const TUiScale& b) { return a.m_dpi == b.m_dpi; }
    friend bool operator!=(const TUiScale& a, const TUiScale& b) { return a.m_dpi != b.m_dpi; }

private:
    int m_dpi = kDesignDpi;
};

// A control's bounds in units of its form's client area, whatever it lies in.
TBounds FormBounds(const TControl& control);

// A control's window in its parent window's pixels. Every edge is rounded
// where it lies in the form, not in its parent, so an edge that meets its
// parent's edge in units meets it on the screen too, however deep it lies.
TBounds DeviceBounds(const TControl& control, const TUiScale& scale);

// A picture enlarged by a whole factor, each pixel a factor × factor block.
TPixelImage ScalePicture(const TPixelImage& picture, int factor);
