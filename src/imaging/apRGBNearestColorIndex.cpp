#include "imaging/apRGBNearestColorIndex.h"

#include "imaging/apExactColorTable.h"

#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kEntries = 256;
#if defined(__SSE2__)
// The palette's channels in separate 16-bit lanes, eight entries per vector.
struct TChannelPlanes {
    alignas(16) int16_t Red[kEntries];
    alignas(16) int16_t Green[kEntries];
    alignas(16) int16_t Blue[kEntries];

    explicit TChannelPlanes(const uint8_t* entries) {
        for (int i = 0; i < kEntries; ++i) {
            Red[i] = entries[i * 4];
            Green[i] = entries[i * 4 + 1];
            Blue[i] = entries[i * 4 + 2];
        }
    }
};

// Squared distances of eight entries in unsigned 16-bit lanes, saturated at
// 65535. Each channel's square (at most 65025) fits, so every distance below
// 65535 is exact.
inline __m128i Distances(const TChannelPlanes& planes, int block, __m128i red, __m128i green, __m128i blue) {
    const __m128i dr =
        _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(planes.Red) + block), red);
    const __m128i dg =
        _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(planes.Green) + block), green);
    const __m128i db =
        _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(planes.Blue) + block), blue);
    return _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(dr, dr), _mm_mullo_epi16(dg, dg)),
                          _mm_mullo_epi16(db, db));
}

inline __m128i MinU16(__m128i a, __m128i b) {
    return _mm_sub_epi16(a, _mm_subs_epu16(a, b));
}

// Vector search: the smallest saturated distance first, then the first entry
// that has it, which is the lowest index at the true minimum. Only when no
// entry lies below the saturation point does the exact scalar search decide.
uint8_t NearestByPlanes(const TChannelPlanes& planes, const uint8_t* entries, uint8_t r, uint8_t g,
                        uint8_t b) {
    const __m128i red = _mm_set1_epi16(r);
    const __m128i green = _mm_set1_epi16(g);
    const __m128i blue = _mm_set1_epi16(b);
    __m128i best = _mm_set1_epi16(-1);
    for (int block = 0; block < kEntries / 8; ++block)
        best = MinU16(best, Distances(planes, block, red, green, blue));
    best = MinU16(best, _mm_srli_si128(best, 8));
    best = MinU16(best, _mm_srli_si128(best, 4));
    best = MinU16(best, _mm_srli_si128(best, 2));
    const int minimum = _mm_extract_epi16(best, 0);
    if (minimum == 0xFFFF)
        return TRGBNearestColorIndex::NearestBySearch(entries, r, g, b);
    const __m128i target = _mm_set1_epi16(static_cast<int16_t>(minimum));
    for (int block = 0; block < kEntries / 8; ++block) {
        const int mask =
            _mm_movemask_epi8(_mm_cmpeq_epi16(Distances(planes, block, red, green, blue), target));
        if (mask != 0)
            return static_cast<uint8_t>(block * 8 + __builtin_ctz(static_cast<unsigned>(mask)) / 2);
    }
    return TRGBNearestColorIndex::NearestBySearch(entries, r, g, b);
}
#endif

} // namespace

uint8_t TRGBNearestColorIndex::NearestBySearch(const uint8_t* entries, uint8_t red, uint8_t green,
                                               uint8_t blue) {
    int bestIndex = 0;
    int bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < kEntries; ++i) {
        const int dr = entries[i * 4] - red;
        const int dg = entries[i * 4 + 1] - green;
        const int db = entries[i * 4 + 2] - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = i;
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

// Exact colours are answered from a hash of the palette; the rest are searched
// over all 256 entries. Setting up the vector planes is deferred until the first
// colour that is not in the palette.
bool TRGBNearestColorIndex::FindNearest(const uint8_t* paletteEntries, const uint32_t* colors, int count,
                                        uint8_t* indices) {
    if (count <= 0)
        return true;
    const TExactColorTable exact(paletteEntries);
#if defined(__SSE2__)
    std::optional<TChannelPlanes> planes;
#endif
    for (int i = 0; i < count; ++i) {
        const uint32_t color = colors[i] & 0xFFFFFFu;
        const int found = exact.Find(color);
        if (found >= 0) {
            indices[i] = static_cast<uint8_t>(found);
            continue;
        }
        const uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
#if defined(__SSE2__)
        if (!planes)
            planes.emplace(paletteEntries);
        indices[i] = NearestByPlanes(*planes, paletteEntries, r, g, b);
#else
        indices[i] = NearestBySearch(paletteEntries, r, g, b);
#endif
    }
    return true;
}
