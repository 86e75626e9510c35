#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/suPluginInterface.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apNearestColorIndex.h"
#include "platform/suPlatform.h"

// The commit of an edited palette to every frame of an animation whose frames
// shared one palette at load: the open frame first (pushed by the caller, as
// a single-frame commit pushes it), then every other frame in ascending order
// on a link of its own (GOTOFRAME, SENDFRAME, check, remap, RECEIVEFRAME),
// and the host returned to the control panel's frame at the end. A fetched
// frame is taken only when it still is a frame of the loaded animation: the
// loaded size, and the loaded palette or one this run pushed. Before a frame
// is written its original (the fetched pixels under the loaded palette) is
// added to a scratch file, one frame in memory at a time. Any failure, a stop
// (Esc), an "EXIT" or a host that stops answering puts every frame written
// back as it was loaded, the open frame included; the frames that could not
// be put back are named, and the scratch file is then kept and named too.
class TAnimationCommit {
public:
    static std::array<int32_t, 256> MakeNoRedirects() {
        std::array<int32_t, 256> none;
        none.fill(-1);
        return none;
    }

    TAnimationCommit(const TPlatform& platform, TPluginInterface& hostLink, const TFrameBitmap8& loadedFrame);
    ~TAnimationCommit();
    TAnimationCommit(const TAnimationCommit&) = delete;
    TAnimationCommit& operator=(const TAnimationCommit&) = delete;

    bool Run();
    void Stop() { m_stopAsked = true; }

    // What the run is given: the frame being edited, the frame the control
    // panel shows, the animation's frame count, the final palette (1024
    // bytes), whether pixels are remapped, the redirect table the remap reads
    // first (loaded index -> final index, -1 where none) and the nearest-entry
    // service (unset, the portable one).
    int32_t OpenFrame = 1;
    int32_t ControlPanelFrame = 1;
    int32_t FrameCount = 1;
    std::vector<uint8_t> FinalPalette;
    bool Remap = false;
    std::array<int32_t, 256> Redirects = MakeNoRedirects();
    INearestColorIndex* NearestIndex = nullptr;
    // Pushes the open frame with the final palette on the host link; whether
    // a palette is one this run pushed; the progress (frame k of n begun, a
    // frame being put back).
    std::function<bool()> PushOpenFrame;
    std::function<bool(const uint8_t* palette)> WasPushed;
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
    struct TWritten {
        int32_t Frame;
        uint64_t Offset;
    };

    bool SaveFrames(TPluginInterface& walker);
    bool SaveFrame(TPluginInterface& walker, int32_t frame);
    bool StoreOriginal(int32_t frame);
    void RollBack(TPluginInterface& walker);
    bool PutBack(TPluginInterface& walker, const TWritten& written, bool loadedFrame);
    bool Watched(TPluginInterface& link, const std::function<bool()>& command);
    bool StopDue();
    bool Fail(const std::string& reason);
    bool FailCommand(TPluginInterface& link, int32_t frame);
    void Finish(bool committed, bool openWritten);

    TPlatform m_platform;
    TPluginInterface& m_hostLink;
    const TFrameBitmap8& m_loaded;
    std::unique_ptr<IScratchFile> m_originals;
    uint64_t m_originalsSize = 0;
    std::vector<uint8_t> m_record;
    std::vector<uint8_t> m_fetchedPixels;
    std::vector<TWritten> m_written;
    std::vector<int32_t> m_notPutBack;
    bool m_stopAsked = false;
    bool m_stoppedByUser = false;
    bool m_hostSilent = false;
    bool m_hostGone = false;
    bool m_hostReturned = false;
    std::string m_reason;
    std::string m_message;
    std::string m_keptOriginals;
    TPluginInterface* m_watchedLink = nullptr;
    IEventLoop::TTimerId m_silenceTimer = 0;
};
