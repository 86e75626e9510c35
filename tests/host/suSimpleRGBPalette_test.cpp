/*
 * Checks that TSimpleRGBPalette copies the kPaletteBytes it is given, both at construction and
 * through SetColors. A null block means black at construction but no change afterwards.
 */
#include "host/suSimpleRGBPalette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Byte i is i * 3 + seed modulo 256, so different seeds give different blocks.
std::vector<uint8_t> Block(uint8_t seed) {
    std::vector<uint8_t> block(kPaletteBytes);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 3 + seed);
    return block;
}

TEST(SimpleRGBPalette, KeepsItsOwnCopyOfTheEntries) {
    std::vector<uint8_t> source = Block(1);
    TSimpleRGBPalette palette(source.data());
    source[0] ^= 0xFF;
    EXPECT_EQ(std::vector<uint8_t>(palette.Colors(), palette.Colors() + kPaletteBytes), Block(1));

    const std::vector<uint8_t> next = Block(9);
    palette.SetColors(next.data());
    EXPECT_EQ(std::vector<uint8_t>(palette.Colors(), palette.Colors() + kPaletteBytes), next);
}

TEST(SimpleRGBPalette, MissingEntriesGiveBlackAndChangeNothingLater) {
    TSimpleRGBPalette palette(nullptr);
    EXPECT_EQ(std::vector<uint8_t>(palette.Colors(), palette.Colors() + kPaletteBytes),
              std::vector<uint8_t>(kPaletteBytes, 0));
    const std::vector<uint8_t> block = Block(4);
    palette.SetColors(block.data());
    palette.SetColors(nullptr);
    // Passing the palette its own buffer must leave the colours as they are.
    palette.SetColors(palette.Colors());
    EXPECT_EQ(std::vector<uint8_t>(palette.Colors(), palette.Colors() + kPaletteBytes), block);
}

} // namespace
