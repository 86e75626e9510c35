#include "imaging/apOklabNearestColorIndex.h"

#include "imaging/apExactColorTable.h"
#include "palette/apRGBPalette.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int kEntries = 256;

// The palette in OKLab, its entries ordered by lightness: a search walks out
// from the asked lightness in both directions and stops once the lightness
// difference alone exceeds the best distance found, which leaves most entries
// of a real palette unvisited.
class TLightnessOrder {
public:
    explicit TLightnessOrder(const uint8_t* entries) {
        Lab lab[kEntries];
        for (int i = 0; i < kEntries; ++i) {
            TRGBPalette::RGBToOklab(entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2], lab[i].L,
                                    lab[i].a, lab[i].b);
            m_index[i] = static_cast<uint8_t>(i);
        }
        std::stable_sort(m_index, m_index + kEntries,
                         [&](uint8_t x, uint8_t y) { return lab[x].L < lab[y].L; });
        for (int k = 0; k < kEntries; ++k)
            m_lab[k] = lab[m_index[k]];
    }

    // The nearest entry, the lowest index among equally near ones: every entry
    // whose lightness difference alone is not above the best is looked at.
    uint8_t Nearest(int r, int g, int b) const {
        Lab want;
        TRGBPalette::RGBToOklab(r, g, b, want.L, want.a, want.b);
        const Lab* start =
            std::lower_bound(m_lab, m_lab + kEntries, want.L, [](const Lab& x, double L) { return x.L < L; });
        int down = static_cast<int>(start - m_lab) - 1, up = down + 1;
        int best = kEntries;
        double bestDistance = std::numeric_limits<double>::infinity();
        while (down >= 0 || up < kEntries) {
            const double below = down >= 0 ? Square(want.L - m_lab[down].L) : bestDistance + 1;
            const double above = up < kEntries ? Square(m_lab[up].L - want.L) : bestDistance + 1;
            if (std::min(below, above) > bestDistance)
                break;
            const int k = below <= above ? down-- : up++;
            const double distance =
                Square(m_lab[k].L - want.L) + Square(m_lab[k].a - want.a) + Square(m_lab[k].b - want.b);
            if (distance < bestDistance || (distance == bestDistance && m_index[k] < best)) {
                bestDistance = distance;
                best = m_index[k];
            }
        }
        return static_cast<uint8_t>(best);
    }

private:
    struct Lab {
        double L, a, b;
    };

    static double Square(double x) { return x * x; }

    Lab m_lab[kEntries];
    uint8_t m_index[kEntries];
};

} // namespace

// Exact colours are answered from a hash of the palette, so an entry holding
// the asked colour always wins; the palette is converted to OKLab only when a
// colour is not in it.
bool TOklabNearestColorIndex::FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                                          uint8_t* indices) {
    if (count <= 0)
        return true;
    const TExactColorTable exact(paletteEntries);
    std::optional<TLightnessOrder> order;
    for (int k = 0; k < count; ++k) {
        const int found = exact.Find(colors[k]);
        if (found >= 0) {
            indices[k] = static_cast<uint8_t>(found);
            continue;
        }
        if (!order)
            order.emplace(paletteEntries);
        indices[k] = order->Nearest(colors[k] & 0xFF, (colors[k] >> 8) & 0xFF, (colors[k] >> 16) & 0xFF);
    }
    return true;
}
