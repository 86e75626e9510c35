#pragma once

#include <cstdint>
#include <vector>

#include "platform/suRegistry.h"

// The channel depth the host's own preferences give: red, green and blue bit
// counts (2..8, default 8) and whether the levels are stretched (default off).
struct THostChannelPreferences {
    int32_t RedBits = 8;
    int32_t GreenBits = 8;
    int32_t BlueBits = 8;
    bool Stretch = false;
};

THostChannelPreferences ParseHostPreferences(const std::vector<TRegistryValue>& values);
THostChannelPreferences ReadHostPreferences(IRegistry& registry);
