#pragma once

#include <vector>

#include "ui/suPixelImage.h"

// The pictures of the palette window's speed buttons and of its five tab icons,
// drawn in code on the transparent key colour (magenta).
TPixelImage SingleSelectGlyph();
TPixelImage RangeSelectGlyph();
TPixelImage RectangleSelectGlyph();
TPixelImage RemoveColorGlyph();
TPixelImage CopyColorGlyph();
TPixelImage SwapColorGlyph();
TPixelImage MoveColorGlyph();
TPixelImage FlipColorsGlyph();
TPixelImage GrayColorsGlyph();
TPixelImage InvertColorsGlyph();
TPixelImage BlackenColorsGlyph();
TPixelImage RampRgbGlyph();
TPixelImage RampHsvGlyph();
TPixelImage RampOklabGlyph();
TPixelImage ShowUnusedColorsGlyph();
TPixelImage SelectUnusedColorsGlyph();
TPixelImage ApplyOperationGlyph();
TPixelImage CancelOperationGlyph();

std::vector<TPixelImage> TabIcons();
