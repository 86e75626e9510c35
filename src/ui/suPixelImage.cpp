#include "ui/suPixelImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

TPixelImage::TPixelImage() : m_pixels(1, 0) {}

uint32_t TPixelImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

// Sizes are limited so that a zero, negative or absurd request from a window that
// is being collapsed or resized can neither divide by zero in the grid geometry
// nor ask for gigabytes: 4096 x 4096 pixels are 64 MiB, more than any paint area.
void TPixelImage::SetSize(int width, int height) {
    m_width = std::clamp(width, 1, kMaxSide);
    m_height = std::clamp(height, 1, kMaxSide);
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
}

// Only the first row is filled element by element; the others copy it, which is as
// fast as the library's block copy whatever the compiler makes of the fill loop.
void TPixelImage::FillRect(int x0, int y0, int x1, int y1, uint32_t color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    if (x0 >= x1 || y0 >= y1)
        return;
    uint32_t* first = m_pixels.data() + static_cast<size_t>(y0) * m_width + x0;
    std::fill(first, first + (x1 - x0), color);
    const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    uint32_t* row = first;
    for (int y = y0 + 1; y < y1; ++y) {
        row += m_width;
        std::memcpy(row, first, bytes);
    }
}

// The outline lies inside the rectangle, as a one-pixel pen draws it.
void TPixelImage::FrameRect(int x0, int y0, int x1, int y1, uint32_t color) {
    if (x0 >= x1 || y0 >= y1)
        return;
    FillRect(x0, y0, x1, y0 + 1, color);
    FillRect(x0, y1 - 1, x1, y1, color);
    FillRect(x0, y0, x0 + 1, y1, color);
    FillRect(x1 - 1, y0, x1, y1, color);
}

// Bresenham's walk, leaving out the end point so that joined lines do not paint
// their shared corner twice; horizontal lines take the fill path.
void TPixelImage::Line(int x0, int y0, int x1, int y1, uint32_t color) {
    if (y0 == y1) {
        if (x0 <= x1)
            FillRect(x0, y0, x1, y0 + 1, color);
        else
            FillRect(x1 + 1, y0, x0 + 1, y0 + 1, color);
        return;
    }
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[static_cast<size_t>(y) * m_width + x] = color;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A packed colour has red in the low byte; a pixel word has blue there.
uint32_t TPixelImage::PixelFromColor(uint32_t color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
