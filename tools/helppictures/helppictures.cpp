// Draws the help page's pictures of the perceptual functions with the palette
// code itself: ramps made by "Ramp RGB" above the same ramps made by "Ramp
// OKLab", and a row of colours sorted by brightness above the same row sorted
// by perceived lightness. Each picture is written as a binary PPM file, which
// scripts/help-pictures.sh turns into the PNG the help page shows.
//
//   helppictures RAMP.ppm SORT.ppm

#include <cstdio>
#include <string>
#include <vector>

#include "palette/apRGBPalette.h"
#include "ui/suPixelImage.h"

namespace {

constexpr int kCell = 24;    // one entry's square
constexpr int kGap = 8;      // between the two rows of a pair
constexpr int kPairGap = 16; // between two pairs of rows
constexpr int kCount = 16;   // entries in a row, as in a row of the grid
constexpr uint32_t kBackground = 0xFFFFFF;

struct TRgb {
    int r, g, b;
};

// A row of the palette's entries 0..15, drawn as the grid draws entries:
// squares side by side with a dark outline.
void DrawRow(TPixelImage& image, int top, const TRGBPalette& palette) {
    for (int i = 0; i < kCount; ++i) {
        int r = 0, g = 0, b = 0;
        palette.GetRGB(i, r, g, b);
        const uint32_t color =
            static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
        const int left = i * kCell;
        image.FillRect(left, top, left + kCell, top + kCell, TPixelImage::PixelFromColor(color));
        image.FrameRect(left, top, left + kCell, top + kCell, TPixelImage::PixelFromColor(0x404040));
    }
}

TPixelImage TwoRows(const TRGBPalette& upper, const TRGBPalette& lower) {
    TPixelImage image;
    image.SetSize(kCount * kCell, 2 * kCell + kGap);
    image.FillRect(0, 0, image.Width(), image.Height(), TPixelImage::PixelFromColor(kBackground));
    DrawRow(image, 0, upper);
    DrawRow(image, kCell + kGap, lower);
    return image;
}

bool WritePpm(const TPixelImage& image, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "helppictures: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", image.Width(), image.Height());
    std::vector<unsigned char> row(static_cast<size_t>(image.Width()) * 3);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = image.Pixel(x, y); // 0x00RRGGBB
            row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// Two ramps, each by "Ramp RGB" above the same by "Ramp OKLab": red to green,
// whose RGB middle sinks to a dark olive while the OKLab one lightens evenly,
// and black to white, whose RGB steps crowd into the light half.
TPixelImage RampPicture() {
    const TRgb ends[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 0}, {255, 255, 255}}};
    TPixelImage image;
    image.SetSize(kCount * kCell, 4 * kCell + 2 * kGap + kPairGap);
    image.FillRect(0, 0, image.Width(), image.Height(), TPixelImage::PixelFromColor(kBackground));
    for (int pair = 0; pair < 2; ++pair) {
        TRGBPalette rgb;
        rgb.SetRGB(0, ends[pair][0].r, ends[pair][0].g, ends[pair][0].b);
        rgb.SetRGB(kCount - 1, ends[pair][1].r, ends[pair][1].g, ends[pair][1].b);
        TRGBPalette oklab = rgb;
        rgb.RampRGB(0, kCount);
        oklab.RampOklab(0, kCount);
        const int top = pair * (2 * kCell + kGap + kPairGap);
        DrawRow(image, top, rgb);
        DrawRow(image, top + kCell + kGap, oklab);
    }
    return image;
}

// Strong colours and a few greys: the brightness sort puts pure blue below a
// dark grey, among the darkest; the perceived lightness sort puts it where it
// looks, above the dark grey.
TPixelImage SortPicture() {
    const TRgb colors[kCount] = {
        {0, 0, 255},     {255, 255, 0}, {255, 0, 0},    {0, 160, 0},     {0, 255, 255}, {255, 0, 255},
        {0, 0, 128},     {255, 128, 0}, {128, 0, 160},  {255, 160, 192}, {64, 64, 64},  {0, 128, 128},
        {192, 192, 192}, {128, 64, 32}, {96, 160, 255}, {160, 255, 64},
    };
    TRGBPalette brightness;
    for (int i = 0; i < kCount; ++i)
        brightness.SetRGB(i, colors[i].r, colors[i].g, colors[i].b);
    TRGBPalette lightness = brightness;
    SelectionFlags none{};
    UsageCounts counts{};
    IndexMap map{};
    brightness.SortColors(0, kCount - 1, none, SortKind::skBrightness, counts, map);
    lightness.SortColors(0, kCount - 1, none, SortKind::skLightness, counts, map);
    return TwoRows(brightness, lightness);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: helppictures RAMP.ppm SORT.ppm\n");
        return 2;
    }
    return WritePpm(RampPicture(), argv[1]) && WritePpm(SortPicture(), argv[2]) ? 0 : 1;
}
