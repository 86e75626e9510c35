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
        r = StretchChannel(r, RedBits);
        g = StretchChannel(g, GreenBits);
        b = StretchChannel(b, BlueBits);
    }
    uint8_t* e = m_entries + index * 4;
    e[0] = static_cast<uint8_t>(r);
    e[1] = static_cast<uint8_t>(g);
    e[2] = static_cast<uint8_t>(b);
    e[3] = 1;
}

// A depth of 0 would divide by zero when stretching and one above 8 lies past
// ChannelMask, so every depth is taken as the nearest one of 2..8.
int TRGBPalette::ClampChannelBits(int bits) {
    return std::clamp(bits, 2, 8);
}

int TRGBPalette::StretchChannel(int value, int bits) {
    return QuantizeChannel(value, ChannelMask[ClampChannelBits(bits)], true);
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
    const uint8_t masks[3] = {ChannelMask[ClampChannelBits(redBits)],
                              ChannelMask[ClampChannelBits(greenBits)],
                              ChannelMask[ClampChannelBits(blueBits)]};
    for (int i = 0; i < kPaletteEntries; ++i)
        for (int c = 0; c < 3; ++c)
            entries[i * 4 + c] = static_cast<uint8_t>(QuantizeChannel(entries[i * 4 + c], masks[c], stretch));
}
