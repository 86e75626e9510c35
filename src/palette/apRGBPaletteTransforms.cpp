#include "palette/apRGBPalette.h"

#include "palette/apColorArithmetic.h"

#include <algorithm>
#include <cstring>

using ColorArithmetic::Extended;
using ColorArithmetic::HeldAsDouble;

namespace {

uint32_t PackRGB(int r, int g, int b) {
    return static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The step is truncated toward zero, so a falling ramp stays nearer its start
// (255 down to 0 over four entries gives 171 and 86 between).
int Interpolate(int from, int to, Extended x) {
    return from + static_cast<int>((to - from) * x);
}

// The number of entries a ramp from first may cover: a ramp that would run
// past the last entry stops there. Returns 0 for a first index outside the
// palette.
int RampLength(int first, int count) {
    if (first < 0 || first >= kPaletteEntries)
        return 0;
    return std::min(count, kPaletteEntries - first);
}

} // namespace

// The two end entries stay as they are; only the inner entries are written,
// through SetColor so that the channel depth applies.
void TRGBPalette::RampRGB(int first, int count) {
    const int n = RampLength(first, count);
    if (n <= 2)
        return;
    int r0, g0, b0, r1, g1, b1;
    GetRGB(first, r0, g0, b0);
    GetRGB(first + n - 1, r1, g1, b1);
    for (int i = 1; i <= n - 2; ++i) {
        const Extended x = HeldAsDouble(static_cast<Extended>(i) / (n - 1));
        SetColor(first + i, PackRGB(Interpolate(r0, r1, x), Interpolate(g0, g1, x), Interpolate(b0, b1, x)));
    }
}

// Hue is interpolated as a plain number, not around the wheel: a ramp from
// hue 350 to hue 10 passes through 180.
void TRGBPalette::RampHSB(int first, int count) {
    const int n = RampLength(first, count);
    if (n <= 2)
        return;
    int h0, s0, v0, h1, s1, v1;
    GetHSB(first, h0, s0, v0);
    GetHSB(first + n - 1, h1, s1, v1);
    for (int i = 1; i <= n - 2; ++i) {
        const Extended x = HeldAsDouble(static_cast<Extended>(i) / (n - 1));
        SetHSB(first + i, Interpolate(h0, h1, x), Interpolate(s0, s1, x), Interpolate(v0, v1, x));
    }
}

// The inner entries lie on the straight line between the ends in OKLab, so
// the ramp's lightness changes evenly to the eye and its middle keeps the
// ends' colourfulness; a point outside sRGB comes in at its own lightness and
// hue. SetColor then applies the channel depth.
void TRGBPalette::RampOklab(int first, int count) {
    const int n = RampLength(first, count);
    if (n <= 2)
        return;
    int r, g, b;
    double L0, a0, b0, L1, a1, b1;
    GetRGB(first, r, g, b);
    RGBToOklab(r, g, b, L0, a0, b0);
    GetRGB(first + n - 1, r, g, b);
    RGBToOklab(r, g, b, L1, a1, b1);
    for (int i = 1; i <= n - 2; ++i) {
        const double x = static_cast<double>(i) / (n - 1);
        OklabToRGB(L0 + (L1 - L0) * x, a0 + (a1 - a0) * x, b0 + (b1 - b0) * x, r, g, b);
        SetColor(first + i, PackRGB(r, g, b));
    }
}

// A negative first index stands for the whole palette; a last index past the
// end is taken as 255. Whole entries move, flags included.
void TRGBPalette::FlipRange(int first, int last, IndexMap& map) {
    map.fill(-1);
    if (first < 0) {
        first = 0;
        last = kPaletteEntries - 1;
    }
    last = std::min(last, kPaletteEntries - 1);
    if (last < first)
        return;
    uint8_t copy[kPaletteBytes];
    std::memcpy(copy, m_entries, kPaletteBytes);
    for (int k = 0; k <= last - first; ++k) {
        std::memcpy(m_entries + (first + k) * 4, copy + (last - k) * 4, 4);
        map[first + k] = last - k;
    }
}

// Only the first run of selected cells in each grid row is reversed, which
// mirrors a rectangle selection row by row. Fewer than one column means no
// grid and changes nothing.
void TRGBPalette::FlipSelection(const SelectionFlags& flags, int columns, IndexMap& map) {
    map.fill(-1);
    if (columns < 1)
        return;
    uint8_t result[kPaletteBytes];
    std::memcpy(result, m_entries, kPaletteBytes);
    const int rows = kPaletteEntries / columns;
    for (int row = 0; row < rows; ++row) {
        const int base = row * columns;
        int start = 0;
        while (start < columns && !flags[base + start])
            ++start;
        if (start == columns)
            continue;
        int n = 0;
        while (start + n < columns && flags[base + start + n])
            ++n;
        for (int k = 0; k < n; ++k) {
            const int to = base + start + k;
            const int from = base + start + n - 1 - k;
            std::memcpy(result + to * 4, m_entries + from * 4, 4);
            map[to] = from;
        }
    }
    SetPalette(result);
}

void TRGBPalette::GrayColors(const SelectionFlags& flags) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (!flags[i])
            continue;
        int r, g, b;
        GetRGB(i, r, g, b);
        const int gray = GrayValue(r, g, b);
        SetRGB(i, gray, gray, gray);
    }
}

void TRGBPalette::InvertColors(const SelectionFlags& flags) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (!flags[i])
            continue;
        for (int c = 0; c < 3; ++c)
            m_entries[i * 4 + c] = static_cast<uint8_t>(255 - m_entries[i * 4 + c]);
    }
}

void TRGBPalette::FillColors(const SelectionFlags& flags, int r, int g, int b) {
    for (int i = 0; i < kPaletteEntries; ++i)
        if (flags[i])
            SetRGB(i, r, g, b);
}

// Built on the current entries (for a new palette the grey ramp), so the few
// entries no step touches keep their grey. Colours are written as web codes
// (red in the high byte) and go through SetColor, so the channel depth applies.
void TRGBPalette::SetDefaultPalette() {
    struct Step {
        bool ramp;
        int index;      // entry to set, or first entry of the ramp
        uint32_t value; // web colour to set, or number of entries to ramp
    };
    static const Step kSteps[] = {
        {false, 0, 0x000000},   {false, 1, 0x000080},   {false, 2, 0x008000},   {false, 3, 0x008080},
        {false, 4, 0x800000},   {false, 5, 0x800080},   {false, 6, 0x808000},   {false, 7, 0xC0C0C0},
        {true, 7, 3},           {false, 255, 0xFFFFFF}, {false, 254, 0xFFFF00}, {false, 253, 0xFF00FF},
        {false, 252, 0xFF0000}, {false, 251, 0x00FFFF}, {false, 250, 0x00FF00}, {false, 249, 0x0000FF},
        {false, 248, 0x808080}, {true, 245, 3},         {false, 10, 0x0000FF},  {false, 11, 0x00FF00},
        {false, 12, 0xFF0000},  {false, 13, 0xFFFF00},  {false, 14, 0xFF00FF},  {false, 15, 0x00FFFF},
        {false, 16, 0xEFEFEF},  {false, 31, 0x232323},  {true, 16, 16},         {false, 32, 0xFF0000},
        {false, 47, 0x400000},  {true, 32, 16},         {false, 48, 0xFFDADA},  {false, 55, 0xFF0000},
        {true, 48, 8},          {false, 56, 0xFCA85C},  {false, 63, 0x9C4C00},  {true, 56, 8},
        {false, 64, 0xFCFCD8},  {false, 79, 0x404000},  {true, 64, 16},         {false, 80, 0xD0FC5C},
        {false, 87, 0x609C00},  {true, 80, 8},          {false, 88, 0xD8FCD8},  {false, 95, 0x00FC00},
        {true, 88, 8},          {false, 96, 0x00FF00},  {false, 111, 0x044000}, {true, 96, 16},
        {false, 112, 0xE8FFFF}, {false, 127, 0x004040}, {true, 112, 16},        {false, 128, 0x5CBCFC},
        {false, 135, 0x005C9C}, {true, 128, 8},         {false, 136, 0xE8E8FF}, {false, 143, 0x0005FF},
        {true, 136, 8},         {false, 144, 0x0000FF}, {false, 159, 0x000040}, {true, 144, 16},
        {false, 160, 0xF0DAFF}, {false, 175, 0x2A0040}, {true, 160, 16},        {false, 176, 0xFFDAFF},
        {false, 191, 0x400040}, {true, 176, 16},        {false, 192, 0xFFEADF}, {false, 207, 0xCA7F4F},
        {true, 192, 16},        {false, 208, 0xBF7A4A}, {false, 223, 0x2A200F}, {true, 208, 16},
        {false, 224, 0xFF0000}, {false, 231, 0x00FF00}, {false, 238, 0x0000FF}, {false, 245, 0xFF0000},
        {true, 224, 8},         {true, 231, 8},         {true, 238, 8},
    };
    for (const Step& step : kSteps) {
        if (step.ramp)
            RampRGB(step.index, static_cast<int>(step.value));
        else
            SetColor(step.index, PackRGB(step.value >> 16, step.value >> 8, step.value));
    }
}
