#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/suFrameLedger.h"
#include "host/suPluginInterface.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apNearestColorIndex.h"
#include "imaging/apOklabNearestColorIndex.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "palette/apRGBPalette.h"
#include "platform/suEventLoop.h"
#include "platform/suPlatform.h"

// The editing run's side of the host once the project is loaded: the link
// (HostLink), the frame as loaded (BackupFrame), the ledger of the frames the
// run touched, the preview of each change, the commit of the final frame and
// the restore of the loaded one. It keeps the link to one command at a time:
// a preview that comes due while a command waits is owed and sent when it
// ends, a close is put off until then, and a host that stays silent through
// a close ends the run. It previews the working palette (WorkingPalette),
// with its redirect table, into the loaded project (CurrentProject); the
// window asks it for everything else through its handlers and answers its
// questions.
// While the window is open and the link idle, the session watches which
// frame and project the host shows, a few times a second. A frame that held
// still for one check is followed: with frames that share one palette and
// the edit applied to all of them, the preview goes to that frame, remapped
// from its own kept original; otherwise nothing is pushed until the host
// shows the open frame again, and the window is told why. Another project is
// never written into. OK, Cancel and the close box bring the host back to the
// open frame before they write; Cancel puts back every frame the run wrote,
// latest first, the open frame last.
// The commit across an animation (CommitAllFrames) is a TAnimationCommit
// over the same ledger; while it runs no preview goes out, and StopCommit
// (Esc, Cancel, the close box) stops it and rolls it back.

// What a commit across the animation came to, for the window to show.
struct TAnimationCommitOutcome {
    bool Committed = false;
    // The run cannot go on: the host is gone, fell silent or said "EXIT".
    bool RunEnds = false;
    bool StoppedByUser = false;
    bool AllPutBack = true;
    std::string Message;
};

class THostSession {
public:
    THostSession() = default;
    ~THostSession();
    THostSession(const THostSession&) = delete;
    THostSession& operator=(const THostSession&) = delete;

    void Attach(const TPlatform& platform);

    bool KeepLoadedFrame();
    void HostLeftEditedFrame(int32_t editedFrame);
    void LoadFinished();

    void Preview();
    // Pushes the edit once, also with "Preview" unticked: the host shows the
    // edited palette again after colour cycling played.
    void PushEdit();
    bool CommitFrame();
    bool CommitFinalFrame();
    TAnimationCommitOutcome CommitAllFrames(int32_t controlPanelFrame, int32_t frameCount,
                                            std::function<void(int32_t k, int32_t n)> onProgress,
                                            std::function<void(int32_t frame)> onPutBack = nullptr,
                                            std::function<IndexMap(int32_t frame)> frameMap = nullptr);
    void StopCommit();
    bool CommitRunning() const { return m_commitStop != nullptr; }
    bool RestoreLoadedFrame();
    bool PutOffClose(std::function<void()> close);

    bool PreviewBusy() const { return m_previewBusy; }
    int32_t PreviewFrame() const { return m_previewFrame; }
    TFrameLedger& Ledger() { return *m_ledger; }
    bool HostSilent() const { return m_hostSilent; }

    std::unique_ptr<TPluginInterface> HostLink;
    TFrameBitmap8 BackupFrame;

    // What the session asks its window, at the moment it needs the answer:
    // whether changes are previewed ("Preview", on when unset), whether pushed
    // pixels are remapped ("Remap", off when unset), and to report a push the
    // host refused.
    std::function<bool()> IsPreviewOn;
    std::function<bool()> IsRemapOn;
    // The nearest-entry service the remapping uses; unset, the portable one.
    // With RemapPerceptual the remap chooses by perceived colour (OKLab)
    // instead, whatever the service.
    INearestColorIndex* NearestIndex = nullptr;
    bool RemapPerceptual = false;
    // The redirect table the remap reads first (loaded index -> index in the
    // pushed palette); unset, the working palette's own.
    std::function<IndexMap()> CurrentRedirects;
    std::function<void()> OnPushFailed;
    // Whether the preview follows the host to another frame: the frames
    // share one palette and the edit is applied to all of them. Unset, no.
    std::function<bool()> FollowsHostFrame;
    // Why nothing is previewed now, for the status line; empty when the
    // preview goes out again.
    std::function<void(const std::string& text)> OnPreviewPaused;
    // Colour cycling plays while set: every preview, with "Preview" ticked or
    // not, pushes the palette this makes of the edited one (the cycles at the
    // clock), over the pixels the edit gives the frame; cycling never
    // remaps. A step that changes only the palette pushes the pixels the
    // link holds again, without a fetch.
    std::function<void(uint8_t* palette)> ShowCycles;

    // How often the host's frame and project are looked at while idle, and
    // how soon a frame just seen is looked at again before it is followed.
    static constexpr uint32_t kWatchIntervalMs = 250;
    static constexpr uint32_t kConfirmIntervalMs = 100;

    // The service the remap uses now: the perceptual one, the one handed in,
    // or the portable one.
    INearestColorIndex& RemapIndex() const;

private:
    IndexMap Redirects() const;
    void StorePreviewPalette();
    TFrameEdit Edit(bool commit);
    bool WrittenWith(const TFrameEdit& edit) const;
    void RememberWritten(const TFrameEdit& edit);
    bool Paused();
    void ShowPause(const std::string& text);
    bool SameProject();
    void WatchHost();
    void StopWatchingFrames();
    void CheckHostFrame();
    void FollowHostFrame(int32_t frame);
    bool ReturnToOpenFrame();
    std::vector<int32_t> PutBackWritten(bool openFrameToo, std::vector<int32_t>& leftToUser);
    void ReportPutBack(const std::vector<int32_t>& notPutBack, const std::vector<int32_t>& leftToUser);
    void CarryOutPendingClose();
    void BeginClosingPush();
    void EndClosingPush();
    void WatchForSilentHost();
    void StopWatchingHost();
    void HostDoesNotAnswer();
    bool ExitRequested() const;

    TPlatform m_platform;
    bool m_previewBusy = false;
    bool m_closingPushBusy = false;
    bool m_pushesHeld = true;
    bool m_previewOwed = false;
    bool m_pushEditOwed = false;
    bool m_hostFrameLost = false;
    int32_t m_editedFrame = 0;
    bool m_watchBusy = false;
    bool m_projectAway = false;
    int32_t m_openFrame = 0;
    int32_t m_previewFrame = 0;
    int32_t m_seenFrame = 0;
    std::string m_pauseText;
    IEventLoop::TTimerId m_watchTimer = 0;
    bool m_watchStopped = false;
    std::unique_ptr<TFrameLedger> m_ledger;
    std::vector<uint8_t> m_editPalette;
    std::vector<uint8_t> m_pushPalette;
    IndexMap m_editRedirects{};
    // What the preview frame was last written with in full, so a step of the
    // cycles knows whether its pixels are still the edit's.
    struct TWrittenEdit {
        int32_t Frame = 0;
        std::vector<uint8_t> Palette;
        bool Remap = false;
        IndexMap Redirects{};
        const INearestColorIndex* NearestIndex = nullptr;
    };
    TWrittenEdit m_written;
    bool m_hostSilent = false;
    bool m_closePending = false;
    std::function<void()> m_pendingClose;
    IEventLoop::TTimerId m_silenceTimer = 0;
    std::function<void()> m_commitStop;
    // Searches keep no state between calls that the result depends on.
    mutable TRGBNearestColorIndex m_portableIndex;
    mutable TOklabNearestColorIndex m_perceptualIndex;
};
