#include "host/suHostPreferences.h"

#include <cctype>

#include "host/suHostReply.h"

namespace {

constexpr char kHostKey[] = "Software\\Tarnwick\\Quelmar";
constexpr char kPreferencesSubkey[] = "Preferences";
constexpr int32_t kMinBits = 2;
constexpr int32_t kMaxBits = 8;

// Registry value names are not case-sensitive.
bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

// The host writes every value as a string holding a decimal number. A value
// of another type, or a text that is no number, counts as missing and gives
// the default.
bool ReadNumber(const std::vector<TRegistryValue>& values, const char* name, int32_t& number) {
    for (const TRegistryValue& value : values) {
        if (!SameName(value.Name, name))
            continue;
        if (!value.IsString)
            return false;
        return ParseDecimal(value.Text, number);
    }
    return false;
}

// A depth outside 2..8 is treated as missing: the palette divides by the
// level count when it stretches and indexes the nine-entry mask table by
// the depth, so 0 or 16 must never reach it.
int32_t ReadDepth(const std::vector<TRegistryValue>& values, const char* name) {
    int32_t bits = kMaxBits;
    if (!ReadNumber(values, name, bits) || bits < kMinBits || bits > kMaxBits)
        return kMaxBits;
    return bits;
}

} // namespace

THostChannelPreferences ParseHostPreferences(const std::vector<TRegistryValue>& values) {
    THostChannelPreferences preferences;
    preferences.RedBits = ReadDepth(values, "redBits");
    preferences.GreenBits = ReadDepth(values, "greenBits");
    preferences.BlueBits = ReadDepth(values, "blueBits");
    int32_t stretch = 0;
    preferences.Stretch = ReadNumber(values, "stretchChannels", stretch) && stretch != 0;
    return preferences;
}

// A missing subkey gives all four defaults.
THostChannelPreferences ReadHostPreferences(IRegistry& registry) {
    std::vector<TRegistryValue> values;
    if (!registry.ReadValues(kHostKey, kPreferencesSubkey, values))
        return THostChannelPreferences();
    return ParseHostPreferences(values);
}
