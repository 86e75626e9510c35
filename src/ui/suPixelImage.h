#pragma once

#include <cstdint>
#include <vector>

// A 32-bit off-screen picture, rows top to bottom, each pixel one 0x00RRGGBB word
// (bytes blue, green, red, 0 in memory: a top-down 32-bpp device-independent
// bitmap, so the window can hand Pixels() to the screen without conversion).
// Sides are 1..kMaxSide pixels. Rectangles exclude their right and bottom edge, lines
// their end point; drawing clips to the picture, and Pixel reads 0 outside it.
class TPixelImage {
public:
    static constexpr int kMaxSide = 4096;

    TPixelImage();

    void SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t Pixel(int x, int y) const;

    void FillRect(int x0, int y0, int x1, int y1, uint32_t color);
    void FrameRect(int x0, int y0, int x1, int y1, uint32_t color);
    void Line(int x0, int y0, int x1, int y1, uint32_t color);

    static uint32_t PixelFromColor(uint32_t color);

private:
    int m_width = 1;
    int m_height = 1;
    std::vector<uint32_t> m_pixels;
};
