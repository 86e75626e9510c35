#pragma once

#include <string>

class THostModel;

// The animations the host stand-in ships, drawn here rather than stored:
// frames sharing one palette (320 x 200 unless told) of bands and ramps (sky, ground, a
// ball, a rainbow strip) over which a ball moves, so that palette edits and
// remaps are plain to see; and six small frames, each with its own palette.
// LoadFrameFolder adds the 8-bit BMP files of a folder in name order; false
// with the reason when the folder holds none that can be read.
void AddSharedPaletteSample(THostModel& model, int frames, int width = 320, int height = 200);
void AddOwnPaletteSample(THostModel& model);
bool LoadFrameFolder(THostModel& model, const std::string& folder, std::string& error);
