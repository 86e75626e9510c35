#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette/apColorCycles.h"
#include "platform/suIniFile.h"

// The index section of the kept cycles and its key: the animations' section
// names, most recently stored first.
constexpr char kCycleIndexSection[] = "cycles";
constexpr char kCycleIndexKey[] = "recent";
constexpr int kMaxKeptAnimations = 32;
// What the host answers for an animation that was never saved.
constexpr char kUnsavedAnimationName[] = "none";

// The colour cycles of one animation as the settings file gave them: the
// cycles read well, and for each one skipped (or a section that could not be
// used at all) what is wrong, naming the section and key.
struct TAnimationCycles {
    TColorCycles Cycles;
    std::vector<std::string> Problems;
};

// Whether cycles of an animation of this name live for the session only: an
// animation never saved ("none") or a name the host did not give.
bool IsSessionOnlyAnimation(const std::string& fileName);
// The settings section that holds an animation's cycles: "cycles." and 16
// hexadecimal digits of a hash of the name's bytes.
std::string AnimationCycleSection(const std::string& fileName);
// The name's bytes as upper-case hexadecimal digits, and back (false for text
// that is not an even number of hexadecimal digits).
std::string EncodeAnimationName(const std::string& fileName);
bool DecodeAnimationName(const std::string& text, std::string& fileName);
// The index key's value: section names separated by blanks. Parsing keeps the
// well-formed names in order, each once, and drops anything else.
std::vector<std::string> ParseCycleIndex(const std::string& text);
std::string FormatCycleIndex(const std::vector<std::string>& sections);

// Reads the cycles kept for an animation; nothing for a session-only name or
// one with nothing kept.
TAnimationCycles ReadAnimationCycles(IIniFile& file, const std::string& fileName);
// Keeps the cycles of an animation (an empty set removes its section) and
// moves it to the front of the index, removing the sections of animations
// beyond the 32 most recent. Writes nothing for a session-only name. False,
// with "Unable to write to <path>", when the file could not be written.
bool WriteAnimationCycles(IIniFile& file, const std::string& fileName, const TColorCycles& cycles,
                          std::string& errorText);
