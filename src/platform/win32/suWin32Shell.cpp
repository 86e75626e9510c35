#include "platform/win32/suWin32Shell.h"

#include <windows.h>

#include <shellapi.h>

namespace {
constexpr size_t kMaxPathLength = 32768; // the longest path Windows knows
} // namespace

// The module name is cut silently when the buffer is too small, so the buffer
// grows until the name fits; the folder keeps its trailing separator. Empty
// when the name cannot be had.
std::string TWin32Shell::ProgramFolder() const {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= kMaxPathLength)
            return {};
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The result is ignored on purpose, and the shell is told to show no error box
// of its own: a missing help page shows nothing.
void TWin32Shell::Execute(const std::string& verb, const std::string& document, const std::string& folder) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb.c_str();
    info.lpFile = document.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
}
