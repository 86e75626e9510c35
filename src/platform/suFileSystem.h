#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/suIniFile.h"

// One entry of a folder listing: its name and whether it is a folder, with
// the system's attribute bits as they came.
struct TFolderEntry {
    std::string Name;
    bool IsFolder = false;
    uint32_t Attributes = 0;
};

// A file of scratch data in the system's folder for temporary files, open
// for the object's life: bytes are added at its end and read back from any
// offset. The file stays on disk when the object is gone; RemoveFile removes
// it. Where these fail they give the system's own message for the failure.
class IScratchFile {
public:
    virtual ~IScratchFile() = default;

    virtual std::string Path() const = 0;
    virtual bool Append(const uint8_t* data, size_t size, std::string& error) = 0;
    virtual bool ReadAt(uint64_t offset, uint8_t* data, size_t size, std::string& error) = 0;
};

// The file operations of a setup program, on full paths with backslashes.
// CreateFolder makes one level only and, when that fails, gives the system's
// own message for the failure; CopyFileOver overwrites the target; ListFolder
// gives every entry the system lists, "." and ".." included, in its order;
// ReadWholeFile opens a file granting no sharing to other openers and reads
// it to its end, false when it cannot; heldOpen then says whether the open
// failed because another program has the file open. OpenIniFile gives the INI file of a
// path (created by its first write). ExecutablePath is the running program's
// own file; FullPath makes a relative path absolute against the current
// folder (empty when it cannot). ReadFileHead reads at most maxBytes from the
// start of a file; WriteNewFile makes or replaces a file with the bytes given;
// RenameOver renames a file over another in one step, the target replaced
// whole or not at all; RemoveFile deletes a file; CreateScratchFile makes a
// new file of a name of its own in the folder for temporary files. Where these fail they give
// the system's own message for the failure.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    virtual bool CreateFolder(const std::string& path, std::string& error) = 0;
    virtual bool CopyFileOver(const std::string& source, const std::string& target) = 0;
    virtual std::vector<TFolderEntry> ListFolder(const std::string& path) = 0;
    virtual bool ReadWholeFile(const std::string& path, bool& heldOpen) = 0;
    virtual std::unique_ptr<IIniFile> OpenIniFile(const std::string& path) = 0;
    virtual std::string ExecutablePath() = 0;
    virtual std::string FullPath(const std::string& path) = 0;
    virtual bool ReadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data,
                              std::string& error) = 0;
    virtual bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& data,
                              std::string& error) = 0;
    virtual bool RenameOver(const std::string& source, const std::string& target, std::string& error) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual std::unique_ptr<IScratchFile> CreateScratchFile(std::string& error) = 0;
};
