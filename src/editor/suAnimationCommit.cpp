#include "editor/suAnimationCommit.h"

#include <cstring>

#include "host/suDibCodec.h"
#include "imaging/apRGBNearestColorIndex.h"

namespace {

// How long one command may wait for the host before the host counts as
// silent and its conversation is closed, which ends the command as a failure.
constexpr uint32_t kSilenceLimitMs = 5000;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr int kPaletteEntries = 256;

bool SameColors(const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (a[4 * i] != b[4 * i] || a[4 * i + 1] != b[4 * i + 1] || a[4 * i + 2] != b[4 * i + 2])
            return false;
    }
    return true;
}

// "1", "1 and 2", "1, 2 and 3".
std::string FrameList(const std::vector<int32_t>& frames) {
    std::string text;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i > 0)
            text += i + 1 == frames.size() ? " and " : ", ";
        text += std::to_string(frames[i]);
    }
    return text;
}

std::string FramesNamed(const std::vector<int32_t>& frames) {
    return (frames.size() == 1 ? "frame " : "frames ") + FrameList(frames);
}

// A frame as the bytes of a .bmp file: the file header, then its CF_DIB
// block. The kept originals are such pictures one after another, so a user
// can still cut them apart.
void WriteBmpRecord(const TFrameBitmap8& frame, std::vector<uint8_t>& record) {
    const size_t dibSize = DibBlockSize(frame.Width(), frame.Height());
    record.assign(kBmpFileHeaderSize + dibSize, 0);
    const uint32_t fileSize = static_cast<uint32_t>(record.size());
    const uint32_t pixelOffset =
        static_cast<uint32_t>(kBmpFileHeaderSize + kDibHeaderSize + kDibColorTableSize);
    record[0] = 'B';
    record[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        record[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        record[10 + i] = static_cast<uint8_t>(pixelOffset >> (8 * i));
    }
    EncodeDib(frame, record.data() + kBmpFileHeaderSize);
}

} // namespace

TAnimationCommit::TAnimationCommit(const TPlatform& platform, TPluginInterface& hostLink,
                                   const TFrameBitmap8& loadedFrame)
    : m_platform(platform), m_hostLink(hostLink), m_loaded(loadedFrame) {}

// A watch still running would close a link that is gone.
TAnimationCommit::~TAnimationCommit() {
    if (m_silenceTimer != 0)
        m_platform.EventLoop->StopTimer(m_silenceTimer);
}

// The other frames are walked on a link of their own, so the host link keeps
// the open frame. Nothing is written before that link is up. The host is
// sent back to the control panel's frame whatever happened, unless it is
// gone.
bool TAnimationCommit::Run() {
    TPluginInterface walker(m_platform);
    if (!walker.Connect()) {
        m_message.clear();
        return false;
    }
    bool openWritten = false;
    const bool committed = [&] {
        if (OnProgress)
            OnProgress(1, FrameCount);
        openWritten = true;
        if (!Watched(m_hostLink, PushOpenFrame))
            return FailCommand(m_hostLink, OpenFrame);
        if (StopDue())
            return false;
        return SaveFrames(walker);
    }();
    if (!committed) {
        RollBack(walker);
        if (openWritten && !PutBack(walker, {OpenFrame, 0}, true))
            m_notPutBack.insert(m_notPutBack.begin(), OpenFrame);
    }
    m_hostReturned = !m_hostGone && Watched(walker, [&] { return walker.GotoFrame(ControlPanelFrame); });
    m_hostGone = m_hostGone || m_hostSilent || !walker.IsOpen();
    Finish(committed, openWritten);
    return committed;
}

bool TAnimationCommit::SaveFrames(TPluginInterface& walker) {
    int32_t k = 1;
    for (int32_t frame = 1; frame <= FrameCount; ++frame) {
        if (frame == OpenFrame)
            continue;
        if (OnProgress)
            OnProgress(++k, FrameCount);
        if (StopDue() || !SaveFrame(walker, frame) || StopDue())
            return false;
    }
    return true;
}

// The original is the frame as fetched under the loaded palette: with one
// palette kept for the animation, the host may already show a preview's or
// the final palette over the frame's old pixels. A frame that would come out
// as it is (the final palette already there and no pixel moved) is not
// written.
bool TAnimationCommit::SaveFrame(TPluginInterface& walker, int32_t frame) {
    if (!Watched(walker, [&] { return walker.GotoFrame(frame); }))
        return FailCommand(walker, frame);
    if (!Watched(walker, [&] { return walker.FetchFrame(); }))
        return FailCommand(walker, frame);
    TFrameBitmap8& fetched = walker.Frame;
    if (fetched.Width() != m_loaded.Width() || fetched.Height() != m_loaded.Height() ||
        (!SameColors(fetched.Palette(), m_loaded.Palette()) && !(WasPushed && WasPushed(fetched.Palette()))))
        return Fail("Frame " + std::to_string(frame) +
                    " is no longer the frame the plugin loaded: its size or palette was changed in Quelmar.");
    const bool finalAlready = SameColors(fetched.Palette(), FinalPalette.data());
    fetched.SetPalette(m_loaded.Palette(), true);
    WriteBmpRecord(fetched, m_record);
    fetched.SetPalette(FinalPalette.data(), false);
    bool pixelsMoved = false;
    if (Remap) {
        const size_t count = static_cast<size_t>(fetched.PixelCount());
        m_fetchedPixels.assign(fetched.PixelData(), fetched.PixelData() + count);
        TRGBNearestColorIndex portableIndex;
        if (!fetched.remapColors(NearestIndex != nullptr ? *NearestIndex : portableIndex, Redirects.data()))
            return Fail("Could not remap colors because of insufficient resources.");
        pixelsMoved = std::memcmp(m_fetchedPixels.data(), fetched.PixelData(), count) != 0;
    }
    if (finalAlready && !pixelsMoved)
        return true;
    if (!StoreOriginal(frame))
        return false;
    if (!Watched(walker, [&] { return walker.PushFrame(); }))
        return FailCommand(walker, frame);
    return true;
}

// The frame is counted as written once its original is stored, before the
// push: a host that took the frame but never answered has it all the same.
bool TAnimationCommit::StoreOriginal(int32_t frame) {
    std::string error;
    if (!m_originals) {
        m_originals = m_platform.FileSystem->CreateScratchFile(error);
        if (!m_originals)
            return Fail("Could not keep the original of frame " + std::to_string(frame) +
                        " in a temporary file (" + error + ").");
    }
    if (!m_originals->Append(m_record.data(), m_record.size(), error))
        return Fail("Could not keep the original of frame " + std::to_string(frame) + " in " +
                    m_originals->Path() + " (" + error + ").");
    m_written.push_back({frame, m_originalsSize});
    m_originalsSize += m_record.size();
    return true;
}

// Latest first. With one palette kept for the animation the order does not
// matter: every original carries the loaded palette.
void TAnimationCommit::RollBack(TPluginInterface& walker) {
    for (auto it = m_written.rbegin(); it != m_written.rend(); ++it) {
        if (!PutBack(walker, *it, false))
            m_notPutBack.insert(m_notPutBack.begin(), it->Frame);
    }
}

// The open frame's original is the loaded frame itself; the others come back
// from the originals file. A host that is gone or silent is not asked again.
bool TAnimationCommit::PutBack(TPluginInterface& walker, const TWritten& written, bool loadedFrame) {
    if (m_hostSilent || !walker.IsOpen())
        return false;
    if (OnPutBack)
        OnPutBack(written.Frame);
    TFrameBitmap8& frame = walker.Frame;
    if (loadedFrame) {
        if (!frame.SetSize(m_loaded.Width(), m_loaded.Height()))
            return false;
        m_loaded.CopyRect(frame, MakeRect(0, 0, m_loaded.Width(), m_loaded.Height()), true);
    } else {
        const size_t size = kBmpFileHeaderSize + DibBlockSize(m_loaded.Width(), m_loaded.Height());
        m_record.resize(size);
        std::string error;
        if (!m_originals || !m_originals->ReadAt(written.Offset, m_record.data(), size, error) ||
            !DecodeDib(m_record.data() + kBmpFileHeaderSize, size - kBmpFileHeaderSize, frame).empty())
            return false;
    }
    return Watched(walker, [&] { return walker.GotoFrame(written.Frame); }) &&
           Watched(walker, [&] { return walker.PushFrame(); });
}

// Each command is watched on its own, so a long animation is not cut short
// while a host that answers nothing for a while is found.
bool TAnimationCommit::Watched(TPluginInterface& link, const std::function<bool()>& command) {
    if (m_hostSilent || !command)
        return false;
    m_watchedLink = &link;
    m_silenceTimer = m_platform.EventLoop->StartTimer(kSilenceLimitMs, [this] {
        m_silenceTimer = 0;
        m_hostSilent = true;
        if (m_watchedLink != nullptr)
            m_watchedLink->ConversationClosed();
    });
    const bool ok = command();
    if (m_silenceTimer != 0)
        m_platform.EventLoop->StopTimer(m_silenceTimer);
    m_silenceTimer = 0;
    m_watchedLink = nullptr;
    return ok && !m_hostSilent;
}

// Esc and "EXIT" are looked at between commands: a command under way is
// always finished, so the host is never left in the middle of one.
bool TAnimationCommit::StopDue() {
    if (m_stopAsked) {
        m_stoppedByUser = true;
        m_reason = "Saving the animation was stopped.";
        return true;
    }
    if (m_platform.EventLoop->ExitRequested()) {
        m_reason = "Quelmar asked the plugin to end while the animation was saved.";
        return true;
    }
    return false;
}

bool TAnimationCommit::Fail(const std::string& reason) {
    if (m_reason.empty())
        m_reason = reason;
    return false;
}

bool TAnimationCommit::FailCommand(TPluginInterface& link, int32_t frame) {
    if (!m_reason.empty())
        return false;
    if (m_hostSilent)
        return Fail("Quelmar does not answer while frame " + std::to_string(frame) + " is saved.");
    return Fail("Could not save frame " + std::to_string(frame) + " (" + link.LastReply + ").");
}

// The originals are removed once nothing depends on them; when a frame could
// not be put back they are what is left of it, so the file stays and is named.
void TAnimationCommit::Finish(bool committed, bool openWritten) {
    std::string path = m_originals ? m_originals->Path() : std::string();
    m_originals.reset();
    if (committed || m_notPutBack.empty()) {
        if (!path.empty())
            m_platform.FileSystem->RemoveFile(path);
        path.clear();
    }
    if (committed)
        return;
    std::vector<int32_t> written;
    if (openWritten)
        written.push_back(OpenFrame);
    for (const TWritten& w : m_written)
        written.push_back(w.Frame);
    m_message = m_reason;
    if (written.empty()) {
        m_message += " No frame was changed.";
    } else if (m_notPutBack.empty()) {
        m_message += " Every frame written (" + FramesNamed(written) + ") was put back as it was loaded.";
    } else {
        std::string back = FramesNamed(m_notPutBack);
        back[0] = 'F';
        m_message +=
            " Frames written: " + FrameList(written) + ". " + back + " could not be put back as loaded.";
        if (!path.empty()) {
            m_keptOriginals = path;
            std::vector<int32_t> stored;
            for (const TWritten& w : m_written)
                stored.push_back(w.Frame);
            m_message += " The originals of " + FramesNamed(stored) +
                         " (BMP pictures one after another, in that order) are kept in " + path + ".";
        }
    }
}
