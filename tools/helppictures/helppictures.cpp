// Draws the help page's pictures of the perceptual functions with the palette
// code itself: ramps made by "Ramp RGB" above the same ramps made by "Ramp
// OKLab", and a row of colours sorted by brightness above the same row sorted
// by perceived lightness; and a palette with near and equal colours before
// and after "Merge similar colors..." and "Pack used colors", with a small
// frame as loaded beside the same frame remapped to the packed palette. Each
// picture is written as a binary PPM file, which scripts/help-pictures.sh
// turns into the PNG the help page shows; and the first steps of two colour
// cycles, a strip a step.
//
//   helppictures RAMP.ppm SORT.ppm MERGE.ppm CYCLE.ppm

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/apFrameBitmap8.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "imaging/suBitmapStatistics.h"
#include "palette/apColorCycles.h"
#include "palette/apColorGroups.h"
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

// A little scene (sky bands, grass, a ball) over sixteen entries, of which
// 1 repeats 0, 3 and 6 lie just off 2 and 5, 9 repeats 8 and 13 lies just
// off 12; 14 (yellow) and 15 (black) are unused.
constexpr int kFrameWidth = 46;
constexpr int kFrameHeight = 24;
constexpr int kFrameScale = 4;

uint32_t ColorOf(const uint8_t* entries, int index) {
    const uint8_t* e = entries + index * 4;
    return static_cast<uint32_t>(e[0]) | static_cast<uint32_t>(e[1]) << 8 | static_cast<uint32_t>(e[2]) << 16;
}

void DrawFrame(TPixelImage& image, int left, int top, const TFrameBitmap8& frame) {
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const uint8_t index = frame.PixelData()[y * frame.Width() + x];
            image.FillRect(left + x * kFrameScale, top + y * kFrameScale, left + (x + 1) * kFrameScale,
                           top + (y + 1) * kFrameScale,
                           TPixelImage::PixelFromColor(ColorOf(frame.Palette(), index)));
        }
    image.FrameRect(left, top, left + frame.Width() * kFrameScale, top + frame.Height() * kFrameScale,
                    TPixelImage::PixelFromColor(0x404040));
}

// Three rows of the palette (as loaded, after the merge at the default
// tolerance, after the pack) and below them the frame as loaded beside the
// frame as the editor sends it after both: the same picture.
TPixelImage MergePicture() {
    const TRgb colors[kCount] = {
        {30, 40, 110},   {30, 40, 110},   {50, 70, 150}, {52, 70, 150}, {80, 110, 190}, {110, 150, 220},
        {111, 150, 221}, {150, 190, 240}, {60, 120, 40}, {60, 120, 40}, {40, 90, 30},   {90, 60, 30},
        {230, 60, 40},   {231, 61, 41},   {200, 200, 0}, {0, 0, 0},
    };
    TRGBPalette loaded;
    for (int i = 0; i < kPaletteEntries; ++i)
        loaded.SetRGB(i, 0, 0, 0);
    for (int i = 0; i < kCount; ++i)
        loaded.SetRGB(i, colors[i].r, colors[i].g, colors[i].b);

    TFrameBitmap8 frame;
    frame.SetSize(kFrameWidth, kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const int grass[8] = {8, 8, 8, 9, 9, 10, 10, 11};
            int index = y < 16 ? y / 2 : grass[y - 16];
            const int dx = x - 30, dy = y - 9;
            if (dx * dx + dy * dy <= 25)
                index = dx < 0 ? 12 : 13;
            frame.PixelData()[y * kFrameWidth + x] = static_cast<uint8_t>(index);
        }
    frame.SetPalette(loaded.Entries(), true);
    TBitmapStatistics statistics;
    statistics.AddBitmap(frame);

    // The merge, as the editor makes it: counts join, merged entries turn
    // black, their pixels are redirected to the kept entry.
    TRGBPalette merged = loaded;
    UsageCounts counts;
    for (int i = 0; i < kPaletteEntries; ++i)
        counts[i] = statistics.Counts[i];
    SelectionFlags all;
    all.fill(true);
    const TColorGroups groups = GroupSimilarColors(loaded, counts, all, 0.02);
    SelectionFlags used{};
    for (int i = 0; i < kPaletteEntries; ++i)
        used[i] = counts[i] > 0;
    for (int i = 0; i < kPaletteEntries; ++i)
        if (groups.Into[i] >= 0) {
            merged.SetRGB(i, 0, 0, 0);
            used[i] = false;
        }
    IndexMap redirects;
    redirects.fill(-1);
    IndexMap lying;
    for (int i = 0; i < kPaletteEntries; ++i)
        lying[i] = i;
    RedirectPixels(redirects, groups.Into, lying);

    // The pack: used colours first, the free ones behind, pixels following.
    const IndexMap map = PackUsedColors(all, used);
    TRGBPalette packed = merged;
    IndexMap destination;
    destination.fill(-1);
    for (int q = 0; q < kPaletteEntries; ++q) {
        std::copy_n(merged.Entries() + map[q] * 4, 4, packed.Entries() + q * 4);
        destination[map[q]] = q;
    }
    for (int i = 0; i < kPaletteEntries; ++i)
        lying[i] = redirects[i] >= 0 ? redirects[i] : i;
    RedirectPixels(redirects, destination, lying);

    TFrameBitmap8 sent;
    sent.SetSize(kFrameWidth, kFrameHeight);
    frame.CopyRect(sent, MakeRect(0, 0, kFrameWidth, kFrameHeight), true);
    sent.SetPalette(packed.Entries(), false);
    TRGBNearestColorIndex nearest;
    sent.remapColors(nearest, redirects.data());

    const int frameWidth = kFrameWidth * kFrameScale;
    const int rowsHeight = 3 * kCell + 2 * kGap;
    TPixelImage image;
    image.SetSize(kCount * kCell, rowsHeight + kPairGap + kFrameHeight * kFrameScale);
    image.FillRect(0, 0, image.Width(), image.Height(), TPixelImage::PixelFromColor(kBackground));
    DrawRow(image, 0, loaded);
    DrawRow(image, kCell + kGap, merged);
    DrawRow(image, 2 * (kCell + kGap), packed);
    DrawFrame(image, 0, rowsHeight + kPairGap, frame);
    DrawFrame(image, image.Width() - frameWidth, rowsHeight + kPairGap, sent);
    return image;
}

} // namespace

// Sixteen entries: grey, eight shades of water cycling forward and four of
// fire bouncing (ping-pong), both at 10 steps a second; a strip for each of
// the first eight steps, 100 ms apart, as the grid and the paint program
// show them during Play and as baked frames 1 to 8 with a delay of 100 ms.
TPixelImage CyclePicture() {
    TRGBPalette palette;
    for (int i = 0; i < 4; ++i)
        palette.SetRGB(i, 40 + 20 * i, 40 + 20 * i, 40 + 20 * i);
    for (int i = 0; i < 8; ++i) {
        const int wave = i < 4 ? i : 7 - i;
        palette.SetRGB(4 + i, 20 + 25 * wave, 60 + 40 * wave, 140 + 35 * wave);
    }
    const TRgb fire[] = {{120, 20, 0}, {200, 60, 0}, {250, 140, 10}, {255, 230, 120}};
    for (int i = 0; i < 4; ++i)
        palette.SetRGB(12 + i, fire[i].r, fire[i].g, fire[i].b);
    TColorCycles cycles;
    SelectionFlags water{}, flames{};
    for (int i = 4; i < 12; ++i)
        water[static_cast<size_t>(i)] = true;
    for (int i = 12; i < 16; ++i)
        flames[static_cast<size_t>(i)] = true;
    cycles.Add(water);
    cycles.Add(flames);
    cycles.SetDirection(1, CycleDirection::cdPingPong);

    constexpr int kSteps = 8;
    constexpr int kStripGap = 4;
    TPixelImage image;
    image.SetSize(kCount * kCell, kSteps * (kCell + kStripGap) - kStripGap);
    image.FillRect(0, 0, image.Width(), image.Height(), TPixelImage::PixelFromColor(kBackground));
    for (int step = 0; step < kSteps; ++step) {
        TRGBPalette shown = palette;
        cycles.ShowAt(step * 100, palette.Entries(), shown.Entries());
        DrawRow(image, step * (kCell + kStripGap), shown);
    }
    return image;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: helppictures RAMP.ppm SORT.ppm MERGE.ppm CYCLE.ppm\n");
        return 2;
    }
    return WritePpm(RampPicture(), argv[1]) && WritePpm(SortPicture(), argv[2]) &&
                   WritePpm(MergePicture(), argv[3]) && WritePpm(CyclePicture(), argv[4])
               ? 0
               : 1;
}
