#pragma once

#include <cstdint>
#include <string>

#include "platform/suIniFile.h"
#include "platform/suRegistry.h"

enum class TSelectionMode { Single, Range, Rectangle };
enum class TMoveMode { Remove, Copy, Swap, Move };

constexpr char kSettingsSection[] = "settings";
constexpr int32_t kDesignWindowWidth = 205;
constexpr int32_t kDesignWindowHeight = 290;
constexpr int32_t kTabCount = 5;
constexpr int32_t kNoActiveTab = -1;

// What the plugin keeps in its settings file from one run to the next: the
// window's bounds, the active mode tab (kNoActiveTab for none), "Preview" and
// "Remap", the button groups of the Edit and contrast tabs, and the channel
// depth (each 2..8 once read) with its stretch flag, and whether OK applies
// the palette to all frames of an animation that shares one palette. The defaults are the
// window's design state.
struct TPluginSettings {
    int32_t WindowLeft = 0;
    int32_t WindowTop = 0;
    int32_t WindowWidth = kDesignWindowWidth;
    int32_t WindowHeight = kDesignWindowHeight;
    int32_t ActiveTab = 0;
    bool AutoUpdate = true;
    bool RemapColors = false;
    int32_t ChannelRedBits = 8;
    int32_t ChannelGreenBits = 8;
    int32_t ChannelBlueBits = 8;
    bool ChannelStretch = false;
    TSelectionMode SelectionModeCE = TSelectionMode::Range;
    TMoveMode MoveMode = TMoveMode::Remove;
    TSelectionMode SelectionModeCT = TSelectionMode::Single;
    bool AllFrames = true;
    bool RemapPerceptual = false;
};

bool ParseSettingsInteger(const std::string& text, int32_t& value);
TPluginSettings ReadPluginSettings(IIniFile& file, IRegistry& registry, int32_t screenWidth,
                                   int32_t screenHeight, const TPluginSettings& current = TPluginSettings());
bool WritePluginSettings(IIniFile& file, const TPluginSettings& settings, std::string& errorText);
