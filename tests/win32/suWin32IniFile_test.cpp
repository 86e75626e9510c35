/*
 * Tests the settings file class against real files through the platform's profile-string
 * functions. The fixture picks a temporary path per process and deletes that file before and after
 * each test, so every test starts with no file. The tests cover writing the plugin settings as
 * exact text and reading them back, tolerant reading of hand-edited files, animation cycles stored
 * under arbitrary names and removed again, and failures on paths that cannot be written.
 */
#include "platform/win32/suWin32IniFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "editor/suCycleSettings.h"
#include "editor/suPluginSettings.h"
#include "platform/fake/suFakeRegistry.h"

// The settings file through the platform's profile-string functions.
namespace {

class SettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[MAX_PATH + 1] = {};
        ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
        // The process id in the name keeps test processes running side by side from sharing one
        // file.
        m_path =
            std::string(folder) + "kromix_settings_test_" + std::to_string(GetCurrentProcessId()) + ".ini";
        // A file left by an earlier run that was stopped is removed, so reads never see old keys.
        DeleteFileA(m_path.c_str());
    }
    void TearDown() override { DeleteFileA(m_path.c_str()); }

    // Reads raw bytes, so line endings and key order can be compared exactly.
    std::string FileText() const {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_path;
};

TEST(Win32IniFile, SettingsFileIsTheExecutablesPathWithIniAppended) {
    const std::string path = ExecutableIniPath();
    const std::string tail = "win32_tests.exe.ini";
    ASSERT_GT(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    // A drive letter followed by a backslash shows the path is absolute, not relative to the
    // working folder.
    EXPECT_NE(path.find(":\\"), std::string::npos) << path;
}

TEST_F(SettingsFileOnDisk, SavedSettingsReadBackInWritingOrder) {
    TWin32IniFile file(m_path);
    TPluginSettings s;
    s.WindowLeft = -7;
    s.ActiveTab = kNoActiveTab;
    s.MoveMode = TMoveMode::Copy;
    s.ChannelRedBits = 5;
    s.ChannelGreenBits = 6;
    s.ChannelBlueBits = 5;
    s.ChannelStretch = true;
    std::string error;
    ASSERT_TRUE(WritePluginSettings(file, s, error)) << error;
    // Fields the test leaves alone appear with their default values, kNoActiveTab is written as
    // area.id=-1, and every line ends in CR LF in the fixed writing order.
    EXPECT_EQ(FileText(),
              "[settings]\r\n"
              "window.left=-7\r\nwindow.top=0\r\nwindow.width=205\r\nwindow.height=290\r\n"
              "area.id=-1\r\nautoUpdate=1\r\nremapColors=0\r\n"
              "selectionModeCE=rangeSelect\r\nmoveMode=copyColor\r\nselectionModeCT=singleSelect\r\n"
              "redBits=5\r\ngreenBits=6\r\nblueBits=5\r\nstretchRgbChannels=1\r\nallFrames=1\r\n"
              "remapPerceptual=0\r\n");

    TFakeRegistry registry;
    const TPluginSettings back = ReadPluginSettings(file, registry, 800, 600);
    EXPECT_EQ(back.WindowLeft, -7);
    EXPECT_EQ(back.ActiveTab, kNoActiveTab);
    EXPECT_EQ(back.MoveMode, TMoveMode::Copy);
    EXPECT_EQ(back.ChannelGreenBits, 6);
    EXPECT_TRUE(back.ChannelStretch);
    // Reading settings that are all present in the file creates no registry key.
    EXPECT_TRUE(registry.CreatedKeys.empty());
}

// A hand-edited file: blanks around names and values, a value longer than
// the first read buffer, a missing key.
TEST_F(SettingsFileOnDisk, ReadsHandEditedValues) {
    const std::string longValue(5000, '7');
    {
        std::ofstream out(m_path, std::ios::binary);
        out << "[Settings]\r\n  window.width =  300 \r\nmoveMode=" << longValue << "\r\n";
    }
    TWin32IniFile file(m_path);
    // The section is written as "[Settings]" but looked up as "settings", and blanks around the
    // name and the value are dropped.
    EXPECT_EQ(file.ReadString("settings", "window.width", "-"), "300");
    // 5000 characters is longer than the first read buffer, yet the whole value comes back.
    EXPECT_EQ(file.ReadString("settings", "moveMode", "-"), longValue);
    EXPECT_EQ(file.ReadString("settings", "area.id", "-"), "-");
    EXPECT_EQ(file.ReadString("other", "window.width", "-"), "-");
}

// The cycles through the platform's profile functions: a value that holds
// '=' and blanks reads back whole, names of any characters round-trip, and
// storing an empty set removes the section and the index, leaving the
// window's settings as written.
TEST_F(SettingsFileOnDisk, AnimationCyclesRoundTripAndSectionsGo) {
    TWin32IniFile file(m_path);
    std::string error;
    ASSERT_TRUE(WritePluginSettings(file, TPluginSettings(), error)) << error;
    const std::string settingsOnly = FileText();
    TColorCycles cycles;
    TColorCycle cycle;
    cycle.Entries = {16, 17, 18, 30};
    cycle.RateQuarters = 9;
    cycle.Direction = CycleDirection::cdPingPong;
    ASSERT_EQ(cycles.Add(cycle), "");
    // Brackets, '=', ';', '#', leading and trailing blanks and a byte above 127 all appear in
    // names that must still round-trip.
    const std::string names[] = {"C:\\anims\\[sea]=1;#.flc", " C:\\\xE9t\xE9 ", "c:\\ANIMS\\sea.flc"};
    for (const std::string& name : names)
        ASSERT_TRUE(WriteAnimationCycles(file, name, cycles, error)) << error;
    for (const std::string& name : names) {
        const TAnimationCycles back = ReadAnimationCycles(file, name);
        EXPECT_EQ(back.Cycles, cycles) << name;
        EXPECT_TRUE(back.Problems.empty()) << name;
    }
    // Entries 16, 17, 18 and 30 are written as the run "16-18,30", and RateQuarters 9 as rate 9/4
    // = 2.25.
    EXPECT_NE(FileText().find("cycle1=entries=16-18,30 rate=2.25 direction=pingpong on=1\r\n"),
              std::string::npos)
        << FileText();
    for (const std::string& name : names)
        ASSERT_TRUE(WriteAnimationCycles(file, name, TColorCycles(), error)) << error;
    // Storing empty sets removes every cycle section and the index, leaving exactly the plugin
    // settings.
    EXPECT_EQ(FileText(), settingsOnly);
}

TEST_F(SettingsFileOnDisk, WriteIntoAMissingFolderFails) {
    // The folder m_path + ".missing" does not exist, so the write has to fail.
    const std::string path = m_path + ".missing\\kromix.exe.ini";
    TWin32IniFile file(path);
    std::string error;
    EXPECT_FALSE(WritePluginSettings(file, TPluginSettings(), error));
    EXPECT_EQ(error, "Unable to write to " + path);

    // With an empty path, a write reports failure and a read returns the given default.
    TWin32IniFile nowhere("");
    EXPECT_FALSE(nowhere.WriteString("settings", "a", "1"));
    EXPECT_EQ(nowhere.ReadString("settings", "a", "d"), "d");
}

} // namespace
