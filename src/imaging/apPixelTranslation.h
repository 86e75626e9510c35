#pragma once

#include <cstddef>
#include <cstdint>

// Rewriting a run of pixel indices through a 256-byte table (p becomes
// table[p]), the inner loop of frame remapping. TranslatePixels picks the
// fastest variant for the run and the processor; the variants are callable on
// their own so that each can be checked against the others; TranslatePairs and
// TranslateVbmi return false, changing nothing, when their table cannot be
// allocated or the processor lacks byte permutes.
void TranslatePixels(uint8_t* pixels, size_t count, const uint8_t* table);

void TranslateBytes(uint8_t* pixels, size_t count, const uint8_t* table);
bool TranslatePairs(uint8_t* pixels, size_t count, const uint8_t* table);
bool TranslateVbmi(uint8_t* pixels, size_t count, const uint8_t* table);
