#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/suPluginInterface.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apNearestColorIndex.h"
#include "platform/suPlatform.h"

// How messages name frames: "1, 2 and 3"; "frame 1" or "frames 1 and 2";
// the frames the user changed in the host and which were left alone; the
// frames not put back, with why; where the originals are kept.
std::string FrameList(const std::vector<int32_t>& frames);
std::string FramesNamed(const std::vector<int32_t>& frames);
std::string FramesChangedInHost(const std::vector<int32_t>& frames);
std::string NotPutBack(const std::vector<int32_t>& frames, const std::string& reason);
std::string OriginalsKept(const std::vector<int32_t>& stored, const std::string& path);

// What a write or a put-back of one frame came to.
enum class TFrameWrite {
    Written,
    // Nothing would change: the host holds that picture already.
    Unchanged,
    // The host's frame is not what the plugin last wrote to it: the user
    // drew on it meanwhile. It was left as it is.
    ChangedByUser,
    Failed,
};

// How a frame is written: the palette it gets (1024 bytes), whether its
// pixels are remapped from its original, with which service and redirect
// table (loaded index -> index in the palette, or none), whether a remap that
// cannot get its resources fails the write (else the pixels go as they are
// and RemapFailed says so), and whether a write that would change nothing is
// left out.
struct TFrameEdit {
    const uint8_t* Palette = nullptr;
    // The palette the pixels are remapped for, when it is not the one pushed
    // (a step of colour cycling shows the edit's pixels under moved colours);
    // unset, Palette.
    const uint8_t* RemapPalette = nullptr;
    // Where each pixel index goes after the remap (256 entries, -1: stays),
    // or none: baked colour cycles move pixels between entries this way.
    const int32_t* PixelMap = nullptr;
    bool Remap = false;
    INearestColorIndex* NearestIndex = nullptr;
    const int32_t* Redirects = nullptr;
    bool StrictRemap = false;
    bool SkipUnchanged = false;
};

// The frames an editing run has touched in the host, and the one place where
// the plugin moves the host, fetches a frame and writes one. For each frame
// it keeps the original (the frame's pixels under the loaded palette, added
// to a scratch file before the frame is first written, so that a user can
// still cut them apart after a failure) and a digest of what it last wrote
// there. Every write starts from the kept original, so a frame's pixels are
// its original remapped once however often it is written; a frame whose
// pixels are no longer what was written (the user drew on it in the host) is
// never overwritten or put back: it is left as the user made it, and its
// picture becomes its original for any later write. (The fetch that tells is
// left out while the program has stayed the active one since the frame was
// last seen as written: the user cannot have drawn on it.) Every GOTOFRAME
// and SENDFRAME answer is compared with the frame asked for, and a push asks the
// host which frame it shows after the clipboard is written and sends
// RECEIVEFRAME only when that is the frame meant (the protocol has no
// "receive into frame n", so one round trip remains in which the user can
// step the host). The preview, the commit across frames and their rollbacks
// all go through one ledger.
class TFrameLedger {
public:
    TFrameLedger(const TPlatform& platform, TPluginInterface& link, const TFrameBitmap8& loaded);
    ~TFrameLedger();
    TFrameLedger(const TFrameLedger&) = delete;
    TFrameLedger& operator=(const TFrameLedger&) = delete;

    // The frame the loaded picture came from: its original needs no fetch.
    int32_t OpenFrame = 1;

    bool GoTo(int32_t frame);
    bool Fetch(int32_t frame);
    bool FrameCountIs(int32_t expected);
    // Both need the host to show the frame already.
    TFrameWrite Write(int32_t frame, const TFrameEdit& edit);
    TFrameWrite PutBack(int32_t frame, bool evenIfNotWritten);
    // Whether the link still holds the pixels last written to the frame,
    // taken by the host: Recolor can then push them with another palette,
    // without a fetch or a remap (a step of colour cycling, many a second).
    // The check that the user did not draw on the frame meanwhile is left to
    // the next full write.
    bool Holds(int32_t frame) const;
    TFrameWrite Recolor(int32_t frame, const uint8_t* palette);

    // Frames written and not put back, in the order of their latest write.
    const std::vector<int32_t>& Written() const { return m_order; }
    bool IsWritten(int32_t frame) const;
    bool WasPushed(const uint8_t* palette) const;
    bool RemapFailed() const { return m_remapFailed; }
    // Why the last step failed when the plugin's own check refused it (the
    // text is also the link's LastReply); empty when the host refused.
    const std::string& Error() const { return m_error; }
    // The host answered for, or showed, another frame than the one meant.
    bool WrongFrame() const { return m_wrongFrame; }

    TPluginInterface& Link() { return m_link; }
    // The frames whose originals the scratch file holds, in its order.
    std::vector<int32_t> StoredFrames() const;
    // The scratch file stays on disk, as what is left of frames that could
    // not be put back; its path, or empty when nothing was stored.
    std::string KeepFile();
    // Nothing depends on the originals any more: the file goes, and every
    // frame counts as untouched.
    void Forget();

private:
    struct TEntry {
        bool Kept = false;
        uint64_t Offset = 0;
        uint64_t OriginalPixels = 0;
        bool Written = false;
        uint64_t WrittenPixels = 0;
        uint64_t WrittenColors = 0;
        // The stretch of activity (IWindowSystem::ActiveStretch) in which
        // the host's picture was last seen as written; 0 for none.
        uint64_t CheckedIn = 0;
        // A push not answered "OK": the host may hold these pixels instead.
        bool Pending = false;
        uint64_t PendingPixels = 0;
    };

    bool OfLoadedAnimation(int32_t frame, const TFrameBitmap8& fetched);
    bool LoadOriginal(int32_t frame);
    bool StoreOriginal(int32_t frame, TEntry& entry, uint64_t pixels);
    bool Unseen(int32_t frame, uint64_t stretch) const;
    TFrameWrite Push(int32_t frame, TEntry& entry, uint64_t checkedIn);
    bool StillAsWritten(const TEntry& entry, uint64_t pixels) const;
    TFrameWrite LeftToUser(int32_t frame, TEntry& entry);
    void Unlist(int32_t frame);
    bool Fail(const std::string& reason);
    TFrameWrite Refuse(const std::string& reason);
    void Reset();

    TPlatform m_platform;
    TPluginInterface& m_link;
    const TFrameBitmap8& m_loaded;
    std::map<int32_t, TEntry> m_entries;
    std::vector<int32_t> m_order;
    std::unique_ptr<IScratchFile> m_originals;
    uint64_t m_originalsSize = 0;
    std::vector<int32_t> m_stored;
    bool m_keepFile = false;
    // The original last used, so a frame written again is not read back.
    TFrameBitmap8 m_original;
    int32_t m_originalOf = 0;
    std::vector<uint8_t> m_record;
    std::unordered_set<uint64_t> m_pushedPalettes;
    // The frame whose written pixels the link's frame holds, 0 for none.
    int32_t m_heldFrame = 0;
    std::string m_error;
    bool m_remapFailed = false;
    bool m_wrongFrame = false;
};
