#include "imaging/apFrameBitmap8.h"

#include <algorithm>
#include <cstring>

#include "imaging/apNearestColorIndex.h"
#include "imaging/apPixelTranslation.h"

namespace {

constexpr int kEntries = 256;
constexpr int32_t kMaxPixelBytes = 0x7FFFFFFF;

inline bool SameRGB(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

} // namespace

TFrameRect MakeRect(int left, int top, int width, int height) {
    TFrameRect rect;
    rect.Top = top;
    rect.Left = left;
    rect.Width = width;
    rect.Height = height;
    return rect;
}

// FNV-1a over eight bytes a step, in four interleaved lanes: one chain of
// multiplications waits on itself, four keep the processor busy. The lanes
// start apart, so a block does not weigh the same in each.
uint64_t PixelBytesDigest(const uint8_t* pixels, size_t count) {
    constexpr uint64_t kPrime = 1099511628211ull;
    constexpr int kLanes = 4;
    uint64_t lanes[kLanes];
    for (int lane = 0; lane < kLanes; ++lane)
        lanes[lane] = (14695981039346656037ull ^ count) + static_cast<uint64_t>(lane) * kPrime;
    size_t i = 0;
    for (; i + 8 * kLanes <= count; i += 8 * kLanes) {
        for (int lane = 0; lane < kLanes; ++lane) {
            uint64_t word;
            std::memcpy(&word, pixels + i + 8 * static_cast<size_t>(lane), sizeof word);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
        }
    }
    uint64_t hash = lanes[0];
    for (int lane = 1; lane < kLanes; ++lane)
        hash = (hash ^ lanes[lane]) * kPrime;
    for (; i < count; ++i)
        hash = (hash ^ pixels[i]) * kPrime;
    return hash;
}

// Sums are taken in 64 bits so that rectangles near the limits of int cannot
// wrap around and pass as inside.
void ClipRect(TFrameRect& rect, const TFrameRect& bounds) {
    int64_t left = rect.Left, top = rect.Top, width = rect.Width, height = rect.Height;
    const int64_t boundsRight = int64_t(bounds.Left) + bounds.Width;
    const int64_t boundsBottom = int64_t(bounds.Top) + bounds.Height;
    if (left >= bounds.Left && top >= bounds.Top && left + width <= boundsRight &&
        top + height <= boundsBottom)
        return;
    if (left < bounds.Left) {
        width = left + width - bounds.Left;
        left = bounds.Left;
    }
    if (top < bounds.Top) {
        height = top + height - bounds.Top;
        top = bounds.Top;
    }
    if (left + width > boundsRight)
        width -= left + width - boundsRight;
    if (top + height > boundsBottom)
        height -= top + height - boundsBottom;
    rect.Left = static_cast<int32_t>(left);
    rect.Top = static_cast<int32_t>(top);
    rect.Width = static_cast<int32_t>(std::max<int64_t>(width, 0));
    rect.Height = static_cast<int32_t>(std::max<int64_t>(height, 0));
}

TFrameBitmap8::TFrameBitmap8() {
    std::memset(m_palette, 0, sizeof m_palette);
    std::memset(m_sourcePalette, 0, sizeof m_sourcePalette);
    if (m_pixels.SetSize(16)) {
        m_width = 4;
        m_height = 4;
    }
}

// Sizes that cannot be held (not positive, wider than the row buffers, or more
// than 2^31 - 1 bytes, computed in 64 bits) are refused before anything is
// touched: the frame keeps its pixels and size. When the allocation itself
// fails the old block is already gone, and the frame becomes 0 x 0 so that
// nobody walks Width x Height pixels that no longer exist.
bool TFrameBitmap8::SetSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxWidth)
        return false;
    const int64_t bytes = int64_t(width) * height;
    if (bytes > kMaxPixelBytes)
        return false;
    if (!m_pixels.SetSize(static_cast<int32_t>(bytes))) {
        m_width = 0;
        m_height = 0;
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void TFrameBitmap8::SetPalette(const uint8_t* entries, bool alsoSource) {
    std::memcpy(m_palette, entries, kPaletteBytes);
    if (alsoSource)
        std::memcpy(m_sourcePalette, entries, kPaletteBytes);
}

void TFrameBitmap8::SetSourcePalette(const uint8_t* entries) {
    std::memcpy(m_sourcePalette, entries, kPaletteBytes);
}

// An offset outside the 32-bit range cannot be in the block; -1 makes the
// clamped read or write skip it.
int32_t TFrameBitmap8::RowOffset(int x, int y) const {
    const int64_t offset = int64_t(x) + int64_t(y) * m_width;
    return offset < 0 || offset > kMaxPixelBytes ? -1 : static_cast<int32_t>(offset);
}

int TFrameBitmap8::ReadRow(uint8_t* destination, int x, int y, int count) const {
    return m_pixels.Read(destination, RowOffset(x, y), count);
}

int TFrameBitmap8::WriteRow(const uint8_t* source, int x, int y, int count) {
    return m_pixels.Write(source, RowOffset(x, y), count);
}

void TFrameBitmap8::CopyRect(TFrameBitmap8& destination, TFrameRect rect, bool withPalettes) const {
    const TFrameRect bounds =
        MakeRect(0, 0, std::min(m_width, destination.m_width), std::min(m_height, destination.m_height));
    ClipRect(rect, bounds);
    if (rect.Width > 0 && rect.Height > 0 && &destination != this) {
        for (int r = 0; r < rect.Height; ++r) {
            const int y = rect.Top + r;
            const int32_t from = RowOffset(rect.Left, y);
            const int32_t to = destination.RowOffset(rect.Left, y);
            // Both offsets lie inside the clipped bounds of both frames; the
            // check only matters for a frame whose memory is gone.
            if (from < 0 || to < 0 || int64_t(from) + rect.Width > m_pixels.Size() ||
                int64_t(to) + rect.Width > destination.m_pixels.Size())
                break;
            std::memcpy(destination.m_pixels.Data() + to, m_pixels.Data() + from, rect.Width);
        }
    }
    if (withPalettes) {
        destination.SetSourcePalette(m_sourcePalette);
        destination.SetPalette(m_palette, false);
    }
}

// The table maps each old index to the new one. Unchanged entries keep their
// pixels even when another entry now holds the same colour; changed ones go to
// the entry nearest to their old colour, so a moved colour takes its pixels
// along. An entry the redirect table names goes to its target instead, with
// no search: merged and packed entries take their pixels where the editor
// put them, even when another entry is nearer or the colour did not change.
// Only the flags byte differing does not count as a change. A look-up
// that cannot be set up leaves the frame as it was; telling the user is the
// window's part, since only it knows how.
bool TFrameBitmap8::remapColors(INearestColorIndex& nearestIndex, const int32_t* redirects) {
    uint32_t colors[kEntries];
    uint8_t changed[kEntries];
    int changedCount = 0;
    bool redirected = false;
    for (int i = 0; i < kEntries; ++i) {
        if (redirects != nullptr && redirects[i] >= 0 && redirects[i] < kEntries) {
            redirected = redirected || redirects[i] != i;
            continue;
        }
        const uint8_t* old = m_sourcePalette + i * 4;
        if (!SameRGB(old, m_palette + i * 4)) {
            changed[changedCount] = static_cast<uint8_t>(i);
            colors[changedCount] = old[0] | (old[1] << 8) | (old[2] << 16);
            ++changedCount;
        }
    }
    if (changedCount == 0 && !redirected)
        return true;

    uint8_t nearest[kEntries];
    if (changedCount > 0 && !nearestIndex.FindNearest(m_palette, colors, changedCount, nearest))
        return false;
    uint8_t table[kEntries];
    for (int i = 0; i < kEntries; ++i)
        table[i] = static_cast<uint8_t>(i);
    for (int c = 0; c < changedCount; ++c)
        table[changed[c]] = nearest[c];
    for (int i = 0; redirected && i < kEntries; ++i)
        if (redirects[i] >= 0 && redirects[i] < kEntries)
            table[i] = static_cast<uint8_t>(redirects[i]);

    // Rows carry no padding, so all rows form one run.
    if (m_pixels.Data() != nullptr)
        TranslatePixels(m_pixels.Data(), static_cast<size_t>(m_pixels.Size()), table);
    std::memcpy(m_sourcePalette, m_palette, kPaletteBytes);
    return true;
}
