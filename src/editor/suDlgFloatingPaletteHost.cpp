#include "editor/suDlgFloatingPalette.h"

#include <string>

#include "editor/suPluginSettings.h"
#include "host/suHostDiscovery.h"
#include "host/suProjectEntry.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "palette/apRGBPalette.h"

// Start-up, project load, preview and commit, the usage count and the settings.

namespace {

constexpr char kNoHost[] = "Could not find a running version of Quelmar V5.x!";
constexpr char kNoControlPanel[] = "Could not connect to the control panel.";
constexpr char kFatalTitle[] = "Fatal error";
constexpr char kFatalText[] = "The plugin could not start. Please check if you have a loaded project that "
                              "the plugin can access. (";
constexpr char kNoMemory[] = "Not enough memory available!";
constexpr char kNoRemap[] = "Could not remap colors because of insufficient resources.";
constexpr char kHostSilent[] = "Quelmar does not answer. The plugin ends without sending the frame again.";
// How long a close waits for a host that does not answer before it gives up.
constexpr uint32_t kSilenceLimitMs = 5000;

TFrameRect WholeFrame(const TFrameBitmap8& frame) {
    return MakeRect(0, 0, frame.Width(), frame.Height());
}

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
    return settings;
}

} // namespace

// Any failure tells the user why and ends the program; so does an "EXIT" from
// the host, after which nothing more is sent. The window's own close handling
// does not run on these paths.
void TDlgFloatingPalette::FormCreate() {
    IEventLoop& loop = *Platform->EventLoop;
    if (!EventLoop())
        SetEventLoop(&loop);
    if (!HostLink)
        HostLink = std::make_unique<TPluginInterface>(*Platform);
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
    if (connected && loaded && !loop.ExitRequested())
        RefreshHistoryList();
    else
        loop.RequestExit();
}

// Every command is sent even after one failed, so the box shows the reply to
// the last of them. The host's numbers are not trusted: a frame without a
// palette slot or an animation without frames is refused like a failed
// command, and a foreground index that is no palette index focuses entry 0.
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
    bool ok = link.GotoFrame(ControlPanelFrame);
    ok = link.FetchFrame() && ok;
    ok = link.GetCurrentProject(projectNumber) && ok;
    ok = link.GetCurrentFrameNumber(frame) && ok;
    ok = link.GetCurrentFileName(fileName) && ok;
    ok = link.GetPalettesEqual(HostPalettesEqual) && ok;
    ok = link.GetFrameCount(HostFrameCount) && ok;
    ok = link.GetCurrentFgColor(foreground) && ok;
    if (Platform->EventLoop->ExitRequested())
        return false;
    if (!ok || frame < 1 || frame > TProjectEntry::kFrameSlots || HostFrameCount < 1) {
        ShowFatalLoadError(link.LastReply);
        return false;
    }

    CurrentProject = std::make_unique<TProjectEntry>(projectNumber, frame);
    CurrentProject->CurrentFrame = frame;
    CurrentProject->SetInitialPalette(frame, link.Frame.Palette());
    CurrentProject->SetCurrentPalette(frame, link.Frame.Palette());
    WorkingPalette->SetPalette(link.Frame.Palette());
    WorkingPalette->RedBits = ChannelRedBits;
    WorkingPalette->GreenBits = ChannelGreenBits;
    WorkingPalette->BlueBits = ChannelBlueBits;
    WorkingPalette->StretchRgbChannels = ChannelStretch;
    UpdateChannelLabels();

    if (!BackupFrame.SetSize(link.Frame.Width(), link.Frame.Height())) {
        CurrentProject.reset();
        ShowFatalLoadError(kNoMemory);
        return false;
    }
    link.Frame.CopyRect(BackupFrame, WholeFrame(link.Frame), true);

    GatherColorUsage();
    if (Platform->EventLoop->ExitRequested())
        return false;
    Display.SetPalette(CurrentProject->GetCurrentPalette(frame)->Colors());
    FocusColor(foreground >= 0 && foreground < kPaletteEntries ? foreground : 0);

    m_pushesHeld = m_hostFrameLost;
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

    ShowProgress(0, HostFrameCount);
    SetCursor(kCursorHourGlass);
    for (int32_t i = 1; i <= HostFrameCount; ++i) {
        bool ok = walker.GotoFrame(i);
        ok = walker.FetchFrame() && ok;
        if (loop.ExitRequested())
            break;
        if (!ok) {
            Platform->MessageBox->Show(walker.LastReply, TMessageIcon::Error);
            break;
        }
        Statistics.AddBitmap(walker.Frame);
        ShowProgress(i, HostFrameCount);
    }
    HideProgress();
    SetCursor(kCursorDefault);
    if (loop.ExitRequested())
        return;
    if (!walker.GotoFrame(ControlPanelFrame)) {
        m_hostFrameLost = true;
        Platform->MessageBox->Show(
            "Could not return Quelmar to frame " + std::to_string(ControlPanelFrame) + " (" +
                walker.LastReply + "). Changes are not previewed; Ok and Cancel return to that frame first.",
            TMessageIcon::Error);
    }
}

void TDlgFloatingPalette::StartUpdateTimer() {
    UpdateTimer.SetEnabled(true);
}

// The stored palette always follows the working palette, whether or not a
// push follows. The link frame's source palette is the loaded one, so a remap
// always starts from the loaded pixels.
void TDlgFloatingPalette::StorePreviewPalette() {
    CurrentProject->SetCurrentPalette(CurrentProject->CurrentFrame, WorkingPalette->Entries());
    HostLink->Frame.SetPalette(BackupFrame.Palette(), true);
    HostLink->Frame.SetPalette(CurrentProject->GetCurrentPalette(CurrentProject->CurrentFrame)->Colors(),
                               false);
}

// A preview that comes due while a push waits for the host (the wait handles
// messages, so the timer can fire inside it) only stores the palette and is
// owed; the running push sends it when it ends, so the host never keeps an
// older palette than the last change. A close asked for during the push is
// carried out once it ends.
void TDlgFloatingPalette::UpdateTimerTimer() {
    UpdateTimer.SetEnabled(false);
    if (!CurrentProject)
        return;
    StorePreviewPalette();
    if (!CheckBoxAutoUpdate.Checked() || m_closePending || Platform->EventLoop->ExitRequested())
        return;
    if (PreviewBusy || m_pushesHeld) {
        m_previewOwed = true;
        return;
    }
    PreviewBusy = true;
    do {
        m_previewOwed = false;
        CommitFrame();
    } while (m_previewOwed && !m_closePending && !m_hostSilent && !Platform->EventLoop->ExitRequested());
    PreviewBusy = false;
    if (m_closePending)
        CarryOutPendingClose();
}

// The host takes the frame on whatever frame it shows, so after a walk that
// could not send it back the host is first returned to the edited frame.
bool TDlgFloatingPalette::CommitFrame() {
    if (m_hostFrameLost) {
        if (!HostLink->GotoFrame(ControlPanelFrame)) {
            if (!m_hostSilent)
                ShowHostError();
            return false;
        }
        m_hostFrameLost = false;
        m_pushesHeld = false;
    }
    TFrameBitmap8& frame = HostLink->Frame;
    if (checkBoxRemap.Checked()) {
        BackupFrame.CopyRect(frame, WholeFrame(BackupFrame), false);
        TRGBNearestColorIndex portableIndex;
        if (!frame.remapColors(NearestIndex != nullptr ? *NearestIndex : portableIndex))
            Platform->MessageBox->Show(kNoRemap, TMessageIcon::Error);
    }
    if (HostLink->PushFrame())
        return true;
    if (!m_hostSilent)
        ShowHostError();
    return false;
}

// A failed final push keeps the window open with the edits, so the user can
// try again or cancel. While a preview push still waits for the host no
// second command may start on the link: the OK is carried out when it ends.
void TDlgFloatingPalette::btnOverallOkClick() {
    if (PreviewBusy) {
        PutOffClose(TModalResult::Ok);
        return;
    }
    if (btnOkCE.Visible())
        btnOkCEClick();
    if (CurrentProject)
        StorePreviewPalette();
    WatchForSilentHost();
    const bool committed = CurrentProject && CommitFrame();
    StopWatchingHost();
    if (!committed && !m_hostSilent) {
        SetModalResult(TModalResult::None);
        return;
    }
    SetModalResult(TModalResult::Ok);
    Close();
}

void TDlgFloatingPalette::btnOverallCancelClick() {
    Close();
}

// The settings are written first, and a failed write does not stop the close,
// so the host still gets its frame back. A close that comes while a preview
// push waits is put off until that push ends.
void TDlgFloatingPalette::FormClose(TCloseAction& action) {
    if (PreviewBusy) {
        PutOffClose(ModalResult());
        action = TCloseAction::None;
        return;
    }
    SaveSettings();
    if (ModalResult() == TModalResult::Ok || m_hostSilent || !CurrentProject)
        return;
    BackupFrame.CopyRect(HostLink->Frame, WholeFrame(BackupFrame), true);
    WatchForSilentHost();
    CommitFrame();
    StopWatchingHost();
}

void TDlgFloatingPalette::PutOffClose(TModalResult result) {
    m_closePending = true;
    m_pendingClose = result;
    WatchForSilentHost();
}

void TDlgFloatingPalette::CarryOutPendingClose() {
    m_closePending = false;
    StopWatchingHost();
    SetModalResult(m_pendingClose);
    if (m_pendingClose == TModalResult::Ok && !m_hostSilent)
        btnOverallOkClick();
    else
        Close();
}

// A host that stops answering would keep a close waiting for ever; after a
// few seconds the user is told and the program ends, and the host keeps what
// it last received.
void TDlgFloatingPalette::WatchForSilentHost() {
    StopWatchingHost();
    m_silenceTimer = Platform->EventLoop->StartTimer(kSilenceLimitMs, [this] {
        m_silenceTimer = 0;
        HostDoesNotAnswer();
    });
}

void TDlgFloatingPalette::StopWatchingHost() {
    if (m_silenceTimer != 0)
        Platform->EventLoop->StopTimer(m_silenceTimer);
    m_silenceTimer = 0;
}

void TDlgFloatingPalette::HostDoesNotAnswer() {
    if (HostLink->Done)
        return;
    m_hostSilent = true;
    Platform->MessageBox->Show(kHostSilent, TMessageIcon::Error);
    Platform->EventLoop->RequestExit();
    HostLink->ConversationClosed();
}

void TDlgFloatingPalette::CheckBoxAutoUpdateClick() {
    StartUpdateTimer();
}

// Unchecking undoes the remapping of the link frame: the loaded pixels come
// back and the next preview shows the new palette on the old indices.
void TDlgFloatingPalette::checkBoxRemapClick() {
    if (!checkBoxRemap.Checked() && HostLink && BackupFrame.PixelCount() > 0)
        BackupFrame.CopyRect(HostLink->Frame, WholeFrame(BackupFrame), false);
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
}

// A failed write is shown and the close goes on.
void TDlgFloatingPalette::SaveSettings() {
    const TPluginSettings settings = SettingsOfWindow(*this);
    std::string error;
    if (!WritePluginSettings(*Platform->SettingsFile, settings, error))
        Platform->MessageBox->Show(error, TMessageIcon::Error);
}
