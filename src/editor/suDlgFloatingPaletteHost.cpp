#include "editor/suDlgFloatingPalette.h"
#include "editor/suDlgColorCycling.h"

#include <string>
#include <utility>
#include <vector>

#include "editor/suCycleSettings.h"
#include "editor/suPluginSettings.h"
#include "host/suHostDiscovery.h"
#include "host/suProjectEntry.h"
#include "palette/apRGBPalette.h"

// Start-up, project load, the usage count and the settings; the preview,
// commit and close handlers hand their work to the host session.

namespace {

constexpr char kNoHost[] = "Could not find a running version of Quelmar V5.x!";
constexpr char kNoControlPanel[] = "Could not connect to the control panel.";
constexpr char kFatalTitle[] = "Fatal error";
constexpr char kFatalText[] = "The plugin could not start. Please check if you have a loaded project that "
                              "the plugin can access. (";
constexpr char kNoMemory[] = "Not enough memory available!";

// Presses a group's button as the user would, so that its click handler sets
// the mode it stands for.
void PressButton(TSpeedButton& button) {
    button.SetDown(true);
    if (button.OnClick)
        button.OnClick();
}

// The settings as the window's controls and fields hold them now.
TPluginSettings SettingsOfWindow(const TDlgFloatingPalette& form) {
    TPluginSettings settings;
    settings.WindowLeft = form.Left();
    settings.WindowTop = form.Top();
    settings.WindowWidth = form.Width();
    settings.WindowHeight = form.Height();
    settings.ActiveTab = form.PageControlModes.ActivePageIndex();
    settings.AutoUpdate = form.CheckBoxAutoUpdate.Checked();
    settings.RemapColors = form.checkBoxRemap.Checked();
    settings.SelectionModeCE = form.btnSingleSelectCE.Down()         ? TSelectionMode::Single
                               : form.btnRectangleSelectionCE.Down() ? TSelectionMode::Rectangle
                                                                     : TSelectionMode::Range;
    settings.MoveMode = form.btnCopyColor.Down()   ? TMoveMode::Copy
                        : form.btnSwapColor.Down() ? TMoveMode::Swap
                        : form.btnMoveColor.Down() ? TMoveMode::Move
                                                   : TMoveMode::Remove;
    settings.SelectionModeCT = form.btnRangeSelectionCT.Down()       ? TSelectionMode::Range
                               : form.btnRectangleSelectionCT.Down() ? TSelectionMode::Rectangle
                                                                     : TSelectionMode::Single;
    settings.ChannelRedBits = form.ChannelRedBits;
    settings.ChannelGreenBits = form.ChannelGreenBits;
    settings.ChannelBlueBits = form.ChannelBlueBits;
    settings.ChannelStretch = form.ChannelStretch;
    settings.AllFrames = form.ActionApplyToAllFrames.Checked();
    settings.RemapPerceptual = form.ActionRemapPerceptual.Checked();
    return settings;
}

// The settings file's cycles that could not be used, one a line, each naming
// its section and key.
std::string CycleProblemsText(const std::string& animation, const std::string& path,
                              const std::vector<std::string>& problems) {
    std::string text = "Some color cycles kept for \"" + animation + "\" in the settings file \"" + path +
                       "\" could not be used and were skipped:";
    for (const std::string& problem : problems)
        text += "\n" + problem;
    return text;
}

} // namespace

// Any failure tells the user why and ends the program; so does an "EXIT" from
// the host: the load's remaining queries still go out, as the exit takes
// effect at the next turn of the message loop, but no box, walk or push
// follows. The window's own close handling does not run on these paths.
void TDlgFloatingPalette::FormCreate() {
    IEventLoop& loop = *Platform->EventLoop;
    if (!EventLoop())
        SetEventLoop(&loop);
    Session.Attach(*Platform);
    PageControlModes.SetActivePage(&TabSheetRGB);

    TWindowHandle hostWindow = kNoWindow;
    const TWindowHandle scrollBar = FindHostWindow(*Platform->WindowSystem, hostWindow);
    ControlPanelFrame = 0;
    if (scrollBar == kNoWindow) {
        Platform->MessageBox->Show(kNoHost, TMessageIcon::Error);
        loop.RequestExit();
        return;
    }
    int32_t position = 0;
    if (Platform->WindowSystem->ScrollPosition(scrollBar, position))
        ControlPanelFrame = position;
    if (ControlPanelFrame == 0) {
        Platform->MessageBox->Show(kNoControlPanel, TMessageIcon::Error);
        loop.RequestExit();
        return;
    }

    LoadSettings();
    const bool connected = HostLink->Connect();
    const bool loaded = !loop.ExitRequested() && LoadProject();
    if (connected && loaded && !loop.ExitRequested()) {
        FitProgressBar();
        RefreshHistoryList();
    } else
        loop.RequestExit();
}

// Every command is sent even after one failed; the box quotes what the first
// failure left: the reply of a failed command, the reader's own message for a
// bitmap it refused, or the reply that gave a number the load cannot use (a
// frame without a palette slot, an animation without frames). Quoting the
// last reply instead would show the drawing colour's answer for a spoilt
// bitmap. A foreground index that is no palette index focuses entry 0.
// Pushes stay held until the usage walk has put the host back on the edited
// frame; then one preview goes out.
bool TDlgFloatingPalette::LoadProject() {
    if (CurrentProject)
        return true;
    TPluginInterface& link = *HostLink;
    int32_t projectNumber = 0;
    int32_t frame = 0;
    int32_t foreground = 0;
    std::string fileName;
    bool ok = true;
    std::string reason;
    const auto check = [&](bool good) {
        if (!good && ok) {
            ok = false;
            reason = link.LastReply;
        }
    };
    check(link.GotoFrame(ControlPanelFrame));
    check(link.FetchFrame());
    check(link.GetCurrentProject(projectNumber));
    check(link.GetCurrentFrameNumber(frame) && frame >= 1 && frame <= TProjectEntry::kFrameSlots);
    check(link.GetCurrentFileName(fileName));
    check(link.GetPalettesEqual(HostPalettesEqual));
    check(link.GetFrameCount(HostFrameCount) && HostFrameCount >= 1);
    check(link.GetCurrentFgColor(foreground));
    if (Platform->EventLoop->ExitRequested())
        return false;
    if (!ok) {
        ShowFatalLoadError(reason);
        return false;
    }

    // The load asks the name once, and a failed answer has ended it above, so
    // only "none" (or an empty answer) keeps the cycles for this run alone.
    AnimationFileName = IsSessionOnlyAnimation(fileName) ? kUnsavedAnimationName : fileName;
    TAnimationCycles kept = ReadAnimationCycles(*Platform->SettingsFile, AnimationFileName);
    Cycles = std::move(kept.Cycles);

    ActionApplyToAllFrames.SetEnabled(HostPalettesEqual && HostFrameCount > 1);
    CurrentProject = std::make_unique<TProjectEntry>(projectNumber, frame);
    CurrentProject->CurrentFrame = frame;
    CurrentProject->SetInitialPalette(frame, link.Frame.Palette());
    CurrentProject->SetCurrentPalette(frame, link.Frame.Palette());
    WorkingPalette->SetPalette(link.Frame.Palette());
    WorkingPalette->Redirects.fill(-1);
    WorkingPalette->RedBits = ChannelRedBits;
    WorkingPalette->GreenBits = ChannelGreenBits;
    WorkingPalette->BlueBits = ChannelBlueBits;
    WorkingPalette->StretchRgbChannels = ChannelStretch;
    UpdateChannelLabels();

    if (!Session.KeepLoadedFrame()) {
        CurrentProject.reset();
        ShowFatalLoadError(kNoMemory);
        return false;
    }

    // The grid shows the palette before the walk, as the window may show
    // during it.
    Display.SetPalette(CurrentProject->GetCurrentPalette(frame)->Colors());
    GatherColorUsage();
    if (Platform->EventLoop->ExitRequested())
        return false;
    FocusColor(foreground >= 0 && foreground < kPaletteEntries ? foreground : 0);

    Session.LoadFinished();
    UpdateRoomCommands();
    if (!kept.Problems.empty())
        Platform->MessageBox->Show(
            CycleProblemsText(AnimationFileName, Platform->SettingsFile->Path(), kept.Problems),
            TMessageIcon::Warning);
    StartUpdateTimer();
    return true;
}

void TDlgFloatingPalette::ShowFatalLoadError(const std::string& reason) {
    Platform->MessageBox->ShowTitled(kFatalTitle, kFatalText + reason + ")", TMessageIcon::Warning);
}

// Counts on a link of its own, so the frame being edited stays in HostLink.
// While the walk runs the host shows other frames; it is always sent back to
// the control panel's frame, also after a failed fetch, and if that fails
// the pushes stay held, as they would land on the wrong frame.
void TDlgFloatingPalette::GatherColorUsage() {
    if (UsageGathered)
        return;
    UsageGathered = true;
    IEventLoop& loop = *Platform->EventLoop;
    TPluginInterface walker(*Platform);
    if (!walker.Connect())
        return;

    if (!HostPalettesEqual) {
        bool ok = walker.GotoFrame(ControlPanelFrame);
        ok = walker.FetchFrame() && ok;
        if (loop.ExitRequested())
            return;
        if (!ok)
            Platform->MessageBox->Show(walker.LastReply, TMessageIcon::Error);
        else
            Statistics.AddBitmap(walker.Frame);
        return;
    }

    WalkAllFrames(walker);
    if (loop.ExitRequested())
        return;
    if (!walker.GotoFrame(ControlPanelFrame)) {
        Session.HostLeftEditedFrame(ControlPanelFrame);
        Platform->MessageBox->Show(
            "Could not return Quelmar to frame " + std::to_string(ControlPanelFrame) + " (" +
                walker.LastReply + "). Changes are not previewed; Ok and Cancel return to that frame first.",
            TMessageIcon::Error);
    }
}

// The walk over a long animation takes a while: the window shows from the
// first walked frame with the grid, the progress and the hourglass, and takes
// no input but Esc (and the close box), which stop the walk. Editing then
// goes on with the usage of the frames counted, shown as such.
void TDlgFloatingPalette::WalkAllFrames(TPluginInterface& walker) {
    IEventLoop& loop = *Platform->EventLoop;
    m_walkRunning = true;
    m_walkStopAsked = false;
    if (!Visible())
        Show();
    HoldInput(nullptr);
    ProgressBar.SetAlign(TAlign::Right);
    ProgressBar.SetWidth(64);
    ShowProgress(0, HostFrameCount);
    SetCursor(kCursorHourGlass);
    lblColorDetails.SetHint("Counting the colors of every frame: Esc stops");
    int32_t counted = 0;
    for (int32_t i = 1; i <= HostFrameCount && !m_walkStopAsked; ++i) {
        lblColorDetails.SetCaption("Counting frame " + std::to_string(i) + " of " +
                                   std::to_string(HostFrameCount));
        bool ok = walker.GotoFrame(i);
        ok = walker.FetchFrame() && ok;
        if (loop.ExitRequested())
            break;
        if (!ok) {
            Platform->MessageBox->Show(walker.LastReply, TMessageIcon::Error);
            break;
        }
        Statistics.AddBitmap(walker.Frame);
        counted = i;
        ShowProgress(i, HostFrameCount);
    }
    HideProgress();
    SetCursor(kCursorDefault);
    ReleaseInput();
    lblColorDetails.SetCaption("");
    lblColorDetails.SetHint("");
    m_walkRunning = false;
    UsageFramesCounted = counted;
    if (counted < HostFrameCount && !loop.ExitRequested())
        MarkPartialUsage();
}

// Nothing may present the counts as the whole animation's: the status line
// names the frames counted, and the commands that rely on the usage are off,
// saying why.
void TDlgFloatingPalette::MarkPartialUsage() {
    UsagePartial = true;
    const std::string why = "Not available: colors were counted in only " +
                            std::to_string(UsageFramesCounted) + " of " + std::to_string(HostFrameCount) +
                            " frames";
    for (TAction* action : {&ActionSelectUnusedColors, &ActionShowUnusedColors, &ActionSortByPopularity}) {
        action->SetEnabled(false);
        action->SetHint(why);
    }
    UpdateRoomCommands();
}

void TDlgFloatingPalette::StartUpdateTimer() {
    UpdateTimer.SetEnabled(true);
}

// A posted call, so never inside an input handler: the link's work stays
// out of them. It runs before the window's paint, so the window first shows
// the change, and the host shows it right after. The timer is off before the
// preview, so a change during the push starts it again, and that preview is
// owed to the end of the push.
void TDlgFloatingPalette::UpdateTimerTimer() {
    UpdateTimer.SetEnabled(false);
    Update();
    Session.Preview();
}

bool TDlgFloatingPalette::CommitFrame() {
    return Session.CommitFrame();
}

// A pending drag operation is applied first, so OK commits what the grid
// shows. A refused final push keeps the window open with the edits.
void TDlgFloatingPalette::btnOverallOkClick() {
    StopCycles(false);
    if (PutOffClose(TModalResult::Ok))
        return;
    if (btnOkCE.Visible())
        btnOkCEClick();
    if (CommitsAllFrames()) {
        CommitAnimation();
        return;
    }
    if (!Session.CommitFinalFrame()) {
        SetModalResult(TModalResult::None);
        return;
    }
    SetModalResult(TModalResult::Ok);
    Close();
}

bool TDlgFloatingPalette::CommitsAllFrames() const {
    return ActionApplyToAllFrames.Enabled() && ActionApplyToAllFrames.Checked();
}

void TDlgFloatingPalette::ActionApplyToAllFramesExecute() {
    ActionApplyToAllFrames.SetChecked(!ActionApplyToAllFrames.Checked());
    UpdateRoomCommands();
}

// While the frames are saved the window paints and shows its progress, but
// takes no editing input: only Esc, Cancel and the close box, which stop the
// commit and roll it back. A commit that did not go through leaves the window
// open with the edits, unless the host can no longer be reached; then the run
// ends as after any OK, without pushing anything more.
void TDlgFloatingPalette::CommitAnimation(std::function<IndexMap(int32_t frame)> frameMap) {
    HoldInput(&btnOverallCancel);
    ProgressBar.SetAlign(TAlign::Right);
    ProgressBar.SetWidth(64);
    const TAnimationCommitOutcome outcome = Session.CommitAllFrames(
        ControlPanelFrame, HostFrameCount,
        [this](int32_t k, int32_t n) {
            lblColorDetails.SetCaption("Saving frame " + std::to_string(k) + " of " + std::to_string(n));
            ShowProgress(k, n);
        },
        [this](int32_t frame) { lblColorDetails.SetCaption("Putting back frame " + std::to_string(frame)); },
        std::move(frameMap));
    HideProgress();
    FitProgressBar();
    ReleaseInput();
    if (outcome.Committed || outcome.RunEnds) {
        if (!outcome.Message.empty())
            Platform->MessageBox->Show(outcome.Message, TMessageIcon::Error);
        if (Platform->EventLoop->ExitRequested())
            return;
        SetModalResult(TModalResult::Ok);
        Close();
        return;
    }
    SetModalResult(TModalResult::None);
    if (outcome.StoppedByUser && outcome.AllPutBack)
        lblColorDetails.SetCaption("Saving stopped: every frame is as it was loaded");
    else if (!outcome.Message.empty()) // empty: the link's own message was shown
        Platform->MessageBox->Show(outcome.Message, TMessageIcon::Error);
}

void TDlgFloatingPalette::btnOverallCancelClick() {
    Close();
}

// The settings are written first, and a failed write does not stop the close,
// so the host still gets its frame back.
void TDlgFloatingPalette::FormClose(TCloseAction& action) {
    StopCycles(false);
    if (m_walkRunning) {
        m_walkStopAsked = true;
        action = TCloseAction::None;
        return;
    }
    if (PutOffClose(ModalResult())) {
        action = TCloseAction::None;
        return;
    }
    SaveSettings();
    if (ModalResult() != TModalResult::Ok && !Session.RestoreLoadedFrame()) {
        action = TCloseAction::None;
        return;
    }
    if (m_cyclingDialog)
        m_cyclingDialog->Hide();
}

// OK, Cancel or a close that comes while a preview push waits for the host is
// carried out when that push ends, with the modal result it came with.
bool TDlgFloatingPalette::PutOffClose(TModalResult result) {
    return Session.PutOffClose([this, result] { CarryOutPutOffClose(result); });
}

// OK commits the final frame first, unless the host fell silent: then, as for
// any other close, the window just closes.
void TDlgFloatingPalette::CarryOutPutOffClose(TModalResult result) {
    SetModalResult(result);
    if (result == TModalResult::Ok && !Session.HostSilent())
        btnOverallOkClick();
    else
        Close();
}

void TDlgFloatingPalette::CheckBoxAutoUpdateClick() {
    StartUpdateTimer();
}

// The host is shown the frame remapped the new way at once.
void TDlgFloatingPalette::ActionRemapPerceptualExecute() {
    ActionRemapPerceptual.SetChecked(!ActionRemapPerceptual.Checked());
    Session.RemapPerceptual = ActionRemapPerceptual.Checked();
    StartUpdateTimer();
}

// Every write starts from the frame's kept original, so turning "Remap" off
// needs nothing undone: the next preview shows the loaded indices.
void TDlgFloatingPalette::checkBoxRemapClick() {
    UpdateRoomCommands();
    StartUpdateTimer();
}

// The reader gives each value or its default; the window applies them in the
// reading order, running the handlers as a user's choice would.
void TDlgFloatingPalette::LoadSettings() {
    const TPluginSettings current = SettingsOfWindow(*this);
    const TPoint screen = TForm::ScreenSize();
    const TPluginSettings settings =
        ReadPluginSettings(*Platform->SettingsFile, *Platform->Registry, screen.x, screen.y, current);

    WindowLeft = settings.WindowLeft;
    WindowTop = settings.WindowTop;
    WindowWidth = settings.WindowWidth;
    WindowHeight = settings.WindowHeight;
    PageControlModes.SetActivePageIndex(settings.ActiveTab);
    CheckBoxAutoUpdate.SetCheckedSilently(settings.AutoUpdate);
    CheckBoxAutoUpdateClick();
    checkBoxRemap.SetCheckedSilently(settings.RemapColors);
    checkBoxRemapClick();
    ChannelRedBits = settings.ChannelRedBits;
    ChannelGreenBits = settings.ChannelGreenBits;
    ChannelBlueBits = settings.ChannelBlueBits;
    ChannelStretch = settings.ChannelStretch;
    TSpeedButton* const editSelection[] = {&btnSingleSelectCE, &btnRangeSelectionCE,
                                           &btnRectangleSelectionCE};
    TSpeedButton* const moveModes[] = {&btnRemoveColor, &btnCopyColor, &btnSwapColor, &btnMoveColor};
    TSpeedButton* const contrastSelection[] = {&btnSingleSelectCT, &btnRangeSelectionCT,
                                               &btnRectangleSelectionCT};
    PressButton(*editSelection[static_cast<int>(settings.SelectionModeCE)]);
    PressButton(*moveModes[static_cast<int>(settings.MoveMode)]);
    PressButton(*contrastSelection[static_cast<int>(settings.SelectionModeCT)]);
    ActionApplyToAllFrames.SetChecked(settings.AllFrames);
    ActionRemapPerceptual.SetChecked(settings.RemapPerceptual);
    Session.RemapPerceptual = settings.RemapPerceptual;
}

// A failed write is shown and the close goes on. The animation's cycles
// follow the window's settings; after a failed write they are not tried, as
// the file cannot be written.
void TDlgFloatingPalette::SaveSettings() {
    const TPluginSettings settings = SettingsOfWindow(*this);
    std::string error;
    if (!WritePluginSettings(*Platform->SettingsFile, settings, error) ||
        !WriteAnimationCycles(*Platform->SettingsFile, AnimationFileName, Cycles, error))
        Platform->MessageBox->Show(error, TMessageIcon::Error);
}
