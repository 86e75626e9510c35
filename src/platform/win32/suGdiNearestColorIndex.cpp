#include "platform/win32/suGdiNearestColorIndex.h"

#include <vector>

#include "platform/win32/suWin32ScopedHandles.h"

namespace {
constexpr int kEntries = 256;
} // namespace

// The entries' flag bytes are not passed on: a flag such as PC_EXPLICIT
// would turn an entry into a device index and change the search.
bool TGdiNearestColorIndex::FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                                        uint8_t* indices) {
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + kEntries * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kEntries;
    for (int i = 0; i < kEntries; ++i) {
        logical->palPalEntry[i].peRed = paletteEntries[4 * i];
        logical->palPalEntry[i].peGreen = paletteEntries[4 * i + 1];
        logical->palPalEntry[i].peBlue = paletteEntries[4 * i + 2];
        logical->palPalEntry[i].peFlags = 0;
    }
    TGdiPalette palette(CreatePalette(logical));
    if (!palette)
        return false;
    HPALETTE handle = static_cast<HPALETTE>(palette.Get());
    for (int i = 0; i < count; ++i) {
        const UINT index = GetNearestPaletteIndex(handle, colors[i] & 0xFFFFFF);
        indices[i] = static_cast<uint8_t>(index == CLR_INVALID ? 0 : index);
    }
    return true;
}
