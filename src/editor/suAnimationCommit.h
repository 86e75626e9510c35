#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/suFrameLedger.h"
#include "palette/apRGBPalette.h"
#include "platform/suPlatform.h"

// The commit of an edited palette to every frame of an animation whose frames
// shared one palette at load, through the run's ledger of touched frames: the
// frame count checked, the open frame first, then every other frame in
// ascending order (GOTOFRAME and SENDFRAME, each answer checked, then the
// frame written from its kept original), the count checked again, and the
// host returned to the control panel's frame at the end. A frame whose
// result is already in the host is not written. Any failure, a stop (Esc), an
// "EXIT" or a host that stops answering puts every frame the run wrote back
// as it was loaded, latest first and the open frame last; the frames that
// could not be put back are named, and the originals file is then kept and
// named too.
class TAnimationCommit {
public:
    TAnimationCommit(const TPlatform& platform, TFrameLedger& ledger);
    ~TAnimationCommit();
    TAnimationCommit(const TAnimationCommit&) = delete;
    TAnimationCommit& operator=(const TAnimationCommit&) = delete;

    bool Run();
    void Stop() { m_stopAsked = true; }

    // What the run is given: the frame being edited, the frame the control
    // panel shows, the animation's frame count when the editor opened, how
    // each frame is written, and the progress (frame k of n begun, a frame
    // being put back).
    int32_t OpenFrame = 1;
    int32_t ControlPanelFrame = 1;
    int32_t FrameCount = 1;
    TFrameEdit Edit;
    // Where each frame's pixels go after the remap (baked colour cycles), by
    // frame number; unset, they stay.
    std::function<IndexMap(int32_t frame)> FrameMap;
    std::function<void(int32_t k, int32_t n)> OnProgress;
    std::function<void(int32_t frame)> OnPutBack;

    // After Run: why it stopped and what was put back (empty after a commit);
    // whether the user stopped it; whether every frame written was put back;
    // whether the host can no longer be reached; whether the host shows the
    // control panel's frame again; the originals file when it was kept.
    const std::string& Message() const { return m_message; }
    bool StoppedByUser() const { return m_stoppedByUser; }
    bool AllPutBack() const { return m_notPutBack.empty(); }
    bool HostGone() const { return m_hostGone; }
    bool HostReturned() const { return m_hostReturned; }
    const std::string& KeptOriginals() const { return m_keptOriginals; }

private:
    bool WriteFrames();
    bool WriteFrame(int32_t frame);
    void RollBack();
    bool Watched(const std::function<bool()>& command);
    bool StopDue();
    bool Fail(const std::string& reason);
    bool FailCommand(int32_t frame);
    void Finish(bool committed);

    TPlatform m_platform;
    TFrameLedger& m_ledger;
    TPluginInterface& m_link;
    std::vector<int32_t> m_written;
    std::vector<int32_t> m_notPutBack;
    std::vector<int32_t> m_leftToUser;
    bool m_stopAsked = false;
    bool m_stoppedByUser = false;
    bool m_hostSilent = false;
    bool m_hostGone = false;
    bool m_hostReturned = false;
    std::string m_reason;
    std::string m_message;
    std::string m_keptOriginals;
    IEventLoop::TTimerId m_silenceTimer = 0;
};
