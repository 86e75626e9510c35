#include "hsHostSimProcess.h"

namespace {
constexpr DWORD kStartTimeoutMs = 15000;
constexpr DWORD kExitTimeoutMs = 5000;

struct TWindowSearch {
    DWORD ProcessId;
    const std::string* Title;
    HWND Found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<TWindowSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->ProcessId)
        return TRUE;
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (*search->Title != text)
        return TRUE;
    search->Found = window;
    return FALSE;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/"));
}
} // namespace

// The title is set only after the image server registered its service, so
// a window with that title means the host can be connected to.
THostSimProcess::THostSimProcess(const std::string& options, const std::string& title, bool hidden,
                                 const std::string& program) {
    const std::string path = ProgramFolder() + "\\" + program;
    std::string line =
        "\"" + path + "\"" + (hidden ? " --hidden" : "") + " \"--title=" + title + "\" " + options;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return;
    m_process.Reset(process.hProcess);
    TKernelHandle thread(process.hThread);
    m_processId = process.dwProcessId;
    const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
    while (GetTickCount64() < deadline) {
        TWindowSearch search{m_processId, &title, nullptr};
        EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        if (search.Found != nullptr) {
            m_window = search.Found;
            return;
        }
        if (WaitForSingleObject(m_process.Get(), 10) == WAIT_OBJECT_0)
            return;
    }
}

THostSimProcess::~THostSimProcess() {
    Kill();
}

void THostSimProcess::Kill() {
    if (!m_process)
        return;
    TerminateProcess(m_process.Get(), 0);
    WaitForSingleObject(m_process.Get(), kExitTimeoutMs);
    m_process.Reset();
    m_window = nullptr;
}
