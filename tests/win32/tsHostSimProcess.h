#pragma once

// First, so that the Windows MessageBox macro is gone before any platform
// header declares a member of that name.
#include "platform/win32/suWin32ScopedHandles.h"

#include <memory>
#include <string>

#include "platform/fake/suFakeMessageBox.h"
#include "platform/fake/suFakeProcessStarter.h"
#include "platform/suPlatform.h"
#include "platform/win32/suWin32Clipboard.h"
#include "platform/win32/suWin32EventLoop.h"
#include "platform/win32/suWin32Registry.h"
#include "platform/win32/suWin32ScopedHandles.h"
#include "platform/win32/suWin32WindowSystem.h"

// The host stand-in as a child process of the test, started from beside the
// test program with the given options and always hidden. The constructor
// returns once the window with the given title exists (the image server is
// up by then); the destructor kills the process and waits for it to go, so
// the next test finds no stale server.
class THostSimProcess {
public:
    explicit THostSimProcess(const std::string& options, const std::string& title = kDefaultTitle);
    ~THostSimProcess();
    THostSimProcess(const THostSimProcess&) = delete;
    THostSimProcess& operator=(const THostSimProcess&) = delete;

    bool IsReady() const { return m_window != nullptr; }
    HWND Window() const { return m_window; }
    void Kill();

    static constexpr const char* kDefaultTitle = "Quelmar V5.2 - host stand-in";

private:
    TKernelHandle m_process;
    DWORD m_processId = 0;
    HWND m_window = nullptr;
};

// The real Windows services with a recording message box and process
// starter, so tests see what would be shown or started.
struct TTestPlatform {
    TTestPlatform();

    TWin32EventLoop EventLoop;
    TWin32Clipboard Clipboard;
    TWin32WindowSystem WindowSystem;
    TWin32Registry Registry;
    TFakeMessageBox MessageBox;
    TFakeProcessStarter ProcessStarter;
    TPlatform Platform;
};

std::string TestProgramFolder();
