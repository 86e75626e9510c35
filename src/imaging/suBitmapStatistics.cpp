#include "imaging/suBitmapStatistics.h"

#include <cstring>

#include "imaging/apFrameBitmap8.h"

namespace {

constexpr int kEntries = 256;
constexpr int64_t kMaxCount = 0x7FFFFFFF;

// Counts stay 32-bit (the history stores them so), but one colour over many
// large frames passes 2^31: it stays at the largest count instead of wrapping
// negative and turning a heavily used colour into an unused one.
inline int32_t SaturatedSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    return static_cast<int32_t>(sum > kMaxCount ? kMaxCount : sum);
}

inline int MapEntry(const IndexMap& map, int k) {
    const int32_t s = map[k];
    return s >= 0 && s < kEntries ? s : -1;
}

} // namespace

TBitmapStatistics::TBitmapStatistics() {
    Reset();
}

void TBitmapStatistics::Reset() {
    std::memset(Counts, 0, sizeof Counts);
    UpdateUsed();
}

void TBitmapStatistics::UpdateUsed() {
    for (int i = 0; i < kEntries; ++i) {
        Used[i] = Counts[i] > 0;
        Unused[i] = !Used[i];
    }
}

// Four partial tables let consecutive equal pixels (the common case: flat
// areas) increment different counters, so an increment need not wait for the
// store of the previous one. One frame holds fewer than 2^32 pixels, so the
// partial tables cannot wrap.
void TBitmapStatistics::AddBitmap(const TFrameBitmap8& frame) {
    const uint8_t* pixels = frame.PixelData();
    const size_t count = pixels != nullptr ? static_cast<size_t>(frame.PixelCount()) : 0;
    uint32_t partial[4][kEntries] = {};
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t v;
        std::memcpy(&v, pixels + i, 8);
        ++partial[0][v & 0xFF];
        ++partial[1][(v >> 8) & 0xFF];
        ++partial[2][(v >> 16) & 0xFF];
        ++partial[3][(v >> 24) & 0xFF];
        ++partial[0][(v >> 32) & 0xFF];
        ++partial[1][(v >> 40) & 0xFF];
        ++partial[2][(v >> 48) & 0xFF];
        ++partial[3][v >> 56];
    }
    for (; i < count; ++i)
        ++partial[0][pixels[i]];
    for (int k = 0; k < kEntries; ++k) {
        const int64_t added = int64_t(partial[0][k]) + partial[1][k] + partial[2][k] + partial[3][k];
        Counts[k] = SaturatedSum(Counts[k], added);
    }
    UpdateUsed();
}

// Position k takes the count of its source s. The two counts are added only
// when the colours at k and s are equal and s keeps its own colour: in a
// permutation (flip, sort, swap) s receives another colour and its pixels with
// it, so adding would count them twice, and repeated flips would double the
// counts until they overflow. Map values outside -1..255 count as untouched.
void TBitmapStatistics::ApplyMapping(const IndexMap& map, const TRGBPalette& palette, bool clearSources) {
    int32_t next[kEntries];
    std::memcpy(next, Counts, sizeof next);
    for (int k = 0; k < kEntries; ++k) {
        const int s = MapEntry(map, k);
        if (s == -1 || s == k)
            continue;
        const int sourceTarget = MapEntry(map, s);
        const bool sourceKeepsColor = sourceTarget == -1 || sourceTarget == s;
        if (sourceKeepsColor && palette.GetColor(k) == palette.GetColor(s))
            next[k] = SaturatedSum(Counts[k], Counts[s]);
        else
            next[k] = Counts[s];
    }
    if (clearSources) {
        for (int k = 0; k < kEntries; ++k) {
            const int s = MapEntry(map, k);
            if (s != -1 && MapEntry(map, s) == -1)
                next[s] = 0;
        }
    }
    std::memcpy(Counts, next, sizeof Counts);
    UpdateUsed();
}
