#include "editor/suPaletteEditDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;
constexpr int kGridSide = 16;

// Bounds the column and row of an unclamped hit test so that column + 16 * row
// always fits an int, whatever point the caller passes.
constexpr double kMaxCellCount = 1 << 22;

// Rounds to the nearest integer, ties to the even one, independent of the
// floating-point environment. The grid geometry depends on it: with 100 pixels
// cell 3 starts at Round(18.75) = 19 and cell 2 at Round(12.5) = 12. Pixel
// positions fit an int; the floor is taken in integers, since the runtime's
// floor would hand its double back through the x87 unit in the 32-bit build.
int RoundEven(double v) {
    int f = static_cast<int>(v);
    if (f > v)
        --f;
    const double d = v - f;
    if (d > 0.5 || (d == 0.5 && f % 2 != 0))
        ++f;
    return f;
}

int Trunc(double v) {
    return static_cast<int>(v);
}

bool IsIndex(int index) {
    return index >= 0 && index < kPaletteEntries;
}

uint32_t EntryPixel(const uint8_t* entries, int index) {
    const uint8_t* e = entries + 4 * index;
    return (static_cast<uint32_t>(e[0]) << 16) | (static_cast<uint32_t>(e[1]) << 8) | e[2];
}

} // namespace

// The default palette is loaded into both palettes, so that a grid painted before
// the first SetPalette shows the palette its model holds.
TPaletteEditDisplay::TPaletteEditDisplay() {
    ClearSelection();
    BasePalette.SetDefaultPalette();
    ShownPalette.SetPalette(BasePalette.Entries());
}

void TPaletteEditDisplay::SetSize(int width, int height) {
    Image.SetSize(width, height);
}

// Cell edges are the same for every row and column, so they are rounded once; every
// primitive clips, so small pictures whose cells are under a pixel are safe too.
void TPaletteEditDisplay::Redraw() {
    const double cw = Image.Width() / 16.0;
    const double ch = Image.Height() / 16.0;
    int xs[kGridSide + 1];
    int ys[kGridSide + 1];
    for (int k = 0; k <= kGridSide; ++k) {
        xs[k] = RoundEven(k * cw);
        ys[k] = RoundEven(k * ch);
    }

    const uint8_t* entries = ShownPalette.Entries();
    uint8_t cycled[kPaletteBytes];
    if (Cycles != nullptr && CycleClockMs >= 0) {
        Cycles->ShowAt(CycleClockMs, entries, cycled);
        entries = cycled;
    }
    for (int i = 0; i < kPaletteEntries; ++i) {
        const int r = i / kGridSide;
        const int k = i % kGridSide;
        Image.FillRect(xs[k], ys[r], xs[k + 1], ys[r + 1], EntryPixel(entries, i));
    }

    // A cycled entry: a small white corner at its top right, edged in black.
    if (Cycles != nullptr && !Cycles->Empty()) {
        const int side = std::max(2, RoundEven(std::min(cw, ch) / 4));
        for (int i = 0; i < kPaletteEntries; ++i) {
            if (Cycles->CycleOf(i) < 0)
                continue;
            const int x1 = xs[i % kGridSide + 1];
            const int y0 = ys[i / kGridSide];
            Image.FillRect(x1 - side - 1, y0, x1, y0 + side + 1, kBlack);
            Image.FillRect(x1 - side, y0, x1, y0 + side, kWhite);
        }
    }

    if (DisplayOptions & kShowMarked) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            if (!Marked[i])
                continue;
            const double left = (i % kGridSide) * cw;
            const double top = (i / kGridSide) * ch;
            Image.Line(RoundEven(left), RoundEven(top), RoundEven(left + cw), RoundEven(top + ch), kWhite);
            Image.Line(RoundEven(left), RoundEven(top + ch - 1), RoundEven(left + cw), RoundEven(top - 1),
                       kBlack);
        }
    }

    if (DisplayOptions & kShowSelection) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            if (!IsSelected(i))
                continue;
            const double left = (i % kGridSide) * cw;
            const int y = Trunc((i / kGridSide) * ch + ch / 2);
            const int x0 = RoundEven(left);
            const int x1 = RoundEven(left + cw);
            Image.Line(x0, y, x1, y, kWhite);
            Image.Line(x0, y + 1, x1, y + 1, kBlack);
        }
    }

    if ((DisplayOptions & kShowFocus) && IsIndex(FocusedIndex)) {
        const int r = FocusedIndex / kGridSide;
        const int k = FocusedIndex % kGridSide;
        const int hw = RoundEven(cw / 2);
        const int hh = RoundEven(ch / 2);
        const int x0 = Trunc(k * cw + (cw - hw) / 2);
        const int y0 = Trunc(r * ch + (ch - hh) / 2);
        const int x1 = RoundEven((k + 1) * cw - hw / 2.0);
        const int y1 = RoundEven((r + 1) * ch - hh / 2.0);
        Image.FillRect(x0, y0, x1, y1, kWhite);
        Image.FrameRect(x0, y0, x1, y1, kBlack);
    }
}

// Without clamping the result continues past the grid's edges, which the drag code
// uses to measure offsets; truncation toward zero makes the first cell one cell
// wider to the left and top. The column and row are bounded so the sum cannot
// overflow.
int TPaletteEditDisplay::IndexAtPoint(int x, int y, bool clamp) const {
    const int width = Image.Width();
    const int height = Image.Height();
    if (clamp) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
    }
    const double column = std::clamp(std::trunc(x / (width / 16.0)), -kMaxCellCount, kMaxCellCount);
    const double row = std::clamp(std::trunc(y / (height / 16.0)), -kMaxCellCount, kMaxCellCount);
    return static_cast<int>(column) + kGridSide * static_cast<int>(row);
}

void TPaletteEditDisplay::SetPalette(const uint8_t* entries) {
    if (entries == nullptr)
        return;
    BasePalette.SetPalette(entries);
    ShownPalette.SetPalette(entries);
    SetMoveOffset(0);
}

// Modes outside 0..2 are ignored, so the stored mode always names one of the three.
void TPaletteEditDisplay::SetSelectionMode(int mode) {
    if (mode < kSelectSingle || mode > kSelectRectangle)
        return;
    if (mode != SelectionMode) {
        ClearSelection();
        Redraw();
    }
    SelectionMode = static_cast<uint8_t>(mode);
}

// An end outside 0..255 counts as no end (-1), so SelectionStart and SelectionEnd
// only ever hold valid indices or -1 for the range operations that read them.
void TPaletteEditDisplay::SelectRange(int a, int b) {
    ClearSelection();
    if (!IsIndex(a))
        a = -1;
    if (!IsIndex(b))
        b = -1;
    if (b < a)
        std::swap(a, b);
    SelectionStart = a;
    SelectionEnd = b;
    if (a != -1 && b != -1) {
        if (SelectionMode == kSelectRange) {
            for (int i = a; i <= b; ++i)
                Selection[i] = i;
        } else if (SelectionMode == kSelectRectangle) {
            const int c0 = std::min(a % kGridSide, b % kGridSide);
            const int c1 = std::max(a % kGridSide, b % kGridSide);
            const int r0 = std::min(a / kGridSide, b / kGridSide);
            const int r1 = std::max(a / kGridSide, b / kGridSide);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    Selection[r * kGridSide + c] = r * kGridSide + c;
        }
    }
    MoveOffset = 0;
    UpdatePreview();
}

TSelectionState TPaletteEditDisplay::SaveSelection() const {
    TSelectionState state;
    state.SelectionStart = SelectionStart;
    state.SelectionEnd = SelectionEnd;
    std::memcpy(state.Selection, Selection, sizeof state.Selection);
    state.SelectionMode = SelectionMode;
    return state;
}

// SelectRange rebuilds the range from its ends in the current mode (and drops a
// pending move); the cells are then overwritten so that single picks and flag
// selections, which a range cannot express, come back exactly.
void TPaletteEditDisplay::RestoreSelection(const TSelectionState& state) {
    SelectRange(state.SelectionStart, state.SelectionEnd);
    std::memcpy(Selection, state.Selection, sizeof Selection);
}

void TPaletteEditDisplay::SetSelected(bool selected, int index) {
    if (!IsIndex(index))
        return;
    Selection[index] = selected ? index : -1;
    MoveOffset = 0;
    UpdatePreview();
}

void TPaletteEditDisplay::ClearSelection() {
    std::fill(std::begin(Selection), std::end(Selection), -1);
    Placement.fill(-1);
    MoveOffset = 0;
    SelectionStart = -1;
    SelectionEnd = -1;
    UpdatePreview();
}

void TPaletteEditDisplay::SelectAll() {
    for (int i = 0; i < kPaletteEntries; ++i)
        Selection[i] = i;
    SelectionStart = 0;
    SelectionEnd = kPaletteEntries - 1;
    SetMoveOffset(0);
}

void TPaletteEditDisplay::InvertSelection() {
    SelectionFlags flags;
    for (int i = 0; i < kPaletteEntries; ++i)
        flags[i] = Selection[i] < 0;
    SetSelectionFlags(flags);
}

void TPaletteEditDisplay::SetSelectionFlags(const SelectionFlags& flags) {
    SelectionStart = -1;
    SelectionEnd = -1;
    for (int i = 0; i < kPaletteEntries; ++i) {
        Selection[i] = flags[i] ? i : -1;
        if (flags[i]) {
            if (SelectionStart == -1)
                SelectionStart = i;
            SelectionEnd = i;
        }
    }
    SetMoveOffset(0);
}

SelectionFlags TPaletteEditDisplay::GetSelectionFlags() const {
    SelectionFlags flags;
    for (int i = 0; i < kPaletteEntries; ++i)
        flags[i] = Placement[i] >= 0;
    return flags;
}

bool TPaletteEditDisplay::IsSelected(int cell) const {
    return IsIndex(cell) && Placement[cell] >= 0;
}

bool TPaletteEditDisplay::HasSelection() const {
    return std::any_of(Placement.begin(), Placement.end(), [](int32_t p) { return p >= 0; });
}

// Anything but a palette index is stored as "none", so a reader can index with it.
void TPaletteEditDisplay::SetFocusedIndex(int index) {
    FocusedIndex = IsIndex(index) ? index : -1;
}

void TPaletteEditDisplay::ClearMarkedColors() {
    Marked.fill(false);
}

// Kinds outside 0..3 are ignored, so the preview always builds one of the four.
void TPaletteEditDisplay::SetMoveMode(int mode) {
    if (mode >= kMoveAndBlacken && mode <= kMoveColors)
        MoveMode = static_cast<uint8_t>(mode);
}

// Offsets beyond a whole turn of the 256 cells fold back into -255..255; the
// arithmetic is 64-bit so that the most negative int folds too.
void TPaletteEditDisplay::SetMoveOffset(int offset) {
    int64_t v = offset;
    if (v < -255)
        v = -(std::llabs(v) % kPaletteEntries);
    if (v > 255)
        v %= kPaletteEntries;
    MoveOffset = static_cast<int32_t>(v);
    UpdatePreview();
}

// Selection and the offset are public and may have been written directly; the
// selection is brought back to "own index or -1" and the rotation is taken modulo
// 256 so that no written value can make Placement point outside the palette.
void TPaletteEditDisplay::UpdatePreview() {
    for (int i = 0; i < kPaletteEntries; ++i)
        Selection[i] = Selection[i] >= 0 ? i : -1;

    if (MoveOffset == 0) {
        std::copy(std::begin(Selection), std::end(Selection), Placement.begin());
        ShownPalette.SetPalette(BasePalette.Entries());
        return;
    }

    IndexMap moved;
    std::copy(std::begin(Selection), std::end(Selection), moved.begin());
    if (Compact) {
        const auto first = std::find_if(moved.begin(), moved.end(), [](int32_t s) { return s >= 0; });
        if (first != moved.end()) {
            auto out = first;
            for (auto in = first; in != moved.end(); ++in)
                if (*in >= 0)
                    *out++ = *in;
            std::fill(out, moved.end(), -1);
        }
    }

    const int shift = ((MoveOffset % kPaletteEntries) + kPaletteEntries) % kPaletteEntries;
    for (int i = 0; i < kPaletteEntries; ++i)
        Placement[(i + shift) % kPaletteEntries] = moved[i];

    BuildShownPalette();
}

// Swap: each moved colour goes to its destination, and the colour it displaces
// goes back to the source. When the block overlaps its own destination, the
// source cell may itself receive a moved colour; the displaced colour then
// follows the chain of sources to the cell the block left free. Without that a
// block swapped one cell on would lose the colour next to it and show another
// twice. Move: the unselected colours fill the free cells in their old order;
// there are exactly as many of them as free cells. Copy and move-and-blacken
// displace nothing, so their sources are the placement.
IndexMap TPaletteEditDisplay::MoveSources() const {
    IndexMap sources = Placement;
    if (MoveOffset == 0)
        return sources;
    if (MoveMode == kMoveSwap) {
        bool isSource[kPaletteEntries] = {};
        for (int c = 0; c < kPaletteEntries; ++c)
            if (Placement[c] >= 0)
                isSource[Placement[c]] = true;
        for (int c = 0; c < kPaletteEntries; ++c) {
            if (Placement[c] < 0 || isSource[c])
                continue;
            int free = Placement[c];
            for (int steps = 0; Placement[free] >= 0 && steps < kPaletteEntries; ++steps)
                free = Placement[free];
            sources[free] = c;
        }
    } else if (MoveMode == kMoveColors) {
        int next = 0;
        for (int c = 0; c < kPaletteEntries; ++c) {
            if (Placement[c] >= 0)
                continue;
            while (next < kPaletteEntries && Selection[next] >= 0)
                ++next;
            if (next >= kPaletteEntries)
                break;
            sources[c] = next++;
        }
    }
    return sources;
}

// Builds ShownPalette from BasePalette and Placement for the current MoveMode.
void TPaletteEditDisplay::BuildShownPalette() {
    const uint8_t* base = BasePalette.Entries();
    switch (MoveMode) {
    case kMoveCopy:
        for (int c = 0; c < kPaletteEntries; ++c)
            ShownPalette.SetColor(c, BasePalette.GetColor(Placement[c] >= 0 ? Placement[c] : c));
        break;
    case kMoveSwap:
    case kMoveColors: {
        // Placed cells take the moved colours as palette writes; the colours a
        // move closes up keep their flags bytes.
        const IndexMap sources = MoveSources();
        ShownPalette.SetPalette(base);
        for (int c = 0; c < kPaletteEntries; ++c) {
            if (sources[c] < 0)
                continue;
            if (Placement[c] >= 0 || MoveMode == kMoveSwap) {
                ShownPalette.SetColor(c, BasePalette.GetColor(sources[c]));
            } else {
                const uint8_t* e = base + 4 * sources[c];
                ShownPalette.SetRGB(c, e[0], e[1], e[2]);
            }
        }
        break;
    }
    default:
        ShownPalette.SetPalette(base);
        for (int c = 0; c < kPaletteEntries; ++c)
            if (Placement[c] >= 0)
                ShownPalette.SetColor(Placement[c], 0);
        for (int c = 0; c < kPaletteEntries; ++c)
            if (Placement[c] >= 0)
                ShownPalette.SetColor(c, BasePalette.GetColor(Placement[c]));
        break;
    }
}

void TPaletteEditDisplay::ApplyMove() {
    UpdatePreview();
    SelectionStart = -1;
    SelectionEnd = -1;
    for (int c = 0; c < kPaletteEntries; ++c) {
        if (Placement[c] != -1) {
            Placement[c] = c;
            SelectionEnd = c;
            if (SelectionStart == -1)
                SelectionStart = c;
        }
        Selection[c] = Placement[c];
    }
    MoveOffset = 0;
    Redraw();
}

void TPaletteEditDisplay::ResetAdjustments() {
    HueOffset = 0;
    SaturationOffset = 0;
    BrightnessOffset = 0;
    ContrastOffset = 0;
    ShownPalette.SetPalette(BasePalette.Entries());
}

// Every selected entry passes through the HSB conversion as soon as any offset is
// set, even for brightness or contrast alone. The offsets are public, so they are
// limited to the ranges of their bars here; within them a hue wraps once at most.
void TPaletteEditDisplay::ApplyHSBC() {
    ShownPalette.SetPalette(BasePalette.Entries());
    const int hueOffset = std::clamp(HueOffset, -360, 360);
    const int saturationOffset = std::clamp(SaturationOffset, -100, 100);
    const int brightnessOffset = std::clamp(BrightnessOffset, -100, 100);
    const int contrastOffset = std::clamp(ContrastOffset, -100, 100);
    if (hueOffset == 0 && saturationOffset == 0 && brightnessOffset == 0 && contrastOffset == 0)
        return;

    for (int i = 0; i < kPaletteEntries; ++i) {
        if (!IsSelected(i))
            continue;
        int h = 0;
        int s = 0;
        int b = 0;
        BasePalette.GetHSB(i, h, s, b);
        if (hueOffset != 0) {
            h += hueOffset;
            if (h > 359)
                h -= 360;
            if (h < 0)
                h += 360;
        }
        // Greys keep no hue, so they stay grey; a full 100 is not reached by adding.
        if (s != 0 && saturationOffset != 0) {
            s += saturationOffset;
            if (s >= 100)
                s = 99;
            if (s < 0)
                s = 0;
        }
        ShownPalette.SetHSB(i, h, s, b);

        int red = 0;
        int green = 0;
        int blue = 0;
        ShownPalette.GetRGB(i, red, green, blue);
        if (brightnessOffset != 0) {
            red = TRGBPalette::BrightnessChannel(red, brightnessOffset);
            green = TRGBPalette::BrightnessChannel(green, brightnessOffset);
            blue = TRGBPalette::BrightnessChannel(blue, brightnessOffset);
        }
        if (contrastOffset != 0) {
            red = TRGBPalette::ContrastChannel(red, contrastOffset);
            green = TRGBPalette::ContrastChannel(green, contrastOffset);
            blue = TRGBPalette::ContrastChannel(blue, contrastOffset);
        }
        ShownPalette.SetRGB(i, red, green, blue);
    }
}
