#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/suIniFile.h"

// An INI file in memory. Keys stay in the order they were first written, as
// the platform's writer keeps them; SetText loads raw file content (garbage
// included) the way the platform reads a file; FailWrites makes every write
// fail and leave the content as it was.
class TFakeIniFile : public IIniFile {
public:
    explicit TFakeIniFile(std::string path = "C:\\Quelmar\\plugins\\kromix\\kromix.exe.ini");

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    bool EraseSection(const std::string& section) override;
    std::string Path() const override { return m_path; }

    void SetText(const std::string& text);
    std::string Text() const;
    std::vector<std::string> Keys(const std::string& section) const;
    std::vector<std::string> Sections() const;

    bool FailWrites = false;
    int FailedWrites = 0;

private:
    struct TSection {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Entries;
    };

    TSection* FindSection(const std::string& name);
    const TSection* FindSection(const std::string& name) const;

    std::string m_path;
    std::vector<TSection> m_sections;
};
