/*
 * Paints the palette window's button glyphs and tab icons in code rather than loading them. Every
 * picture starts from Blank, a square filled with the transparent key colour, and is then drawn
 * with rectangles, outlines, lines and discs in a few fixed colours. Shared helpers build the
 * families: CellGlyph is a 3 x 3 cell field, MoveGlyph is two cells with arrows, RampGlyph and
 * GreyGlyph are twelve one-pixel colour columns, and CrossGlyph is a red X. Each public function
 * builds a new picture on every call, and nothing is kept between calls.
 */
#include "editor/suPaletteWindowGlyphs.h"

#include "palette/apRGBPalette.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

constexpr uint32_t kKey = 0x00FF00FF; // transparent pixels of glyphs and icons
// Colours are pixel words in 0x00RRGGBB order and go straight to the drawing calls, with no
// PixelFromColor conversion.
constexpr uint32_t kInk = 0x00000000;
constexpr uint32_t kGrey = 0x00808080;
constexpr uint32_t kLight = 0x00C0C0C0;
constexpr uint32_t kRed = 0x00E00000;
constexpr uint32_t kGreen = 0x0000A000;
constexpr uint32_t kBlue = 0x000000E0;

TPixelImage Blank(int size) {
    TPixelImage image;
    image.SetSize(size, size);
    image.FillRect(0, 0, size, size, kKey);
    return image;
}

// Fills each pixel of the bounding square whose squared distance from the centre is at most r
// squared; FillRect clips any pixels outside the picture. With r = 3, offset (3, 0) is painted,
// but (3, 1) is not, since 10 > 9.
void Disc(TPixelImage& image, int cx, int cy, int r, uint32_t color) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                image.FillRect(x, y, x + 1, y + 1, color);
}

// Splits the hue i / n into six sectors, with f being the ramp inside a sector. For i = 3 and n =
// 12, h = 1.5, so sector 1 and f = 127, giving (128, 255, 0); the % 6 turns i == n back into pure
// red.
uint32_t Rainbow(int i, int n) {
    const double h = 6.0 * i / n;
    const int sector = static_cast<int>(h) % 6;
    const int f = static_cast<int>((h - std::floor(h)) * 255);
    const int rgb[6][3] = {{255, f, 0},       {255 - f, 255, 0}, {0, 255, f},
                           {0, 255 - f, 255}, {f, 0, 255},       {255, 0, 255 - f}};
    return static_cast<uint32_t>(rgb[sector][0] << 16 | rgb[sector][1] << 8 | rgb[sector][2]);
}

// A 3 x 3 field of cells with the given ones filled: the selection-mode glyphs.
TPixelImage CellGlyph(std::initializer_list<int> filled) {
    TPixelImage g = Blank(13); // the bottom-left pixel stays transparent
    // Cell i sits in column i % 3 and row i / 3, each 4 pixels wide, so the frames tile without
    // overlapping.
    for (int i = 0; i < 9; ++i) {
        const int x = (i % 3) * 4;
        const int y = (i / 3) * 4;
        g.FrameRect(x, y, x + 4, y + 4, kGrey);
    }
    // Filled cells are painted after the frames, so they cover the grey outline.
    for (int i : filled) {
        const int x = (i % 3) * 4;
        const int y = (i / 3) * 4;
        g.FillRect(x, y, x + 4, y + 4, kInk);
    }
    return g;
}

// A source cell, an arrow and a target cell: the drag-operation glyphs.
TPixelImage MoveGlyph(uint32_t source, uint32_t target, bool both) {
    TPixelImage g = Blank(12);
    // The source cell spans columns 0..3 and the target spans 8..11, both in rows 4..7, with the
    // gap between them left for the arrows.
    g.FillRect(0, 4, 4, 8, source);
    g.FrameRect(0, 4, 4, 8, kInk);
    g.FillRect(8, 4, 12, 8, target);
    g.FrameRect(8, 4, 12, 8, kInk);
    g.Line(4, 2, 8, 2, kInk);
    g.Line(6, 1, 8, 2, kInk);
    // The second arrow, below the cells, has its head on the left, so the glyph reads as an
    // exchange.
    if (both) {
        g.Line(4, 10, 8, 10, kInk);
        g.Line(4, 10, 6, 11, kInk);
    }
    return g;
}

TPixelImage RampGlyph(bool hsv) {
    TPixelImage g = Blank(12);
    for (int x = 0; x < 12; ++x) {
        // The RGB ramp lowers red and raises blue in steps of 21; at x = 11 it gives red 24 and
        // blue 231.
        const uint32_t c = hsv ? Rainbow(x, 12) : static_cast<uint32_t>((255 - x * 21) << 16 | (x * 21));
        g.FillRect(x, 2, x + 1, 10, c);
    }
    return g;
}

TPixelImage GreyGlyph() {
    TPixelImage g = Blank(12);
    for (int x = 0; x < 12; ++x)
        g.FillRect(x, 2, x + 1, 10, static_cast<uint32_t>(x * 21 * 0x010101));
    return g;
}

TPixelImage CrossGlyph(bool framed) {
    TPixelImage g = Blank(13); // the bottom-left pixel stays transparent
    if (framed)
        g.FrameRect(0, 0, 12, 12, kInk);
    g.Line(2, 2, 10, 10, kRed);
    g.Line(9, 2, 1, 10, kRed);
    return g;
}

} // namespace

TPixelImage SingleSelectGlyph() {
    return CellGlyph({0, 4, 8});
}

TPixelImage RangeSelectGlyph() {
    // Cells 1 to 4 in reading order show a run that wraps from one row to the next.
    return CellGlyph({1, 2, 3, 4});
}

TPixelImage RectangleSelectGlyph() {
    return CellGlyph({0, 1, 3, 4});
}

TPixelImage RemoveColorGlyph() {
    return MoveGlyph(kInk, kRed, false);
}

TPixelImage CopyColorGlyph() {
    return MoveGlyph(kRed, kRed, false);
}

TPixelImage SwapColorGlyph() {
    return MoveGlyph(kRed, kBlue, true);
}

TPixelImage MoveColorGlyph() {
    return MoveGlyph(kLight, kRed, false);
}

TPixelImage FlipColorsGlyph() {
    return MoveGlyph(kBlue, kRed, true);
}

TPixelImage GrayColorsGlyph() {
    return GreyGlyph();
}

TPixelImage InvertColorsGlyph() {
    // The five corner and centre cells form a checkerboard.
    return CellGlyph({0, 2, 4, 6, 8});
}

// A coloured cell beside the black it becomes.
TPixelImage BlackenColorsGlyph() {
    TPixelImage g = Blank(12);
    g.FillRect(0, 3, 5, 9, kRed);
    g.FrameRect(0, 3, 5, 9, kInk);
    g.FillRect(7, 3, 12, 9, kInk);
    return g;
}

TPixelImage RampRgbGlyph() {
    return RampGlyph(false);
}

TPixelImage RampHsvGlyph() {
    return RampGlyph(true);
}

// A real OKLab ramp from red to green: its middle keeps the ends' lightness,
// where the RGB ramp's middle darkens to olive.
TPixelImage RampOklabGlyph() {
    TPixelImage g = Blank(12);
    double L0, a0, b0, L1, a1, b1;
    // Both end colours are converted once, then interpolated linearly in t = x / 11, so column 0
    // is the red end and column 11 is the green end.
    TRGBPalette::RGBToOklab(0xFF, 0x00, 0x00, L0, a0, b0);
    TRGBPalette::RGBToOklab(0x00, 0xC0, 0x00, L1, a1, b1);
    for (int x = 0; x < 12; ++x) {
        const double t = x / 11.0;
        int r, gr, b;
        TRGBPalette::OklabToRGB(L0 + (L1 - L0) * t, a0 + (a1 - a0) * t, b0 + (b1 - b0) * t, r, gr, b);
        g.FillRect(x, 2, x + 1, 10, static_cast<uint32_t>(r << 16 | gr << 8 | b));
    }
    return g;
}

TPixelImage ShowUnusedColorsGlyph() {
    return CrossGlyph(false);
}

TPixelImage SelectUnusedColorsGlyph() {
    return CrossGlyph(true);
}

// A green tick, two pixels thick.
TPixelImage ApplyOperationGlyph() {
    TPixelImage ok = Blank(12);
    ok.Line(1, 6, 4, 9, kGreen);
    ok.Line(4, 9, 11, 2, kGreen);
    ok.Line(1, 7, 4, 10, kGreen);
    ok.Line(4, 10, 11, 3, kGreen);
    return ok;
}

TPixelImage CancelOperationGlyph() {
    return CrossGlyph(false);
}

// The five tab icons: colour dots, HSB bars, a hammer, a knob and a stopwatch.
std::vector<TPixelImage> TabIcons() {
    TPixelImage rgb = Blank(16);
    Disc(rgb, 4, 10, 3, kRed);
    Disc(rgb, 8, 5, 3, kGreen);
    Disc(rgb, 12, 10, 3, kBlue);

    TPixelImage hsb = Blank(16);
    // Three 14-column bars from x = 1 to 14: hue, then white fading to near-red for saturation,
    // then black rising to grey 234 for brightness.
    for (int x = 0; x < 14; ++x) {
        hsb.FillRect(1 + x, 2, 2 + x, 5, Rainbow(x, 14));
        hsb.FillRect(1 + x, 7, 2 + x, 10,
                     static_cast<uint32_t>(0xFF0000 | (255 - x * 18) << 8 | (255 - x * 18)));
        hsb.FillRect(1 + x, 12, 2 + x, 15, static_cast<uint32_t>(x * 18 * 0x010101));
    }

    TPixelImage hammer = Blank(16);
    hammer.FillRect(2, 2, 11, 6, kGrey);
    hammer.FrameRect(2, 2, 11, 6, kInk);
    hammer.FillRect(6, 6, 9, 15, 0x00A06020);

    TPixelImage knob = Blank(16);
    Disc(knob, 8, 8, 6, kGrey);
    Disc(knob, 8, 8, 4, kLight);
    knob.Line(8, 8, 8, 3, kInk);

    TPixelImage watch = Blank(16);
    // A white disc one pixel smaller over a black one leaves a one-pixel rim; the crown sits above
    // it and two hands meet at the centre.
    Disc(watch, 8, 9, 6, kInk);
    Disc(watch, 8, 9, 5, 0x00FFFFFF);
    watch.FillRect(7, 1, 10, 3, kInk);
    watch.Line(8, 9, 8, 5, kInk);
    watch.Line(8, 9, 11, 9, kInk);

    return {rgb, hsb, hammer, knob, watch};
}
