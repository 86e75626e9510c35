#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "host/suPluginInterface.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apNearestColorIndex.h"
#include "imaging/apOklabNearestColorIndex.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "palette/apRGBPalette.h"
#include "platform/suEventLoop.h"
#include "platform/suPlatform.h"

// The editing run's side of the host once the project is loaded: the link
// (HostLink) with the frame it pushes, the frame as loaded (BackupFrame), the
// preview of each change, the commit of the final frame and the restore of the
// loaded one. It keeps the link to one command at a time while a push waits
// for the host: a preview that comes due meanwhile is owed and sent when the
// push ends, a close is put off until then, and a host that stays silent
// through a close ends the run. It previews the working palette
// (WorkingPalette), with its redirect table, into the loaded project
// (CurrentProject); the window asks
// it for everything else through its handlers and answers its three questions.
// The commit across an animation (CommitAllFrames) pushes the open frame as
// the single-frame commit does and leaves the other frames to a
// TAnimationCommit; while it runs no preview goes out, and StopCommit (Esc,
// Cancel, the close box) stops it and rolls it back.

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
    bool CommitFrame();
    bool CommitFinalFrame();
    TAnimationCommitOutcome CommitAllFrames(int32_t controlPanelFrame, int32_t frameCount,
                                            std::function<void(int32_t k, int32_t n)> onProgress,
                                            std::function<void(int32_t frame)> onPutBack = nullptr);
    void StopCommit();
    bool CommitRunning() const { return m_commitStop != nullptr; }
    void RestoreLoadedFrame();
    void UndoRemap();
    bool PutOffClose(std::function<void()> close);

    bool PreviewBusy() const { return m_previewBusy; }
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

private:
    INearestColorIndex& RemapIndex();
    IndexMap Redirects() const;
    void StorePreviewPalette();
    bool PushEditedFrame();
    void RecordPushedPalette(const uint8_t* palette);
    bool WasPushed(const uint8_t* palette) const;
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
    bool m_hostFrameLost = false;
    int32_t m_editedFrame = 0;
    bool m_hostSilent = false;
    bool m_closePending = false;
    bool m_restoringLoaded = false;
    std::function<void()> m_pendingClose;
    IEventLoop::TTimerId m_silenceTimer = 0;
    // The colours of every palette pushed in this run, as 64-bit digests: a
    // frame the commit fetches may carry any of them.
    std::unordered_set<uint64_t> m_pushedPalettes;
    std::function<void()> m_commitStop;
    TRGBNearestColorIndex m_portableIndex;
    TOklabNearestColorIndex m_perceptualIndex;
};
