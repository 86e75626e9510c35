#pragma once

#include "hiProcessedOperation.h"
#include "hiSelectionHolder.h"
#include "palette/apColorCycles.h"
#include "palette/apRGBPalette.h"

#include <cstdint>

class TBitmapStatistics;

// A recorded palette change: full snapshots of the palette entries, the usage
// statistics, the grid selection, the channel depth and the pixel redirects
// from before the change and, once undone, from after it, and the grid's
// unused marks when the change set them, and the colour cycles when the
// change moved them. Undo and Redo put those snapshots back.
class TColorPaletteOperation : public TProcessedOperation {
public:
    struct TStatisticsSnapshot {
        int32_t Counts[kPaletteEntries];
        bool Used[kPaletteEntries];
        bool Unused[kPaletteEntries];
    };
    struct TDepthSnapshot {
        int32_t RedBits;
        int32_t GreenBits;
        int32_t BlueBits;
        bool StretchRgbChannels;
    };
    // The redirect table: each entry's target and, one bit an entry, whether
    // it has one (a byte a target keeps the step small).
    struct TRedirectSnapshot {
        uint8_t Into[kPaletteEntries];
        uint8_t Redirected[kPaletteEntries / 8];
    };

    // The grid's unused marks, one bit an entry.
    struct TMarksSnapshot {
        uint8_t Marked[kPaletteEntries / 8];
    };

    TColorPaletteOperation(TOperationHistory* history, std::string name);

    void RecordState(TRGBPalette* palette, TBitmapStatistics* statistics, ISelectionHolder* display);
    // Called by a step that changed the unused marks, once it has: undo puts
    // back the marks from before the step and redo the ones it left, each
    // only while the grid still shows what the other left (marks the user
    // showed or hid since are the user's).
    void KeepMarksLeft();
    // Called by a step that moved colour cycles with their entries, once it
    // has, with the cycles as they were before it and the cycles themselves:
    // undo puts back the entries from before and redo the later ones, each
    // only while the cycles still stand on the entries the other left (a
    // cycle added or removed since is the user's, and editing the list is no
    // step of its own); rates, directions and ticks stay as the user set them.
    void KeepCyclesLeft(const TColorCycles& before, TColorCycles* cycles);
    bool Undo() override;
    bool Redo() override;

    TRGBPalette* Palette = nullptr;
    TBitmapStatistics* Statistics = nullptr;
    ISelectionHolder* Display = nullptr;

    uint8_t PaletteBefore[kPaletteBytes] = {};
    uint8_t PaletteAfter[kPaletteBytes] = {};
    TStatisticsSnapshot StatisticsBefore = {};
    TStatisticsSnapshot StatisticsAfter = {};
    TSelectionState SelectionBefore = {};
    TSelectionState SelectionAfter = {};
    uint8_t ModeAtUndo = 0;
    TDepthSnapshot DepthBefore = {};
    TDepthSnapshot DepthAfter = {};
    TRedirectSnapshot RedirectsBefore = {};
    TRedirectSnapshot RedirectsAfter = {};
    TMarksSnapshot MarksBefore = {};
    TMarksSnapshot MarksAfter = {};
    TColorCycles* Cycles = nullptr;
    TColorCycles CyclesBefore;
    TColorCycles CyclesAfter;

private:
    bool m_recorded = false;
    bool m_marksLeft = false;
    bool m_undone = false;
};
