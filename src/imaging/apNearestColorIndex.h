#pragma once

#include <cstdint>

// Finds, for colours, the index of the nearest entry of a 256-entry palette
// (1024 bytes of red, green, blue, flags). The portable implementation uses
// the squared RGB distance with the lowest index winning ties; a platform may
// plug in its own. Every implementation returns an index 0..255 and finds an
// entry holding exactly the asked colour whenever the palette has one.
class INearestColorIndex {
public:
    virtual ~INearestColorIndex() = default;

    // Writes into indices[i] the index nearest to colors[i] (packed as
    // red + 256 * green + 65536 * blue; higher bits ignored) for i < count.
    // Returns false, writing nothing, when the look-up cannot be set up.
    virtual bool FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                             uint8_t* indices) = 0;
};

// The service used by frame remapping. Passing nullptr restores the portable one.
void SetNearestColorIndex(INearestColorIndex* service);
INearestColorIndex& NearestColorIndex();
