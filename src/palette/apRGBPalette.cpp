#include "palette/apRGBPalette.h"

#include <algorithm>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the colour arithmetic needs the x87 extended format");

const uint8_t ChannelMask[9] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

TRGBPalette* WorkingPalette = nullptr;

TScopedWorkingPalette::TScopedWorkingPalette(TRGBPalette& palette) : m_previous(WorkingPalette) {
    WorkingPalette = &palette;
}

TScopedWorkingPalette::~TScopedWorkingPalette() {
    WorkingPalette = m_previous;
}

void ForceExtendedPrecision() {
#if defined(__i386__) || defined(__x86_64__)
    // Threads made by CreateThread start with a 53-bit significand; the colour
    // tables need 64 bits, round to nearest, all exceptions masked.
    const unsigned short controlWord = 0x037F;
    __asm__ __volatile__("fldcw %0" : : "m"(controlWord));
#endif
}

TRGBPalette::TRGBPalette() {
    Redirects.fill(-1);
    for (int i = 0; i < kPaletteEntries; ++i) {
        m_entries[i * 4 + 0] = static_cast<uint8_t>(i);
        m_entries[i * 4 + 1] = static_cast<uint8_t>(i);
        m_entries[i * 4 + 2] = static_cast<uint8_t>(i);
        m_entries[i * 4 + 3] = 1;
    }
}

void TRGBPalette::SetPalette(const uint8_t* entries) {
    if (entries != nullptr && entries != m_entries)
        std::memcpy(m_entries, entries, kPaletteBytes);
}

uint32_t TRGBPalette::GetColor(int index) const {
    if (!IsValidIndex(index))
        return 0;
    const uint8_t* e = m_entries + index * 4;
    return e[0] | (e[1] << 8) | (e[2] << 16);
}

uint32_t TRGBPalette::GetWebColor(int index) const {
    if (!IsValidIndex(index))
        return 0;
    const uint8_t* e = m_entries + index * 4;
    return (e[0] << 16) | (e[1] << 8) | e[2];
}

void TRGBPalette::GetRGB(int index, int& r, int& g, int& b) const {
    if (!IsValidIndex(index)) {
        r = g = b = 0;
        return;
    }
    const uint8_t* e = m_entries + index * 4;
    r = e[0];
    g = e[1];
    b = e[2];
}

// A raw store: callers that set channels directly (grey, fill, sort) must not
// see their values quantised, and the flags byte belongs to whoever wrote it.
void TRGBPalette::SetRGB(int index, int r, int g, int b) {
    if (!IsValidIndex(index))
        return;
    uint8_t* e = m_entries + index * 4;
    e[0] = static_cast<uint8_t>(r);
    e[1] = static_cast<uint8_t>(g);
    e[2] = static_cast<uint8_t>(b);
}

// The one single-colour write that honours the channel depth; it also marks
// the entry as written by the palette itself (flags 1).
void TRGBPalette::SetColor(int index, uint32_t color) {
    if (!IsValidIndex(index))
        return;
    int r = color & 0xFF;
    int g = (color >> 8) & 0xFF;
    int b = (color >> 16) & 0xFF;
    if (StretchRgbChannels) {
        r = StretchChannel(r, ClampChannelBits(RedBits));
        g = StretchChannel(g, ClampChannelBits(GreenBits));
        b = StretchChannel(b, ClampChannelBits(BlueBits));
    }
    uint8_t* e = m_entries + index * 4;
    e[0] = static_cast<uint8_t>(r);
    e[1] = static_cast<uint8_t>(g);
    e[2] = static_cast<uint8_t>(b);
    e[3] = 1;
}

// A palette's depth is 2..8 bits a channel: whoever sets one from outside input
// takes the nearest of these.
int TRGBPalette::ClampChannelBits(int bits) {
    return std::clamp(bits, 2, 8);
}

// The channel functions take any bit count of the mask table, 1 included. A
// count of 0 (an empty mask, which would divide by zero when stretching) acts as
// 1, and counts above 8 (past the table) act as 8.
uint8_t TRGBPalette::MaskForBits(int bits) {
    return ChannelMask[std::clamp(bits, 1, 8)];
}

int TRGBPalette::StretchChannel(int value, int bits) {
    return QuantizeChannel(value, MaskForBits(bits), true);
}

// Stretching spreads the quantised levels over 0..255 by truncating division,
// so the levels are floor(k * 255 / mask), not rounded. Values above 255 count
// as the mask, negative ones as 0; an empty mask leaves only level 0.
int TRGBPalette::QuantizeChannel(int value, uint8_t mask, bool stretch) {
    const int m = mask;
    const int q = std::clamp(value, 0, m) & m;
    if (!stretch || m == 0)
        return q;
    return q * 255 / m;
}

void TRGBPalette::ApplyChannelDepth(uint8_t* entries, int redBits, int greenBits, int blueBits,
                                    bool stretch) {
    if (entries == nullptr)
        return;
    const uint8_t masks[3] = {MaskForBits(redBits), MaskForBits(greenBits), MaskForBits(blueBits)};
    for (int i = 0; i < kPaletteEntries; ++i)
        for (int c = 0; c < 3; ++c)
            entries[i * 4 + c] = static_cast<uint8_t>(QuantizeChannel(entries[i * 4 + c], masks[c], stretch));
}

// A slider or spin field moves in positions, the channel in levels. A position
// on a level's lower boundary (or unchanged) gives that level. A rise that ends
// inside a level goes one level up from the previous position, so every step to
// the right reaches the next level; a fall that ends inside a level goes one
// level down from the previous position, or to the level of the new position
// when that is lower, so a step to the left never raises the channel.
int StepChannelValue(int previous, int position, int bits) {
    const int mask = TRGBPalette::MaskForBits(bits);
    const int step = 256 - mask;
    int v = position & mask;
    if (position != v && position > previous)
        v = previous + step;
    else if (position != v && position < previous)
        v = std::min(previous - step, position);
    return TRGBPalette::StretchChannel(std::clamp(v, 0, 255), bits);
}
