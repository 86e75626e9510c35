#include "platform/win32/suWin32IniFile.h"

#include <windows.h>

#include <utility>

namespace {
// A value longer than this is cut; no setting comes near it, and a file
// cannot make the reader grow its buffer without end.
constexpr size_t kMaxValueLength = size_t{1} << 20;
// Paths reach 32,767 characters when long paths are enabled.
constexpr size_t kMaxPathLength = 32768;
} // namespace

TWin32IniFile::TWin32IniFile(std::string path) : m_path(std::move(path)) {}

// The function gives no length of the whole value: a result of the buffer
// size less one means it may have been cut, so the buffer grows and the read
// is repeated. An empty path would make the function read win.ini instead.
std::string TWin32IniFile::ReadString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) {
    if (m_path.empty())
        return defaultValue;
    std::string buffer(256, '\0');
    for (;;) {
        const DWORD copied =
            GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), &buffer[0],
                                     static_cast<DWORD>(buffer.size()), m_path.c_str());
        if (copied + 1 < buffer.size() || buffer.size() >= kMaxValueLength) {
            buffer.resize(copied);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool TWin32IniFile::WriteString(const std::string& section, const std::string& key,
                                const std::string& value) {
    if (m_path.empty())
        return false;
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), m_path.c_str()) != FALSE;
}

// No key name removes the whole section.
bool TWin32IniFile::EraseSection(const std::string& section) {
    if (m_path.empty())
        return false;
    return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, m_path.c_str()) != FALSE;
}

// The settings file lies beside the executable and carries its whole name,
// extension included, with ".ini" appended (kromix.exe.ini). The module name
// is cut silently when the buffer is too small, so the buffer grows until the
// name fits. Empty when the name cannot be had.
std::string ExecutableIniPath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            return path + ".ini";
        }
        if (path.size() >= kMaxPathLength)
            return std::string();
        path.resize(path.size() * 2);
    }
}
