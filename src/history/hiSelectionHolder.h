#pragma once

#include <cstdint>

#include "palette/apRGBPalette.h"

// A selection of palette cells as a palette change records it: the ends of the
// range, the per-cell picks (the cell's index, -1 where not selected) and the
// selection mode they were made in.
struct TSelectionState {
    int32_t SelectionStart;
    int32_t SelectionEnd;
    int32_t Selection[kPaletteEntries];
    uint8_t SelectionMode;
};

// What holds the selection a palette change saves and puts back (the palette
// grid). RestoreSelection brings back exactly the cells saved, in the holder's
// current mode. The holder also shows which colours are marked unused, which
// a step that changes the usage puts back with it.
class ISelectionHolder {
public:
    virtual ~ISelectionHolder() = default;

    virtual TSelectionState SaveSelection() const = 0;
    virtual void RestoreSelection(const TSelectionState& state) = 0;
    virtual SelectionFlags MarkedColors() const = 0;
    virtual void SetMarkedColors(const SelectionFlags& marked) = 0;
};
