#pragma once

#include "palette/apRGBPalette.h"

#include <cstdint>

// A bare block of 256 palette entries (red, green, blue, flags): how the project
// entry keeps a frame's palettes, without the depth settings of TRGBPalette.
class TSimpleRGBPalette {
public:
    explicit TSimpleRGBPalette(const uint8_t* entries);

    void SetColors(const uint8_t* entries);
    uint8_t* Colors() { return m_colors; }
    const uint8_t* Colors() const { return m_colors; }

private:
    uint8_t m_colors[kPaletteBytes];
};
