#pragma once

#include "imaging/apNearestColorIndex.h"

// The portable nearest-entry search: minimum squared RGB distance, lowest index
// on ties. Never fails.
class TRGBNearestColorIndex : public INearestColorIndex {
public:
    bool FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                     uint8_t* indices) override;

    // One colour against one palette; the reference the fast path must match.
    static uint8_t NearestBySearch(const uint8_t* paletteEntries, uint8_t red, uint8_t green, uint8_t blue);
};
