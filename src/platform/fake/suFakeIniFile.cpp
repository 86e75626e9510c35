#include "platform/fake/suFakeIniFile.h"

#include <cctype>

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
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
// reader; names compare without regard to letter case.
const TFakeIniFile::TSection* TFakeIniFile::FindSection(const std::string& name) const {
    const auto found = m_sectionIndex.find(Lower(name));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

TFakeIniFile::TSection* TFakeIniFile::FindSection(const std::string& name) {
    return const_cast<TSection*>(static_cast<const TFakeIniFile*>(this)->FindSection(name));
}

TFakeIniFile::TSection& TFakeIniFile::AddSection(const std::string& name) {
    m_sectionIndex.emplace(Lower(name), m_sections.size());
    m_sections.push_back({name, {}, {}});
    return m_sections.back();
}

void TFakeIniFile::TSection::Add(std::string key, std::string value) {
    Index.emplace(Lower(key), Entries.size());
    Entries.emplace_back(std::move(key), std::move(value));
}

std::string TFakeIniFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
    const TSection* found = FindSection(section);
    if (found == nullptr)
        return defaultValue;
    const auto entry = found->Index.find(Lower(key));
    return entry == found->Index.end() ? defaultValue : found->Entries[entry->second].second;
}

// A key already present keeps its place and takes the new value; a new key
// goes after the section's last one.
bool TFakeIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (FailWrites) {
        ++FailedWrites;
        return false;
    }
    TSection* target = FindSection(section);
    if (target == nullptr)
        target = &AddSection(section);
    const auto entry = target->Index.find(Lower(key));
    if (entry != target->Index.end())
        target->Entries[entry->second] = {key, value};
    else
        target->Add(key, value);
    return true;
}

// Lines are split at LF with a trailing CR dropped; names and values lose the
// blanks around them; a line that is neither a section head nor holds '=' is
// skipped, as are keys before the first section.
void TFakeIniFile::SetText(const std::string& text) {
    m_sections.clear();
    m_sectionIndex.clear();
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
            AddSection(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            continue;
        }
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos || m_sections.empty())
            continue;
        m_sections.back().Add(Trimmed(trimmed.substr(0, equals)), Trimmed(trimmed.substr(equals + 1)));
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
