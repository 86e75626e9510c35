#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/suFileSystem.h"

// Folders and files in memory under Windows-style paths, matched without
// regard to case or to the kind of slash, as Windows matches them. A folder
// lists "." and ".." first, then its entries in the order they were made.
// Failing holds paths (any case) whose writes fail: a folder that cannot be
// made, a copy or an INI write onto that target; Locked holds files (any
// case) that another program keeps open, so reading or copying them fails. INI files
// keep their text in the file's contents. FullPath puts a relative path under
// CurrentFolder. Replacing onto a Failing or Locked target fails and leaves
// both files as they were; HeadReads keeps the size of each ReadFileHead.
// Scratch files are made in TempFolder (made at the first); FreeBytes is the room left on the
// disk for their bytes (a full disk when 0), and a scratch file whose path is
// Failing refuses every write.
class TFakeFileSystem : public IFileSystem {
public:
    TFakeFileSystem();

    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    bool CreateFolder(const std::string& path, std::string& error) override;
    bool CopyFileOver(const std::string& source, const std::string& target) override;
    std::vector<TFolderEntry> ListFolder(const std::string& path) override;
    bool ReadWholeFile(const std::string& path, bool& heldOpen) override;
    std::unique_ptr<IIniFile> OpenIniFile(const std::string& path) override;
    std::string ExecutablePath() override { return Executable; }
    std::string FullPath(const std::string& path) override;
    bool ReadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data,
                      std::string& error) override;
    bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error) override;
    bool RenameOver(const std::string& source, const std::string& target, std::string& error) override;
    bool RemoveFile(const std::string& path) override;
    std::unique_ptr<IScratchFile> CreateScratchFile(std::string& error) override;

    // Makes the folder and every folder above it.
    void AddFolder(const std::string& path);
    // Makes the file, and the folders above it, with the given contents.
    void AddFile(const std::string& path, const std::string& contents = std::string(),
                 uint32_t attributes = kAttributeArchive);
    bool Exists(const std::string& path) const;
    // The file's contents; empty when there is no such file.
    std::string Contents(const std::string& path) const;
    bool WriteContents(const std::string& path, const std::string& contents);

    static constexpr uint32_t kAttributeReadOnly = 0x01;
    static constexpr uint32_t kAttributeHidden = 0x02;
    static constexpr uint32_t kAttributeFolder = 0x10;
    static constexpr uint32_t kAttributeArchive = 0x20;

    std::string Executable = "C:\\Setup\\install.exe";
    std::string CurrentFolder = "C:\\Setup\\";
    std::set<std::string> Failing;
    std::set<std::string> Locked;
    int Copies = 0;
    std::vector<size_t> HeadReads;
    std::string TempFolder = "C:\\Temp\\";
    uint64_t FreeBytes = UINT64_MAX;
    int ScratchFilesMade = 0;

private:
    friend class TFakeScratchFile;

    struct TNode {
        std::string Name;
        bool IsFolder = false;
        uint32_t Attributes = 0;
        std::string Contents;
        uint64_t Order = 0;
    };

    static std::string Key(const std::string& path);
    static std::string ParentKey(const std::string& key);
    static bool Listed(const std::set<std::string>& paths, const std::string& path);
    const TNode* Find(const std::string& path) const;

    std::map<std::string, TNode> m_nodes;
    uint64_t m_nextOrder = 0;
};
