#include "editor/suPluginSettings.h"

#include <algorithm>
#include <utility>

#include "host/suHostPreferences.h"
#include "host/suHostReply.h"

namespace {

constexpr int32_t kMinBits = 2;
constexpr int32_t kMaxBits = 8;
constexpr int32_t kNotStored = -1;
constexpr char kWriteError[] = "Unable to write to ";

constexpr const char* kSelectionModeNames[] = {"singleSelect", "rangeSelect", "rectangleSelect"};
constexpr const char* kMoveModeNames[] = {"removeColor", "copyColor", "swapColor", "moveColor"};

int32_t ReadInteger(IIniFile& file, const char* key, int32_t defaultValue) {
    int32_t value = defaultValue;
    return ParseSettingsInteger(file.ReadString(kSettingsSection, key, std::string()), value) ? value
                                                                                              : defaultValue;
}

// Booleans are stored as whole numbers; any non-zero number means true.
bool ReadBoolean(IIniFile& file, const char* key, bool defaultValue) {
    return ReadInteger(file, key, defaultValue ? 1 : 0) != 0;
}

// The names are compared exactly, case included; any other text leaves the
// group as it is.
template <typename TMode, size_t Count>
TMode ReadMode(IIniFile& file, const char* key, const char* const (&names)[Count], TMode current) {
    const std::string text = file.ReadString(kSettingsSection, key, std::string());
    for (size_t i = 0; i < Count; ++i) {
        if (text == names[i])
            return static_cast<TMode>(i);
    }
    return current;
}

bool UsableDepth(int32_t bits) {
    return bits >= kMinBits && bits <= kMaxBits;
}

// The palette indexes its mask table by the depth and divides by the level
// count when it stretches, so a depth it cannot use (a key missing beside a
// stored red depth, or a hand-edited 0 or 12) is replaced: first by the
// host's own preference, then by 8.
int32_t FallBackDepth(int32_t bits, int32_t preferred) {
    if (UsableDepth(bits))
        return bits;
    return UsableDepth(preferred) ? preferred : kMaxBits;
}

// Without a stored red depth (the first run) the host's preferences give the
// whole channel setting, stretch included. With one, only the depths that
// cannot be used take the host's; the registry is read only then.
void ResolveChannelDepth(IRegistry& registry, TPluginSettings& settings) {
    const bool redStored = settings.ChannelRedBits != kNotStored;
    if (redStored && UsableDepth(settings.ChannelRedBits) && UsableDepth(settings.ChannelGreenBits) &&
        UsableDepth(settings.ChannelBlueBits))
        return;
    const THostChannelPreferences preferences = ReadHostPreferences(registry);
    if (!redStored) {
        settings.ChannelRedBits = preferences.RedBits;
        settings.ChannelGreenBits = preferences.GreenBits;
        settings.ChannelBlueBits = preferences.BlueBits;
        settings.ChannelStretch = preferences.Stretch;
    }
    settings.ChannelRedBits = FallBackDepth(settings.ChannelRedBits, preferences.RedBits);
    settings.ChannelGreenBits = FallBackDepth(settings.ChannelGreenBits, preferences.GreenBits);
    settings.ChannelBlueBits = FallBackDepth(settings.ChannelBlueBits, preferences.BlueBits);
}

} // namespace

// The platform's reader already drops the blanks around a value; they are
// dropped here as well so that every file reads alike. What remains must be
// a whole decimal number with an optional sign that fits 32 bits: "12abc",
// "0x10", "1.5" and an overflowing number are not numbers.
bool ParseSettingsInteger(const std::string& text, int32_t& value) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t");
    return ParseDecimal(text.substr(first, last - first + 1), value);
}

// Keys are read in the order the window applies them; the defaults are the
// design-size window centred on the screen (the division truncates toward
// zero) and, for the rest, the states the window has at the time of reading.
TPluginSettings ReadPluginSettings(IIniFile& file, IRegistry& registry, int32_t screenWidth,
                                   int32_t screenHeight, const TPluginSettings& current) {
    TPluginSettings settings = current;
    settings.WindowLeft = ReadInteger(file, "window.left", (screenWidth - kDesignWindowWidth) / 2);
    settings.WindowTop = ReadInteger(file, "window.top", (screenHeight - kDesignWindowHeight) / 2);
    settings.WindowWidth =
        std::max(ReadInteger(file, "window.width", kDesignWindowWidth), kDesignWindowWidth);
    settings.WindowHeight =
        std::max(ReadInteger(file, "window.height", kDesignWindowHeight), kDesignWindowHeight);
    settings.ActiveTab = ReadInteger(file, "area.id", current.ActiveTab);
    if (settings.ActiveTab < 0 || settings.ActiveTab >= kTabCount)
        settings.ActiveTab = kNoActiveTab;
    settings.AutoUpdate = ReadBoolean(file, "autoUpdate", current.AutoUpdate);
    settings.RemapColors = ReadBoolean(file, "remapColors", current.RemapColors);
    settings.ChannelRedBits = ReadInteger(file, "redBits", kNotStored);
    settings.ChannelGreenBits = ReadInteger(file, "greenBits", kNotStored);
    settings.ChannelBlueBits = ReadInteger(file, "blueBits", kNotStored);
    settings.ChannelStretch = ReadBoolean(file, "stretchRgbChannels", false);
    settings.SelectionModeCE =
        ReadMode(file, "selectionModeCE", kSelectionModeNames, current.SelectionModeCE);
    settings.MoveMode = ReadMode(file, "moveMode", kMoveModeNames, current.MoveMode);
    settings.SelectionModeCT =
        ReadMode(file, "selectionModeCT", kSelectionModeNames, current.SelectionModeCT);
    settings.AllFrames = ReadBoolean(file, "allFrames", true);
    settings.RemapPerceptual = ReadBoolean(file, "remapPerceptual", false);
    ResolveChannelDepth(registry, settings);
    return settings;
}

// The order differs from the reading order: the three button groups come
// before the channel depth. The first key that cannot be written ends the
// writing, as nothing later would land either; the caller shows the text and
// carries on with its close.
bool WritePluginSettings(IIniFile& file, const TPluginSettings& settings, std::string& errorText) {
    const std::pair<const char*, std::string> entries[] = {
        {"window.left", std::to_string(settings.WindowLeft)},
        {"window.top", std::to_string(settings.WindowTop)},
        {"window.width", std::to_string(settings.WindowWidth)},
        {"window.height", std::to_string(settings.WindowHeight)},
        {"area.id", std::to_string(settings.ActiveTab)},
        {"autoUpdate", settings.AutoUpdate ? "1" : "0"},
        {"remapColors", settings.RemapColors ? "1" : "0"},
        {"selectionModeCE", kSelectionModeNames[static_cast<size_t>(settings.SelectionModeCE)]},
        {"moveMode", kMoveModeNames[static_cast<size_t>(settings.MoveMode)]},
        {"selectionModeCT", kSelectionModeNames[static_cast<size_t>(settings.SelectionModeCT)]},
        {"redBits", std::to_string(settings.ChannelRedBits)},
        {"greenBits", std::to_string(settings.ChannelGreenBits)},
        {"blueBits", std::to_string(settings.ChannelBlueBits)},
        {"stretchRgbChannels", settings.ChannelStretch ? "1" : "0"},
        {"allFrames", settings.AllFrames ? "1" : "0"},
        {"remapPerceptual", settings.RemapPerceptual ? "1" : "0"},
    };
    for (const auto& entry : entries) {
        if (!file.WriteString(kSettingsSection, entry.first, entry.second)) {
            errorText = kWriteError + file.Path();
            return false;
        }
    }
    errorText.clear();
    return true;
}
