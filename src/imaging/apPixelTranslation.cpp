#include "imaging/apPixelTranslation.h"

#include <cstring>
#include <memory>
#include <new>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

// Eight pixels per load and store, each through the byte table.
void TranslateBytes(uint8_t* pixels, size_t count, const uint8_t* table) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t v;
        std::memcpy(&v, pixels + i, 8);
        const uint64_t r = uint64_t(table[v & 0xFF]) | uint64_t(table[(v >> 8) & 0xFF]) << 8 |
                           uint64_t(table[(v >> 16) & 0xFF]) << 16 | uint64_t(table[(v >> 24) & 0xFF]) << 24 |
                           uint64_t(table[(v >> 32) & 0xFF]) << 32 | uint64_t(table[(v >> 40) & 0xFF]) << 40 |
                           uint64_t(table[(v >> 48) & 0xFF]) << 48 | uint64_t(table[v >> 56]) << 56;
        std::memcpy(pixels + i, &r, 8);
    }
    for (; i < count; ++i)
        pixels[i] = table[pixels[i]];
}

// A table of all 65536 pixel pairs halves the look-ups.
bool TranslatePairs(uint8_t* pixels, size_t count, const uint8_t* table) {
    std::unique_ptr<uint16_t[]> pairs(new (std::nothrow) uint16_t[65536]);
    if (!pairs)
        return false;
    for (int high = 0; high < 256; ++high)
        for (int low = 0; low < 256; ++low)
            pairs[low | high << 8] = static_cast<uint16_t>(table[low] | table[high] << 8);
    const uint16_t* pair = pairs.get();
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t v;
        std::memcpy(&v, pixels + i, 8);
        const uint64_t r = uint64_t(pair[v & 0xFFFF]) | uint64_t(pair[(v >> 16) & 0xFFFF]) << 16 |
                           uint64_t(pair[(v >> 32) & 0xFFFF]) << 32 | uint64_t(pair[v >> 48]) << 48;
        std::memcpy(pixels + i, &r, 8);
    }
    TranslateBytes(pixels + i, count - i, table);
    return true;
}

#if defined(__GNUC__) && defined(__x86_64__)
namespace {

// Processors with byte permutes look up 64 pixels at once: two two-register
// permutes cover the low and high 128 entries, the pixel's top bit picks one.
// Kept free of stack spills (seven vector registers) so that no 64-byte
// aligned stack slot is needed where the stack is only 16-byte aligned.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
TranslateWithPermutes(uint8_t* pixels, size_t count, const uint8_t* table) {
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i x = _mm512_loadu_si512(pixels + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, x, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, x, t3);
        _mm512_storeu_si512(pixels + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high));
    }
    // The compiler leaves the upper vector halves dirty on its tail call; every
    // later legacy vector instruction (the nearest-entry search) would then run
    // several times slower.
    _mm256_zeroupper();
    TranslateBytes(pixels + i, count - i, table);
}

} // namespace

bool TranslateVbmi(uint8_t* pixels, size_t count, const uint8_t* table) {
    static const bool available = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    if (!available)
        return false;
    TranslateWithPermutes(pixels, count, table);
    return true;
}
#else
bool TranslateVbmi(uint8_t*, size_t, const uint8_t*) {
    return false;
}
#endif

// The pair table costs about as much to build as translating 128 KiB, so only
// large runs use it.
void TranslatePixels(uint8_t* pixels, size_t count, const uint8_t* table) {
    if (TranslateVbmi(pixels, count, table))
        return;
    constexpr size_t kPairTableThreshold = 1 << 20;
    if (count >= kPairTableThreshold && TranslatePairs(pixels, count, table))
        return;
    TranslateBytes(pixels, count, table);
}
