#include "platform/win32/suWin32ProcessStarter.h"

#include <string>

#include "platform/win32/suWin32ScopedHandles.h"

namespace {
constexpr DWORD kReadyWaitMs = 5000;
} // namespace

// A started server registers its services while it sets up, so the caller's
// one retry would come too early without the wait for its first idle moment;
// the wait is bounded, and a program that has no message loop ends it at once.
bool TWin32ProcessStarter::Start(const std::string& commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process = {};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    TKernelHandle processHandle(process.hProcess);
    TKernelHandle threadHandle(process.hThread);
    WaitForInputIdle(processHandle.Get(), kReadyWaitMs);
    return true;
}
