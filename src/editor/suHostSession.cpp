#include "editor/suHostSession.h"

#include <algorithm>
#include <utility>

#include "editor/suAnimationCommit.h"
#include "host/suProjectEntry.h"
#include "palette/apRGBPalette.h"

namespace {

constexpr char kNoRemap[] = "Could not remap colors because of insufficient resources.";
constexpr char kHostSilent[] = "Quelmar does not answer. The plugin ends without sending the frame again.";
// How long a close waits for a host that does not answer before it gives up.
constexpr uint32_t kSilenceLimitMs = 5000;

TFrameRect WholeFrame(const TFrameBitmap8& frame) {
    return MakeRect(0, 0, frame.Width(), frame.Height());
}

} // namespace

// The watches still running would call into a session that is gone.
THostSession::~THostSession() {
    StopWatchingHost();
    StopWatchingFrames();
}

// The platform is copied, as the link copies it: the record the window was
// given need not outlive the session. A link set up beforehand (a test's) is
// kept.
void THostSession::Attach(const TPlatform& platform) {
    m_platform = platform;
    if (!HostLink)
        HostLink = std::make_unique<TPluginInterface>(m_platform);
    m_ledger = std::make_unique<TFrameLedger>(m_platform, *HostLink, BackupFrame);
}

// The link's frame as just fetched becomes the loaded frame, pixels and both
// palettes; false when there is no memory for it.
bool THostSession::KeepLoadedFrame() {
    const TFrameBitmap8& frame = HostLink->Frame;
    if (!BackupFrame.SetSize(frame.Width(), frame.Height()))
        return false;
    frame.CopyRect(BackupFrame, WholeFrame(frame), true);
    return true;
}

// The usage walk could not send the host back to the edited frame: a push
// would land on another frame, so every push first returns the host there,
// and previews stay held until one has.
void THostSession::HostLeftEditedFrame(int32_t editedFrame) {
    m_hostFrameLost = true;
    m_editedFrame = editedFrame;
}

// Pushes stay held through the load, as the usage walk moves the host to other
// frames; once it is done they go out, unless the host is still elsewhere,
// and the host's frame is watched from then on.
void THostSession::LoadFinished() {
    m_pushesHeld = m_hostFrameLost;
    if (!CurrentProject)
        return;
    m_openFrame = m_previewFrame = m_seenFrame = CurrentProject->CurrentFrame;
    m_ledger->OpenFrame = m_openFrame;
    if (m_watchTimer == 0)
        m_watchTimer = m_platform.EventLoop->StartTimer(kWatchIntervalMs, [this] { WatchHost(); });
}

// The stored palette always follows the working palette, whether or not a
// push follows.
void THostSession::StorePreviewPalette() {
    CurrentProject->SetCurrentPalette(CurrentProject->CurrentFrame, WorkingPalette->Entries());
    const uint8_t* current = CurrentProject->GetCurrentPalette(CurrentProject->CurrentFrame)->Colors();
    m_editPalette.assign(current, current + TFrameBitmap8::kPaletteBytes);
    HostLink->Frame.SetPalette(BackupFrame.Palette(), true);
    HostLink->Frame.SetPalette(current, false);
}

// A frame is written as the edit stands when the write begins (a change
// while it waits is owed to the next push): the stored palette, and with
// "Remap" on its pixels remapped from its original. In a commit, a remap that
// cannot get its resources fails the write, and a frame that already holds
// its result is not written again.
TFrameEdit THostSession::Edit(bool commit) {
    TFrameEdit edit;
    m_pushPalette = m_editPalette;
    edit.Palette = m_pushPalette.data();
    edit.Remap = IsRemapOn && IsRemapOn();
    edit.NearestIndex = &RemapIndex();
    m_editRedirects = Redirects();
    edit.Redirects = m_editRedirects.data();
    edit.StrictRemap = commit;
    edit.SkipUnchanged = commit;
    if (ShowCycles && !commit) {
        ShowCycles(m_pushPalette.data());
        edit.RemapPalette = m_editPalette.data();
    }
    return edit;
}

// Without Remap a frame's pixels are its original whatever the palette.
bool THostSession::WrittenWith(const TFrameEdit& edit) const {
    if (m_written.Frame != m_previewFrame || m_written.Remap != edit.Remap)
        return false;
    if (!edit.Remap)
        return true;
    return m_written.NearestIndex == edit.NearestIndex && m_written.Redirects == m_editRedirects &&
           m_written.Palette == m_editPalette;
}

void THostSession::RememberWritten(const TFrameEdit& edit) {
    m_written.Frame = m_previewFrame;
    m_written.Palette = m_editPalette;
    m_written.Remap = edit.Remap;
    m_written.Redirects = m_editRedirects;
    m_written.NearestIndex = edit.NearestIndex;
}

// A preview that comes due while a command waits for the host (the wait
// handles messages, so the timer can fire inside it) only stores the palette
// and is owed; the running command sends it when it ends, so the host never
// keeps an older palette than the last change. A close asked for meanwhile is
// carried out once it ends; an owed preview is then dropped, as is one after
// the host said EXIT or fell silent.
void THostSession::Preview() {
    if (!CurrentProject)
        return;
    if (m_closingPushBusy) {
        // A commit or a closing push works in the link's frame across its
        // waits: only the stored palette follows, and the push is owed.
        CurrentProject->SetCurrentPalette(CurrentProject->CurrentFrame, WorkingPalette->Entries());
        m_previewOwed = true;
        return;
    }
    StorePreviewPalette();
    if ((IsPreviewOn && !IsPreviewOn() && !ShowCycles && !m_pushEditOwed) || m_closePending || ExitRequested())
        return;
    // The watch counts only while its question waits for the answer: a
    // modal dialog opened inside that wait keeps the watch from returning
    // until it closes, and its changes must still be previewed meanwhile.
    const bool watchWaits = m_watchBusy && !HostLink->Done;
    if (m_previewBusy || watchWaits || m_pushesHeld || m_closingPushBusy) {
        m_previewOwed = true;
        return;
    }
    m_previewBusy = true;
    do {
        m_previewOwed = false;
        CommitFrame();
        m_pushEditOwed = false;
    } while (m_previewOwed && !m_closePending && !m_hostSilent && !ExitRequested());
    m_previewBusy = false;
    if (m_closePending)
        CarryOutPendingClose();
}

void THostSession::PushEdit() {
    m_pushEditOwed = true;
    Preview();
}

// The preview goes to the frame the host shows: the open frame, or another
// one the session followed. After a walk that could not send the host back,
// it is first returned to the edited frame. A host that stepped to another
// frame just now is not reported: the watch follows it. A host that fell
// silent is not reported again: the user was told once.
bool THostSession::CommitFrame() {
    if (!CurrentProject)
        return false;
    if (m_hostFrameLost) {
        if (!m_ledger->GoTo(m_editedFrame)) {
            if (!m_hostSilent && OnPushFailed)
                OnPushFailed();
            return false;
        }
        m_hostFrameLost = false;
        m_pushesHeld = false;
        m_previewFrame = m_seenFrame = m_editedFrame;
    }
    if (Paused())
        return true;
    const TFrameEdit edit = Edit(false);
    const bool recolor = ShowCycles && WrittenWith(edit) && m_ledger->Holds(m_previewFrame);
    const TFrameWrite result =
        recolor ? m_ledger->Recolor(m_previewFrame, edit.Palette) : m_ledger->Write(m_previewFrame, edit);
    if (result == TFrameWrite::Written && !recolor)
        RememberWritten(edit);
    else if (result != TFrameWrite::Written)
        m_written.Frame = 0;
    if (m_ledger->RemapFailed())
        m_platform.MessageBox->Show(kNoRemap, TMessageIcon::Error);
    if (result == TFrameWrite::ChangedByUser)
        m_platform.MessageBox->Show(m_ledger->Error(), TMessageIcon::Warning);
    if (result != TFrameWrite::Failed)
        return true;
    if (m_ledger->WrongFrame())
        return false;
    if (!m_hostSilent && !ExitRequested() && OnPushFailed)
        OnPushFailed();
    return false;
}

// Nothing is pushed into another project, nor, unless the preview follows
// the host, into a frame other than the open one; the window says why.
bool THostSession::Paused() {
    if (m_projectAway) {
        ShowPause("Preview paused: the paint program shows another project");
        return true;
    }
    if (m_previewFrame != m_openFrame && !(FollowsHostFrame && FollowsHostFrame())) {
        ShowPause("Preview paused: the paint program shows frame " + std::to_string(m_previewFrame) +
                  "; you are editing frame " + std::to_string(m_openFrame));
        return true;
    }
    ShowPause(std::string());
    return false;
}

void THostSession::ShowPause(const std::string& text) {
    if (text == m_pauseText)
        return;
    m_pauseText = text;
    if (OnPreviewPaused)
        OnPreviewPaused(text);
}

// Asked only while the link is idle: no command waits on it, no push, commit
// or close runs, and the load is done. A host that fails to answer is left
// to the next push to report.
void THostSession::WatchHost() {
    m_watchTimer = 0;
    const bool idle = CurrentProject && HostLink->Done && !m_previewBusy && !m_closingPushBusy &&
                      !m_pushesHeld && !m_closePending && !m_commitStop;
    if (idle && !m_hostSilent && !ExitRequested() && HostLink->IsOpen()) {
        m_watchBusy = true;
        CheckHostFrame();
        m_watchBusy = false;
        if (m_closePending)
            CarryOutPendingClose();
        else if (m_previewOwed)
            Preview();
    }
    // A frame just seen is looked at again soon: it is followed once it held
    // still for that look.
    const uint32_t next = m_seenFrame != m_previewFrame ? kConfirmIntervalMs : kWatchIntervalMs;
    if (!m_watchStopped && !m_hostSilent && !ExitRequested() && HostLink->IsOpen() && m_watchTimer == 0)
        m_watchTimer = m_platform.EventLoop->StartTimer(next, [this] { WatchHost(); });
}

// A frame is followed once it held still for one check, so a host playing
// the animation is not chased frame by frame. A project that comes back gets
// the preview again.
void THostSession::CheckHostFrame() {
    const bool wasAway = m_projectAway;
    if (!SameProject()) {
        if (!wasAway)
            Paused();
        return;
    }
    int32_t shown = 0;
    if (!HostLink->GetCurrentFrameNumber(shown))
        return;
    const bool held = shown == m_seenFrame;
    m_seenFrame = shown;
    if (held && (shown != m_previewFrame || wasAway))
        FollowHostFrame(shown);
}

bool THostSession::SameProject() {
    int32_t project = 0;
    if (HostLink->GetCurrentProject(project))
        m_projectAway = project != CurrentProject->ProjectNumber;
    return !m_projectAway;
}

void THostSession::FollowHostFrame(int32_t frame) {
    m_previewFrame = frame;
    if (Paused())
        return;
    m_watchBusy = false;
    m_previewOwed = false;
    Preview();
}

// OK and every other close write only once the host is back on the open
// frame, in the loaded project.
bool THostSession::ReturnToOpenFrame() {
    if (!SameProject()) {
        HostLink->LastReply = "Quelmar shows another project. Switch back to project " +
                              std::to_string(CurrentProject->ProjectNumber) + " first.";
        return false;
    }
    if (!m_ledger->GoTo(m_openFrame))
        return false;
    if (m_hostFrameLost)
        m_pushesHeld = false;
    m_hostFrameLost = false;
    m_previewFrame = m_seenFrame = m_openFrame;
    ShowPause(std::string());
    return true;
}

// Every other frame the run wrote goes back to its original, latest first;
// with openFrameToo then the open frame, as loaded, even when it was never
// written.
// Returns the frames that could not be put back; those the user changed
// meanwhile are left as they are and listed apart.
std::vector<int32_t> THostSession::PutBackWritten(bool openFrameToo, std::vector<int32_t>& leftToUser) {
    std::vector<int32_t> notPutBack;
    std::vector<int32_t> frames(m_ledger->Written().rbegin(), m_ledger->Written().rend());
    frames.erase(std::remove(frames.begin(), frames.end(), m_openFrame), frames.end());
    if (openFrameToo)
        frames.push_back(m_openFrame);
    for (const int32_t frame : frames) {
        const bool reached = !m_hostSilent && HostLink->IsOpen() && m_ledger->GoTo(frame);
        const TFrameWrite result =
            reached ? m_ledger->PutBack(frame, frame == m_openFrame && openFrameToo) : TFrameWrite::Failed;
        if (result == TFrameWrite::ChangedByUser)
            leftToUser.push_back(frame);
        else if (result == TFrameWrite::Failed)
            notPutBack.push_back(frame);
    }
    return notPutBack;
}

// Frames that could not be put back, or that the user changed, are named;
// the originals of the former stay on disk.
void THostSession::ReportPutBack(const std::vector<int32_t>& notPutBack, const std::vector<int32_t>& leftToUser) {
    std::string text;
    if (!leftToUser.empty())
        text = FramesChangedInHost(leftToUser);
    if (!notPutBack.empty()) {
        if (!text.empty())
            text += " ";
        text += NotPutBack(notPutBack, HostLink->LastReply);
        const std::string kept = m_ledger->KeepFile();
        if (!kept.empty())
            text += " " + OriginalsKept(m_ledger->StoredFrames(), kept);
    }
    if (!text.empty())
        m_platform.MessageBox->Show(text, TMessageIcon::Error);
}

// The frames go out one by one from their kept originals, the open frame
// first; previews stay held meanwhile, since the host is walked to other
// frames. A commit that did not go through puts back every frame the run
// wrote, the open one included, leaves the window open with the edits and,
// with "Preview" on, previews the edit again, so the host shows what the
// window shows; if the host could not be sent back to the control panel's
// frame, pushes first return it there. A frame not put back stays in the
// ledger with its original, so a second OK writes it from that original.
TAnimationCommitOutcome THostSession::CommitAllFrames(int32_t controlPanelFrame, int32_t frameCount,
                                                      std::function<void(int32_t k, int32_t n)> onProgress,
                                                      std::function<void(int32_t frame)> onPutBack,
                                                      std::function<IndexMap(int32_t frame)> frameMap) {
    TAnimationCommitOutcome outcome;
    if (!CurrentProject)
        return outcome;
    StorePreviewPalette();
    // From the first question on the link is the commit's: a preview that
    // comes due in its waits is owed.
    m_closingPushBusy = true;
    if (!SameProject()) {
        m_closingPushBusy = false;
        outcome.Message = "Quelmar shows another project. Switch back to project " +
                          std::to_string(CurrentProject->ProjectNumber) + " first. No frame was changed.";
        return outcome;
    }
    TAnimationCommit commit(m_platform, *m_ledger);
    commit.OpenFrame = m_openFrame;
    commit.ControlPanelFrame = controlPanelFrame;
    commit.FrameCount = frameCount;
    commit.Edit = Edit(true);
    commit.OnProgress = std::move(onProgress);
    commit.OnPutBack = std::move(onPutBack);
    commit.FrameMap = std::move(frameMap);
    m_commitStop = [&commit] { commit.Stop(); };
    outcome.Committed = commit.Run();
    m_commitStop = nullptr;
    m_closingPushBusy = false;
    m_previewOwed = false;
    m_hostFrameLost = false;
    if (!commit.HostReturned() && !commit.HostGone())
        HostLeftEditedFrame(controlPanelFrame);
    else
        m_previewFrame = m_seenFrame = controlPanelFrame;
    outcome.RunEnds = commit.HostGone() || ExitRequested();
    outcome.StoppedByUser = commit.StoppedByUser();
    outcome.AllPutBack = commit.AllPutBack();
    outcome.Message = commit.Message();
    if (outcome.Committed || (outcome.AllPutBack && commit.KeptOriginals().empty()))
        m_ledger->Forget();
    if (outcome.Committed || outcome.RunEnds)
        StopWatchingFrames();
    if (!outcome.Committed && !outcome.RunEnds)
        Preview();
    return outcome;
}

void THostSession::StopCommit() {
    if (m_commitStop)
        m_commitStop();
}

// The final frame goes out whether or not previews are on, once the host is
// back on the open frame; frames the preview wrote elsewhere while the edit
// was applied to all frames go back to their originals first, as only the
// open frame is committed. True when the window may close: the push went
// through, or the host fell silent, closed the conversation or died, so that
// no later try could reach it and the run ends anyway; a push the host
// refused, a frame the user changed meanwhile or another project shown keeps
// the window open with the edits, so the user can try again or cancel.
bool THostSession::CommitFinalFrame() {
    if (!CurrentProject)
        return !HostLink->IsOpen();
    StorePreviewPalette();
    BeginClosingPush();
    bool committed = ReturnToOpenFrame();
    if (committed && m_ledger->Written().size() > (m_ledger->IsWritten(m_openFrame) ? 1u : 0u)) {
        std::vector<int32_t> leftToUser;
        const std::vector<int32_t> notPutBack = PutBackWritten(false, leftToUser);
        ReportPutBack(notPutBack, leftToUser);
        committed = notPutBack.empty() && m_ledger->GoTo(m_openFrame);
    }
    TFrameWrite result = TFrameWrite::Failed;
    if (committed) {
        result = m_ledger->Write(m_openFrame, Edit(false));
        if (m_ledger->RemapFailed())
            m_platform.MessageBox->Show(kNoRemap, TMessageIcon::Error);
        if (result == TFrameWrite::ChangedByUser)
            m_platform.MessageBox->Show(m_ledger->Error(), TMessageIcon::Warning);
    }
    EndClosingPush();
    if (result == TFrameWrite::Written) {
        m_ledger->Forget();
        StopWatchingFrames();
        return true;
    }
    if (result != TFrameWrite::ChangedByUser && !m_hostSilent && !ExitRequested() && OnPushFailed)
        OnPushFailed();
    return m_hostSilent || !HostLink->IsOpen();
}

// Any close other than OK brings the host back to the open frame, then puts
// every frame the run wrote back as it was, latest first, and gives the open
// frame the frame as loaded, pixels and palette. Frames the user changed in
// the host meanwhile are left as they are; both they and the frames that
// could not be put back are named. After the host fell silent nothing more
// is sent. False only while the host shows another project: the window stays
// open until it is back.
bool THostSession::RestoreLoadedFrame() {
    if (m_hostSilent || !CurrentProject)
        return true;
    BeginClosingPush();
    std::vector<int32_t> notPutBack;
    std::vector<int32_t> leftToUser;
    const bool back = ReturnToOpenFrame();
    const bool otherProject = !back && m_projectAway;
    if (back)
        notPutBack = PutBackWritten(true, leftToUser);
    else if (!otherProject)
        notPutBack = m_ledger->Written();
    EndClosingPush();
    if (otherProject) {
        m_platform.MessageBox->Show(HostLink->LastReply, TMessageIcon::Error);
        return false;
    }
    if (!m_hostSilent && !ExitRequested()) {
        // Nothing written to name, but the frame could not be handed back.
        if (!back && notPutBack.empty() && OnPushFailed)
            OnPushFailed();
        ReportPutBack(notPutBack, leftToUser);
    }
    if (notPutBack.empty())
        m_ledger->Forget();
    StopWatchingFrames();
    return true;
}

// The window closes: the host is no longer followed.
void THostSession::StopWatchingFrames() {
    if (m_watchTimer != 0)
        m_platform.EventLoop->StopTimer(m_watchTimer);
    m_watchTimer = 0;
    m_watchStopped = true;
}

// While the closing push waits, a preview that falls due (the window's timer
// may still run) is not sent: one command at a time on the link, and the
// closing push carries the last word. If the final push is refused the window
// stays open, and the next change previews as usual.
void THostSession::BeginClosingPush() {
    m_closingPushBusy = true;
    WatchForSilentHost();
}

void THostSession::EndClosingPush() {
    StopWatchingHost();
    m_closingPushBusy = false;
    m_previewOwed = false;
}

// While a preview push waits for the host no second command may start on the
// link: the close is kept (the last one asked for wins) and carried out when
// the push ends. The host is watched meanwhile, so a silent one cannot keep
// the close waiting. A close during a commit across the animation stops the
// commit instead, which rolls it back and leaves the window open. False when
// no push waits and the caller closes now.
bool THostSession::PutOffClose(std::function<void()> close) {
    if (m_commitStop) {
        m_commitStop();
        return true;
    }
    if (m_closingPushBusy)
        return true;
    if (!m_previewBusy && !m_watchBusy)
        return false;
    m_closePending = true;
    m_pendingClose = std::move(close);
    WatchForSilentHost();
    return true;
}

void THostSession::CarryOutPendingClose() {
    m_closePending = false;
    StopWatchingHost();
    const std::function<void()> close = std::move(m_pendingClose);
    m_pendingClose = nullptr;
    if (close)
        close();
}

// A host that stops answering would keep a close waiting for ever; after a
// few seconds the user is told and the program ends, and the host keeps what
// it last received.
void THostSession::WatchForSilentHost() {
    StopWatchingHost();
    m_silenceTimer = m_platform.EventLoop->StartTimer(kSilenceLimitMs, [this] {
        m_silenceTimer = 0;
        HostDoesNotAnswer();
    });
}

void THostSession::StopWatchingHost() {
    if (m_silenceTimer != 0)
        m_platform.EventLoop->StopTimer(m_silenceTimer);
    m_silenceTimer = 0;
}

// Closing the conversation ends the waiting command as a failure, and every
// later one fails at once.
void THostSession::HostDoesNotAnswer() {
    if (HostLink->Done)
        return;
    m_hostSilent = true;
    m_platform.MessageBox->Show(kHostSilent, TMessageIcon::Error);
    m_platform.EventLoop->RequestExit();
    HostLink->ConversationClosed();
}

bool THostSession::ExitRequested() const {
    return m_platform.EventLoop->ExitRequested();
}

IndexMap THostSession::Redirects() const {
    return CurrentRedirects ? CurrentRedirects() : WorkingPalette->Redirects;
}

INearestColorIndex& THostSession::RemapIndex() const {
    if (RemapPerceptual)
        return m_perceptualIndex;
    return NearestIndex != nullptr ? *NearestIndex : m_portableIndex;
}
