#include "palette/apColorCycles.h"
#include "palette/apColorGroups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

SelectionFlags Select(std::initializer_list<int> cells) {
    SelectionFlags flags{};
    for (int cell : cells)
        flags[cell] = true;
    return flags;
}

TColorCycle Cycle(std::vector<int32_t> entries, CycleDirection direction = CycleDirection::cdForward,
                  int32_t quarters = kNewCycleRateQuarters, bool on = true) {
    TColorCycle cycle;
    cycle.Entries = std::move(entries);
    cycle.Direction = direction;
    cycle.RateQuarters = quarters;
    cycle.On = on;
    return cycle;
}

TColorCycles Set(std::initializer_list<TColorCycle> cycles) {
    TColorCycles set;
    for (const TColorCycle& cycle : cycles)
        EXPECT_EQ(set.Add(cycle), "");
    return set;
}

// Every entry a colour of its own, and a flags byte the cycling must leave.
TRGBPalette Distinct() {
    TRGBPalette p;
    for (int i = 0; i < kPaletteEntries; ++i) {
        p.SetRGB(i, i, 255 - i, (i * 7) & 0xFF);
        p.Entries()[4 * i + 3] = static_cast<uint8_t>(i ^ 0x5A);
    }
    return p;
}

uint32_t Rgb(const uint8_t* entries, int i) {
    return entries[4 * i] | entries[4 * i + 1] << 8 | entries[4 * i + 2] << 16;
}

const CycleDirection kDirections[] = {CycleDirection::cdForward, CycleDirection::cdBackward,
                                      CycleDirection::cdPingPong};

} // namespace

TEST(ColorCycle, ShiftsPerDirectionIncludingPingPongEnds) {
    struct Case {
        int n;
        CycleDirection direction;
        int32_t period;
        std::vector<int32_t> shifts; // steps 0, 1, 2, ...
    } cases[] = {
        {4, CycleDirection::cdForward, 4, {0, 1, 2, 3, 0, 1}},
        {4, CycleDirection::cdBackward, 4, {0, 3, 2, 1, 0, 3}},
        // Each end is shown for one step, then the bounce turns.
        {4, CycleDirection::cdPingPong, 6, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}},
        {3, CycleDirection::cdPingPong, 4, {0, 1, 2, 1, 0, 1}},
        {2, CycleDirection::cdPingPong, 2, {0, 1, 0, 1}},
        {2, CycleDirection::cdBackward, 2, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        TColorCycle cycle = Cycle(std::vector<int32_t>(c.n, 0), c.direction);
        EXPECT_EQ(cycle.PeriodSteps(), c.period) << c.n;
        for (size_t s = 0; s < c.shifts.size(); ++s)
            EXPECT_EQ(cycle.Shift(static_cast<int64_t>(s)), c.shifts[s])
                << "n " << c.n << " direction " << static_cast<int>(c.direction) << " step " << s;
    }
}

TEST(ColorCycle, StepsFollowTheClockAndSkipWhenLookedAtLate) {
    struct Case {
        int32_t quarters;
        int64_t ms;
        int64_t step;
        int64_t nextStepAt;
    } cases[] = {
        {40, 0, 0, 100},       {40, 99, 0, 100},   {40, 100, 1, 200},  {40, 1000, 10, 1100},
        {1, 3999, 0, 4000},    {1, 4000, 1, 8000}, {240, 16, 0, 17},   {240, 17, 1, 34},
        {240, 1000, 60, 1017}, {3, 1333, 0, 1334}, {3, 1334, 1, 2667}, {40, -50, 0, 100},
    };
    for (const Case& c : cases) {
        const TColorCycles set = Set({Cycle({0, 1}, CycleDirection::cdForward, c.quarters)});
        EXPECT_EQ(set.Cycles()[0].StepAt(c.ms), c.step) << c.quarters << " at " << c.ms;
        EXPECT_EQ(set.NextStepAt(c.ms), c.nextStepAt) << c.quarters << " at " << c.ms;
    }

    // A host that takes a frame every 250 ms at 10 steps per second sees
    // every second or third step, never a late one.
    const TColorCycle cycle = Cycle({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    std::vector<int64_t> seen;
    for (int64_t ms = 0; ms <= 1000; ms += 250)
        seen.push_back(cycle.StepAt(ms));
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 2, 5, 7, 10}));

    // The next change is the earliest of the cycles that are on.
    const TColorCycles two = Set({Cycle({0, 1}, CycleDirection::cdForward, 40),
                                  Cycle({2, 3}, CycleDirection::cdForward, 240, false),
                                  Cycle({4, 5}, CycleDirection::cdForward, 3)});
    EXPECT_EQ(two.NextStepAt(1250), 1300);
    EXPECT_EQ(Set({Cycle({0, 1}, CycleDirection::cdForward, 40, false)}).NextStepAt(0), -1);
}

TEST(ColorCycle, ShownPaletteRotatesNonContiguousEntriesInGridOrder) {
    TColorCycles set;
    ASSERT_EQ(set.Add(Select({20, 3, 7})), "");
    EXPECT_EQ(set.Cycles()[0].Entries, (std::vector<int32_t>{3, 7, 20}));
    ASSERT_EQ(set.Add(Cycle({40, 41}, CycleDirection::cdForward, kNewCycleRateQuarters, false)), "");
    const TRGBPalette base = Distinct();
    struct Case {
        CycleDirection direction;
        int64_t ms;
        int at3, at7, at20; // whose base colour each entry shows
    } cases[] = {
        {CycleDirection::cdForward, 0, 3, 7, 20},    {CycleDirection::cdForward, 100, 20, 3, 7},
        {CycleDirection::cdForward, 250, 7, 20, 3},  {CycleDirection::cdBackward, 100, 7, 20, 3},
        {CycleDirection::cdPingPong, 200, 7, 20, 3}, {CycleDirection::cdPingPong, 300, 20, 3, 7},
    };
    for (const Case& c : cases) {
        set.SetDirection(0, c.direction);
        uint8_t shown[kPaletteBytes];
        set.ShowAt(c.ms, base.Entries(), shown);
        EXPECT_EQ(Rgb(shown, 3), Rgb(base.Entries(), c.at3)) << c.ms;
        EXPECT_EQ(Rgb(shown, 7), Rgb(base.Entries(), c.at7)) << c.ms;
        EXPECT_EQ(Rgb(shown, 20), Rgb(base.Entries(), c.at20)) << c.ms;
        // Entries of no cycle, those of a cycle that is off and every flags byte stay.
        for (int i = 0; i < kPaletteEntries; ++i) {
            EXPECT_EQ(shown[4 * i + 3], base.Entries()[4 * i + 3]);
            if (i != 3 && i != 7 && i != 20) {
                EXPECT_EQ(Rgb(shown, i), Rgb(base.Entries(), i)) << i;
            }
        }
    }
    // In place too.
    TRGBPalette inPlace = base;
    set.SetDirection(0, CycleDirection::cdForward);
    set.ShowAt(100, inPlace.Entries(), inPlace.Entries());
    EXPECT_EQ(Rgb(inPlace.Entries(), 3), Rgb(base.Entries(), 20));
}

// A baked frame shown through the unchanged palette looks, pixel for pixel,
// as the frame shown through the cycled palette: every pixel value, at every
// step of the repeat, with cycles of every direction, contiguous or not, at
// different rates, and a palette whose colours repeat.
TEST(ColorCycle, BakedFrameThroughTheUnchangedPaletteLooksAsTheCycledOne) {
    TRGBPalette base = Distinct();
    base.SetRGB(31, 0, 0, 0);
    base.SetRGB(33, 0, 0, 0);
    for (CycleDirection direction : kDirections) {
        const TColorCycles set =
            Set({Cycle({10, 11, 12, 13, 14}, direction, 40), Cycle({31, 5, 200, 33}, direction, 30),
                 Cycle({100, 116}, direction, 7), Cycle({60, 61, 62}, direction, 40, false)});
        const int64_t frames = set.RepeatFrames(100);
        ASSERT_GT(frames, 0);
        for (int64_t k = 0; k < frames; ++k) {
            const int64_t ms = k * 100;
            uint8_t shown[kPaletteBytes];
            set.ShowAt(ms, base.Entries(), shown);
            const IndexMap bake = set.BakeMapAt(ms);
            for (int pixel = 0; pixel < kPaletteEntries; ++pixel) {
                ASSERT_GE(bake[pixel], 0);
                ASSERT_LT(bake[pixel], kPaletteEntries);
                ASSERT_EQ(Rgb(base.Entries(), bake[pixel]), Rgb(shown, pixel))
                    << "direction " << static_cast<int>(direction) << " at " << ms << " pixel " << pixel;
            }
        }
    }
    // Outside the cycles that are on, pixels stay where they are.
    const IndexMap bake =
        Set({Cycle({10, 11}), Cycle({60, 61}, CycleDirection::cdForward, 40, false)}).BakeMapAt(100);
    EXPECT_EQ(bake[10], 11);
    EXPECT_EQ(bake[11], 10);
    EXPECT_EQ(bake[60], 60);
    EXPECT_EQ(bake[9], 9);
}

TEST(ColorCycle, RepeatFramesIsTheFirstFrameCountAfterWhichTheLookRepeats) {
    struct Case {
        std::vector<TColorCycle> cycles;
        int64_t delayMs;
        int64_t frames;
    } cases[] = {
        {{Cycle({0, 1, 2, 3})}, 100, 4},
        {{Cycle({0, 1, 2, 3})}, 50, 8},
        {{Cycle({0, 1, 2, 3}, CycleDirection::cdPingPong)}, 100, 6},
        {{Cycle({0, 1, 2, 3}), Cycle({4, 5, 6})}, 100, 12},
        {{Cycle({0, 1, 2}, CycleDirection::cdBackward, 1)}, 100, 120}, // 0.25 steps/s: 40 frames a step
        {{Cycle({0, 1, 2}, CycleDirection::cdForward, 3)}, 70, 400},
        {{Cycle({0, 1, 2, 3}), Cycle({4, 5, 6}, CycleDirection::cdForward, 40, false)}, 100, 4},
        {{Cycle({0, 1, 2, 3})}, 0, 1},
        {{}, 100, 1},
        {{Cycle({0, 1, 2, 3})}, 400, 1}, // each frame four steps on: a full turn
    };
    for (const Case& c : cases) {
        TColorCycles set;
        for (const TColorCycle& cycle : c.cycles)
            ASSERT_EQ(set.Add(cycle), "");
        EXPECT_EQ(set.RepeatFrames(c.delayMs), c.frames) << c.cycles.size() << " at " << c.delayMs;
    }

    // Checked against the looks themselves: frame j + F shows what frame j
    // does, and no smaller count does that for every frame.
    const TRGBPalette base = Distinct();
    const TColorCycles set = Set({Cycle({0, 1, 2}, CycleDirection::cdPingPong, 30),
                                  Cycle({8, 9, 10, 11}, CycleDirection::cdBackward, 7)});
    const int64_t delay = 90;
    const int64_t frames = set.RepeatFrames(delay);
    ASSERT_GT(frames, 1);
    const auto look = [&](int64_t frame) {
        uint8_t shown[kPaletteBytes];
        set.ShowAt(frame * delay, base.Entries(), shown);
        return std::vector<uint8_t>(shown, shown + kPaletteBytes);
    };
    std::vector<std::vector<uint8_t>> looks;
    for (int64_t j = 0; j < 2 * frames; ++j)
        looks.push_back(look(j));
    for (int64_t j = 0; j < frames; ++j)
        EXPECT_EQ(looks[j], looks[j + frames]) << j;
    for (int64_t f = 1; f < frames; ++f) {
        bool repeats = true;
        for (int64_t j = 0; j < frames && repeats; ++j)
            repeats = looks[j] == looks[j + f];
        EXPECT_FALSE(repeats) << f;
    }

    // Sixteen cycles of unlike lengths and rates repeat far too late to say.
    TColorCycles many;
    for (int c = 0; c < kMaxColorCycles; ++c) {
        TColorCycle cycle;
        for (int k = 0; k < 2 + c % 14; ++k)
            cycle.Entries.push_back(16 * c + k);
        cycle.RateQuarters = 1 + 13 * c;
        ASSERT_EQ(many.Add(cycle), "") << c;
    }
    EXPECT_EQ(many.RepeatFrames(33), 0);
}

TEST(ColorCycle, AddingRefusesWhatCannotCycle) {
    TColorCycles set;
    ASSERT_EQ(set.Add(Select({0, 1, 2})), "");
    const TColorCycle& made = set.Cycles()[0];
    EXPECT_EQ(made.RateQuarters, 40);
    EXPECT_EQ(made.Rate(), 10.0);
    EXPECT_EQ(made.Direction, CycleDirection::cdForward);
    EXPECT_TRUE(made.On);

    const TColorCycles before = set;
    struct Case {
        TColorCycle cycle;
        const char* message;
    } cases[] = {
        {Cycle({5}), "A cycle needs at least two entries"},
        {Cycle({5, 256}), "Entry 256 is not a palette entry (0 to 255)"},
        {Cycle({5, 6, 5}), "Entry 5 is listed twice in the cycle"},
        {Cycle({5, 6}, CycleDirection::cdForward, 0), "The rate 0 is not within 0.25 to 60 steps per second"},
        {Cycle({5, 6}, CycleDirection::cdForward, 241),
         "The rate 60.25 is not within 0.25 to 60 steps per second"},
        {Cycle({5, 2}), "Entry 2 is already in cycle 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.Add(c.cycle), c.message);
    EXPECT_EQ(set.Add(Select({9})), "Select at least two entries for a cycle");
    EXPECT_EQ(set, before);

    for (int c = 1; c < kMaxColorCycles; ++c)
        ASSERT_EQ(set.Add(Cycle({10 * c, 10 * c + 1})), "");
    EXPECT_EQ(set.Add(Cycle({250, 251})), "There are already 16 cycles");
    EXPECT_EQ(set.Count(), kMaxColorCycles);
    EXPECT_EQ(set.CycleOf(2), 0);
    EXPECT_EQ(set.CycleOf(31), 3);
    EXPECT_EQ(set.CycleOf(3), -1);

    struct RateCase {
        double rate;
        int32_t quarters;
    } rates[] = {{10, 40}, {0.25, 1}, {0.1, 1}, {60, 240}, {75, 240}, {2.3, 9}, {-1, 1}};
    for (const RateCase& r : rates)
        EXPECT_EQ(CycleRateQuarters(r.rate), r.quarters) << r.rate;
    set.SetRateQuarters(0, 500);
    EXPECT_EQ(set.Cycles()[0].RateQuarters, kMaxCycleRateQuarters);
}

// Each case reorders a palette as the editor would and checks where the
// cycles end up; every surviving cycle still runs over the same colours in
// the same order.
TEST(ColorCycle, CyclesFollowTheirColoursThroughReorderings) {
    const auto identity = [] {
        IndexMap map;
        map.fill(-1);
        return map;
    };
    IndexMap flip = identity();
    for (int k = 0; k <= 7; ++k)
        flip[k] = 7 - k;
    IndexMap copyDrag = identity(); // entries 0 and 1 copied onto 5 and 6
    copyDrag[5] = 0;
    copyDrag[6] = 1;
    IndexMap moveDrag = identity(); // 0 and 1 moved onto 2 and 3, the displaced filling the gap
    moveDrag[2] = 0;
    moveDrag[3] = 1;
    moveDrag[0] = 2;
    moveDrag[1] = 3;
    IndexMap overwrite = identity(); // entry 10 copied onto 1
    overwrite[1] = 10;
    IndexMap overwriteTwo = overwrite; // and onto 2
    overwriteTwo[2] = 10;
    const IndexMap pack = PackUsedColors(Select({0, 1, 2, 3, 4, 5}), Select({2, 4, 5}));

    struct Case {
        const char* name;
        const IndexMap& map;
        bool clearSources;
        std::vector<int32_t> entries;
        std::vector<int32_t> after; // empty: the cycle is removed
    } cases[] = {
        {"flip", flip, false, {2, 3, 4}, {5, 4, 3}},
        {"copy drag", copyDrag, false, {0, 1}, {0, 1}},
        {"move and blacken", copyDrag, true, {0, 1}, {5, 6}},
        {"move drag", moveDrag, false, {0, 1, 9}, {2, 3, 9}},
        {"move drag, displaced", moveDrag, false, {2, 3}, {0, 1}},
        {"overwritten", overwrite, false, {0, 1, 2}, {0, 2}},
        {"overwritten to one", overwriteTwo, false, {0, 1, 2}, {}},
        {"copied from", overwrite, false, {10, 11}, {10, 11}},
        {"pack", pack, false, {1, 4, 5}, {4, 1, 2}},
    };
    const TRGBPalette base = Distinct();
    for (const Case& c : cases) {
        TColorCycles set = Set({Cycle(c.entries, CycleDirection::cdBackward, 12, false)});
        const int removed = set.FollowIndexMap(c.map, c.clearSources);
        if (c.after.empty()) {
            EXPECT_EQ(removed, 1) << c.name;
            EXPECT_TRUE(set.Empty()) << c.name;
            continue;
        }
        EXPECT_EQ(removed, 0) << c.name;
        ASSERT_EQ(set.Count(), 1) << c.name;
        const TColorCycle& cycle = set.Cycles()[0];
        EXPECT_EQ(cycle.Entries, c.after) << c.name;
        EXPECT_EQ(cycle.Direction, CycleDirection::cdBackward);
        EXPECT_EQ(cycle.RateQuarters, 12);
        EXPECT_FALSE(cycle.On);
        if (c.after.size() != c.entries.size())
            continue;
        // The reordered palette holds the cycle's colours where it now lies.
        TRGBPalette moved = base;
        for (int q = 0; q < kPaletteEntries; ++q)
            if (c.map[q] >= 0)
                moved.SetColor(q, base.GetColor(c.map[q]));
        std::vector<uint32_t> colorsBefore, colorsAfter;
        for (int32_t e : c.entries)
            colorsBefore.push_back(base.GetColor(e));
        for (int32_t e : cycle.Entries)
            colorsAfter.push_back(moved.GetColor(e));
        EXPECT_EQ(colorsAfter, colorsBefore) << c.name;
    }

    // A real sort moves both cycles with their colours, in each cycle's order,
    // and keeps them apart.
    TRGBPalette sorted = Distinct();
    TColorCycles set = Set({Cycle({40, 2, 17}), Cycle({8, 9})});
    const auto colorsOf = [&](const TColorCycles& cycles) {
        std::vector<std::vector<uint32_t>> colors;
        for (const TColorCycle& cycle : cycles.Cycles()) {
            colors.emplace_back();
            for (int32_t e : cycle.Entries)
                colors.back().push_back(sorted.GetColor(e));
        }
        return colors;
    };
    const auto before = colorsOf(set);
    IndexMap map;
    sorted.SortColors(0, 63, SelectionFlags{}, SortKind::skBrightness, UsageCounts{}, map);
    EXPECT_EQ(set.FollowIndexMap(map, false), 0);
    EXPECT_NE(set.Cycles()[0].Entries, (std::vector<int32_t>{40, 2, 17}));
    EXPECT_EQ(colorsOf(set), before);
    for (int c = 0; c < set.Count(); ++c)
        for (int32_t e : set.Cycles()[c].Entries)
            EXPECT_EQ(set.CycleOf(e), c) << e;
}

TEST(ColorCycle, MergedAwayEntriesLeaveTheirCycles) {
    TColorCycles set = Set({Cycle({0, 1, 2}), Cycle({5, 6}), Cycle({8, 9})});
    EXPECT_EQ(set.LeaveEntries(Select({1, 6, 7})), 1);
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Cycles()[0].Entries, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(set.Cycles()[1].Entries, (std::vector<int32_t>{8, 9}));
}
