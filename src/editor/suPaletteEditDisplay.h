#pragma once

#include <cstdint>

#include "history/hiSelectionHolder.h"
#include "palette/apColorCycles.h"
#include "palette/apRGBPalette.h"
#include "ui/suPixelImage.h"

// Model and renderer of the 16 x 16 palette grid: the current palette and the one
// shown (with a pending drag operation or colour adjustment applied), the
// selection, the focused colour, the colours marked unused, and the grid picture
// painted from them. It knows no window or mouse; the main window drives it.
// Palette changes save and restore its selection as an ISelectionHolder.
class TPaletteEditDisplay : public ISelectionHolder {
public:
    static constexpr uint8_t kShowFocus = 0x01;
    static constexpr uint8_t kShowSelection = 0x02;
    static constexpr uint8_t kShowMarked = 0x08;

    static constexpr uint8_t kSelectSingle = 0;
    static constexpr uint8_t kSelectRange = 1;
    static constexpr uint8_t kSelectRectangle = 2;

    static constexpr uint8_t kMoveAndBlacken = 0;
    static constexpr uint8_t kMoveCopy = 1;
    static constexpr uint8_t kMoveSwap = 2;
    static constexpr uint8_t kMoveColors = 3;

    TPaletteEditDisplay();

    void SetSize(int width, int height);
    void Redraw();
    int IndexAtPoint(int x, int y, bool clamp) const;

    void SetPalette(const uint8_t* entries);

    void SetSelectionMode(int mode);
    int GetSelectionMode() const { return SelectionMode; }
    void SelectRange(int a, int b);
    void SetSelected(bool selected, int index);
    void ClearSelection();
    void SelectAll();
    void InvertSelection();
    void SetSelectionFlags(const SelectionFlags& flags);
    SelectionFlags GetSelectionFlags() const;
    bool IsSelected(int cell) const;
    bool HasSelection() const;
    TSelectionState SaveSelection() const override;
    void RestoreSelection(const TSelectionState& state) override;

    void SetFocusedIndex(int index);
    int GetFocusedIndex() const { return FocusedIndex; }
    void SetDisplayOptions(uint8_t options) { DisplayOptions = options; }
    uint8_t GetDisplayOptions() const { return DisplayOptions; }
    SelectionFlags MarkedColors() const override { return Marked; }
    void SetMarkedColors(const SelectionFlags& marked) override { Marked = marked; }
    void ClearMarkedColors();

    void SetMoveMode(int mode);
    int GetMoveMode() const { return MoveMode; }
    void SetMoveOffset(int offset);
    int GetMoveOffset() const { return MoveOffset; }
    void UpdatePreview();
    void ApplyMove();
    // For each cell, the base-palette index whose colour the pending operation
    // shows there, or -1 where the cell keeps its own colour. For a swap or a
    // move this also names the displaced colours, which Placement does not.
    IndexMap MoveSources() const;

    void ResetAdjustments();
    void ApplyHSBC();

    TPixelImage Image;
    TRGBPalette BasePalette;
    uint8_t SelectionMode = kSelectSingle;
    uint8_t MoveMode = kMoveAndBlacken;
    TRGBPalette ShownPalette;
    int32_t MoveOffset = 0;
    uint8_t DisplayOptions = 0;
    int32_t Selection[kPaletteEntries];
    IndexMap Placement;
    int32_t FocusedIndex = -1;
    int32_t SelectionStart = -1;
    int32_t SelectionEnd = -1;
    SelectionFlags Marked{};
    bool Compact = false;
    int32_t HueOffset = 0;
    int32_t BrightnessOffset = 0;
    int32_t SaturationOffset = 0;
    int32_t ContrastOffset = 0;
    // The colour cycles, whose entries get a mark in a corner; while they
    // play (CycleClockMs 0 or more) the grid shows them at that time.
    const TColorCycles* Cycles = nullptr;
    int64_t CycleClockMs = -1;

private:
    void BuildShownPalette();
};
