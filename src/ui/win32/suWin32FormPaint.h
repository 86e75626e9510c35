#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/suControl.h"
#include "ui/win32/suWin32GuiHandles.h"

class TPixelImage;

// The drawing tools that the kinds which paint themselves share.

// A control's colour on the screen; the default colour is the system's face.
COLORREF FaceColor(TColor color);

// A picture's pixel (0x00RRGGBB) as a colour reference.
COLORREF ColorFromPixel(uint32_t pixel);

// Copies a whole picture to the device context at (x, y).
void Blit(HDC dc, int x, int y, const TPixelImage& picture);

// Copies a whole picture stretched to w x h, each pixel taking the nearest
// picture pixel's colour.
void StretchBlit(HDC dc, int x, int y, int w, int h, const TPixelImage& picture);

// Copies the area of a picture to the same place on the device context: a
// small change of a large picture costs only its own pixels.
void BlitArea(HDC dc, const TPixelImage& picture, const RECT& area);

// Draws a picture whose bottom-left pixel is its transparent colour; a
// disabled one is drawn in the grayed text colour.
void DrawKeyedPicture(HDC dc, int x, int y, const TPixelImage& picture, bool enabled);

// Draws one line of text in the rectangle with the given font and colour, on
// whatever lies below.
void DrawCaption(HDC dc, RECT area, const std::string& text, HFONT font, COLORREF color, UINT format);

// An image list of pictures of the first one's size, each keyed by its
// bottom-left pixel, for a tab control.
TScopedImageList MakeImageList(const std::vector<TPixelImage>& pictures);

// The solid brushes of one form window, made once per colour and kept until
// the window goes.
class TWin32BrushCache {
public:
    HBRUSH For(COLORREF color);

private:
    std::map<COLORREF, TScopedBrush> m_brushes;
};
