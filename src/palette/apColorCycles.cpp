#include "palette/apColorCycles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

constexpr int64_t kQuarterMs = 4000; // milliseconds per second, in quarter steps

} // namespace

int32_t TColorCycle::PeriodSteps() const {
    const int32_t n = static_cast<int32_t>(Entries.size());
    if (n < 2)
        return 1;
    return Direction == CycleDirection::cdPingPong ? 2 * (n - 1) : n;
}

int64_t TColorCycle::StepAt(int64_t ms) const {
    if (ms <= 0 || RateQuarters <= 0)
        return 0;
    return ms * RateQuarters / kQuarterMs;
}

int64_t TColorCycle::StepStart(int64_t step) const {
    if (step <= 0 || RateQuarters <= 0)
        return 0;
    return (step * kQuarterMs + RateQuarters - 1) / RateQuarters;
}

int32_t TColorCycle::Shift(int64_t step) const {
    const int32_t n = static_cast<int32_t>(Entries.size());
    if (n < 2)
        return 0;
    const int64_t period = PeriodSteps();
    const int32_t r = static_cast<int32_t>(((step % period) + period) % period);
    switch (Direction) {
    case CycleDirection::cdBackward:
        return (n - r) % n;
    case CycleDirection::cdPingPong:
        return r < n ? r : static_cast<int32_t>(period) - r;
    default:
        return r;
    }
}

bool TColorCycle::operator==(const TColorCycle& other) const {
    return Entries == other.Entries && RateQuarters == other.RateQuarters && Direction == other.Direction &&
           On == other.On;
}

int32_t CycleRateQuarters(double stepsPerSecond) {
    if (!(stepsPerSecond * 4 >= kMinCycleRateQuarters)) // NaN too
        return kMinCycleRateQuarters;
    if (stepsPerSecond * 4 >= kMaxCycleRateQuarters)
        return kMaxCycleRateQuarters;
    return static_cast<int32_t>(std::lround(stepsPerSecond * 4));
}

std::string CheckColorCycle(const TColorCycle& cycle) {
    if (cycle.Entries.size() < 2)
        return "A cycle needs at least two entries";
    bool seen[kPaletteEntries] = {};
    for (int32_t entry : cycle.Entries) {
        if (entry < 0 || entry >= kPaletteEntries)
            return "Entry " + std::to_string(entry) + " is not a palette entry (0 to 255)";
        if (seen[entry])
            return "Entry " + std::to_string(entry) + " is listed twice in the cycle";
        seen[entry] = true;
    }
    if (cycle.RateQuarters < kMinCycleRateQuarters || cycle.RateQuarters > kMaxCycleRateQuarters) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%g", cycle.Rate());
        return std::string("The rate ") + rate + " is not within 0.25 to 60 steps per second";
    }
    return "";
}

std::string TColorCycles::Add(const SelectionFlags& selection) {
    TColorCycle cycle;
    for (int i = 0; i < kPaletteEntries; ++i)
        if (selection[i])
            cycle.Entries.push_back(i);
    if (cycle.Entries.size() < 2)
        return "Select at least two entries for a cycle";
    return Add(cycle);
}

std::string TColorCycles::Add(const TColorCycle& cycle) {
    if (Count() >= kMaxColorCycles)
        return "There are already " + std::to_string(kMaxColorCycles) + " cycles";
    const std::string problem = CheckColorCycle(cycle);
    if (!problem.empty())
        return problem;
    for (int32_t entry : cycle.Entries) {
        const int owner = CycleOf(entry);
        if (owner >= 0)
            return "Entry " + std::to_string(entry) + " is already in cycle " + std::to_string(owner + 1);
    }
    m_cycles.push_back(cycle);
    return "";
}

void TColorCycles::Remove(int index) {
    if (index >= 0 && index < Count())
        m_cycles.erase(m_cycles.begin() + index);
}

void TColorCycles::SetRateQuarters(int index, int32_t quarters) {
    if (index >= 0 && index < Count())
        m_cycles[index].RateQuarters = std::clamp(quarters, kMinCycleRateQuarters, kMaxCycleRateQuarters);
}

void TColorCycles::SetDirection(int index, CycleDirection direction) {
    if (index >= 0 && index < Count())
        m_cycles[index].Direction = direction;
}

void TColorCycles::SetOn(int index, bool on) {
    if (index >= 0 && index < Count())
        m_cycles[index].On = on;
}

int TColorCycles::CycleOf(int entry) const {
    for (int c = 0; c < Count(); ++c)
        for (int32_t e : m_cycles[c].Entries)
            if (e == entry)
                return c;
    return -1;
}

void TColorCycles::ShowAt(int64_t ms, const uint8_t* base, uint8_t* shown) const {
    uint8_t from[kPaletteBytes];
    std::memcpy(from, base, kPaletteBytes);
    if (shown != base)
        std::memcpy(shown, base, kPaletteBytes);
    const IndexMap map = BakeMapAt(ms);
    for (int i = 0; i < kPaletteEntries; ++i)
        if (map[i] != i)
            std::memcpy(shown + 4 * i, from + 4 * map[i], 3);
}

IndexMap TColorCycles::BakeMapAt(int64_t ms) const {
    IndexMap map;
    std::iota(map.begin(), map.end(), 0);
    for (const TColorCycle& cycle : m_cycles) {
        if (!cycle.On)
            continue;
        const int32_t n = static_cast<int32_t>(cycle.Entries.size());
        const int32_t shift = cycle.Shift(cycle.StepAt(ms));
        for (int32_t k = 0; k < n; ++k)
            map[cycle.Entries[k]] = cycle.Entries[(k - shift + n) % n];
    }
    return map;
}

int64_t TColorCycles::NextStepAt(int64_t ms) const {
    int64_t next = -1;
    for (const TColorCycle& cycle : m_cycles) {
        if (!cycle.On)
            continue;
        const int64_t t = cycle.StepStart(cycle.StepAt(ms) + 1);
        if (next < 0 || t < next)
            next = t;
    }
    return next;
}

// A cycle's steps at frames j and j + F differ by F x delay x rate / 1 s; the
// frames look alike for every j exactly when that is a whole multiple of the
// period (a fraction would make the difference alternate between two
// neighbouring counts, which a period of two or more steps cannot both divide).
int64_t TColorCycles::RepeatFrames(int64_t delayMs) const {
    if (delayMs <= 0)
        return 1;
    int64_t frames = 1;
    for (const TColorCycle& cycle : m_cycles) {
        if (!cycle.On)
            continue;
        const int64_t whole = kQuarterMs * cycle.PeriodSteps();
        const int64_t per = (delayMs % whole) * cycle.RateQuarters % whole;
        const int64_t own = whole / std::gcd(whole, per);
        frames = frames / std::gcd(frames, own) * own;
        if (frames > kMaxCycleRepeatFrames)
            return 0;
    }
    return frames;
}

int TColorCycles::FollowIndexMap(const IndexMap& map, bool clearSources) {
    for (TColorCycle& cycle : m_cycles) {
        std::vector<int32_t> kept;
        for (int32_t entry : cycle.Entries) {
            int32_t went = -1;
            for (int k = 0; k < kPaletteEntries && went < 0; ++k)
                if (k != entry && map[k] == entry)
                    went = k;
            const bool overwritten = map[entry] >= 0 && map[entry] != entry;
            if (went >= 0 && (overwritten || clearSources))
                kept.push_back(went);
            else if (!overwritten)
                kept.push_back(entry);
        }
        cycle.Entries = std::move(kept);
    }
    return RemoveShortCycles();
}

int TColorCycles::LeaveEntries(const SelectionFlags& gone) {
    for (TColorCycle& cycle : m_cycles)
        cycle.Entries.erase(std::remove_if(cycle.Entries.begin(), cycle.Entries.end(),
                                           [&](int32_t entry) { return gone[entry]; }),
                            cycle.Entries.end());
    return RemoveShortCycles();
}

int TColorCycles::RemoveShortCycles() {
    const int before = Count();
    m_cycles.erase(std::remove_if(m_cycles.begin(), m_cycles.end(),
                                  [](const TColorCycle& cycle) { return cycle.Entries.size() < 2; }),
                   m_cycles.end());
    return before - Count();
}
