#include "imaging/apPixelTranslation.h"

#include <cstring>
#include <memory>
#include <new>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KX_X86_VECTORS 1
#include <immintrin.h>
#endif

// One word of pixels at a time, each byte through the table.
template <typename Word> void TranslateBytesBy(uint8_t* pixels, size_t count, const uint8_t* table) {
    constexpr size_t kBytes = sizeof(Word);
    size_t i = 0;
    for (; i + kBytes <= count; i += kBytes) {
        Word v;
        std::memcpy(&v, pixels + i, kBytes);
        Word r = 0;
        for (size_t k = 0; k < kBytes; ++k)
            r |= Word(table[(v >> (8 * k)) & 0xFF]) << (8 * k);
        std::memcpy(pixels + i, &r, kBytes);
    }
    for (; i < count; ++i)
        pixels[i] = table[pixels[i]];
}

// A table of all 65536 pixel pairs halves the look-ups. The pairs are read,
// looked up and written eight at a time, each as the 16-bit unit it is:
// putting looked-up pairs together into a word, as the byte loop does, costs
// more shifts than the look-ups save, and the units suit 32- and 64-bit
// targets alike. The table is keyed by the unit as the machine reads the two
// bytes, so the byte order does not matter.
bool TranslatePairs(uint8_t* pixels, size_t count, const uint8_t* table) {
    std::unique_ptr<uint16_t[]> pairs(new (std::nothrow) uint16_t[65536]);
    if (!pairs)
        return false;
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second) {
            const uint8_t in[2] = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
            const uint8_t out[2] = {table[first], table[second]};
            uint16_t key = 0;
            std::memcpy(&key, in, 2);
            std::memcpy(&pairs[key], out, 2);
        }
    const uint16_t* pair = pairs.get();
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        uint16_t units[8];
        std::memcpy(units, pixels + i, sizeof units);
        for (uint16_t& unit : units)
            unit = pair[unit];
        std::memcpy(pixels + i, units, sizeof units);
    }
    TranslateBytes(pixels + i, count - i, table);
    return true;
}

template void TranslateBytesBy<uint32_t>(uint8_t*, size_t, const uint8_t*);
template void TranslateBytesBy<uint64_t>(uint8_t*, size_t, const uint8_t*);

void TranslateBytes(uint8_t* pixels, size_t count, const uint8_t* table) {
    TranslateBytesBy<uintptr_t>(pixels, count, table);
}

#if KX_X86_VECTORS
namespace {

// Processors with byte permutes look up 64 pixels at once: two two-register
// permutes cover the low and high 128 entries, the pixel's top bit picks one.
// Kept free of stack spills (seven vector registers, within the eight of the
// 32-bit target) so that no 64-byte aligned stack slot is needed where the
// stack is only 16-byte aligned.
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

// The entry of each pixel among four slices, the first at quarter.
__attribute__((target("avx2"), always_inline)) inline __m256i
LookUpQuarter(const uint8_t* quarter, __m256i index, __m256i bit4, __m256i bit5) {
    const __m256i* slice = reinterpret_cast<const __m256i*>(quarter);
    const __m256i first = _mm256_shuffle_epi8(_mm256_loadu_si256(slice), index);
    const __m256i second = _mm256_shuffle_epi8(_mm256_loadu_si256(slice + 1), index);
    const __m256i third = _mm256_shuffle_epi8(_mm256_loadu_si256(slice + 2), index);
    const __m256i fourth = _mm256_shuffle_epi8(_mm256_loadu_si256(slice + 3), index);
    return _mm256_blendv_epi8(_mm256_blendv_epi8(first, second, bit4),
                              _mm256_blendv_epi8(third, fourth, bit4), bit5);
}

// Without permutes a byte shuffle looks up only 16 entries, so 32 pixels take
// sixteen, one per slice of the table (on the pixels' low four bits), and a
// tree of byte blends picks each pixel's slice by its high four bits, one bit
// a level: bit 4 between neighbouring slices, up to bit 7 between the halves.
// A blend takes its choice from each byte's top bit, where a 16-bit shift
// brings the bit of that level. The slices are loaded at each use, not held
// in registers: sixteen would spill, and a spill of a 32-byte register needs
// a 32-byte aligned stack slot, which the 64-bit Windows compiler does not
// align.
__attribute__((target("avx2"))) void TranslateWithShuffles(uint8_t* pixels, size_t count,
                                                           const uint8_t* table) {
    uint8_t slices[16][32];
    for (int k = 0; k < 16; ++k)
        for (int j = 0; j < 16; ++j)
            slices[k][j] = slices[k][j + 16] = table[k * 16 + j];
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const uint8_t* slice = &slices[0][0];
        // An opaque pointer, so that the slices are loaded here and not hoisted.
        __asm__("" : "+r"(slice));
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        const __m256i index = _mm256_and_si256(x, lowNibble);
        const __m256i bit4 = _mm256_slli_epi16(x, 3), bit5 = _mm256_slli_epi16(x, 2),
                      bit6 = _mm256_slli_epi16(x, 1);
        const __m256i low = _mm256_blendv_epi8(LookUpQuarter(slice, index, bit4, bit5),
                                               LookUpQuarter(slice + 128, index, bit4, bit5), bit6);
        const __m256i high = _mm256_blendv_epi8(LookUpQuarter(slice + 256, index, bit4, bit5),
                                                LookUpQuarter(slice + 384, index, bit4, bit5), bit6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), _mm256_blendv_epi8(low, high, x));
    }
    _mm256_zeroupper();
    TranslateBytes(pixels + i, count - i, table);
}

// Whether the processor (and the system, which must save the wider
// registers) has the instructions of each vector path.
bool HasVbmi() {
    static const bool available = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return available;
}

bool HasAvx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

} // namespace

bool TranslateVbmi(uint8_t* pixels, size_t count, const uint8_t* table) {
    if (!HasVbmi())
        return false;
    TranslateWithPermutes(pixels, count, table);
    return true;
}

bool TranslateAvx2(uint8_t* pixels, size_t count, const uint8_t* table) {
    if (!HasAvx2())
        return false;
    TranslateWithShuffles(pixels, count, table);
    return true;
}

#else
namespace {

bool HasVbmi() {
    return false;
}

bool HasAvx2() {
    return false;
}

} // namespace

bool TranslateVbmi(uint8_t*, size_t, const uint8_t*) {
    return false;
}

bool TranslateAvx2(uint8_t*, size_t, const uint8_t*) {
    return false;
}

#endif

namespace {

bool BytesBy32(uint8_t* pixels, size_t count, const uint8_t* table) {
    TranslateBytesBy<uint32_t>(pixels, count, table);
    return true;
}

bool BytesBy64(uint8_t* pixels, size_t count, const uint8_t* table) {
    TranslateBytesBy<uint64_t>(pixels, count, table);
    return true;
}

constexpr bool kWords64 = sizeof(uintptr_t) == 8;

} // namespace

const TTranslationPath kTranslationPaths[] = {
    {"byte table, 32-bit words", BytesBy32, !kWords64},
    {"byte table, 64-bit words", BytesBy64, kWords64},
    {"pair table", TranslatePairs, true},
    {"AVX2 shuffles", TranslateAvx2, true},
    {"AVX-512 VBMI permutes", TranslateVbmi, true},
};
const size_t kTranslationPathCount = sizeof kTranslationPaths / sizeof kTranslationPaths[0];

// The vector paths where the processor has them; else the pair table, which
// costs about as much to build as translating 128 KiB, for large runs only.
const TTranslationPath& ChooseTranslationPath(size_t count) {
    constexpr size_t kPairTableThreshold = 1 << 20;
    const size_t word = kWords64 ? 1 : 0;
    return HasVbmi()   ? kTranslationPaths[4]
           : HasAvx2() ? kTranslationPaths[3]
           : count >= kPairTableThreshold ? kTranslationPaths[2]
                                          : kTranslationPaths[word];
}

void TranslatePixels(uint8_t* pixels, size_t count, const uint8_t* table) {
    if (!ChooseTranslationPath(count).Translate(pixels, count, table))
        TranslateBytes(pixels, count, table); // the pair table could not be allocated
}
