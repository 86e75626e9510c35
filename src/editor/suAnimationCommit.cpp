#include "editor/suAnimationCommit.h"

#include <algorithm>

namespace {

// How long one command may wait for the host before the host counts as
// silent and its conversation is closed, which ends the command as a failure.
constexpr uint32_t kSilenceLimitMs = 5000;

} // namespace

TAnimationCommit::TAnimationCommit(const TPlatform& platform, TFrameLedger& ledger)
    : m_platform(platform), m_ledger(ledger), m_link(ledger.Link()) {}

// A watch still running would close a link that is gone.
TAnimationCommit::~TAnimationCommit() {
    if (m_silenceTimer != 0)
        m_platform.EventLoop->StopTimer(m_silenceTimer);
}

// The count is asked before anything is written and again before success is
// reported: frames added or removed in the host meanwhile would leave the
// animation half old, half new. The host is sent back to the control panel's
// frame whatever happened, unless it is gone.
bool TAnimationCommit::Run() {
    const bool committed = [&] {
        if (!Watched([&] { return m_ledger.FrameCountIs(FrameCount); }))
            return m_ledger.Error().empty() ? FailCommand(OpenFrame) : Fail(m_ledger.Error());
        return WriteFrames() &&
               (Watched([&] { return m_ledger.FrameCountIs(FrameCount); }) ||
                (m_ledger.Error().empty() ? FailCommand(OpenFrame) : Fail(m_ledger.Error())));
    }();
    m_written = m_ledger.Written();
    if (!committed)
        RollBack();
    m_hostGone = m_hostSilent || !m_link.IsOpen();
    m_hostReturned = !m_hostGone && Watched([&] { return m_ledger.GoTo(ControlPanelFrame); });
    m_hostGone = m_hostGone || m_hostSilent || !m_link.IsOpen();
    Finish(committed);
    return committed;
}

bool TAnimationCommit::WriteFrames() {
    if (OnProgress)
        OnProgress(1, FrameCount);
    if (!WriteFrame(OpenFrame))
        return false;
    int32_t k = 1;
    for (int32_t frame = 1; frame <= FrameCount; ++frame) {
        if (frame == OpenFrame)
            continue;
        if (OnProgress)
            OnProgress(++k, FrameCount);
        if (StopDue() || !WriteFrame(frame))
            return false;
    }
    return !StopDue();
}

// Each frame is its kept original remapped once, whatever the preview wrote
// there before; a frame the user changed since is not overwritten. The open
// frame is written in any case, as OK always sends the final frame.
bool TAnimationCommit::WriteFrame(int32_t frame) {
    TFrameWrite result = TFrameWrite::Failed;
    TFrameEdit edit = Edit;
    edit.SkipUnchanged = Edit.SkipUnchanged && frame != OpenFrame;
    IndexMap map{};
    if (FrameMap) {
        map = FrameMap(frame);
        edit.PixelMap = map.data();
    }
    const bool there = Watched([&] { return m_ledger.GoTo(frame); });
    if (there)
        Watched([&] {
            result = m_ledger.Write(frame, edit);
            return result != TFrameWrite::Failed;
        });
    if (result == TFrameWrite::Written || result == TFrameWrite::Unchanged)
        return !m_hostSilent;
    if (!m_ledger.Error().empty() && !m_hostSilent)
        return Fail(m_ledger.Error());
    return FailCommand(frame);
}

// Latest first, the open frame last; the frames not put back are named in
// the order they were written. A host that is gone or silent is not asked again.
void TAnimationCommit::RollBack() {
    std::vector<int32_t> frames(m_written.rbegin(), m_written.rend());
    frames.erase(std::remove(frames.begin(), frames.end(), OpenFrame), frames.end());
    if (m_ledger.IsWritten(OpenFrame))
        frames.push_back(OpenFrame);
    for (const int32_t frame : frames) {
        if (OnPutBack && !m_hostSilent && m_link.IsOpen())
            OnPutBack(frame);
        TFrameWrite result = TFrameWrite::Failed;
        if (!m_hostSilent && m_link.IsOpen() && Watched([&] { return m_ledger.GoTo(frame); }))
            Watched([&] {
                result = m_ledger.PutBack(frame, false);
                return result != TFrameWrite::Failed;
            });
        if (result == TFrameWrite::ChangedByUser)
            m_leftToUser.insert(m_leftToUser.begin(), frame);
        else if (result == TFrameWrite::Failed)
            m_notPutBack.insert(m_notPutBack.begin(), frame);
    }
}

// Each command is watched on its own, so a long animation is not cut short
// while a host that answers nothing for a while is found.
bool TAnimationCommit::Watched(const std::function<bool()>& command) {
    if (m_hostSilent)
        return false;
    m_silenceTimer = m_platform.EventLoop->StartTimer(kSilenceLimitMs, [this] {
        m_silenceTimer = 0;
        m_hostSilent = true;
        m_link.ConversationClosed();
    });
    const bool ok = command();
    if (m_silenceTimer != 0)
        m_platform.EventLoop->StopTimer(m_silenceTimer);
    m_silenceTimer = 0;
    return ok && !m_hostSilent;
}

// Esc and "EXIT" are looked at between frames: a frame under way is always
// finished, so the host is never left in the middle of one.
bool TAnimationCommit::StopDue() {
    if (m_stopAsked) {
        m_stoppedByUser = true;
        Fail("Saving the animation was stopped.");
        return true;
    }
    if (m_platform.EventLoop->ExitRequested()) {
        Fail("Quelmar asked the plugin to end while the animation was saved.");
        return true;
    }
    return false;
}

bool TAnimationCommit::Fail(const std::string& reason) {
    if (m_reason.empty())
        m_reason = reason;
    return false;
}

bool TAnimationCommit::FailCommand(int32_t frame) {
    if (m_hostSilent)
        return Fail("Quelmar does not answer while frame " + std::to_string(frame) + " is saved.");
    return Fail("Could not save frame " + std::to_string(frame) + " (" + m_link.LastReply + ").");
}

// When a frame could not be put back the originals are what is left of it,
// so the file stays and is named.
void TAnimationCommit::Finish(bool committed) {
    if (committed)
        return;
    m_message = m_reason;
    if (m_written.empty()) {
        m_message += " No frame was changed.";
    } else if (m_notPutBack.empty() && m_leftToUser.empty()) {
        m_message += " Every frame written (" + FramesNamed(m_written) + ") was put back as it was loaded.";
    } else {
        m_message += " Frames written: " + FrameList(m_written) + ".";
        if (!m_leftToUser.empty())
            m_message += " " + FramesChangedInHost(m_leftToUser);
        if (!m_notPutBack.empty()) {
            std::string back = FramesNamed(m_notPutBack);
            back[0] = 'F';
            m_message += " " + back + " could not be put back as loaded.";
            m_keptOriginals = m_ledger.KeepFile();
            if (!m_keptOriginals.empty())
                m_message += " " + OriginalsKept(m_ledger.StoredFrames(), m_keptOriginals);
        }
    }
}
