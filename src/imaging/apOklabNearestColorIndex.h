#pragma once

#include "imaging/apNearestColorIndex.h"

// The nearest entry as the eye judges it: the smallest distance in OKLab,
// lowest index on ties, an entry holding exactly the asked colour always
// found. Never fails. Meant for the remap's table of changed entries (a few
// hundred colours a call), not for every pixel.
class TOklabNearestColorIndex : public INearestColorIndex {
public:
    bool FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                     uint8_t* indices) override;
};
