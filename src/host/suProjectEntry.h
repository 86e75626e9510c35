#pragma once

#include "history/hiOperationHistory.h"
#include "suSimpleRGBPalette.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the plugin keeps about the loaded host project: its number, the frame being
// edited, the undo/redo history, and per frame 1..kFrameSlots the palette as first
// received and as last edited.
class TProjectEntry {
public:
    static constexpr int32_t kFrameSlots = 9999;

    TProjectEntry(int32_t projectNumber, int32_t lastFrame);

    TProjectEntry(const TProjectEntry&) = delete;
    TProjectEntry& operator=(const TProjectEntry&) = delete;

    TSimpleRGBPalette* GetInitialPalette(int32_t frame) const;
    void SetInitialPalette(int32_t frame, const uint8_t* entries);
    TSimpleRGBPalette* GetCurrentPalette(int32_t frame) const;
    void SetCurrentPalette(int32_t frame, const uint8_t* entries);

    // True when the frame has palette slots: 1..LastFrame, and never above kFrameSlots.
    bool HasFrameSlot(int32_t frame) const;

    int32_t ProjectNumber;
    int32_t LastFrame;
    int32_t CurrentFrame = 1;
    const std::unique_ptr<TOperationHistory> History;

private:
    std::vector<std::unique_ptr<TSimpleRGBPalette>> m_initialPalettes;
    std::vector<std::unique_ptr<TSimpleRGBPalette>> m_currentPalettes;
};

// The project loaded by this run; empty until the load succeeds, freed with the
// main window.
extern std::unique_ptr<TProjectEntry> CurrentProject;

// Keeps the loaded project aside for its lifetime: starts with none loaded,
// and when it goes frees whatever project was loaded meanwhile and puts the
// kept one back; scopes nest.
class TScopedCurrentProject {
public:
    TScopedCurrentProject();
    ~TScopedCurrentProject();
    TScopedCurrentProject(const TScopedCurrentProject&) = delete;
    TScopedCurrentProject& operator=(const TScopedCurrentProject&) = delete;

private:
    std::unique_ptr<TProjectEntry> m_previous;
};
