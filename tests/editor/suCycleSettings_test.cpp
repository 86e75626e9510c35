#include "editor/suCycleSettings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "editor/suPluginSettings.h"
#include "platform/fake/suFakeIniFile.h"
#include "platform/fake/suFakeRegistry.h"

namespace {

// A set of one cycle over first, first + 1, ..., so every animation of a test
// has cycles of its own.
TColorCycles CyclesFrom(int first, int count = 1) {
    TColorCycles set;
    for (int c = 0; c < count; ++c) {
        TColorCycle cycle;
        cycle.Entries = {first + 3 * c, first + 3 * c + 1, first + 3 * c + 2};
        cycle.RateQuarters = 1 + (first + c) % 240;
        cycle.Direction = static_cast<CycleDirection>((first + c) % 3);
        cycle.On = (first + c) % 2 == 0;
        EXPECT_EQ(set.Add(cycle), "");
    }
    return set;
}

void Store(TFakeIniFile& file, const std::string& name, const TColorCycles& cycles) {
    std::string error;
    ASSERT_TRUE(WriteAnimationCycles(file, name, cycles, error)) << error;
    EXPECT_EQ(error, "");
}

// The file as the platform reads it back from disk.
TFakeIniFile Reopened(const TFakeIniFile& file) {
    TFakeIniFile again;
    again.SetText(file.Text());
    return again;
}

} // namespace

// Any file name, whatever its characters and length, keeps cycles of its own
// in a section whose name the INI format can hold, and they read back after
// the file is written out and read in again. The window's own settings stay
// as they were, so the version before reads the file as it always did.
TEST(CycleSettings, AwkwardFileNamesRoundTrip) {
    const std::vector<std::string> names = {
        "C:\\Quelmar\\anims\\sea.flc",
        "C:\\QUELMAR\\ANIMS\\SEA.FLC",
        "D:\\[draft]\\a=b;c#d.flc",
        "  blanks around  ",
        "\"quoted\"",
        "C:\\Bilder\\M\xC3\xB6we.flc",
        "C:\\\xE9t\xE9\\\xF1.flc",
        "line\r\nbreak",
        "\x01\x7F",
        "C:\\" + std::string(5000, 'x') + ".flc",
    };
    TFakeIniFile file;
    TPluginSettings settings;
    settings.WindowLeft = 33;
    settings.MoveMode = TMoveMode::Swap;
    std::string error;
    ASSERT_TRUE(WritePluginSettings(file, settings, error));
    const std::vector<std::string> settingsKeys = file.Keys("settings");
    for (size_t i = 0; i < names.size(); ++i)
        Store(file, names[i], CyclesFrom(static_cast<int>(10 * i), 1 + static_cast<int>(i % 3)));

    TFakeIniFile reopened = Reopened(file);
    for (size_t i = 0; i < names.size(); ++i) {
        const TAnimationCycles back = ReadAnimationCycles(reopened, names[i]);
        EXPECT_EQ(back.Cycles, CyclesFrom(static_cast<int>(10 * i), 1 + static_cast<int>(i % 3))) << i;
        EXPECT_TRUE(back.Problems.empty()) << i;
    }
    EXPECT_TRUE(ReadAnimationCycles(reopened, "C:\\Quelmar\\anims\\other.flc").Cycles.Empty());
    for (const std::string& section : reopened.Sections()) {
        EXPECT_LE(section.size(), 23u) << section;
        for (const char c : section)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '.') << section;
    }
    EXPECT_EQ(reopened.Keys("settings"), settingsKeys);
    TFakeRegistry registry;
    const TPluginSettings read = ReadPluginSettings(reopened, registry, 800, 600);
    EXPECT_EQ(read.WindowLeft, 33);
    EXPECT_EQ(read.MoveMode, TMoveMode::Swap);

    std::string decoded;
    for (const std::string& name : names) {
        ASSERT_TRUE(DecodeAnimationName(EncodeAnimationName(name), decoded));
        EXPECT_EQ(decoded, name);
    }
    EXPECT_FALSE(DecodeAnimationName("4G", decoded));
    EXPECT_FALSE(DecodeAnimationName("414", decoded));
}

// Only the 32 animations stored last keep their cycles: storing a 33rd
// removes the section of the one stored longest ago, and storing one again
// makes it the newest.
TEST(CycleSettings, KeepsThe32MostRecentAnimations) {
    TFakeIniFile file;
    const auto name = [](int i) { return "C:\\anim" + std::to_string(i) + ".flc"; };
    for (int i = 1; i <= 32; ++i)
        Store(file, name(i), CyclesFrom(i));
    EXPECT_EQ(file.Sections().size(), 33u);
    Store(file, name(1), CyclesFrom(100));
    Store(file, name(33), CyclesFrom(33));
    EXPECT_EQ(file.Sections().size(), 33u);
    EXPECT_EQ(ReadAnimationCycles(file, name(1)).Cycles, CyclesFrom(100));
    EXPECT_TRUE(ReadAnimationCycles(file, name(2)).Cycles.Empty());
    for (int i = 3; i <= 33; ++i)
        EXPECT_EQ(ReadAnimationCycles(file, name(i)).Cycles, CyclesFrom(i)) << i;
    const std::vector<std::string> recent =
        ParseCycleIndex(file.ReadString(kCycleIndexSection, kCycleIndexKey, ""));
    ASSERT_EQ(recent.size(), 32u);
    EXPECT_EQ(recent.front(), AnimationCycleSection(name(33)));
    EXPECT_EQ(recent[1], AnimationCycleSection(name(1)));
    EXPECT_EQ(recent.back(), AnimationCycleSection(name(3)));
}

// "none" (or no name) keeps the cycles for the session: nothing is written.
// Nor is anything written for an animation that never had cycles, and
// storing an empty set removes the animation's section and index entry.
TEST(CycleSettings, SessionOnlyAndEmptySetsWriteNothing) {
    TFakeIniFile file;
    file.SetText("[settings]\r\nwindow.left=3\r\n");
    const std::string before = file.Text();
    for (const char* name : {"none", ""}) {
        Store(file, name, CyclesFrom(1));
        EXPECT_TRUE(ReadAnimationCycles(file, name).Cycles.Empty());
    }
    Store(file, "C:\\plain.flc", TColorCycles());
    EXPECT_EQ(file.Text(), before);

    Store(file, "C:\\a.flc", CyclesFrom(1, 2));
    Store(file, "C:\\b.flc", CyclesFrom(20));
    Store(file, "C:\\a.flc", TColorCycles());
    EXPECT_TRUE(ReadAnimationCycles(file, "C:\\a.flc").Cycles.Empty());
    EXPECT_EQ(file.ReadString(kCycleIndexSection, kCycleIndexKey, ""), AnimationCycleSection("C:\\b.flc"));
    Store(file, "C:\\b.flc", TColorCycles());
    EXPECT_EQ(file.Text(), before);

    file.FailWrites = true;
    std::string error;
    EXPECT_FALSE(WriteAnimationCycles(file, "C:\\a.flc", CyclesFrom(1), error));
    EXPECT_EQ(error, "Unable to write to " + file.Path());
}

// A hand-edited section: the cycles that can run load, each one that cannot
// is skipped and named with its section and key, and the rest of the file is
// untouched. A section that cannot say whose it is gives nothing; one of
// another name with the same hash gives nothing and says nothing.
TEST(CycleSettings, DamagedSectionLoadsNothingWrongAndSaysWhat) {
    const std::string name = "C:\\anims\\fire.flc";
    const std::string section = AnimationCycleSection(name);
    const std::string head = "[settings]\r\nwindow.left=12\r\n[" + section + "]\r\n";
    TFakeIniFile file;
    file.SetText(head + "file=" + EncodeAnimationName(name) +
                 "\r\n"
                 "cycle1=entries=16-31 rate=10 direction=forward on=1\r\n"
                 "cycle2=entries=40-45 rate=70\r\n"
                 "cycle3=entries=30-33\r\n"
                 "cycle5=entries=50,51 speed=3\r\n"
                 "cycle6=entries=60,61 rate=0.5 direction=pingpong on=0\r\n");
    TAnimationCycles read = ReadAnimationCycles(file, name);
    ASSERT_EQ(read.Cycles.Count(), 2);
    EXPECT_EQ(read.Cycles.Cycles()[0].Entries.size(), 16u);
    EXPECT_EQ(read.Cycles.Cycles()[1].Entries, (std::vector<int32_t>{60, 61}));
    EXPECT_EQ(
        read.Problems,
        (std::vector<std::string>{
            "[" + section +
                "] cycle2: The rate 70 is not within 0.25 to 60 steps per second; the cycle was skipped",
            "[" + section + "] cycle3: Entry 30 is already in cycle 1; the cycle was skipped",
            "[" + section +
                "] cycle5: Unknown field 'speed' (expected entries, rate, direction, on); the cycle was "
                "skipped"}));
    TFakeRegistry registry;
    EXPECT_EQ(ReadPluginSettings(file, registry, 800, 600).WindowLeft, 12);

    file.SetText(head + "cycle1=entries=1,2\r\n");
    read = ReadAnimationCycles(file, name);
    EXPECT_TRUE(read.Cycles.Empty());
    ASSERT_EQ(read.Problems.size(), 1u);
    EXPECT_NE(read.Problems[0].find("[" + section + "] file: The key is missing"), std::string::npos);

    file.SetText(head + "file=C:\\anims\\fire.flc\r\ncycle1=entries=1,2\r\n");
    read = ReadAnimationCycles(file, name);
    EXPECT_TRUE(read.Cycles.Empty());
    ASSERT_EQ(read.Problems.size(), 1u);
    EXPECT_NE(read.Problems[0].find("not written as hexadecimal digits"), std::string::npos);

    file.SetText(head + "file=" + EncodeAnimationName("C:\\other.flc") + "\r\ncycle1=entries=1,2\r\n");
    read = ReadAnimationCycles(file, name);
    EXPECT_TRUE(read.Cycles.Empty());
    EXPECT_TRUE(read.Problems.empty());
    // Storing nothing leaves the other name's section alone.
    Store(file, name, TColorCycles());
    EXPECT_EQ(file.Keys(section).size(), 2u);

    EXPECT_EQ(ParseCycleIndex(" junk cycles.12 cycles.0123456789abcdef\tcycles.0123456789ABCDEF x"),
              (std::vector<std::string>{"cycles.0123456789ABCDEF"}));
}
