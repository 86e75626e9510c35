#include <algorithm>

#include "editor/suDlgBakeCycles.h"
#include "editor/suDlgColorCycling.h"
#include "editor/suDlgFloatingPalette.h"
#include "history/hiColorPaletteOperation.h"
#include "host/suProjectEntry.h"

void TDlgFloatingPalette::FollowMovedEntries(const IndexMap& map, bool clearSources) {
    FollowIndexMap(WorkingPalette->Redirects, map, clearSources);
    FollowCycles(map, clearSources);
}

void TDlgFloatingPalette::FollowCycles(const IndexMap& map, bool clearSources) {
    const TColorCycles before = Cycles;
    Cycles.FollowIndexMap(map, clearSources);
    if (Cycles == before)
        return;
    if (m_recordedStep)
        m_recordedStep->KeepCyclesLeft(before, &Cycles);
    CyclesChanged();
}

// The dialog is made once and kept: closing hides it, and the cycles it
// edits belong to the window.
void TDlgFloatingPalette::ActionColorCyclingExecute() {
    if (!m_cyclingDialog) {
        m_cyclingDialog = std::make_unique<TDlgColorCycling>(this);
        TDlgColorCycling& dialog = *m_cyclingDialog;
        dialog.Cycles = &Cycles;
        dialog.Selection = [this] { return Display.GetSelectionFlags(); };
        dialog.OnCyclesChange = [this] { CyclesChanged(); };
        dialog.OnPlay = [this](bool play) {
            if (play)
                PlayCycles();
            else
                StopCycles();
        };
        dialog.IsPlaying = [this] { return m_cyclesPlaying; };
        dialog.OnClose = [this](TCloseAction&) { StopCycles(); };
        dialog.BakeMissing = [this] { return BakeMissing(); };
        dialog.OnBake = [this] { BakeCycles(); };
    }
    m_cyclingDialog->Refresh();
    m_cyclingDialog->Show();
}

// The grid's marks follow the list; a play in progress shows the change at
// once and goes on from there (a cycle turned on starts stepping again).
void TDlgFloatingPalette::CyclesChanged() {
    Display.Redraw();
    PaintPaletteGrid();
    if (m_cyclingDialog && m_cyclingDialog->Visible())
        m_cyclingDialog->Refresh();
    if (!m_cyclesPlaying)
        return;
    if (Cycles.Empty()) {
        StopCycles();
        return;
    }
    if (m_cycleTimer)
        Platform->EventLoop->StopTimer(m_cycleTimer);
    m_cycleTimer = 0;
    CycleStep();
}

int64_t TDlgFloatingPalette::CycleClock() const {
    return static_cast<int64_t>(Platform->EventLoop->NowMs() - m_cyclesStartMs);
}

void TDlgFloatingPalette::PlayCycles() {
    if (m_cyclesPlaying || Cycles.Empty() || !Platform || !Platform->EventLoop)
        return;
    m_cyclesPlaying = true;
    m_cyclesStartMs = Platform->EventLoop->NowMs();
    Session.ShowCycles = [this](uint8_t* palette) { Cycles.ShowAt(CycleClock(), palette, palette); };
    CycleStep();
    if (m_cyclingDialog)
        m_cyclingDialog->Refresh();
}

// Each step shows the cycles at the clock, not at a count of steps: a host
// slower than the rate shows fewer steps but never falls behind. The push
// goes where the preview goes; while one is on its way the next is owed and
// made with the clock of its own moment.
void TDlgFloatingPalette::CycleStep() {
    m_cycleTimer = 0;
    if (!m_cyclesPlaying)
        return;
    Display.CycleClockMs = CycleClock();
    Display.Redraw();
    PaintPaletteGrid();
    Session.Preview();
    if (!m_cyclesPlaying)
        return;
    const int64_t now = CycleClock();
    const int64_t next = Cycles.NextStepAt(now);
    if (next < 0)
        return; // no cycle is on: the picture stands until one is
    const auto wait = static_cast<uint32_t>(std::max<int64_t>(0, next - now));
    m_cycleTimer = Platform->EventLoop->StartTimer(wait, [this] { CycleStep(); });
}

void TDlgFloatingPalette::StopCycles(bool pushEdit) {
    if (!m_cyclesPlaying)
        return;
    m_cyclesPlaying = false;
    if (m_cycleTimer)
        Platform->EventLoop->StopTimer(m_cycleTimer);
    m_cycleTimer = 0;
    Session.ShowCycles = nullptr;
    Display.CycleClockMs = -1;
    Display.Redraw();
    PaintPaletteGrid();
    if (pushEdit)
        Session.PushEdit();
    if (m_cyclingDialog)
        m_cyclingDialog->Refresh();
}

std::string TDlgFloatingPalette::BakeMissing() const {
    if (!HostPalettesEqual)
        return "Baking needs an animation whose frames share one palette";
    if (HostFrameCount < 2)
        return "Baking needs an animation of more than one frame";
    const auto& cycles = Cycles.Cycles();
    if (std::none_of(cycles.begin(), cycles.end(), [](const TColorCycle& c) { return c.On; }))
        return "Baking needs a cycle that is on";
    return "";
}

// The host's delay is only a suggestion: its unit is not stated anywhere the
// plugin can rely on, so the user confirms it in milliseconds. The pixels
// move, not the palette, so the frames look cycled on any host.
void TDlgFloatingPalette::BakeCycles() {
    if (!BakeMissing().empty() || !CurrentProject || !HostLink)
        return;
    StopCycles(false);
    int32_t hostDelay = 0;
    if (PreviewBusy() || !HostLink->GetCurrentDelay(hostDelay))
        hostDelay = 0;
    TDlgBakeCycles dialog(this, Cycles, HostFrameCount, hostDelay);
    const TModalResult result = RunBakeDialog ? RunBakeDialog(dialog) : dialog.ShowModal();
    const int64_t delay = dialog.DelayMs();
    if (result != TModalResult::Ok || delay <= 0)
        return;
    const TColorCycles cycles = Cycles;
    const auto bake = [this, cycles, delay] {
        if (btnOkCE.Visible())
            btnOkCEClick();
        CommitAnimation([cycles, delay](int32_t frame) { return cycles.BakeMapAt((frame - 1) * delay); });
    };
    // A push on its way is answered first, as for OK.
    if (!Session.PutOffClose(bake))
        bake();
}
