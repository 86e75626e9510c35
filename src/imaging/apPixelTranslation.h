#pragma once

#include <cstddef>
#include <cstdint>

// Rewriting a run of pixel indices through a 256-byte table (p becomes
// table[p]), the inner loop of frame remapping. TranslatePixels picks the
// fastest path for the run and the processor. The paths are callable on their
// own so that each can be checked against the others and timed; the ones
// that return bool return false, changing nothing, when their table cannot be
// allocated or the processor lacks their instructions.
//
// The byte loop reads and writes the target's word (32 or 64 bits) at a
// time; both widths are built everywhere, so that a 64-bit machine checks the
// 32-bit build's loop too. The pair table's loop works on 16-bit units, the
// same in both builds.
void TranslatePixels(uint8_t* pixels, size_t count, const uint8_t* table);

template <typename Word> void TranslateBytesBy(uint8_t* pixels, size_t count, const uint8_t* table);
bool TranslateAvx2(uint8_t* pixels, size_t count, const uint8_t* table);
bool TranslateVbmi(uint8_t* pixels, size_t count, const uint8_t* table);

// The target's scalar loops.
void TranslateBytes(uint8_t* pixels, size_t count, const uint8_t* table);
bool TranslatePairs(uint8_t* pixels, size_t count, const uint8_t* table);

// Every path, for the tests and the benchmarks; Shipped marks the ones that
// TranslatePixels may choose in this build (on some processor).
struct TTranslationPath {
    const char* Name;
    bool (*Translate)(uint8_t* pixels, size_t count, const uint8_t* table);
    bool Shipped;
};
extern const TTranslationPath kTranslationPaths[];
extern const size_t kTranslationPathCount;

// The path TranslatePixels takes for a run of count pixels on this processor.
const TTranslationPath& ChooseTranslationPath(size_t count);
