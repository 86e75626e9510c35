#pragma once

#include <string>

#include "platform/suIniFile.h"

// An INI file on disk, read and written through the platform's profile-string
// functions, which rewrite the file on each write and keep keys in the order
// written. An empty path reads every key as missing and fails every write.
class TWin32IniFile : public IIniFile {
public:
    explicit TWin32IniFile(std::string path);

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    bool EraseSection(const std::string& section) override;
    std::string Path() const override { return m_path; }

private:
    std::string m_path;
};

std::string ExecutableIniPath();
