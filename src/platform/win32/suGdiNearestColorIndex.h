#pragma once

#include "imaging/apNearestColorIndex.h"

// The nearest-entry search of the Windows graphics interface: a logical
// palette of the 256 entries, asked once per colour.
class TGdiNearestColorIndex : public INearestColorIndex {
public:
    bool FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                     uint8_t* indices) override;
};
