#include "platform/fake/suFakeFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/fake/suFakeIniFile.h"

namespace {

const char kPathNotFound[] = "The system cannot find the path specified.";
const char kAccessDenied[] = "Access is denied.";
const char kAlreadyExists[] = "Cannot create a file when that file already exists.";
const char kFileNotFound[] = "The system cannot find the file specified.";
const char kSharingViolation[] =
    "The process cannot access the file because it is being used by another process.";

// An INI file whose text lives in a file of the fake file system: reads and
// writes see the file as it is now (parsed again only when its text changed),
// and each write stores the whole text again, as the platform's writer
// rewrites the whole file.
class TFakeFileIniFile : public IIniFile {
public:
    TFakeFileIniFile(TFakeFileSystem& files, std::string path) : m_files(files), m_path(std::move(path)) {}

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override {
        return Parsed().ReadString(section, key, defaultValue);
    }

    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        TFakeIniFile ini = Parsed();
        ini.WriteString(section, key, value);
        return m_files.WriteContents(m_path, ini.Text());
    }

    bool EraseSection(const std::string& section) override {
        TFakeIniFile ini = Parsed();
        ini.EraseSection(section);
        return m_files.WriteContents(m_path, ini.Text());
    }

    std::string Path() const override { return m_path; }

private:
    TFakeIniFile& Parsed() {
        const std::string text = m_files.Contents(m_path);
        if (text != m_text) {
            m_text = text;
            m_parsed.SetText(text);
        }
        return m_parsed;
    }

    TFakeFileSystem& m_files;
    std::string m_path;
    std::string m_text;
    TFakeIniFile m_parsed{m_path};
};

const char kDiskFull[] = "There is not enough space on the disk.";
const char kReadPastEnd[] = "Reached the end of the file.";

} // namespace

// A scratch file whose bytes are the contents of a file of the fake file
// system, looked up by its path on every call: a removed file fails to read.
class TFakeScratchFile : public IScratchFile {
public:
    TFakeScratchFile(TFakeFileSystem& files, std::string path) : m_files(files), m_path(std::move(path)) {}

    std::string Path() const override { return m_path; }

    bool Append(const uint8_t* data, size_t size, std::string& error) override {
        auto it = m_files.m_nodes.find(TFakeFileSystem::Key(m_path));
        if (it == m_files.m_nodes.end()) {
            error = kFileNotFound;
            return false;
        }
        if (TFakeFileSystem::Listed(m_files.Failing, m_path) || size > m_files.FreeBytes) {
            error = kDiskFull;
            return false;
        }
        m_files.FreeBytes -= size;
        it->second.Contents.append(reinterpret_cast<const char*>(data), size);
        return true;
    }

    bool ReadAt(uint64_t offset, uint8_t* data, size_t size, std::string& error) override {
        auto it = m_files.m_nodes.find(TFakeFileSystem::Key(m_path));
        if (it == m_files.m_nodes.end()) {
            error = kFileNotFound;
            return false;
        }
        const std::string& contents = it->second.Contents;
        if (offset > contents.size() || size > contents.size() - offset) {
            error = kReadPastEnd;
            return false;
        }
        std::memcpy(data, contents.data() + offset, size);
        return true;
    }

private:
    TFakeFileSystem& m_files;
    std::string m_path;
};

TFakeFileSystem::TFakeFileSystem() {
    AddFolder("C:\\");
}

// Lower case, backslashes, no separator at the end except after a drive.
std::string TFakeFileSystem::Key(const std::string& path) {
    std::string key;
    for (char c : path)
        key += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (key.size() > 3 && key.back() == '\\')
        key.pop_back();
    if (key.size() == 2 && key[1] == ':')
        key += '\\';
    return key;
}

std::string TFakeFileSystem::ParentKey(const std::string& key) {
    const size_t slash = key.find_last_of('\\');
    if (slash == std::string::npos || key.size() <= 3)
        return std::string();
    return Key(key.substr(0, slash + 1));
}

bool TFakeFileSystem::Listed(const std::set<std::string>& paths, const std::string& path) {
    for (const std::string& listed : paths) {
        if (Key(listed) == Key(path))
            return true;
    }
    return false;
}

const TFakeFileSystem::TNode* TFakeFileSystem::Find(const std::string& path) const {
    auto it = m_nodes.find(Key(path));
    return it == m_nodes.end() ? nullptr : &it->second;
}

bool TFakeFileSystem::Exists(const std::string& path) const {
    return Find(path) != nullptr;
}

bool TFakeFileSystem::FileExists(const std::string& path) {
    const TNode* node = Find(path);
    return node != nullptr && !node->IsFolder;
}

bool TFakeFileSystem::FolderExists(const std::string& path) {
    const TNode* node = Find(path);
    return node != nullptr && node->IsFolder;
}

void TFakeFileSystem::AddFolder(const std::string& path) {
    const std::string key = Key(path);
    if (key.empty() || m_nodes.count(key))
        return;
    const std::string parent = ParentKey(key);
    if (!parent.empty())
        AddFolder(parent);
    std::string name = path;
    while (name.size() > 3 && (name.back() == '\\' || name.back() == '/'))
        name.pop_back();
    name = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
    m_nodes[key] = {name, true, kAttributeFolder, std::string(), m_nextOrder++};
}

void TFakeFileSystem::AddFile(const std::string& path, const std::string& contents, uint32_t attributes) {
    const std::string key = Key(path);
    AddFolder(ParentKey(key));
    const size_t slash = path.find_last_of("\\/");
    m_nodes[key] = {path.substr(slash == std::string::npos ? 0 : slash + 1), false, attributes, contents,
                    m_nextOrder++};
}

std::string TFakeFileSystem::Contents(const std::string& path) const {
    const TNode* node = Find(path);
    return node != nullptr && !node->IsFolder ? node->Contents : std::string();
}

// A write needs its folder, no folder in the file's place and no failure set
// for the path; an existing file keeps its place in the listing.
bool TFakeFileSystem::WriteContents(const std::string& path, const std::string& contents) {
    const std::string key = Key(path);
    if (Listed(Failing, path) || !FolderExists(ParentKey(key)) || FolderExists(path) || Listed(Locked, path))
        return false;
    auto it = m_nodes.find(key);
    if (it != m_nodes.end()) {
        it->second.Contents = contents;
        return true;
    }
    AddFile(path, contents);
    return true;
}

bool TFakeFileSystem::CreateFolder(const std::string& path, std::string& error) {
    const std::string key = Key(path);
    if (Exists(path)) {
        error = kAlreadyExists;
        return false;
    }
    if (!FolderExists(ParentKey(key))) {
        error = kPathNotFound;
        return false;
    }
    if (Listed(Failing, path)) {
        error = kAccessDenied;
        return false;
    }
    AddFolder(path);
    return true;
}

bool TFakeFileSystem::CopyFileOver(const std::string& source, const std::string& target) {
    const TNode* from = Find(source);
    if (from == nullptr || from->IsFolder || Listed(Locked, source))
        return false;
    const TNode* to = Find(target);
    if (to != nullptr && (to->Attributes & kAttributeReadOnly) != 0)
        return false;
    const std::string contents = from->Contents;
    const uint32_t attributes = from->Attributes;
    if (!WriteContents(target, contents))
        return false;
    m_nodes[Key(target)].Attributes = attributes;
    ++Copies;
    return true;
}

std::vector<TFolderEntry> TFakeFileSystem::ListFolder(const std::string& path) {
    std::vector<TFolderEntry> entries;
    if (!FolderExists(path))
        return entries;
    const std::string key = Key(path);
    std::vector<const TNode*> children;
    for (const auto& node : m_nodes) {
        if (node.first != key && ParentKey(node.first) == key)
            children.push_back(&node.second);
    }
    std::sort(children.begin(), children.end(),
              [](const TNode* a, const TNode* b) { return a->Order < b->Order; });
    entries.push_back({".", true, kAttributeFolder});
    entries.push_back({"..", true, kAttributeFolder});
    for (const TNode* child : children)
        entries.push_back({child->Name, child->IsFolder, child->Attributes});
    return entries;
}

bool TFakeFileSystem::ReadWholeFile(const std::string& path, bool& heldOpen) {
    heldOpen = FileExists(path) && Listed(Locked, path);
    return FileExists(path) && !heldOpen;
}

std::unique_ptr<IIniFile> TFakeFileSystem::OpenIniFile(const std::string& path) {
    return std::make_unique<TFakeFileIniFile>(*this, path);
}

std::string TFakeFileSystem::FullPath(const std::string& path) {
    if (path.empty())
        return std::string();
    if (path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\')))
        return path;
    if (path[0] == '\\' || path[0] == '/')
        return CurrentFolder.substr(0, 2) + path;
    return CurrentFolder + path;
}

bool TFakeFileSystem::ReadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data,
                                   std::string& error) {
    if (!FileExists(path)) {
        error = kFileNotFound;
        return false;
    }
    if (Listed(Locked, path)) {
        error = kSharingViolation;
        return false;
    }
    const std::string& contents = Find(path)->Contents;
    const size_t size = std::min(contents.size(), maxBytes);
    data.assign(contents.begin(), contents.begin() + static_cast<std::ptrdiff_t>(size));
    HeadReads.push_back(size);
    return true;
}

bool TFakeFileSystem::WriteNewFile(const std::string& path, const std::vector<uint8_t>& data,
                                   std::string& error) {
    if (!WriteContents(path, std::string(data.begin(), data.end()))) {
        error = FolderExists(ParentKey(Key(path))) ? kAccessDenied : kPathNotFound;
        return false;
    }
    return true;
}

bool TFakeFileSystem::RenameOver(const std::string& source, const std::string& target, std::string& error) {
    if (!FileExists(source)) {
        error = kFileNotFound;
        return false;
    }
    if (Listed(Failing, target) || Listed(Locked, target) || FolderExists(target) ||
        !FolderExists(ParentKey(Key(target)))) {
        error = kAccessDenied;
        return false;
    }
    const std::string contents = Find(source)->Contents;
    m_nodes.erase(Key(source));
    auto it = m_nodes.find(Key(target));
    if (it != m_nodes.end())
        it->second.Contents = contents;
    else
        AddFile(target, contents);
    return true;
}

bool TFakeFileSystem::RemoveFile(const std::string& path) {
    if (!FileExists(path) || Listed(Locked, path))
        return false;
    m_nodes.erase(Key(path));
    return true;
}

// Each scratch file gets a new name, as the system's own naming gives; the
// folder is made at the first, so listings of other folders stay as tests set
// them up. A Failing folder refuses new files.
std::unique_ptr<IScratchFile> TFakeFileSystem::CreateScratchFile(std::string& error) {
    if (Listed(Failing, TempFolder)) {
        error = kAccessDenied;
        return nullptr;
    }
    AddFolder(TempFolder);
    const std::string path = TempFolder + "kmx" + std::to_string(++ScratchFilesMade) + ".tmp";
    AddFile(path);
    return std::make_unique<TFakeScratchFile>(*this, path);
}
