#include "editor/suCycleSettings.h"

#include <algorithm>
#include <cctype>

#include "palette/apColorCycleText.h"

// The cycles live in sections of their own beside "settings", so a version
// that knows nothing of them reads the file as before:
//
//   [cycles]
//   recent=cycles.5A1F03C2D4E6B789 cycles.0123456789ABCDEF
//   [cycles.5A1F03C2D4E6B789]
//   file=433A5C416E696D5C736561...
//   cycle1=entries=16-31 rate=10 direction=forward on=1
//   cycle2=entries=40,44,48-52 rate=2.5 direction=pingpong on=0
//
// A file name may hold anything a section name cannot ("]", "=", ";", blanks
// at its ends, characters of another code page) and may be very long, and
// section names are compared without regard to case. So the section is named
// by a 64-bit FNV-1a hash of the name's bytes, and the name itself is kept
// inside as hexadecimal digits: a reader compares it with the animation's
// and takes nothing from a section that belongs to another name of the same
// hash. The name is kept byte for byte; two spellings of one path are two
// animations. "recent" orders the animations by their last store; the
// sections of those behind the 32nd are removed.

namespace {

constexpr char kSectionPrefix[] = "cycles.";
constexpr size_t kHashDigits = 16;
constexpr char kFileKey[] = "file";
constexpr char kCycleKey[] = "cycle";
constexpr char kWriteError[] = "Unable to write to ";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsCycleSection(const std::string& name) {
    const size_t prefix = sizeof kSectionPrefix - 1;
    return name.size() == prefix + kHashDigits && name.compare(0, prefix, kSectionPrefix) == 0 &&
           std::all_of(name.begin() + prefix, name.end(), [](char c) { return HexValue(c) >= 0; });
}

std::string CycleKey(int index) {
    return kCycleKey + std::to_string(index + 1);
}

std::string Problem(const std::string& section, const std::string& key, const std::string& what) {
    return "[" + section + "] " + key + ": " + what;
}

} // namespace

bool IsSessionOnlyAnimation(const std::string& fileName) {
    return fileName.empty() || fileName == kUnsavedAnimationName;
}

std::string AnimationCycleSection(const std::string& fileName) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : fileName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    std::string name = kSectionPrefix;
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kHexDigits[(hash >> shift) & 0xF];
    return name;
}

std::string EncodeAnimationName(const std::string& fileName) {
    std::string text;
    text.reserve(fileName.size() * 2);
    for (const char c : fileName) {
        const unsigned char byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

bool DecodeAnimationName(const std::string& text, std::string& fileName) {
    if (text.size() % 2 != 0)
        return false;
    std::string name;
    name.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        name += static_cast<char>(high * 16 + low);
    }
    fileName = std::move(name);
    return true;
}

// The index is the plugin's own bookkeeping: a damaged one is mended by
// dropping what it cannot use, and the sections it lost are still read when
// their animation comes again.
std::vector<std::string> ParseCycleIndex(const std::string& text) {
    std::vector<std::string> sections;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        std::string name = text.substr(start, i - start);
        for (size_t k = std::min(name.size(), sizeof kSectionPrefix - 1); k < name.size(); ++k)
            name[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
        if (IsCycleSection(name) && std::find(sections.begin(), sections.end(), name) == sections.end())
            sections.push_back(name);
    }
    return sections;
}

std::string FormatCycleIndex(const std::vector<std::string>& sections) {
    std::string text;
    for (const std::string& section : sections)
        text += (text.empty() ? "" : " ") + section;
    return text;
}

// A section of another name (the same hash) is not this animation's and is
// left alone without a word. A section that cannot say whose it is gives
// nothing, as its cycles might be another animation's; a cycle that cannot
// run, or clashes with one read before, is skipped, so nothing is loaded
// half-way.
TAnimationCycles ReadAnimationCycles(IIniFile& file, const std::string& fileName) {
    TAnimationCycles result;
    if (IsSessionOnlyAnimation(fileName))
        return result;
    const std::string section = AnimationCycleSection(fileName);
    std::vector<std::string> texts(kMaxColorCycles);
    bool any = false;
    for (int i = 0; i < kMaxColorCycles; ++i) {
        texts[i] = file.ReadString(section, CycleKey(i), std::string());
        any = any || !texts[i].empty();
    }
    const std::string stored = file.ReadString(section, kFileKey, std::string());
    if (stored.empty()) {
        if (any)
            result.Problems.push_back(Problem(section, kFileKey,
                                              "The key is missing, so the section's cycles cannot be told "
                                              "to be this animation's; they were skipped"));
        return result;
    }
    std::string name;
    if (!DecodeAnimationName(stored, name)) {
        result.Problems.push_back(Problem(section, kFileKey,
                                          "The file name is not written as hexadecimal digits; the section's "
                                          "cycles were skipped"));
        return result;
    }
    if (name != fileName)
        return result;
    for (int i = 0; i < kMaxColorCycles; ++i) {
        if (texts[i].empty())
            continue;
        TColorCycle cycle;
        std::string problem = ParseColorCycle(texts[i], cycle);
        if (problem.empty())
            problem = result.Cycles.Add(cycle);
        if (!problem.empty())
            result.Problems.push_back(Problem(section, CycleKey(i), problem + "; the cycle was skipped"));
    }
    return result;
}

// The section is written anew, so no key of an older, longer set stays
// behind. An empty set removes the section, unless it is another name's (the
// same hash), and an animation that never had cycles writes nothing at all.
// The first write that fails ends the store: the file cannot be written, and
// nothing later would land either.
bool WriteAnimationCycles(IIniFile& file, const std::string& fileName, const TColorCycles& cycles,
                          std::string& errorText) {
    errorText.clear();
    if (IsSessionOnlyAnimation(fileName))
        return true;
    const std::string section = AnimationCycleSection(fileName);
    const std::string stored = file.ReadString(section, kFileKey, std::string());
    std::string storedName;
    const bool othersSection =
        DecodeAnimationName(stored, storedName) && !stored.empty() && storedName != fileName;
    bool exists = !stored.empty();
    for (int i = 0; !exists && i < kMaxColorCycles; ++i)
        exists = !file.ReadString(section, CycleKey(i), std::string()).empty();
    if (cycles.Empty() && (!exists || othersSection))
        return true;

    const std::string indexText = file.ReadString(kCycleIndexSection, kCycleIndexKey, std::string());
    std::vector<std::string> recent = ParseCycleIndex(indexText);
    recent.erase(std::remove(recent.begin(), recent.end(), section), recent.end());
    bool ok = !exists || file.EraseSection(section);
    if (ok && !cycles.Empty()) {
        ok = file.WriteString(section, kFileKey, EncodeAnimationName(fileName));
        for (int i = 0; ok && i < cycles.Count(); ++i)
            ok = file.WriteString(section, CycleKey(i), FormatColorCycle(cycles.Cycles()[i]));
        recent.insert(recent.begin(), section);
    }
    while (ok && recent.size() > static_cast<size_t>(kMaxKeptAnimations)) {
        ok = file.EraseSection(recent.back());
        recent.pop_back();
    }
    if (ok) {
        if (!recent.empty())
            ok = file.WriteString(kCycleIndexSection, kCycleIndexKey, FormatCycleIndex(recent));
        else if (!indexText.empty())
            ok = file.EraseSection(kCycleIndexSection);
    }
    if (!ok)
        errorText = kWriteError + file.Path();
    return ok;
}
