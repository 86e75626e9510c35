#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hsHostOptions.h"

enum class THostSample { SharedPalette, OwnPalettes };

// What the host stand-in is told on its command line: the host model's
// options, which animation to load (a bundled sample or a folder of 8-bit
// BMP frames), registry preferences to write at start, whether to stay
// hidden (tests: hiding a shown window costs seconds under Xvfb), and whether
// the window draws a received frame at once (measurements of the host's
// screen) rather than once for a burst of commands.
struct THostSimSettings {
    THostOptions Host;
    THostSample Sample = THostSample::SharedPalette;
    int SampleFrames = 24;
    int SampleWidth = 320;
    int SampleHeight = 200;
    std::string FrameFolder;
    std::vector<std::pair<std::string, std::string>> Preferences;
    bool Hidden = false;
    bool DrawAtOnce = false;
};

extern const char* const kHostSimUsage;

// Reads the arguments (without the program name); false with the reason in
// error for an unknown option or a malformed value.
bool ParseHostSimArguments(const std::vector<std::string>& arguments, THostSimSettings& settings,
                           std::string& error);
