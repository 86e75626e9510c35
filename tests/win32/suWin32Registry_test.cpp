/*
 * Tests reading the host's channel preferences through the real registry under HKEY_CURRENT_USER.
 * The fixture deletes the host's whole key tree before and after each test, so each test starts
 * with no key. Values are written straight through the registry API, and the tests check which
 * ones count and which fall back to the defaults of 8 bits and no stretch.
 */
#include "platform/win32/suWin32Registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "host/suHostPreferences.h"

// The host's preferences as the plugin reads them from the real registry.
namespace {

const char kHostKey[] = "Software\\Tarnwick\\Quelmar";
const char kPreferencesKey[] = "Software\\Tarnwick\\Quelmar\\Preferences";

class HostPreferencesInRegistry : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kHostKey); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kHostKey); }

    void SetString(const char* name, const std::string& text) {
        // The stored size counts the terminating null, as REG_SZ data requires.
        ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kPreferencesKey, name, REG_SZ, text.c_str(),
                                  static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
    }

    TWin32Registry registry;
};

// Numbers in other value types and depths outside 2..8 count as missing.
TEST_F(HostPreferencesInRegistry, StringValuesAreReadOthersGiveDefaults) {
    SetString("redBits", "5");
    SetString("greenBits", "6");
    const DWORD five = 5;
    // The DWORD 5 is ignored and blueBits reads as the default 8.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kPreferencesKey, "blueBits", REG_DWORD, &five, sizeof five),
              ERROR_SUCCESS);
    SetString("stretchChannels", "1");
    THostChannelPreferences preferences = ReadHostPreferences(registry);
    EXPECT_EQ(preferences.RedBits, 5);
    EXPECT_EQ(preferences.GreenBits, 6);
    EXPECT_EQ(preferences.BlueBits, 8);
    EXPECT_TRUE(preferences.Stretch);

    // Text that is not a number, or a depth of 16 or 0, gives the default 8.
    SetString("redBits", "abc");
    SetString("greenBits", "16");
    SetString("blueBits", "0");
    preferences = ReadHostPreferences(registry);
    EXPECT_EQ(preferences.RedBits, 8);
    EXPECT_EQ(preferences.GreenBits, 8);
    EXPECT_EQ(preferences.BlueBits, 8);
}

TEST_F(HostPreferencesInRegistry, MissingSubkeyGivesDefaultsAndCreatesTheKey) {
    const THostChannelPreferences preferences = ReadHostPreferences(registry);
    EXPECT_EQ(preferences.RedBits, 8);
    EXPECT_EQ(preferences.GreenBits, 8);
    EXPECT_EQ(preferences.BlueBits, 8);
    EXPECT_FALSE(preferences.Stretch);
    HKEY key = nullptr;
    // Reading with the Preferences subkey missing still leaves the host key in place.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kHostKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace
