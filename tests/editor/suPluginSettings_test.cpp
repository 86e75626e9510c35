/*
 * Tests reading and writing the plugin's settings against a fake ini file and a fake registry.
 * ReadPluginSettings takes the file, the registry, a screen size and the window's current state,
 * and returns settings that all fall in usable ranges. WritePluginSettings writes sixteen keys
 * under section "settings" and reports a failed write through its error text. A bool, tab or
 * button-group value that cannot be read keeps the current state, and a small window size falls
 * back to 205 x 290. Channel depths fall back to the host preferences in the registry, then to 8.
 * A key in CreatedKeys shows that the host was asked.
 */
#include "editor/suPluginSettings.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/fake/suFakeIniFile.h"
#include "platform/fake/suFakeRegistry.h"

namespace {

// The registry subkey that SetHostPreferences fills with the host's channel preferences; kHostKey
// is its parent, whose creation the tests count to see whether the host was asked.
const char kPreferences[] = "Software\\Tarnwick\\Quelmar\\Preferences";
const char kHostKey[] = "Software\\Tarnwick\\Quelmar";

// Reads against a 1024 x 768 screen, with a default-constructed current state unless a test passes
// its own.
TPluginSettings Read(TFakeIniFile& file, TFakeRegistry& registry,
                     const TPluginSettings& current = TPluginSettings()) {
    return ReadPluginSettings(file, registry, 1024, 768, current);
}

// Values go in as strings so tests can feed the host depths that are not numbers or are out of
// range.
void SetHostPreferences(TFakeRegistry& registry, const char* red, const char* green, const char* blue,
                        const char* stretch) {
    registry.SetString(kPreferences, "redBits", red);
    registry.SetString(kPreferences, "greenBits", green);
    registry.SetString(kPreferences, "blueBits", blue);
    registry.SetString(kPreferences, "stretchChannels", stretch);
}

// With an empty file and registry, the design size 205 x 290 is centred: left (1024 - 205) / 2 =
// 409 and top (768 - 290) / 2 = 239. With no depths in the file, the host key is created exactly
// once.
TEST(PluginSettings, FirstRunGivesTheDesignStateCentred) {
    TFakeIniFile file;
    TFakeRegistry registry;
    const TPluginSettings s = Read(file, registry);
    EXPECT_EQ(s.WindowLeft, (1024 - 205) / 2);
    EXPECT_EQ(s.WindowTop, (768 - 290) / 2);
    EXPECT_EQ(s.WindowWidth, 205);
    EXPECT_EQ(s.WindowHeight, 290);
    EXPECT_EQ(s.ActiveTab, 0);
    EXPECT_TRUE(s.AutoUpdate);
    EXPECT_FALSE(s.RemapColors);
    EXPECT_EQ(s.SelectionModeCE, TSelectionMode::Range);
    EXPECT_EQ(s.MoveMode, TMoveMode::Remove);
    EXPECT_EQ(s.SelectionModeCT, TSelectionMode::Single);
    EXPECT_EQ(s.ChannelRedBits, 8);
    EXPECT_EQ(s.ChannelGreenBits, 8);
    EXPECT_EQ(s.ChannelBlueBits, 8);
    EXPECT_FALSE(s.ChannelStretch);
    EXPECT_EQ(registry.CreatedKeys.count(kHostKey), 1u);
}

// A screen smaller than the window centres it off the screen's left edge; the
// division truncates toward zero (-105 / 2 is -52, not -53).
TEST(PluginSettings, CentresWithTruncationTowardZero) {
    TFakeIniFile file;
    TFakeRegistry registry;
    // On a 100 x 291 screen, left is (100 - 205) / 2 = -52 and top is (291 - 290) / 2 = 0.
    const TPluginSettings s = ReadPluginSettings(file, registry, 100, 291, TPluginSettings());
    EXPECT_EQ(s.WindowLeft, -52);
    EXPECT_EQ(s.WindowTop, 0);
}

// The host stores stretch as stretchChannels, but the file stores it as stretchRgbChannels. The
// depths taken from the host on the first run are written under the file's own names.
TEST(PluginSettings, FirstRunTakesTheHostPreferencesAndSavesThem) {
    TFakeIniFile file;
    TFakeRegistry registry;
    SetHostPreferences(registry, "5", "6", "5", "1");
    const TPluginSettings s = Read(file, registry);
    EXPECT_EQ(s.ChannelRedBits, 5);
    EXPECT_EQ(s.ChannelGreenBits, 6);
    EXPECT_EQ(s.ChannelBlueBits, 5);
    EXPECT_TRUE(s.ChannelStretch);

    std::string error;
    ASSERT_TRUE(WritePluginSettings(file, s, error));
    EXPECT_EQ(file.ReadString("settings", "redBits", ""), "5");
    EXPECT_EQ(file.ReadString("settings", "greenBits", ""), "6");
    EXPECT_EQ(file.ReadString("settings", "blueBits", ""), "5");
    EXPECT_EQ(file.ReadString("settings", "stretchRgbChannels", ""), "1");
}

// Writing gives one CRLF-terminated section in a fixed key order. Bools are written as 0 or 1,
// button groups as their names, and kNoActiveTab as -1.
TEST(PluginSettings, SavesTheFifteenKeysInWritingOrder) {
    TFakeIniFile file;
    TPluginSettings s;
    s.WindowLeft = -20;
    s.WindowTop = 30;
    s.WindowWidth = 400;
    s.WindowHeight = 500;
    s.ActiveTab = kNoActiveTab;
    s.AutoUpdate = false;
    s.RemapColors = true;
    s.SelectionModeCE = TSelectionMode::Rectangle;
    s.MoveMode = TMoveMode::Swap;
    s.SelectionModeCT = TSelectionMode::Range;
    s.ChannelRedBits = 3;
    s.ChannelGreenBits = 4;
    s.ChannelBlueBits = 2;
    s.ChannelStretch = true;
    s.AllFrames = false;
    s.RemapPerceptual = true;
    // Starting from a non-empty text shows that a successful write clears the error.
    std::string error = "stale";
    ASSERT_TRUE(WritePluginSettings(file, s, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(file.Text(), "[settings]\r\n"
                           "window.left=-20\r\nwindow.top=30\r\nwindow.width=400\r\nwindow.height=500\r\n"
                           "area.id=-1\r\nautoUpdate=0\r\nremapColors=1\r\n"
                           "selectionModeCE=rectangleSelect\r\nmoveMode=swapColor\r\n"
                           "selectionModeCT=rangeSelect\r\n"
                           "redBits=3\r\ngreenBits=4\r\nblueBits=2\r\nstretchRgbChannels=1\r\n"
                           "allFrames=0\r\nremapPerceptual=1\r\n");

    // What was written reads back unchanged, without asking the host.
    TFakeRegistry registry;
    SetHostPreferences(registry, "7", "7", "7", "0");
    const TPluginSettings back = Read(file, registry);
    EXPECT_EQ(back.WindowLeft, -20);
    EXPECT_EQ(back.WindowTop, 30);
    EXPECT_EQ(back.WindowWidth, 400);
    EXPECT_EQ(back.WindowHeight, 500);
    EXPECT_EQ(back.ActiveTab, kNoActiveTab);
    EXPECT_FALSE(back.AutoUpdate);
    EXPECT_TRUE(back.RemapColors);
    EXPECT_EQ(back.SelectionModeCE, TSelectionMode::Rectangle);
    EXPECT_EQ(back.MoveMode, TMoveMode::Swap);
    EXPECT_EQ(back.SelectionModeCT, TSelectionMode::Range);
    EXPECT_EQ(back.ChannelRedBits, 3);
    EXPECT_EQ(back.ChannelGreenBits, 4);
    EXPECT_EQ(back.ChannelBlueBits, 2);
    EXPECT_TRUE(back.ChannelStretch);
    EXPECT_FALSE(back.AllFrames);
    EXPECT_TRUE(back.RemapPerceptual);
    // Absent, it is on; any non-zero number is on.
    for (const char* text : {"", "[settings]\r\nallFrames=1\r\n", "[settings]\r\nallFrames=x\r\n"}) {
        TFakeIniFile other;
        TFakeRegistry otherHost;
        other.SetText(text);
        EXPECT_TRUE(Read(other, otherHost).AllFrames) << text;
        EXPECT_FALSE(Read(other, otherHost).RemapPerceptual) << text; // absent, it is off
    }
    EXPECT_TRUE(registry.CreatedKeys.empty());
}

// A failed write returns false, names the file in the error, and makes a single write attempt.
TEST(PluginSettings, FailedWriteNamesTheFileAndStops) {
    TFakeIniFile file("C:\\Program Files\\Quelmar\\plugins\\kromix\\kromix.exe.ini");
    file.FailWrites = true;
    std::string error;
    EXPECT_FALSE(WritePluginSettings(file, TPluginSettings(), error));
    EXPECT_EQ(error, "Unable to write to C:\\Program Files\\Quelmar\\plugins\\kromix\\kromix.exe.ini");
    EXPECT_EQ(file.FailedWrites, 1);
}

// Whole decimal numbers only, with the blanks around them ignored as the
// platform's reader ignores them.
TEST(PluginSettings, ParsesIntegersStrictly) {
    struct TCase {
        const char* Text;
        bool Parsed;
        int32_t Value;
    };
    // Blanks and tabs may surround the number and a single sign is allowed, within the full int32
    // range. One past the maximum, trailing text, an inner blank, an empty or blank text, a lone
    // or doubled sign, a hex or prefixed form, a fraction, an exponent and the non-ASCII bytes are
    // all rejected. The minimum is spelled -2147483647 - 1 because the literal 2147483648 does not
    // fit in an int.
    const TCase cases[] = {
        {"12", true, 12},
        {" 7", true, 7},
        {"7 ", true, 7},
        {"\t9\t", true, 9},
        {"+3", true, 3},
        {"-5", true, -5},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"12abc", false, 0},
        {"1 2", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-3", false, 0},
        {"--3", false, 0},
        {"0x10", false, 0},
        {"$10", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"\xef\xbc\x91", false, 0},
    };
    for (const TCase& c : cases) {
        // The value is checked only when parsing succeeds, so what a failed parse leaves in it is
        // not tested.
        int32_t value = 0;
        EXPECT_EQ(ParseSettingsInteger(c.Text, value), c.Parsed) << '"' << c.Text << '"';
        if (c.Parsed) {
            EXPECT_EQ(value, c.Value) << '"' << c.Text << '"';
        }
    }
}

// Sizes below 205 x 290, negative sizes and text that does not parse all become 205 x 290; sizes
// at or above those are kept.
TEST(PluginSettings, WindowSizeNeverBelowTheDesignSize) {
    struct TCase {
        const char* Width;
        const char* Height;
        int32_t ExpectedWidth;
        int32_t ExpectedHeight;
    };
    const TCase cases[] = {{"100", "10", 205, 290},      {"-400", "-2147483648", 205, 290},
                           {"205", "290", 205, 290},     {"206", "291", 206, 291},
                           {"1600", "1200", 1600, 1200}, {"wide", "12abc", 205, 290}};
    for (const TCase& c : cases) {
        TFakeIniFile file;
        TFakeRegistry registry;
        file.WriteString("settings", "window.width", c.Width);
        file.WriteString("settings", "window.height", c.Height);
        const TPluginSettings s = Read(file, registry);
        EXPECT_EQ(s.WindowWidth, c.ExpectedWidth) << c.Width;
        EXPECT_EQ(s.WindowHeight, c.ExpectedHeight) << c.Height;
    }
}

TEST(PluginSettings, AreaIdOutsideTheTabsMeansNoActiveTab) {
    struct TCase {
        const char* Text;
        int32_t Tab;
    };
    // 0..4 are valid tabs. Numbers outside that range become kNoActiveTab, and text that does not
    // parse keeps the current tab 2. Writing back then stores the resulting tab as a decimal
    // number.
    const TCase cases[] = {{"3", 3},
                           {"0", 0},
                           {"4", 4},
                           {"7", kNoActiveTab},
                           {"5", kNoActiveTab},
                           {"-1", kNoActiveTab},
                           {"-9", kNoActiveTab},
                           {"abc", 2},
                           {"", 2}};
    for (const TCase& c : cases) {
        TFakeIniFile file;
        TFakeRegistry registry;
        file.WriteString("settings", "area.id", c.Text);
        TPluginSettings current;
        current.ActiveTab = 2;
        TPluginSettings s = Read(file, registry, current);
        EXPECT_EQ(s.ActiveTab, c.Tab) << c.Text;
        std::string error;
        ASSERT_TRUE(WritePluginSettings(file, s, error));
        EXPECT_EQ(file.ReadString("settings", "area.id", ""), std::to_string(c.Tab)) << c.Text;
    }
}

TEST(PluginSettings, BooleansAreWholeNumbersNonZeroTrue) {
    // The current states are "Preview" off and "Remap" on, the opposite of
    // the design state, so a text that is no number shows that they are kept.
    struct TCase {
        const char* Text;
        bool AutoUpdate;
        bool RemapColors;
    };
    // Any whole number counts, with non-zero meaning true and blanks ignored, so "-3" and " 0 "
    // are read. Words, "1.0" and an empty text keep the current states.
    const TCase cases[] = {{"1", true, true},     {"0", false, false},   {"-3", true, true},
                           {"2", true, true},     {" 0 ", false, false}, {"yes", false, true},
                           {"true", false, true}, {"1.0", false, true},  {"", false, true}};
    for (const TCase& c : cases) {
        TFakeIniFile file;
        TFakeRegistry registry;
        file.WriteString("settings", "autoUpdate", c.Text);
        file.WriteString("settings", "remapColors", c.Text);
        TPluginSettings current;
        current.AutoUpdate = false;
        current.RemapColors = true;
        const TPluginSettings s = Read(file, registry, current);
        EXPECT_EQ(s.AutoUpdate, c.AutoUpdate) << c.Text;
        EXPECT_EQ(s.RemapColors, c.RemapColors) << c.Text;
    }
}

// Names match exactly, case included; anything else leaves the group as the
// window has it, which here is not the design state.
TEST(PluginSettings, ButtonGroupNamesMatchExactly) {
    // The current state differs from the design state in all three groups, so a name that fails to
    // match visibly keeps these values.
    TPluginSettings current;
    current.SelectionModeCE = TSelectionMode::Single;
    current.MoveMode = TMoveMode::Move;
    current.SelectionModeCT = TSelectionMode::Rectangle;
    struct TCase {
        const char* Ce;
        const char* Move;
        const char* Ct;
        TSelectionMode ExpectedCe;
        TMoveMode ExpectedMove;
        TSelectionMode ExpectedCt;
    };
    // Differences in case, a trailing blank, a trailing control byte, an empty text and a name
    // from another group all fail to match.
    const TCase cases[] = {
        {"rangeSelect", "copyColor", "singleSelect", TSelectionMode::Range, TMoveMode::Copy,
         TSelectionMode::Single},
        {"rectangleSelect", "removeColor", "rangeSelect", TSelectionMode::Rectangle, TMoveMode::Remove,
         TSelectionMode::Range},
        {"RangeSelect", "CopyColor", "SINGLESELECT", TSelectionMode::Single, TMoveMode::Move,
         TSelectionMode::Rectangle},
        {"rangeSelect ", "swapColor\x01", "", TSelectionMode::Single, TMoveMode::Move,
         TSelectionMode::Rectangle},
        {"removeColor", "rangeSelect", "0", TSelectionMode::Single, TMoveMode::Move,
         TSelectionMode::Rectangle},
    };
    for (const TCase& c : cases) {
        TFakeIniFile file;
        TFakeRegistry registry;
        file.WriteString("settings", "selectionModeCE", c.Ce);
        file.WriteString("settings", "moveMode", c.Move);
        file.WriteString("settings", "selectionModeCT", c.Ct);
        const TPluginSettings s = Read(file, registry, current);
        EXPECT_EQ(s.SelectionModeCE, c.ExpectedCe) << c.Ce;
        EXPECT_EQ(s.MoveMode, c.ExpectedMove) << c.Move;
        EXPECT_EQ(s.SelectionModeCT, c.ExpectedCt) << c.Ct;
    }
}

// A depth the palette cannot use falls back to the host's preference, then to
// 8. Without a usable red depth in the file (missing, not a number, -1) the
// host's four values replace the file's channel setting, stretch included.
TEST(PluginSettings, ChannelDepthsAlwaysEndUpUsable) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> File;
        bool HostSubkey;
        int32_t Red, Green, Blue;
        bool Stretch;
        bool AsksHost;
    };
    // With a usable red, only depths that are missing or outside 2..8 come from the host, and
    // stretch stays as the file has it, defaulting to false: "red out of range" replaces only red
    // 12 with the host's 6. A red that is missing, not a number or -1 takes all four host values,
    // so "red not a number" gives 6, 7, 4 and true despite the file's 2 and 0. With no host,
    // everything becomes 8 and stretch false. When all three depths are stored, the host is not
    // asked.
    const std::vector<TCase> cases = {
        {"lone red", {{"redBits", "5"}}, true, 5, 7, 4, false, true},
        {"lone red, no host", {{"redBits", "5"}}, false, 5, 8, 8, false, true},
        {"lone red keeps file stretch",
         {{"redBits", "5"}, {"stretchRgbChannels", "1"}},
         true,
         5,
         7,
         4,
         true,
         true},
        {"red out of range",
         {{"redBits", "12"}, {"greenBits", "3"}, {"blueBits", "4"}},
         true,
         6,
         3,
         4,
         false,
         true},
        {"zero and nine",
         {{"redBits", "2"}, {"greenBits", "0"}, {"blueBits", "9"}},
         true,
         2,
         7,
         4,
         false,
         true},
        {"red not a number",
         {{"redBits", "5x"}, {"greenBits", "2"}, {"stretchRgbChannels", "0"}},
         true,
         6,
         7,
         4,
         true,
         true},
        {"red -1", {{"redBits", "-1"}, {"greenBits", "2"}, {"blueBits", "2"}}, true, 6, 7, 4, true, true},
        {"red -1, no host", {{"redBits", "-1"}, {"stretchRgbChannels", "1"}}, false, 8, 8, 8, false, true},
        {"all stored",
         {{"redBits", "3"}, {"greenBits", "8"}, {"blueBits", "2"}},
         true,
         3,
         8,
         2,
         false,
         false},
    };
    for (const TCase& c : cases) {
        TFakeIniFile file;
        TFakeRegistry registry;
        for (const auto& entry : c.File)
            file.WriteString("settings", entry.first, entry.second);
        // When HostSubkey is false, the registry holds no preferences at all.
        if (c.HostSubkey)
            SetHostPreferences(registry, "6", "7", "4", "1");
        const TPluginSettings s = Read(file, registry);
        EXPECT_EQ(s.ChannelRedBits, c.Red) << c.Name;
        EXPECT_EQ(s.ChannelGreenBits, c.Green) << c.Name;
        EXPECT_EQ(s.ChannelBlueBits, c.Blue) << c.Name;
        EXPECT_EQ(s.ChannelStretch, c.Stretch) << c.Name;
        EXPECT_EQ(registry.CreatedKeys.count(kHostKey), c.AsksHost ? 1u : 0u) << c.Name;
    }

    // Host values the palette cannot use either end at 8.
    TFakeIniFile file;
    file.WriteString("settings", "redBits", "4");
    TFakeRegistry registry;
    SetHostPreferences(registry, "5", "16", "1", "1");
    const TPluginSettings s = Read(file, registry);
    EXPECT_EQ(s.ChannelRedBits, 4);
    EXPECT_EQ(s.ChannelGreenBits, 8);
    EXPECT_EQ(s.ChannelBlueBits, 8);
}

// Whatever the file holds, every value comes out as the window can use it.
TEST(PluginSettings, GarbageFilesGiveUsableValues) {
    TFakeIniFile file;
    TFakeRegistry registry;
    // The explicit length keeps only the first 18 bytes of the first literal. The rest adds lines
    // that do not parse, a broken header, doubled and missing parts around '=', and stray bytes
    // before a name. Every checked value still comes out as the design state.
    file.SetText(std::string("\xff\xfe[settings]\r\nwindow.width=\x00\x01", 18) +
                 "\nwindow.left=12abc\n[settings\narea.id==3\nredBits=+\ngreenBits\n=5\n"
                 "selectionModeCE=\xe2\x80\x8brangeSelect\n\n\n[]\n=\n");
    const TPluginSettings s = Read(file, registry);
    EXPECT_EQ(s.WindowLeft, (1024 - 205) / 2);
    EXPECT_EQ(s.WindowWidth, 205);
    EXPECT_EQ(s.ActiveTab, 0);
    EXPECT_EQ(s.ChannelRedBits, 8);
    EXPECT_EQ(s.SelectionModeCE, TSelectionMode::Range);

    // These are the sixteen keys WritePluginSettings writes.
    const char* const keys[] = {"window.left", "window.top",      "window.width",       "window.height",
                                "area.id",     "autoUpdate",      "remapColors",        "redBits",
                                "greenBits",   "blueBits",        "stretchRgbChannels", "selectionModeCE",
                                "moveMode",    "selectionModeCT", "allFrames",          "remapPerceptual"};
    // Pieces combine into valid numbers and names, values at and past the int32 limits, lone
    // signs, blanks and a non-ASCII byte.
    const char* const pieces[] = {"0",          "1",           "2",           "8",        "9",    "-",
                                  "+",          " ",           "\t",          "x",        "\x80", "-1",
                                  "2147483647", "99999999999", "rangeSelect", "copyColor"};
    // The fixed seed makes every run try the same 2000 files.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        TFakeIniFile noisy;
        TFakeRegistry host;
        for (const char* key : keys) {
            // Each key is left out one time in three. Otherwise it gets 0 to 3 pieces joined, so
            // an empty value is possible.
            if (random() % 3 == 0)
                continue;
            std::string value;
            for (unsigned n = random() % 4; n > 0; --n)
                value += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
            noisy.WriteString("settings", key, value);
        }
        // Half the rounds also give the host random depths drawn from the 16 pieces, with stretch
        // on.
        if (random() % 2 == 0)
            SetHostPreferences(host, pieces[random() % 16], pieces[random() % 16], pieces[random() % 16],
                               "1");
        const TPluginSettings r = Read(noisy, host);
        // Whatever was read must satisfy the window's limits, and the file text is printed to
        // reproduce a failure.
        ASSERT_GE(r.WindowWidth, 205) << noisy.Text();
        ASSERT_GE(r.WindowHeight, 290) << noisy.Text();
        ASSERT_TRUE(r.ActiveTab >= -1 && r.ActiveTab <= 4) << noisy.Text();
        for (int32_t bits : {r.ChannelRedBits, r.ChannelGreenBits, r.ChannelBlueBits})
            ASSERT_TRUE(bits >= 2 && bits <= 8) << noisy.Text();
    }
}

} // namespace
