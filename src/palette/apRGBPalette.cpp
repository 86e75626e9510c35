#include "palette/apRGBPalette.h"

#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the colour arithmetic needs the x87 extended format");

const uint8_t ChannelMask[9] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

TRGBPalette* WorkingPalette = nullptr;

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
