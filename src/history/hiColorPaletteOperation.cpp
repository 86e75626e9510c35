#include "hiColorPaletteOperation.h"

#include "hiOperationHistory.h"
#include "imaging/suBitmapStatistics.h"
#include "palette/apRGBPalette.h"

#include <cstring>
#include <utility>

// Every recorded step keeps two of each snapshot for the whole run, and the history
// has no size limit: keep one step well under 8 kB.
static_assert(sizeof(TColorPaletteOperation) <= 8 * 1024, "a history step must stay under 8 kB");

namespace {

void TakeStatistics(const TBitmapStatistics& statistics, TColorPaletteOperation::TStatisticsSnapshot& to) {
    std::memcpy(to.Counts, statistics.Counts, sizeof to.Counts);
    std::memcpy(to.Used, statistics.Used, sizeof to.Used);
    std::memcpy(to.Unused, statistics.Unused, sizeof to.Unused);
}

void PutStatistics(const TColorPaletteOperation::TStatisticsSnapshot& from, TBitmapStatistics& statistics) {
    std::memcpy(statistics.Counts, from.Counts, sizeof from.Counts);
    std::memcpy(statistics.Used, from.Used, sizeof from.Used);
    std::memcpy(statistics.Unused, from.Unused, sizeof from.Unused);
}

void TakeDepth(const TRGBPalette& palette, TColorPaletteOperation::TDepthSnapshot& to) {
    to.RedBits = palette.RedBits;
    to.GreenBits = palette.GreenBits;
    to.BlueBits = palette.BlueBits;
    to.StretchRgbChannels = palette.StretchRgbChannels;
}

void PutDepth(const TColorPaletteOperation::TDepthSnapshot& from, TRGBPalette& palette) {
    palette.RedBits = from.RedBits;
    palette.GreenBits = from.GreenBits;
    palette.BlueBits = from.BlueBits;
    palette.StretchRgbChannels = from.StretchRgbChannels;
}

void TakeRedirects(const TRGBPalette& palette, TColorPaletteOperation::TRedirectSnapshot& to) {
    std::memset(&to, 0, sizeof to);
    for (int i = 0; i < kPaletteEntries; ++i) {
        const int32_t target = palette.Redirects[i];
        if (target < 0 || target >= kPaletteEntries)
            continue;
        to.Into[i] = static_cast<uint8_t>(target);
        to.Redirected[i / 8] = static_cast<uint8_t>(to.Redirected[i / 8] | 1 << (i % 8));
    }
}

void PutRedirects(const TColorPaletteOperation::TRedirectSnapshot& from, TRGBPalette& palette) {
    for (int i = 0; i < kPaletteEntries; ++i)
        palette.Redirects[i] = (from.Redirected[i / 8] >> (i % 8) & 1) != 0 ? from.Into[i] : -1;
}

TColorPaletteOperation::TMarksSnapshot TakeMarks(const ISelectionHolder& display) {
    TColorPaletteOperation::TMarksSnapshot to = {};
    const SelectionFlags marked = display.MarkedColors();
    for (int i = 0; i < kPaletteEntries; ++i)
        if (marked[i])
            to.Marked[i / 8] = static_cast<uint8_t>(to.Marked[i / 8] | 1 << (i % 8));
    return to;
}

SelectionFlags MarksOf(const TColorPaletteOperation::TMarksSnapshot& from) {
    SelectionFlags marked;
    for (int i = 0; i < kPaletteEntries; ++i)
        marked[i] = (from.Marked[i / 8] >> (i % 8) & 1) != 0;
    return marked;
}

// Puts `to` on the grid only while it shows `expected`.
void SwapMarks(ISelectionHolder& display, const TColorPaletteOperation::TMarksSnapshot& expected,
               const TColorPaletteOperation::TMarksSnapshot& to) {
    if (display.MarkedColors() == MarksOf(expected))
        display.SetMarkedColors(MarksOf(to));
}

bool SameEntries(const TColorCycles& a, const TColorCycles& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a.Cycles()[static_cast<size_t>(i)].Entries != b.Cycles()[static_cast<size_t>(i)].Entries)
            return false;
    return true;
}

// Puts the entries of `to` back while the cycles still stand on the entries
// of `expected`; a rate, direction or tick changed since is kept.
void PutCycles(TColorCycles& cycles, const TColorCycles& expected, const TColorCycles& to) {
    if (!SameEntries(cycles, expected))
        return;
    TColorCycles result = to;
    if (result.Count() == cycles.Count())
        for (int i = 0; i < cycles.Count(); ++i) {
            const TColorCycle& now = cycles.Cycles()[static_cast<size_t>(i)];
            result.SetRateQuarters(i, now.RateQuarters);
            result.SetDirection(i, now.Direction);
            result.SetOn(i, now.On);
        }
    cycles = result;
}

} // namespace

TColorPaletteOperation::TColorPaletteOperation(TOperationHistory* history, std::string name)
    : TProcessedOperation(history, std::move(name)) {}

// Called once, before the change is applied. A second call would add the same step
// to the history twice (and free it twice), so it is ignored. Without all three
// objects there is nothing to restore, and the step is not added.
void TColorPaletteOperation::RecordState(TRGBPalette* palette, TBitmapStatistics* statistics,
                                         ISelectionHolder* display) {
    if (m_recorded || palette == nullptr || statistics == nullptr || display == nullptr)
        return;
    m_recorded = true;
    Palette = palette;
    Statistics = statistics;
    Display = display;
    std::memcpy(PaletteBefore, Palette->Entries(), sizeof PaletteBefore);
    TakeStatistics(*Statistics, StatisticsBefore);
    SelectionBefore = Display->SaveSelection();
    TakeDepth(*Palette, DepthBefore);
    TakeRedirects(*Palette, RedirectsBefore);
    MarksBefore = TakeMarks(*Display);
    if (History != nullptr)
        History->Add(this);
}

void TColorPaletteOperation::KeepMarksLeft() {
    if (!m_recorded)
        return;
    MarksAfter = TakeMarks(*Display);
    m_marksLeft = true;
}

void TColorPaletteOperation::KeepCyclesLeft(const TColorCycles& before, TColorCycles* cycles) {
    if (!m_recorded || cycles == nullptr || before == *cycles)
        return;
    Cycles = cycles;
    CyclesBefore = before;
    CyclesAfter = *cycles;
}

// The after-state is taken at every undo, so the next redo returns to exactly what
// this undo left. The selection is only touched when the grid is in the mode it was
// recorded in: cells saved in one mode mean nothing in another.
bool TColorPaletteOperation::Undo() {
    if (!m_recorded)
        return true;
    std::memcpy(PaletteAfter, Palette->Entries(), sizeof PaletteAfter);
    Palette->SetPalette(PaletteBefore);
    TakeStatistics(*Statistics, StatisticsAfter);
    PutStatistics(StatisticsBefore, *Statistics);
    SelectionAfter = Display->SaveSelection();
    ModeAtUndo = SelectionAfter.SelectionMode;
    if (ModeAtUndo == SelectionBefore.SelectionMode)
        Display->RestoreSelection(SelectionBefore);
    TakeDepth(*Palette, DepthAfter);
    PutDepth(DepthBefore, *Palette);
    TakeRedirects(*Palette, RedirectsAfter);
    PutRedirects(RedirectsBefore, *Palette);
    if (m_marksLeft)
        SwapMarks(*Display, MarksAfter, MarksBefore);
    if (Cycles != nullptr)
        PutCycles(*Cycles, CyclesAfter, CyclesBefore);
    m_undone = true;
    return true;
}

// A redo before any undo has no after-state to return to and changes nothing. The
// selection follows the decision its undo made, so an undo that left the selection
// alone has a redo that leaves it alone too.
bool TColorPaletteOperation::Redo() {
    if (!m_undone)
        return true;
    Palette->SetPalette(PaletteAfter);
    PutDepth(DepthAfter, *Palette);
    PutRedirects(RedirectsAfter, *Palette);
    PutStatistics(StatisticsAfter, *Statistics);
    if (m_marksLeft)
        SwapMarks(*Display, MarksBefore, MarksAfter);
    if (Cycles != nullptr)
        PutCycles(*Cycles, CyclesBefore, CyclesAfter);
    if (ModeAtUndo == SelectionBefore.SelectionMode)
        Display->RestoreSelection(SelectionAfter);
    return true;
}
