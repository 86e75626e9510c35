#pragma once

#include "platform/win32/suWin32ScopedHandles.h"

#include <string>

// The host stand-in as a child process, started from the folder of the
// running program (the Windows tests and the host link timings lie beside
// hostsim.exe) with the given options, hidden unless asked. The constructor
// returns once the process's window with the given title exists (the image
// server is up by then) or the process has ended; the destructor kills the
// process and waits for it to go, so the next start finds no stale server.
// Program names another build of the stand-in beside the running one.
class THostSimProcess {
public:
    explicit THostSimProcess(const std::string& options, const std::string& title = kDefaultTitle,
                             bool hidden = true, const std::string& program = "hostsim.exe");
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
