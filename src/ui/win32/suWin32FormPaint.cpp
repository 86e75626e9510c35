#include "ui/win32/suWin32FormPaint.h"

#include "ui/suPixelImage.h"

#include <algorithm>

COLORREF FaceColor(TColor color) {
    return color == kColorDefault ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(color);
}

COLORREF ColorFromPixel(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

namespace {

// A 32-bit picture of that size, its rows top to bottom.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

void Blit(HDC dc, int x, int y, const TPixelImage& picture) {
    const BITMAPINFO info = TopDownInfo(picture.Width(), picture.Height());
    SetDIBitsToDevice(dc, x, y, picture.Width(), picture.Height(), 0, 0, 0, picture.Height(),
                      picture.Pixels(), &info, DIB_RGB_COLORS);
}

void StretchBlit(HDC dc, int x, int y, int w, int h, const TPixelImage& picture) {
    if (w == picture.Width() && h == picture.Height()) {
        Blit(dc, x, y, picture);
        return;
    }
    const BITMAPINFO info = TopDownInfo(picture.Width(), picture.Height());
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x, y, w, h, 0, 0, picture.Width(), picture.Height(), picture.Pixels(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, mode);
}

void BlitArea(HDC dc, const TPixelImage& picture, const RECT& area) {
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, picture.Width());
    const int bottom = std::min<int>(area.bottom, picture.Height());
    if (left >= right || top >= bottom)
        return;
    // The band of rows from top to bottom, as a top-down picture of its own.
    const BITMAPINFO info = TopDownInfo(picture.Width(), bottom - top);
    SetDIBitsToDevice(dc, left, top, right - left, bottom - top, left, 0, 0, bottom - top,
                      picture.Pixels() + static_cast<size_t>(top) * picture.Width(), &info, DIB_RGB_COLORS);
}

// Glyphs are small, so they are drawn pixel by pixel rather than through a mask.
void DrawKeyedPicture(HDC dc, int x, int y, const TPixelImage& picture, bool enabled) {
    const uint32_t key = picture.Pixel(0, picture.Height() - 1);
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px)
            if (const uint32_t p = picture.Pixel(px, py); p != key)
                SetPixelV(dc, x + px, y + py, enabled ? ColorFromPixel(p) : gray);
}

void DrawCaption(HDC dc, RECT area, const std::string& text, HFONT font, COLORREF color, UINT format) {
    TSelectObject select(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextA(dc, text.c_str(), -1, &area, format);
}

// Each picture is copied at the list's size (the first picture's) into a
// screen bitmap, which the list copies in turn.
TScopedImageList MakeImageList(const std::vector<TPixelImage>& pictures) {
    const int w = pictures.front().Width();
    const int h = pictures.front().Height();
    TScopedImageList list(
        ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, static_cast<int>(pictures.size()), 0));
    for (const TPixelImage& picture : pictures) {
        TPixelImage sized;
        sized.SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sized.Pixels()[y * w + x] = picture.Pixel(x, y);
        TWindowDc screen(nullptr);
        TScopedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), w, h));
        {
            TScopedMemoryDc dc(CreateCompatibleDC(screen.Get()));
            TSelectObject select(dc.Get(), bitmap.Get());
            Blit(dc.Get(), 0, 0, sized);
        }
        ImageList_AddMasked(list.Get(), bitmap.Get(), ColorFromPixel(sized.Pixel(0, h - 1)));
    }
    return list;
}

HBRUSH TWin32BrushCache::For(COLORREF color) {
    auto it = m_brushes.find(color);
    if (it == m_brushes.end())
        it = m_brushes.emplace(color, TScopedBrush(CreateSolidBrush(color))).first;
    return it->second.Get();
}
