#include "platform/win32/suWin32FileSystem.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scratch file lies in the system's folder for temporary files, takes bytes
// at its end and gives them back from any offset; it stays when the object is
// gone, until removed. Reading past its end fails with the system's message.
TEST(Win32ScratchFile, AppendsReadsBackAndStaysUntilRemoved) {
    TWin32FileSystem files;
    std::string error;
    std::unique_ptr<IScratchFile> scratch = files.CreateScratchFile(error);
    ASSERT_TRUE(scratch) << error;
    const std::string path = scratch->Path();
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    EXPECT_EQ(path.compare(0, std::string(temp).size(), temp), 0) << path;

    std::vector<uint8_t> first(100000), second(3000);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i * 7);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<uint8_t>(255 - i);
    ASSERT_TRUE(scratch->Append(first.data(), first.size(), error)) << error;
    ASSERT_TRUE(scratch->Append(second.data(), second.size(), error)) << error;
    std::vector<uint8_t> back(second.size());
    ASSERT_TRUE(scratch->ReadAt(first.size(), back.data(), back.size(), error)) << error;
    EXPECT_EQ(back, second);
    back.resize(first.size());
    ASSERT_TRUE(scratch->ReadAt(0, back.data(), back.size(), error)) << error;
    EXPECT_EQ(back, first);
    error.clear();
    EXPECT_FALSE(scratch->ReadAt(first.size() + 1, back.data(), second.size(), error));
    EXPECT_FALSE(error.empty());

    scratch.reset();
    EXPECT_TRUE(files.FileExists(path));
    EXPECT_TRUE(files.RemoveFile(path));
    EXPECT_FALSE(files.FileExists(path));
}

} // namespace
