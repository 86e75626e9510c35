#include "suSimpleRGBPalette.h"

#include <cstring>

// Without entries to copy the block starts black rather than holding whatever
// the memory held.
TSimpleRGBPalette::TSimpleRGBPalette(const uint8_t* entries) {
    std::memset(m_colors, 0, sizeof m_colors);
    SetColors(entries);
}

// A missing block leaves the colours as they are; memmove because the caller may
// pass our own block back.
void TSimpleRGBPalette::SetColors(const uint8_t* entries) {
    if (entries != nullptr && entries != m_colors)
        std::memmove(m_colors, entries, sizeof m_colors);
}
