#pragma once

#include <cstdint>
#include <string>

#include "editor/suBaseForm.h"
#include "palette/apColorCycles.h"
#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suStdControls.h"

// The modal question of "Bake into frames...": the frame delay in
// milliseconds (frame k shows the cycles at (k - 1) x the delay), prefilled
// with what the host answers, after how many frames the cycles repeat beside
// the animation's length, and what OK ("Bake") then writes. "Bake" is off
// while the delay is no whole number of milliseconds from 1 to 600000.
class TDlgBakeCycles : public TBaseForm {
public:
    static constexpr int32_t kMaxDelayMs = 600000;

    TDlgBakeCycles(TForm* owner, const TColorCycles& cycles, int32_t frameCount, int32_t hostDelay);

    // The delay typed, or 0 while it is not a valid one.
    int32_t DelayMs() const;
    void EditDelayChange();
    // What the repeat line says for a delay over an animation of frameCount
    // frames.
    static std::string RepeatLine(const TColorCycles& cycles, int32_t frameCount, int32_t delayMs);

    TLabel LabelDelay{this};
    TEdit EditDelay{this};
    TLabel LabelUnit{this};
    TLabel LabelRepeat{this};
    TLabel LabelWrites{this};
    TBevel Bevel1{this};
    TButton BtnBake{this};
    TButton BtnCancel{this};

private:
    const TColorCycles& m_cycles;
    int32_t m_frameCount;
};
