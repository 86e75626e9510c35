#pragma once

#include <cstdint>

// Finds, for colours, the index of the nearest entry of a 256-entry palette
// (1024 bytes of red, green, blue, flags). The portable implementation uses
// the squared RGB distance with the lowest index winning ties; a platform may
// plug in its own. FindNearest writes into indices[i] the index (0..255)
// nearest to colors[i] (red + 256 * green + 65536 * blue, higher bits ignored)
// for i < count, finding an entry holding exactly the asked colour whenever the
// palette has one; it returns false, writing nothing, when the look-up cannot
// be set up. Whoever remaps a frame hands the service to it.
class INearestColorIndex {
public:
    virtual ~INearestColorIndex() = default;

    virtual bool FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                             uint8_t* indices) = 0;
};
