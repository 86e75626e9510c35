#pragma once

#include <string>
#include <vector>

#include "platform/suFileSystem.h"

// The file operations on the Windows file system, through the ANSI functions
// of the system; INI files through the profile-string functions.
class TWin32FileSystem : public IFileSystem {
public:
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    bool CreateFolder(const std::string& path, std::string& error) override;
    bool CopyFileOver(const std::string& source, const std::string& target) override;
    std::vector<TFolderEntry> ListFolder(const std::string& path) override;
    bool ReadWholeFile(const std::string& path, bool& heldOpen) override;
    std::unique_ptr<IIniFile> OpenIniFile(const std::string& path) override;
    std::string ExecutablePath() override;
    std::string FullPath(const std::string& path) override;
    bool ReadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data,
                      std::string& error) override;
    bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error) override;
    bool RenameOver(const std::string& source, const std::string& target, std::string& error) override;
    bool RemoveFile(const std::string& path) override;
    std::unique_ptr<IScratchFile> CreateScratchFile(std::string& error) override;
};
