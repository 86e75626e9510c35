#pragma once

#include <cstdint>

#include "palette/apRGBPalette.h"

class TFrameBitmap8;

// How many pixels use each palette index, summed over the counted frames, and
// which indices are used. The three arrays are the whole state; the history
// saves and restores them as they stand.
class TBitmapStatistics {
public:
    TBitmapStatistics();

    void Reset();
    void AddBitmap(const TFrameBitmap8& frame);
    void ApplyMapping(const IndexMap& map, const TRGBPalette& palette, bool clearSources);

    int32_t Counts[256];
    bool Used[256];
    bool Unused[256];

private:
    void UpdateUsed();
};
