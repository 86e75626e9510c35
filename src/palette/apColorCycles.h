#pragma once

#include "palette/apRGBPalette.h"

#include <cstdint>
#include <string>
#include <vector>

enum class CycleDirection { cdForward = 0, cdBackward = 1, cdPingPong = 2 };

// Rates are held in quarter steps per second, so every rate the user can set
// (0.25 to 60 in steps of 0.25) is exact and the step at a time is integer
// arithmetic.
constexpr int32_t kMinCycleRateQuarters = 1;   // 0.25 steps per second
constexpr int32_t kMaxCycleRateQuarters = 240; // 60 steps per second
constexpr int32_t kNewCycleRateQuarters = 40;  // 10 steps per second
constexpr int kMaxColorCycles = 16;
// Above this many frames the repeat of a set of cycles is not worth a number.
constexpr int64_t kMaxCycleRepeatFrames = 1000000;

// One colour cycle: an ordered list of palette entries whose colours rotate at
// a rate. At a step, entry Entries[k] shows the colour that Entries[k - shift]
// has in the palette the cycle runs on (indices taken round the list), so
// forward moves the colours one entry along the list per step and backward one
// entry back. Ping-pong runs the shift 0, 1, ..., n-1 and back down to 1, a
// period of 2(n-1) steps: the end positions are shown for one step each, not
// twice, so the bounce does not stall at the ends.
struct TColorCycle {
    std::vector<int32_t> Entries;
    int32_t RateQuarters = kNewCycleRateQuarters;
    CycleDirection Direction = CycleDirection::cdForward;
    bool On = true;

    double Rate() const { return RateQuarters / 4.0; }
    // Steps after which the cycle shows the same again (1 for fewer than two entries).
    int32_t PeriodSteps() const;
    // The step shown at a time in milliseconds since play began: a function of
    // the clock alone, so a caller that looks late skips steps instead of
    // falling behind. Times before 0 show step 0.
    int64_t StepAt(int64_t ms) const;
    // The first millisecond at which a step is shown.
    int64_t StepStart(int64_t step) const;
    // How many entries along the list the colours stand at a step, 0..n-1.
    int32_t Shift(int64_t step) const;

    bool operator==(const TColorCycle& other) const;
    bool operator!=(const TColorCycle& other) const { return !(*this == other); }
};

// The nearest rate the user can set to a number of steps per second, in
// quarters, held to 0.25..60.
int32_t CycleRateQuarters(double stepsPerSecond);

// Why a cycle cannot run, or "" when it can: at least two entries, each
// 0..255 and listed once, and a rate within 0.25..60 steps per second.
std::string CheckColorCycle(const TColorCycle& cycle);

// The set of up to 16 cycles of one palette. An entry belongs to at most one
// cycle: a cycle that shares an entry with another is refused when added,
// since the entry could not show two colours at once and a baked pixel could
// not follow both. Following reorderings keeps them apart, as every entry
// moves to a place of its own.
class TColorCycles {
public:
    const std::vector<TColorCycle>& Cycles() const { return m_cycles; }
    int Count() const { return static_cast<int>(m_cycles.size()); }
    bool Empty() const { return m_cycles.empty(); }

    // Adds a new cycle (10 steps per second, forward, on) of the selected
    // entries in grid order. Returns "" or why it was refused; a refusal
    // changes nothing.
    std::string Add(const SelectionFlags& selection);
    // Adds a cycle as it is, checked as above (for cycles read back from a file).
    std::string Add(const TColorCycle& cycle);
    // Indices outside the list are ignored.
    void Remove(int index);
    void Clear() { m_cycles.clear(); }
    void SetRateQuarters(int index, int32_t quarters);
    void SetDirection(int index, CycleDirection direction);
    void SetOn(int index, bool on);

    // The cycle an entry belongs to, or -1.
    int CycleOf(int entry) const;

    // The palette shown at a time: base (1024 bytes of entries) with the red,
    // green and blue of every entry of a cycle that is on rotated to its step;
    // the flags bytes and all other entries stay. shown may be base.
    void ShowAt(int64_t ms, const uint8_t* base, uint8_t* shown) const;
    // For each pixel index, the index it becomes when a frame is baked at a
    // time: a pixel on a cycled entry moves to the entry whose colour in the
    // unchanged palette is the one its own entry shows then, so the baked
    // frame shown through the unchanged palette looks as ShowAt does. Every
    // other index maps to itself.
    IndexMap BakeMapAt(int64_t ms) const;
    // The first time after ms at which any cycle that is on steps, or -1 when
    // none is on.
    int64_t NextStepAt(int64_t ms) const;
    // After how many frames the cycles show the same again when frame k shows
    // time (k - 1) x delayMs: 1 when no cycle is on or the delay is 0 or less,
    // and 0 when it is more than kMaxCycleRepeatFrames.
    int64_t RepeatFrames(int64_t delayMs) const;

    // Moves each cycle's entries with their colours through a reordering:
    // map names for each position the index whose colour now stands there
    // (-1: keeps its own), as the drags, flips, sorts and the pack give it.
    // An entry whose colour was overwritten follows it to where it went, or
    // leaves its cycle when it went nowhere; an entry whose colour was only
    // copied elsewhere stays, unless clearSources (a move that blackens what
    // it left) sends it after its colour. Returns how many cycles were
    // removed for having fewer than two entries left.
    int FollowIndexMap(const IndexMap& map, bool clearSources);
    // Takes the flagged entries (merged away) out of their cycles; returns
    // how many cycles were removed for having fewer than two entries left.
    int LeaveEntries(const SelectionFlags& gone);

    bool operator==(const TColorCycles& other) const { return m_cycles == other.m_cycles; }
    bool operator!=(const TColorCycles& other) const { return !(*this == other); }

private:
    int RemoveShortCycles();

    std::vector<TColorCycle> m_cycles;
};
