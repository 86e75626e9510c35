#include "platform/fake/suFakeIniFile.h"

#include <cctype>
#include <cstddef>

namespace {

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

TFakeIniFile::TFakeIniFile(std::string path) : m_path(std::move(path)) {}

// The first section and the first key of a name win, as with the platform's
// reader.
const TFakeIniFile::TSection* TFakeIniFile::FindSection(const std::string& name) const {
    for (const TSection& section : m_sections) {
        if (SameName(section.Name, name))
            return &section;
    }
    return nullptr;
}

TFakeIniFile::TSection* TFakeIniFile::FindSection(const std::string& name) {
    return const_cast<TSection*>(static_cast<const TFakeIniFile*>(this)->FindSection(name));
}

std::string TFakeIniFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
    const TSection* found = FindSection(section);
    if (found == nullptr)
        return defaultValue;
    for (const auto& entry : found->Entries) {
        if (SameName(entry.first, key))
            return entry.second;
    }
    return defaultValue;
}

// A key already present keeps its place and takes the new value; a new key
// goes after the section's last one.
bool TFakeIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (FailWrites) {
        ++FailedWrites;
        return false;
    }
    TSection* target = FindSection(section);
    if (target == nullptr) {
        m_sections.push_back({section, {}});
        target = &m_sections.back();
    }
    for (auto& entry : target->Entries) {
        if (SameName(entry.first, key)) {
            entry = {key, value};
            return true;
        }
    }
    target->Entries.emplace_back(key, value);
    return true;
}

// Every section of the name goes, as the platform's writer removes them all.
bool TFakeIniFile::EraseSection(const std::string& section) {
    if (FailWrites) {
        ++FailedWrites;
        return false;
    }
    for (size_t i = m_sections.size(); i-- > 0;) {
        if (SameName(m_sections[i].Name, section))
            m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

// Lines are split at LF with a trailing CR dropped; names and values lose the
// blanks around them; a line that is neither a section head nor holds '=' is
// skipped, as are keys before the first section.
void TFakeIniFile::SetText(const std::string& text) {
    m_sections.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        const std::string trimmed = Trimmed(line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            m_sections.push_back(
                {trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1), {}});
            continue;
        }
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos || m_sections.empty())
            continue;
        m_sections.back().Entries.emplace_back(Trimmed(trimmed.substr(0, equals)),
                                               Trimmed(trimmed.substr(equals + 1)));
    }
}

std::string TFakeIniFile::Text() const {
    std::string text;
    for (const TSection& section : m_sections) {
        text += "[" + section.Name + "]\r\n";
        for (const auto& entry : section.Entries)
            text += entry.first + "=" + entry.second + "\r\n";
    }
    return text;
}

std::vector<std::string> TFakeIniFile::Keys(const std::string& section) const {
    std::vector<std::string> keys;
    if (const TSection* found = FindSection(section)) {
        for (const auto& entry : found->Entries)
            keys.push_back(entry.first);
    }
    return keys;
}

std::vector<std::string> TFakeIniFile::Sections() const {
    std::vector<std::string> names;
    for (const TSection& section : m_sections)
        names.push_back(section.Name);
    return names;
}
