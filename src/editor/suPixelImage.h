#pragma once

#include <cstdint>
#include <vector>

// A 32-bit off-screen picture, rows top to bottom, each pixel one 0x00RRGGBB word
// (bytes blue, green, red, 0 in memory: a top-down 32-bpp device-independent
// bitmap, so the window can hand Pixels() to the screen without conversion).
// Drawing clips to the picture; coordinates outside it are harmless.
class TPixelImage {
public:
    // The largest width or height accepted; larger requests are limited to it.
    static constexpr int kMaxSide = 4096;

    TPixelImage();

    // Sizes are limited to 1..kMaxSide. The content is black afterwards.
    void SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    // The pixel at (x, y), or 0 outside the picture.
    uint32_t Pixel(int x, int y) const;

    // Fills x0 <= x < x1, y0 <= y < y1.
    void FillRect(int x0, int y0, int x1, int y1, uint32_t color);
    // Outline one pixel wide along the inside of x0 <= x < x1, y0 <= y < y1.
    void FrameRect(int x0, int y0, int x1, int y1, uint32_t color);
    // Covers (x0, y0) and stops one pixel short of (x1, y1).
    void Line(int x0, int y0, int x1, int y1, uint32_t color);

    // Converts a packed colour (red in bits 0..7, blue in 16..23) to a pixel word.
    static uint32_t PixelFromColor(uint32_t color);

private:
    int m_width = 1;
    int m_height = 1;
    std::vector<uint32_t> m_pixels;
};
