#include "imaging/apPixelTranslation.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

// Every variant must give what one look-up per byte gives, for runs that end
// inside and on the edges of each variant's blocks.
TEST(PixelTranslation, EveryVariantMatchesOneLookupPerByte) {
    std::mt19937 random(99);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(random());
    using Variant = bool (*)(uint8_t*, size_t, const uint8_t*);
    const std::pair<const char*, Variant> variants[] = {
        {"bytes", [](uint8_t* p, size_t n, const uint8_t* t) { return TranslateBytes(p, n, t), true; }},
        {"pairs", TranslatePairs},
        {"permutes", TranslateVbmi},
        {"chosen", [](uint8_t* p, size_t n, const uint8_t* t) { return TranslatePixels(p, n, t), true; }},
    };
    const size_t lengths[] = {0, 1, 7, 8, 9, 63, 64, 65, 127, 1000, (1u << 20) + 13};
    for (const size_t length : lengths) {
        // One byte on each side must stay untouched.
        std::vector<uint8_t> original(length + 2);
        for (uint8_t& byte : original)
            byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> expected = original;
        for (size_t i = 1; i <= length; ++i)
            expected[i] = table[expected[i]];
        for (const auto& variant : variants) {
            SCOPED_TRACE(testing::Message() << variant.first << ", " << length << " bytes");
            std::vector<uint8_t> pixels = original;
            if (!variant.second(pixels.data() + 1, length, table)) {
                EXPECT_EQ(pixels, original); // not available here: nothing changed
                continue;
            }
            ASSERT_EQ(pixels, expected);
        }
    }
}
