#include "platform/win32/suWin32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/win32/suWin32IniFile.h"
#include "platform/win32/suWin32ScopedHandles.h"

namespace {

constexpr size_t kMaxPathLength = 32768; // the longest path Windows knows

// The system's own text for an error code, without the line break it ends
// with; the number when the system has no text for it.
std::string ErrorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "System error " + std::to_string(code) + ".";
    return text;
}

} // namespace

bool TWin32FileSystem::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TWin32FileSystem::FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool TWin32FileSystem::CreateFolder(const std::string& path, std::string& error) {
    if (CreateDirectoryA(path.c_str(), nullptr))
        return true;
    error = ErrorText(GetLastError());
    return false;
}

bool TWin32FileSystem::CopyFileOver(const std::string& source, const std::string& target) {
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

// The search pattern is the folder with "*" added, whether or not the folder
// ends in a separator.
std::vector<TFolderEntry> TWin32FileSystem::ListFolder(const std::string& path) {
    std::vector<TFolderEntry> entries;
    std::string pattern = path;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        entries.push_back({found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           static_cast<uint32_t>(found.dwFileAttributes)});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}

// Opening without sharing fails while another program has the file open,
// which is the point of the check; the bytes read are not kept.
bool TWin32FileSystem::ReadWholeFile(const std::string& path, bool& heldOpen) {
    heldOpen = false;
    HANDLE opened =
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        heldOpen = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        return false;
    }
    TKernelHandle file(opened);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return false;
        if (read == 0)
            return true;
    }
}

std::unique_ptr<IIniFile> TWin32FileSystem::OpenIniFile(const std::string& path) {
    return std::make_unique<TWin32IniFile>(path);
}

// The module name is cut silently when the buffer is too small, so the buffer
// grows until the name fits. Empty when the name cannot be had.
std::string TWin32FileSystem::ExecutablePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= kMaxPathLength)
            return std::string();
        path.resize(path.size() * 2);
    }
}

// The first call gives the length needed, the second the path.
std::string TWin32FileSystem::FullPath(const std::string& path) {
    if (path.empty())
        return std::string();
    const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::string();
    std::string full(needed, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed)
        return std::string();
    full.resize(length);
    return full;
}

// Other programs may go on reading the file meanwhile; a BMP may be far larger
// than the part wanted, so the read stops at maxBytes.
bool TWin32FileSystem::ReadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data,
                                    std::string& error) {
    HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        error = ErrorText(GetLastError());
        return false;
    }
    TKernelHandle file(opened);
    data.assign(maxBytes, 0);
    size_t total = 0;
    while (total < maxBytes) {
        DWORD read = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(maxBytes - total, 1024 * 1024));
        if (!ReadFile(file.Get(), data.data() + total, want, &read, nullptr)) {
            error = ErrorText(GetLastError());
            data.clear();
            return false;
        }
        if (read == 0)
            break;
        total += read;
    }
    data.resize(total);
    return true;
}

// A short write is a failure too: the disk may be full.
bool TWin32FileSystem::WriteNewFile(const std::string& path, const std::vector<uint8_t>& data,
                                    std::string& error) {
    HANDLE opened =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        error = ErrorText(GetLastError());
        return false;
    }
    TKernelHandle file(opened);
    DWORD written = 0;
    if (!data.empty() &&
        (!WriteFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
         written != data.size())) {
        error = ErrorText(GetLastError());
        return false;
    }
    if (!FlushFileBuffers(file.Get())) {
        error = ErrorText(GetLastError());
        return false;
    }
    return true;
}

bool TWin32FileSystem::RenameOver(const std::string& source, const std::string& target, std::string& error) {
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = ErrorText(GetLastError());
    return false;
}

bool TWin32FileSystem::RemoveFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != FALSE;
}

namespace {

// The file stays open, unshared, for the scratch object's life; it is made by
// the system's temporary-name function, so it exists from the start.
class TWin32ScratchFile : public IScratchFile {
public:
    TWin32ScratchFile(std::string path, HANDLE file) : m_path(std::move(path)), m_file(file) {}

    std::string Path() const override { return m_path; }

    bool Append(const uint8_t* data, size_t size, std::string& error) override {
        LARGE_INTEGER zero{};
        if (!SetFilePointerEx(m_file.Get(), zero, nullptr, FILE_END)) {
            error = ErrorText(GetLastError());
            return false;
        }
        return Transfer(const_cast<uint8_t*>(data), size, true, error);
    }

    bool ReadAt(uint64_t offset, uint8_t* data, size_t size, std::string& error) override {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(m_file.Get(), at, nullptr, FILE_BEGIN)) {
            error = ErrorText(GetLastError());
            return false;
        }
        return Transfer(data, size, false, error);
    }

private:
    // In pieces of at most 64 MiB, so that no single call's count overflows.
    bool Transfer(uint8_t* data, size_t size, bool write, std::string& error) {
        constexpr size_t kPiece = size_t{64} << 20;
        while (size > 0) {
            const DWORD piece = static_cast<DWORD>(std::min(size, kPiece));
            DWORD done = 0;
            const BOOL ok = write ? WriteFile(m_file.Get(), data, piece, &done, nullptr)
                                  : ReadFile(m_file.Get(), data, piece, &done, nullptr);
            if (!ok) {
                error = ErrorText(GetLastError());
                return false;
            }
            if (done != piece) {
                error = ErrorText(write ? ERROR_DISK_FULL : ERROR_HANDLE_EOF);
                return false;
            }
            data += piece;
            size -= piece;
        }
        return true;
    }

    std::string m_path;
    TKernelHandle m_file;
};

} // namespace

std::unique_ptr<IScratchFile> TWin32FileSystem::CreateScratchFile(std::string& error) {
    char folder[MAX_PATH + 1] = {};
    char name[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameA(folder, "kmx", 0, name) == 0) {
        error = ErrorText(GetLastError());
        return nullptr;
    }
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ErrorText(GetLastError());
        DeleteFileA(name);
        return nullptr;
    }
    return std::make_unique<TWin32ScratchFile>(name, file);
}
