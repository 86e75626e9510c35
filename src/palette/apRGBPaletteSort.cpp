#include "palette/apRGBPalette.h"

#include <algorithm>
#include <utility>

namespace {

struct Rgb {
    int r, g, b;
};

int SortKey(SortKind kind, const Rgb& c, int32_t count) {
    int hue, saturation, brightness;
    switch (kind) {
    case SortKind::skBrightness:
        return TRGBPalette::GrayValue(c.r, c.g, c.b);
    case SortKind::skHue:
        TRGBPalette::RGBToHSB(c.r, c.g, c.b, hue, saturation, brightness);
        return hue;
    case SortKind::skSaturation:
        TRGBPalette::RGBToHSB(c.r, c.g, c.b, hue, saturation, brightness);
        return saturation;
    case SortKind::skPopularity:
        return count;
    default:
        return 0; // an unknown key ties everywhere, so nothing moves
    }
}

// The order of the perceptual sorts, first to last: lightest first by the
// toe-corrected OKLab lightness; or colours by OkLCH hue going down (as the
// hue sort goes), then the near-greys, whose hue means nothing, lightest first.
struct PerceptualKey {
    bool grey;
    double primary;
};

constexpr double kGreyChroma = 0.02;

PerceptualKey PerceptualKeyOf(SortKind kind, const Rgb& c) {
    double L, chroma, hue;
    TRGBPalette::RGBToOklch(c.r, c.g, c.b, L, chroma, hue);
    if (kind == SortKind::skLightness)
        return {false, TRGBPalette::ToeLightness(L)};
    if (chroma < kGreyChroma)
        return {true, L};
    return {false, hue};
}

bool ComesFirst(const PerceptualKey& x, const PerceptualKey& y) {
    if (x.grey != y.grey)
        return !x.grey;
    return x.primary > y.primary;
}

int SquaredDistance(const Rgb& a, const Rgb& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

} // namespace

// With a range (first >= 0) every position of it takes part whatever its
// selection flag, and a last index past the end is taken as 255; without one
// (first < 0) exactly the selected positions take part. Positions that take
// no part never move. Only the colours move; the flags bytes stay with their
// positions.
void TRGBPalette::SortColors(int first, int last, SelectionFlags selection, SortKind kind, UsageCounts counts,
                             IndexMap& map) {
    bool takesPart[kPaletteEntries] = {};
    map.fill(-1);
    if (first >= 0) {
        last = std::min(last, kPaletteEntries - 1);
        for (int p = first; p <= last; ++p)
            takesPart[p] = true;
    } else {
        first = 0;
        last = kPaletteEntries - 1;
        for (int p = 0; p < kPaletteEntries; ++p)
            takesPart[p] = selection[p];
    }
    if (last < first)
        return;
    for (int p = first; p <= last; ++p)
        map[p] = p;

    Rgb arrangement[kPaletteEntries];
    for (int p = first; p <= last; ++p)
        GetRGB(p, arrangement[p].r, arrangement[p].g, arrangement[p].b);

    if (kind == SortKind::skLightness || kind == SortKind::skPerceptualHue) {
        // A stable sort: equal keys keep their order. The taking-part
        // positions, in ascending order, receive the sorted colours.
        struct Item {
            Rgb color;
            int32_t from;
            PerceptualKey key;
        };
        int positions[kPaletteEntries];
        Item items[kPaletteEntries];
        int n = 0;
        for (int p = first; p <= last; ++p) {
            if (!takesPart[p])
                continue;
            items[n] = {arrangement[p], p, PerceptualKeyOf(kind, arrangement[p])};
            positions[n++] = p;
        }
        std::stable_sort(items, items + n,
                         [](const Item& x, const Item& y) { return ComesFirst(x.key, y.key); });
        for (int k = 0; k < n; ++k) {
            arrangement[positions[k]] = items[k].color;
            map[positions[k]] = items[k].from;
        }
    } else if (kind == SortKind::skColor) {
        // A nearest-neighbour chain from white puts similar colours side by
        // side. Scanning upward and replacing only on a strictly smaller
        // distance lets the lowest position win ties; every distance lies
        // below the starting bound.
        int positions[kPaletteEntries];
        int n = 0;
        for (int p = first; p <= last; ++p)
            if (takesPart[p])
                positions[n++] = p;
        bool chosen[kPaletteEntries] = {};
        Rgb chain[kPaletteEntries];
        Rgb current{255, 255, 255};
        for (int k = 0; k < n; ++k) {
            int best = 0;
            int bestDistance = 262144;
            for (int j = 0; j < n; ++j) {
                if (chosen[j])
                    continue;
                const int d = SquaredDistance(current, arrangement[positions[j]]);
                if (d < bestDistance) {
                    best = j;
                    bestDistance = d;
                }
            }
            chosen[best] = true;
            current = arrangement[positions[best]];
            chain[k] = current;
            map[positions[k]] = positions[best];
        }
        for (int k = 0; k < n; ++k)
            arrangement[positions[k]] = chain[k];
    } else {
        // A descending exchange sort: equal keys are never exchanged with each
        // other directly, yet the result is not stable (5 A, 7, 5 B, 9 ends as
        // 9, 7, 5 B, 5 A). A key depends only on its colour or count, so it is
        // computed once and travels with them.
        int key[kPaletteEntries];
        for (int p = first; p <= last; ++p)
            if (takesPart[p])
                key[p] = SortKey(kind, arrangement[p], counts[p]);
        for (int p = first; p < last; ++p) {
            if (!takesPart[p])
                continue;
            for (int q = p + 1; q <= last; ++q) {
                if (takesPart[q] && key[p] < key[q]) {
                    std::swap(arrangement[p], arrangement[q]);
                    std::swap(counts[p], counts[q]);
                    std::swap(map[p], map[q]);
                    std::swap(key[p], key[q]);
                }
            }
        }
    }

    for (int p = first; p <= last; ++p)
        if (takesPart[p])
            SetRGB(p, arrangement[p].r, arrangement[p].g, arrangement[p].b);
}
