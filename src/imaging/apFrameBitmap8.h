#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/apMemory.h"

class INearestColorIndex;

// A rectangle of a frame: top, left, width, height, in that order.
struct TFrameRect {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

TFrameRect MakeRect(int left, int top, int width, int height);
void ClipRect(TFrameRect& rect, const TFrameRect& bounds);

// A 64-bit digest of count pixel bytes: the same bytes give the same digest,
// and a change of any one byte gives another. For comparisons within one run
// only: it is not kept anywhere.
uint64_t PixelBytesDigest(const uint8_t* pixels, size_t count);

// One 8-bit indexed picture: Width x Height palette indices, rows top to bottom
// without padding, with the palette it is shown in (Palette) and the palette its
// indices were laid down against (SourcePalette). Both are 256 entries of red,
// green, blue, flags. Frames are at most kMaxWidth pixels wide; PixelCount is
// the number of pixel bytes actually held. remapColors asks the caller's
// nearest-entry service and answers false when it could not be used; an entry
// named in the redirect table (256 targets, -1 where none) sends its pixels
// to its target whatever the colours, before any nearest search.
class TFrameBitmap8 {
public:
    static constexpr int kPaletteBytes = 1024;
    static constexpr int kMaxWidth = 32769;

    TFrameBitmap8();
    TFrameBitmap8(const TFrameBitmap8&) = delete;
    TFrameBitmap8& operator=(const TFrameBitmap8&) = delete;

    bool SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int32_t PixelCount() const { return m_pixels.Size(); }

    void SetPalette(const uint8_t* entries, bool alsoSource);
    void SetSourcePalette(const uint8_t* entries);
    uint8_t* Palette() { return m_palette; }
    const uint8_t* Palette() const { return m_palette; }
    uint8_t* SourcePalette() { return m_sourcePalette; }
    const uint8_t* SourcePalette() const { return m_sourcePalette; }

    uint8_t* PixelData() { return m_pixels.Data(); }
    const uint8_t* PixelData() const { return m_pixels.Data(); }
    uint8_t* PixelAddress(int offset) { return m_pixels.AddressAt(offset); }

    int ReadRow(uint8_t* destination, int x, int y, int count) const;
    int WriteRow(const uint8_t* source, int x, int y, int count);
    void CopyRect(TFrameBitmap8& destination, TFrameRect rect, bool withPalettes) const;

    bool remapColors(INearestColorIndex& nearestIndex, const int32_t* redirects = nullptr);

private:
    int32_t RowOffset(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    TMemory m_pixels;
    uint8_t m_palette[kPaletteBytes];
    uint8_t m_sourcePalette[kPaletteBytes];
};
