// The settings file over any text, read as the platform's INI reader reads a
// file. The host's preferences come from the text's [preferences] section,
// as registry strings, so both outside sources are varied together. Whatever
// the text, the settings are usable, and written and read again they stay.
// The colour cycles of every animation the text's sections name read as
// cycles that can run, come back the same when stored again, and storing
// them changes none of the window's settings.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/suCycleSettings.h"
#include "editor/suPluginSettings.h"
#include "fuzzCheck.h"
#include "host/suHostPreferences.h"
#include "platform/fake/suFakeIniFile.h"

namespace {

// Answers every key with the same values, so the fuzz input need not name
// the host's registry path.
class TAnyKeyRegistry : public IRegistry {
public:
    explicit TAnyKeyRegistry(std::vector<TRegistryValue> values) : m_values(std::move(values)) {}
    bool ReadValues(const std::string&, const std::string&, std::vector<TRegistryValue>& values) override {
        values = m_values;
        return !m_values.empty();
    }

private:
    std::vector<TRegistryValue> m_values;
};

bool UsableDepth(int32_t bits) {
    return bits >= 2 && bits <= 8;
}

bool Same(const TPluginSettings& a, const TPluginSettings& b) {
    return a.WindowLeft == b.WindowLeft && a.WindowTop == b.WindowTop && a.WindowWidth == b.WindowWidth &&
           a.WindowHeight == b.WindowHeight && a.ActiveTab == b.ActiveTab && a.AutoUpdate == b.AutoUpdate &&
           a.RemapColors == b.RemapColors && a.ChannelRedBits == b.ChannelRedBits &&
           a.ChannelGreenBits == b.ChannelGreenBits && a.ChannelBlueBits == b.ChannelBlueBits &&
           a.ChannelStretch == b.ChannelStretch && a.SelectionModeCE == b.SelectionModeCE &&
           a.MoveMode == b.MoveMode && a.SelectionModeCT == b.SelectionModeCT;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFakeIniFile file;
    file.SetText(std::string(reinterpret_cast<const char*>(data), size));

    std::vector<TRegistryValue> values;
    for (const std::string& name : file.Keys("preferences"))
        values.push_back({name, true, file.ReadString("preferences", name, std::string())});
    const THostChannelPreferences preferences = ParseHostPreferences(values);
    FUZZ_CHECK(UsableDepth(preferences.RedBits) && UsableDepth(preferences.GreenBits) &&
               UsableDepth(preferences.BlueBits));

    TAnyKeyRegistry registry(values);
    const TPluginSettings settings = ReadPluginSettings(file, registry, 1920, 1080);
    FUZZ_CHECK(UsableDepth(settings.ChannelRedBits) && UsableDepth(settings.ChannelGreenBits) &&
               UsableDepth(settings.ChannelBlueBits));
    FUZZ_CHECK(settings.ActiveTab >= kNoActiveTab && settings.ActiveTab < kTabCount);
    FUZZ_CHECK(settings.WindowWidth >= kDesignWindowWidth && settings.WindowHeight >= kDesignWindowHeight);

    TFakeIniFile written;
    std::string errorText;
    FUZZ_CHECK(WritePluginSettings(written, settings, errorText) && errorText.empty());
    TFakeIniFile reread;
    reread.SetText(written.Text());
    FUZZ_CHECK(Same(ReadPluginSettings(reread, registry, 1920, 1080), settings));

    for (const std::string& section : file.Sections()) {
        std::string name;
        if (!DecodeAnimationName(file.ReadString(section, "file", std::string()), name))
            continue;
        const TAnimationCycles kept = ReadAnimationCycles(file, name);
        for (const TColorCycle& cycle : kept.Cycles.Cycles())
            FUZZ_CHECK(CheckColorCycle(cycle).empty());
        TFakeIniFile stored = file;
        FUZZ_CHECK(WriteAnimationCycles(stored, name, kept.Cycles, errorText));
        FUZZ_CHECK(Same(ReadPluginSettings(stored, registry, 1920, 1080), settings));
        const TAnimationCycles again = ReadAnimationCycles(stored, name);
        FUZZ_CHECK(again.Cycles == kept.Cycles && again.Problems.empty());
    }
    return 0;
}
