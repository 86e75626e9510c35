#pragma once

#include "imaging/apNearestColorIndex.h"

// The portable nearest-entry search: minimum squared RGB distance, lowest index
// on ties. Never fails. NearestBySearch is the plain search over all entries
// that the faster paths must agree with.
class TRGBNearestColorIndex : public INearestColorIndex {
public:
    bool FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                     uint8_t* indices) override;

    static uint8_t NearestBySearch(const uint8_t* paletteEntries, uint8_t red, uint8_t green, uint8_t blue);
};
