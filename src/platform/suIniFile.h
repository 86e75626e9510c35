#pragma once

#include <string>

// One settings file in the Windows INI format: sections in brackets, one
// key=value per line. Section and key names are matched without regard to
// case; values come back as the file holds them. ReadString gives
// defaultValue when the section or key is missing; WriteString adds or
// replaces one key (a new key goes after the section's last key) and is false
// when the file could not be written; EraseSection removes a section with all
// its keys (a missing one is no failure). Path is the file's full path, for
// messages.
class IIniFile {
public:
    virtual ~IIniFile() = default;

    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    virtual bool WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual bool EraseSection(const std::string& section) = 0;
    virtual std::string Path() const = 0;
};
