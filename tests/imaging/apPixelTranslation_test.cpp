#include "imaging/apPixelTranslation.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Every path must give what one look-up per byte gives, for runs that start
// on every offset within a vector and end inside and on the edges of each
// path's blocks: frames of odd sizes as well as a large one. A path this
// processor lacks cannot be checked here; the test names it in its output
// (and as the property "not_run") rather than pass it over in silence.
TEST(PixelTranslation, EveryPathMatchesOneLookupPerByte) {
    std::mt19937 random(99);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(random());
    struct TRun {
        size_t offset, width, height;
    };
    const TRun runs[] = {{0, 0, 0},    {1, 1, 1},    {3, 7, 1},     {5, 3, 3},      {0, 8, 1},  {7, 9, 1},
                         {2, 31, 1},   {0, 32, 1},   {13, 33, 1},   {1, 63, 1},     {0, 64, 1}, {31, 65, 1},
                         {63, 13, 11}, {17, 127, 3}, {9, 321, 199}, {3, 1023, 1025}};
    std::vector<std::string> notRun;
    for (size_t p = 0; p < kTranslationPathCount; ++p) {
        const TTranslationPath& path = kTranslationPaths[p];
        bool ran = false;
        for (const TRun& run : runs) {
            const size_t length = run.width * run.height;
            // The bytes before and after the run must stay untouched.
            std::vector<uint8_t> original(run.offset + length + 2);
            for (uint8_t& byte : original)
                byte = static_cast<uint8_t>(random());
            std::vector<uint8_t> expected = original;
            for (size_t i = run.offset; i < run.offset + length; ++i)
                expected[i] = table[expected[i]];
            std::vector<uint8_t> pixels = original;
            SCOPED_TRACE(testing::Message() << path.Name << ", " << run.width << " x " << run.height
                                            << " at offset " << run.offset);
            if (!path.Translate(pixels.data() + run.offset, length, table)) {
                ASSERT_EQ(pixels, original); // not available here: nothing changed
                continue;
            }
            ran = true;
            ASSERT_EQ(pixels, expected);
        }
        if (!ran)
            notRun.push_back(path.Name);
    }
    std::string names;
    for (const std::string& name : notRun)
        names += (names.empty() ? "" : "; ") + name;
    if (!names.empty()) {
        std::printf("NOTE: not checked on this processor, which lacks its instructions: %s\n", names.c_str());
        RecordProperty("not_run", names);
    }

    // The path TranslatePixels chooses, on the pair table's threshold too: one
    // that ships in this build.
    for (const size_t length : {size_t(1000), size_t(1) << 20, (size_t(1) << 20) + 13}) {
        EXPECT_TRUE(ChooseTranslationPath(length).Shipped) << ChooseTranslationPath(length).Name;
        std::vector<uint8_t> pixels(length);
        for (uint8_t& byte : pixels)
            byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> expected = pixels;
        for (uint8_t& byte : expected)
            byte = table[byte];
        TranslatePixels(pixels.data(), length, table);
        ASSERT_EQ(pixels, expected) << length;
    }
}
