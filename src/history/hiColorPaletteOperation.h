#pragma once

#include "hiProcessedOperation.h"
#include "hiSelectionHolder.h"
#include "palette/apRGBPalette.h"

#include <cstdint>

class TBitmapStatistics;

// A recorded palette change: full snapshots of the palette entries, the usage
// statistics, the grid selection, the channel depth and the pixel redirects
// from before the change and, once undone, from after it, and the grid's
// unused marks when the change set them. Undo and Redo put those snapshots
// back.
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

private:
    bool m_recorded = false;
    bool m_marksLeft = false;
    bool m_undone = false;
};
