#include "platform/win32/suWin32Shell.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// The help page is found through the program's own folder: it must be the
// folder the test program runs from, with its separator, so that "help" can be
// appended. A missing document gives no box and no hang.
TEST(Win32Shell, ProgramFolderHoldsTheRunningProgram) {
    TWin32Shell shell;
    const std::string folder = shell.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    char path[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(std::string(path).rfind(folder, 0), 0u);
    EXPECT_EQ(std::string(path).find('\\', folder.size()), std::string::npos);

    shell.Execute("open", "help.html", folder + "no-such-folder");
}
