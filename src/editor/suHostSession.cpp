#include "editor/suHostSession.h"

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

// A silence watch still running would call into a session that is gone.
THostSession::~THostSession() {
    StopWatchingHost();
}

// The platform is copied, as the link copies it: the record the window was
// given need not outlive the session. A link set up beforehand (a test's) is
// kept.
void THostSession::Attach(const TPlatform& platform) {
    m_platform = platform;
    if (!HostLink)
        HostLink = std::make_unique<TPluginInterface>(m_platform);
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
// frames; once it is done they go out, unless the host is still elsewhere.
void THostSession::LoadFinished() {
    m_pushesHeld = m_hostFrameLost;
}

// The stored palette always follows the working palette, whether or not a
// push follows. The link frame's source palette is the loaded one, so a remap
// always starts from the loaded pixels.
void THostSession::StorePreviewPalette() {
    CurrentProject->SetCurrentPalette(CurrentProject->CurrentFrame, WorkingPalette->Entries());
    HostLink->Frame.SetPalette(BackupFrame.Palette(), true);
    HostLink->Frame.SetPalette(CurrentProject->GetCurrentPalette(CurrentProject->CurrentFrame)->Colors(),
                               false);
}

// A preview that comes due while a push waits for the host (the wait handles
// messages, so the timer can fire inside it) only stores the palette and is
// owed; the running push sends it when it ends, so the host never keeps an
// older palette than the last change. A close asked for during the push is
// carried out once it ends; an owed preview is then dropped, as is one after
// the host said EXIT or fell silent.
void THostSession::Preview() {
    if (!CurrentProject)
        return;
    StorePreviewPalette();
    if ((IsPreviewOn && !IsPreviewOn()) || m_closePending || ExitRequested())
        return;
    if (m_previewBusy || m_pushesHeld || m_closingPushBusy) {
        m_previewOwed = true;
        return;
    }
    m_previewBusy = true;
    do {
        m_previewOwed = false;
        CommitFrame();
    } while (m_previewOwed && !m_closePending && !m_hostSilent && !ExitRequested());
    m_previewBusy = false;
    if (m_closePending)
        CarryOutPendingClose();
}

// The host takes the frame on whatever frame it shows, so after a walk that
// could not send it back the host is first returned to the edited frame. A
// host that fell silent is not reported again: the user was told once.
bool THostSession::CommitFrame() {
    if (m_hostFrameLost) {
        if (!HostLink->GotoFrame(m_editedFrame)) {
            if (!m_hostSilent && OnPushFailed)
                OnPushFailed();
            return false;
        }
        m_hostFrameLost = false;
        m_pushesHeld = false;
    }
    if (PushEditedFrame())
        return true;
    if (!m_hostSilent && !ExitRequested() && OnPushFailed)
        OnPushFailed();
    return false;
}

// The link's frame, remapped from the loaded pixels when "Remap" is on, to
// the host; the palette is recorded before the push, as a host may take a
// frame whose answer never comes.
bool THostSession::PushEditedFrame() {
    TFrameBitmap8& frame = HostLink->Frame;
    if (IsRemapOn && IsRemapOn()) {
        BackupFrame.CopyRect(frame, WholeFrame(BackupFrame), false);
        const IndexMap redirects = Redirects();
        if (!frame.remapColors(RemapIndex(), m_restoringLoaded ? nullptr : redirects.data()))
            m_platform.MessageBox->Show(kNoRemap, TMessageIcon::Error);
    }
    RecordPushedPalette(frame.Palette());
    return HostLink->PushFrame();
}

namespace {

// FNV-1a over the red, green and blue bytes (the flags do not travel).
uint64_t ColorsDigest(const uint8_t* palette) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < 256 * 4; ++i) {
        if (i % 4 == 3)
            continue;
        hash = (hash ^ palette[i]) * 1099511628211ull;
    }
    return hash;
}

} // namespace

void THostSession::RecordPushedPalette(const uint8_t* palette) {
    m_pushedPalettes.insert(ColorsDigest(palette));
}

bool THostSession::WasPushed(const uint8_t* palette) const {
    return m_pushedPalettes.count(ColorsDigest(palette)) != 0;
}

// The open frame is pushed as the single-frame commit pushes it; previews
// stay held meanwhile, since the host is walked to other frames. A commit
// that did not go through leaves every frame as loaded, the open one
// included, and the window open with the edits; if the host could not be sent
// back to the control panel's frame, pushes first return it there.
TAnimationCommitOutcome THostSession::CommitAllFrames(int32_t controlPanelFrame, int32_t frameCount,
                                                      std::function<void(int32_t k, int32_t n)> onProgress,
                                                      std::function<void(int32_t frame)> onPutBack) {
    TAnimationCommitOutcome outcome;
    if (!CurrentProject)
        return outcome;
    StorePreviewPalette();
    TAnimationCommit commit(m_platform, *HostLink, BackupFrame);
    commit.OpenFrame = CurrentProject->CurrentFrame;
    commit.ControlPanelFrame = controlPanelFrame;
    commit.FrameCount = frameCount;
    const uint8_t* final = HostLink->Frame.Palette();
    commit.FinalPalette.assign(final, final + TFrameBitmap8::kPaletteBytes);
    commit.Remap = IsRemapOn && IsRemapOn();
    commit.NearestIndex = &RemapIndex();
    commit.Redirects = Redirects();
    commit.PushOpenFrame = [this] {
        if (m_hostFrameLost) {
            if (!HostLink->GotoFrame(m_editedFrame))
                return false;
            m_hostFrameLost = false;
            m_pushesHeld = false;
        }
        return PushEditedFrame();
    };
    commit.WasPushed = [this](const uint8_t* palette) { return WasPushed(palette); };
    commit.OnProgress = std::move(onProgress);
    commit.OnPutBack = std::move(onPutBack);
    m_closingPushBusy = true;
    m_commitStop = [&commit] { commit.Stop(); };
    outcome.Committed = commit.Run();
    m_commitStop = nullptr;
    m_closingPushBusy = false;
    m_previewOwed = false;
    if (!commit.HostReturned() && !commit.HostGone())
        HostLeftEditedFrame(controlPanelFrame);
    outcome.RunEnds = commit.HostGone() || ExitRequested();
    outcome.StoppedByUser = commit.StoppedByUser();
    outcome.AllPutBack = commit.AllPutBack();
    outcome.Message = commit.Message();
    return outcome;
}

void THostSession::StopCommit() {
    if (m_commitStop)
        m_commitStop();
}

// The final frame goes out whether or not previews are on. True when the
// window may close: the push went through, or the host fell silent, closed
// the conversation or died, so that no later try could reach it and the run
// ends anyway; a push the host refused keeps the window open with the edits,
// so the user can try again or cancel.
bool THostSession::CommitFinalFrame() {
    if (CurrentProject)
        StorePreviewPalette();
    BeginClosingPush();
    const bool committed = CurrentProject && CommitFrame();
    EndClosingPush();
    return committed || m_hostSilent || !HostLink->IsOpen();
}

// Any close other than OK gives the host back the frame as loaded, pixels and
// palette; with "Remap" on the remap finds no changed entry, and the edits'
// redirects are not applied. After the host fell silent nothing more is sent.
void THostSession::RestoreLoadedFrame() {
    if (m_hostSilent || !CurrentProject)
        return;
    BackupFrame.CopyRect(HostLink->Frame, WholeFrame(BackupFrame), true);
    BeginClosingPush();
    m_restoringLoaded = true;
    CommitFrame();
    m_restoringLoaded = false;
    EndClosingPush();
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

// Turning "Remap" off brings the loaded pixels back into the link frame: the
// next preview shows the new palette on the old indices.
void THostSession::UndoRemap() {
    if (HostLink && BackupFrame.PixelCount() > 0)
        BackupFrame.CopyRect(HostLink->Frame, WholeFrame(BackupFrame), false);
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
    if (!m_previewBusy)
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

INearestColorIndex& THostSession::RemapIndex() {
    if (RemapPerceptual)
        return m_perceptualIndex;
    return NearestIndex != nullptr ? *NearestIndex : m_portableIndex;
}
