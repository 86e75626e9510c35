#include "platform/fake/suFakeIniFile.h"

#include <gtest/gtest.h>

namespace {

// The settings tests lean on the fake behaving like the platform's INI
// functions: order of first write, replacement in place, names without case.
TEST(FakeIniFile, KeepsKeysInTheOrderFirstWritten) {
    TFakeIniFile file;
    EXPECT_TRUE(file.WriteString("settings", "b", "1"));
    EXPECT_TRUE(file.WriteString("settings", "a", "2"));
    EXPECT_TRUE(file.WriteString("SETTINGS", "B", "3"));
    EXPECT_EQ(file.Keys("settings"), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(file.ReadString("Settings", "b", "x"), "3");
    EXPECT_EQ(file.ReadString("settings", "c", "x"), "x");
    EXPECT_EQ(file.ReadString("other", "a", "x"), "x");
    EXPECT_EQ(file.Text(), "[settings]\r\nB=3\r\na=2\r\n");
}

TEST(FakeIniFile, ReadsRawTextLikeThePlatform) {
    TFakeIniFile file;
    file.SetText("orphan=1\r\n[settings]\r\n  width = 12 \r\nno equals\nx==3\n[settings]\nwidth=99\nz=1\n"
                 "[broken\ny=\x01\xff");
    EXPECT_EQ(file.ReadString("settings", "orphan", "-"), "-");
    EXPECT_EQ(file.ReadString("settings", "width", "-"), "12");
    EXPECT_EQ(file.ReadString("settings", "x", "-"), "=3");
    EXPECT_EQ(file.ReadString("settings", "z", "-"), "-");
    EXPECT_EQ(file.ReadString("broken", "y", "-"), "\x01\xff");
}

// Erasing takes every section of the name, whatever its case, and the rest stays.
TEST(FakeIniFile, EraseSectionRemovesItWithItsKeys) {
    TFakeIniFile file;
    file.SetText("[a]\nk=1\n[B]\nk=2\n[c]\nk=3\n[b]\nk=4\n");
    EXPECT_TRUE(file.EraseSection("b"));
    EXPECT_TRUE(file.EraseSection("missing"));
    EXPECT_EQ(file.Text(), "[a]\r\nk=1\r\n[c]\r\nk=3\r\n");
    file.FailWrites = true;
    EXPECT_FALSE(file.EraseSection("a"));
    EXPECT_EQ(file.Sections(), (std::vector<std::string>{"a", "c"}));
}

TEST(FakeIniFile, FailedWritesLeaveTheContent) {
    TFakeIniFile file("D:\\x.ini");
    file.WriteString("s", "k", "1");
    file.FailWrites = true;
    EXPECT_FALSE(file.WriteString("s", "k", "2"));
    EXPECT_FALSE(file.WriteString("s", "n", "2"));
    EXPECT_EQ(file.FailedWrites, 2);
    EXPECT_EQ(file.Text(), "[s]\r\nk=1\r\n");
    EXPECT_EQ(file.Path(), "D:\\x.ini");
}

} // namespace
