#include "palette/apColorCycleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TColorCycle Cycle(std::vector<int32_t> entries, int32_t quarters, CycleDirection direction, bool on) {
    TColorCycle cycle;
    cycle.Entries = std::move(entries);
    cycle.RateQuarters = quarters;
    cycle.Direction = direction;
    cycle.On = on;
    return cycle;
}

} // namespace

// Each cycle is written in the short form a person reads and comes back the
// same: runs either way, single entries, quarters of a step, every direction.
TEST(ColorCycleText, CyclesRoundTripThroughTheirTextForm) {
    const struct {
        TColorCycle cycle;
        const char* text;
    } cases[] = {
        {Cycle({16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, 40,
               CycleDirection::cdForward, true),
         "entries=16-31 rate=10 direction=forward on=1"},
        {Cycle({3, 7, 12, 11, 10, 9, 200, 201}, 1, CycleDirection::cdBackward, false),
         "entries=3,7,12-9,200,201 rate=0.25 direction=backward on=0"},
        {Cycle({255, 0}, 240, CycleDirection::cdPingPong, true),
         "entries=255,0 rate=60 direction=pingpong on=1"},
        {Cycle({5, 6, 7, 9, 8, 0}, 10, CycleDirection::cdPingPong, true),
         "entries=5-7,9,8,0 rate=2.5 direction=pingpong on=1"},
        {Cycle({1, 2}, 51, CycleDirection::cdForward, true), "entries=1,2 rate=12.75 direction=forward on=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatColorCycle(c.cycle), c.text);
        TColorCycle back;
        EXPECT_EQ(ParseColorCycle(c.text, back), "") << c.text;
        EXPECT_EQ(back, c.cycle) << c.text;
    }
}

// Hand-written text: fields in any order, extra blanks, optional fields, and
// rates written with trailing zeros.
TEST(ColorCycleText, ReadsHandWrittenVariants) {
    TColorCycle cycle;
    ASSERT_EQ(ParseColorCycle("  on=0\tdirection=backward   entries=4-6 ", cycle), "");
    EXPECT_EQ(cycle, Cycle({4, 5, 6}, kNewCycleRateQuarters, CycleDirection::cdBackward, false));
    ASSERT_EQ(ParseColorCycle("entries=9,8 rate=7.50", cycle), "");
    EXPECT_EQ(cycle, Cycle({9, 8}, 30, CycleDirection::cdForward, true));
    ASSERT_EQ(ParseColorCycle("rate=.5 entries=0-1", cycle), "");
    EXPECT_EQ(cycle.RateQuarters, 2);
}

// Text that is no runnable cycle says what is wrong and leaves the cycle as
// it was.
TEST(ColorCycleText, BadTextIsRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "names no entries"},
        {"rate=10", "names no entries"},
        {"entries=", "The entries are empty"},
        {"entries=1-", "'1-' is not a number 0 to 255 or a run"},
        {"entries=a,b", "'a' is not a number"},
        {"entries=1,-2", "'-2' is not a number"},
        {"entries=250-260", "Entry 260 is not a palette entry (0 to 255)"},
        {"entries=99999999999", "is not a number 0 to 255"},
        {"entries=1,2,1", "Entry 1 is listed twice"},
        {"entries=7", "at least two entries"},
        {"entries=0-255,0-255", "more than 256 entries"},
        {"entries=1-4 rate=10.1", "The rate 10.1 is not a multiple of 0.25"},
        {"entries=1-4 rate=61", "not within 0.25 to 60"},
        {"entries=1-4 rate=0", "not within 0.25 to 60"},
        {"entries=1-4 rate=fast", "'fast' is not a number of steps"},
        {"entries=1-4 rate=-1", "'-1' is not a number of steps"},
        {"entries=1-4 rate=.", "'.' is not a number of steps"},
        {"entries=1-4 direction=up", "The direction 'up' is not forward, backward or pingpong"},
        {"entries=1-4 on=yes", "The field on is 'yes', not 1 or 0"},
        {"entries=1-4 rat=10", "Unknown field 'rat'"},
        {"entries=1-4 entries=5-9", "entries is given twice"},
        {"entries=1-4 fast", "'fast' has no '='"},
    };
    for (const auto& c : cases) {
        TColorCycle cycle = Cycle({40, 41}, 3, CycleDirection::cdPingPong, false);
        const TColorCycle before = cycle;
        const std::string problem = ParseColorCycle(c.text, cycle);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
        EXPECT_EQ(cycle, before) << c.text;
    }
}
