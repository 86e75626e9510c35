/*
 * Tests how three channel bit depths and a stretch flag are read from the host's registry key.
 * ReadHostPreferences gathers the values under that path, and ParseHostPreferences turns name,
 * type and text triples into settings. A missing or unusable depth defaults to 8, and stretch
 * defaults to false. Value names match regardless of case, as "BLUEBITS" shows.
 */
#include "host/suHostPreferences.h"

#include <gtest/gtest.h>

#include "platform/fake/suFakeRegistry.h"

namespace {

const char kPath[] = "Software\\Tarnwick\\Quelmar\\Preferences";

TEST(HostPreferences, ReadsTheFourStringValues) {
    TFakeRegistry registry;
    registry.SetString(kPath, "redBits", "5");
    registry.SetString(kPath, "greenBits", "6");
    registry.SetString(kPath, "BLUEBITS", "5");
    registry.SetString(kPath, "stretchChannels", "1");
    const THostChannelPreferences p = ReadHostPreferences(registry);
    EXPECT_EQ(p.RedBits, 5);
    EXPECT_EQ(p.GreenBits, 6);
    EXPECT_EQ(p.BlueBits, 5);
    EXPECT_TRUE(p.Stretch);
    // Reading records the parent key in the fake's CreatedKeys.
    EXPECT_EQ(registry.CreatedKeys.count("Software\\Tarnwick\\Quelmar"), 1u);
}

TEST(HostPreferences, MissingSubkeyGivesDefaults) {
    TFakeRegistry registry;
    registry.SetString("Software\\Tarnwick\\Quelmar\\Other", "redBits", "5");
    // A value under a sibling subkey is ignored, so every field keeps its default.
    const THostChannelPreferences p = ReadHostPreferences(registry);
    EXPECT_EQ(p.RedBits, 8);
    EXPECT_EQ(p.GreenBits, 8);
    EXPECT_EQ(p.BlueBits, 8);
    EXPECT_FALSE(p.Stretch);
}

// A value that is no number, of another type, or a depth the palette cannot
// use (0 divides by zero when stretching, 16 indexes past the mask table)
// counts as missing.
TEST(HostPreferences, UnusableValuesGiveTheirDefault) {
    struct TCase {
        const char* Text;
        bool IsString;
        int32_t Bits;
    };
    // A leading blank is accepted (" 6" gives 6) but a trailing one is not ("6 " gives 8). "1" is
    // refused while "2" is kept. A value of the non-string type is refused even when its text is a
    // valid number.
    const TCase cases[] = {{"abc", true, 8}, {"", true, 8},  {"6 ", true, 8}, {" 6", true, 6},
                           {"0", true, 8},   {"1", true, 8}, {"2", true, 2},  {"16", true, 8},
                           {"-1", true, 8},  {"5", false, 8}};
    for (const TCase& c : cases) {
        // The same text is fed to greenBits and stretchChannels in each case. The check on RedBits
        // shows that one bad value does not disturb the others.
        std::vector<TRegistryValue> values{{"greenBits", c.IsString, c.Text},
                                           {"stretchChannels", c.IsString, c.Text}};
        const THostChannelPreferences p = ParseHostPreferences(values);
        EXPECT_EQ(p.GreenBits, c.Bits) << c.Text << " string " << c.IsString;
        EXPECT_EQ(p.RedBits, 8);
    }
    // stretchChannels is true for any nonzero integer string, including negative ones. Non-numbers
    // and non-string values read as false.
    EXPECT_TRUE(ParseHostPreferences({{"stretchChannels", true, "-3"}}).Stretch);
    EXPECT_FALSE(ParseHostPreferences({{"stretchChannels", true, "0"}}).Stretch);
    EXPECT_FALSE(ParseHostPreferences({{"stretchChannels", true, "yes"}}).Stretch);
    EXPECT_FALSE(ParseHostPreferences({{"stretchChannels", false, ""}}).Stretch);
}

} // namespace
