#include "suProjectEntry.h"

#include <utility>

std::unique_ptr<TProjectEntry> CurrentProject;

TScopedCurrentProject::TScopedCurrentProject() : m_previous(std::move(CurrentProject)) {}

// The move assignment frees the project loaded inside the scope.
TScopedCurrentProject::~TScopedCurrentProject() {
    CurrentProject = std::move(m_previous);
}

// Slot k-1 holds frame k. The slot tables are always kFrameSlots long whatever
// LastFrame says, so a LastFrame out of range (or changed later) can never make a
// frame number index outside them.
TProjectEntry::TProjectEntry(int32_t projectNumber, int32_t lastFrame)
    : ProjectNumber(projectNumber), LastFrame(lastFrame), History(std::make_unique<TOperationHistory>()),
      m_initialPalettes(kFrameSlots), m_currentPalettes(kFrameSlots) {}

// A project with a frame above kFrameSlots has no slot for it; refusing such a
// project is the loader's decision, the entry only refuses the frame.
bool TProjectEntry::HasFrameSlot(int32_t frame) const {
    return frame >= 1 && frame <= LastFrame && frame <= kFrameSlots;
}

TSimpleRGBPalette* TProjectEntry::GetInitialPalette(int32_t frame) const {
    if (!HasFrameSlot(frame))
        return nullptr;
    return m_initialPalettes[static_cast<size_t>(frame - 1)].get();
}

// The first palette received for a frame is what it looked like at load; later
// calls must not replace it.
void TProjectEntry::SetInitialPalette(int32_t frame, const uint8_t* entries) {
    if (!HasFrameSlot(frame) || entries == nullptr)
        return;
    auto& slot = m_initialPalettes[static_cast<size_t>(frame - 1)];
    if (!slot)
        slot = std::make_unique<TSimpleRGBPalette>(entries);
}

TSimpleRGBPalette* TProjectEntry::GetCurrentPalette(int32_t frame) const {
    if (!HasFrameSlot(frame))
        return nullptr;
    return m_currentPalettes[static_cast<size_t>(frame - 1)].get();
}

// The stored palette object is kept and refilled, so a pointer taken from
// GetCurrentPalette stays valid across previews.
void TProjectEntry::SetCurrentPalette(int32_t frame, const uint8_t* entries) {
    if (!HasFrameSlot(frame) || entries == nullptr)
        return;
    auto& slot = m_currentPalettes[static_cast<size_t>(frame - 1)];
    if (slot)
        slot->SetColors(entries);
    else
        slot = std::make_unique<TSimpleRGBPalette>(entries);
}
