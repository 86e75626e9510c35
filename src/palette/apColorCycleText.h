#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "palette/apColorCycles.h"

// A colour cycle as one line of text, the form the settings file and the
// comment lines of GIMP palettes keep it in:
//
//   entries=16-31 rate=10 direction=forward on=1
//
// Fields are separated by blanks, in any order, each given once. "entries"
// lists the entries in the cycle's order, separated by commas; "a-b" stands
// for a run of neighbours from a to b, upwards or downwards ("3,7,12-9" is 3,
// 7, 12, 11, 10, 9). "rate" is in steps per second, 0.25 to 60 in steps of
// 0.25 ("2.5", "0.75"). "direction" is forward, backward or pingpong; "on" is
// 1 or 0. Only "entries" is required: a missing rate, direction or on takes
// a new cycle's (10, forward, 1).
std::string FormatColorCycle(const TColorCycle& cycle);
// Reads a cycle written as above. Returns "" and the cycle, or why the text is
// no cycle that can run (unknown or repeated fields, a rate off the quarter
// steps, an entry twice...), leaving cycle as it was.
std::string ParseColorCycle(std::string_view text, TColorCycle& cycle);
// A rate in quarter steps per second as the text form writes it: "10", "0.25".
std::string FormatCycleRate(int32_t quarters);
