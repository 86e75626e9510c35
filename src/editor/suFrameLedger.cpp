#include "editor/suFrameLedger.h"

#include "imaging/apPixelTranslation.h"

#include <algorithm>

#include "host/suDibCodec.h"

namespace {

constexpr size_t kBmpFileHeaderSize = 14;
constexpr int kPaletteEntries = 256;
constexpr char kNoRemap[] = "Could not remap colors because of insufficient resources.";
constexpr char kNoMemory[] = "Not enough memory available!";

// FNV-1a over the red, green and blue bytes (the flags do not travel).
uint64_t ColorsDigest(const uint8_t* palette) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < kPaletteEntries * 4; ++i) {
        if (i % 4 == 3)
            continue;
        hash = (hash ^ palette[i]) * 1099511628211ull;
    }
    return hash;
}

uint64_t PixelsDigest(const TFrameBitmap8& frame) {
    return PixelBytesDigest(frame.PixelData(), static_cast<size_t>(frame.PixelCount()));
}

bool SameColors(const uint8_t* a, const uint8_t* b) {
    return ColorsDigest(a) == ColorsDigest(b);
}

// A frame as the bytes of a .bmp file: the file header, then its CF_DIB
// block. The kept originals are such pictures one after another.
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

TFrameRect WholeFrame(const TFrameBitmap8& frame) {
    return MakeRect(0, 0, frame.Width(), frame.Height());
}

} // namespace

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

namespace {

std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string FramesChangedInHost(const std::vector<int32_t>& frames) {
    const bool one = frames.size() == 1;
    return Capitalised(FramesNamed(frames)) + (one ? " was" : " were") +
           " changed in Quelmar after the plugin wrote " + (one ? "it; it is" : "them; they are") +
           " left as you made " + (one ? "it." : "them.");
}

std::string NotPutBack(const std::vector<int32_t>& frames, const std::string& reason) {
    std::string text = Capitalised(FramesNamed(frames)) + " could not be put back as loaded";
    if (!reason.empty())
        text += " (" + reason + ")";
    return text + ".";
}

std::string OriginalsKept(const std::vector<int32_t>& stored, const std::string& path) {
    return "The originals of " + FramesNamed(stored) +
           " (BMP pictures one after another, in that order) are kept in " + path + ".";
}

TFrameLedger::TFrameLedger(const TPlatform& platform, TPluginInterface& link, const TFrameBitmap8& loaded)
    : m_platform(platform), m_link(link), m_loaded(loaded) {}

// The originals are removed with the ledger unless they are what is left of
// a frame that could not be put back.
TFrameLedger::~TFrameLedger() {
    if (!m_keepFile)
        Reset();
}

bool TFrameLedger::Fail(const std::string& reason) {
    m_error = reason;
    m_link.LastReply = reason;
    return false;
}

TFrameWrite TFrameLedger::Refuse(const std::string& reason) {
    Fail(reason);
    return TFrameWrite::Failed;
}

// A host that clamps the number, or whose animation changed, answers with
// another frame than the one asked for; nothing may then be written.
bool TFrameLedger::GoTo(int32_t frame) {
    m_error.clear();
    m_wrongFrame = false;
    if (!m_link.GotoFrame(frame))
        return false;
    if (m_link.CurrentFrame == frame)
        return true;
    m_wrongFrame = true;
    return Fail("Quelmar answered with frame " + std::to_string(m_link.CurrentFrame) + " when frame " +
                std::to_string(frame) + " was asked for.");
}

// A refusal names the frame: the host's bare reply ("-1") would tell the
// user nothing.
bool TFrameLedger::Fetch(int32_t frame) {
    m_heldFrame = 0;
    m_error.clear();
    m_wrongFrame = false;
    if (!m_link.FetchFrame()) {
        if (m_link.Succeeded || !m_link.IsOpen())
            return false;
        return Fail("Quelmar did not hand over frame " + std::to_string(frame) + " (" + m_link.LastReply +
                    ").");
    }
    if (m_link.CurrentFrame == frame)
        return true;
    m_wrongFrame = true;
    return Fail("Quelmar sent frame " + std::to_string(m_link.CurrentFrame) + " when frame " +
                std::to_string(frame) + " was asked for.");
}

bool TFrameLedger::FrameCountIs(int32_t expected) {
    m_error.clear();
    int32_t count = 0;
    if (!m_link.GetFrameCount(count))
        return false;
    if (count == expected)
        return true;
    return Fail("The animation changed in the paint program: it has " + std::to_string(count) +
                " frames now, " + std::to_string(expected) + " when the editor opened.");
}

// A fetched frame belongs to the loaded animation while it has the loaded
// size and the loaded palette or one this run pushed: with one palette kept
// for the animation, the host shows a preview's palette on every frame.
bool TFrameLedger::OfLoadedAnimation(int32_t frame, const TFrameBitmap8& fetched) {
    if (fetched.Width() == m_loaded.Width() && fetched.Height() == m_loaded.Height() &&
        (SameColors(fetched.Palette(), m_loaded.Palette()) || WasPushed(fetched.Palette())))
        return true;
    return Fail("Frame " + std::to_string(frame) +
                " is no longer the frame the plugin loaded: its size or palette was changed in Quelmar.");
}

// The frame is fetched first (unless the user cannot have touched it since
// it was last seen, see Unseen): if the preview or a commit wrote it before,
// it must still hold what was written; if not, what it holds now is its
// original (kept the first time, and again when the user changed it since).
TFrameWrite TFrameLedger::Write(int32_t frame, const TFrameEdit& edit) {
    m_remapFailed = false;
    TEntry& entry = m_entries[frame];
    TFrameBitmap8& work = m_link.Frame;
    const uint64_t stretch = m_platform.WindowSystem->ActiveStretch();
    uint64_t fetchedPixels = entry.WrittenPixels;
    uint64_t fetchedColors = entry.WrittenColors;
    if (!Unseen(frame, stretch)) {
        if (!Fetch(frame) || !OfLoadedAnimation(frame, work))
            return TFrameWrite::Failed;
        fetchedPixels = PixelsDigest(work);
        fetchedColors = ColorsDigest(work.Palette());
    }
    if (entry.Written && !StillAsWritten(entry, fetchedPixels))
        return LeftToUser(frame, entry);
    const bool newOriginal = !entry.Written && (!entry.Kept || fetchedPixels != entry.OriginalPixels);
    if (newOriginal) {
        work.SetPalette(m_loaded.Palette(), true);
        if (!m_original.SetSize(work.Width(), work.Height()))
            return Refuse(kNoMemory);
        work.CopyRect(m_original, WholeFrame(work), true);
        m_originalOf = frame;
    } else {
        if (!LoadOriginal(frame))
            return TFrameWrite::Failed;
        m_original.CopyRect(work, WholeFrame(m_original), true);
    }
    work.SetPalette(edit.RemapPalette != nullptr ? edit.RemapPalette : edit.Palette, false);
    if (edit.Remap && edit.NearestIndex != nullptr && !work.remapColors(*edit.NearestIndex, edit.Redirects)) {
        m_remapFailed = true;
        if (edit.StrictRemap)
            return Refuse(kNoRemap);
    }
    if (edit.RemapPalette != nullptr)
        work.SetPalette(edit.Palette, false);
    if (edit.PixelMap != nullptr) {
        uint8_t table[256];
        for (int i = 0; i < 256; ++i)
            table[i] =
                static_cast<uint8_t>(edit.PixelMap[i] >= 0 && edit.PixelMap[i] < 256 ? edit.PixelMap[i] : i);
        TranslatePixels(work.PixelData(), static_cast<size_t>(work.PixelCount()), table);
    }
    if (edit.SkipUnchanged && PixelsDigest(work) == fetchedPixels &&
        ColorsDigest(work.Palette()) == fetchedColors)
        return TFrameWrite::Unchanged;
    if (newOriginal && !StoreOriginal(frame, entry, fetchedPixels))
        return TFrameWrite::Failed;
    return Push(frame, entry, stretch);
}

// The frame needs no fetch before it is written again when the link still
// holds what the host took last, and the program has stayed the active one
// since that picture was last checked: the user cannot have drawn on it.
bool TFrameLedger::Unseen(int32_t frame, uint64_t stretch) const {
    const auto it = m_entries.find(frame);
    return stretch != 0 && it != m_entries.end() && it->second.CheckedIn == stretch && Holds(frame);
}

// A frame that was written is fetched and compared first, so a picture the
// user changed meanwhile is not overwritten. The open frame goes back as
// loaded even when it was never written, as any close but OK hands the
// loaded frame back.
TFrameWrite TFrameLedger::PutBack(int32_t frame, bool evenIfNotWritten) {
    m_remapFailed = false;
    TEntry& entry = m_entries[frame];
    if (!entry.Written && !evenIfNotWritten)
        return TFrameWrite::Unchanged;
    if (entry.Written) {
        if (!Fetch(frame))
            return TFrameWrite::Failed;
        if (!StillAsWritten(entry, PixelsDigest(m_link.Frame)))
            return LeftToUser(frame, entry);
    }
    if (!LoadOriginal(frame))
        return TFrameWrite::Failed;
    TFrameBitmap8& work = m_link.Frame;
    if (!work.SetSize(m_original.Width(), m_original.Height()))
        return Refuse(kNoMemory);
    m_original.CopyRect(work, WholeFrame(m_original), true);
    const TFrameWrite result = Push(frame, entry, 0);
    if (result == TFrameWrite::Written) {
        entry.Written = false;
        Unlist(frame);
    }
    return result;
}

// A host that refused a frame, or never answered, may or may not have taken
// it: the frame holds either what was last written or what was sent then.
bool TFrameLedger::StillAsWritten(const TEntry& entry, uint64_t pixels) const {
    return pixels == entry.WrittenPixels || (entry.Pending && pixels == entry.PendingPixels);
}

// The user's picture is theirs: the frame leaves the written list, and its
// next write keeps what it holds then as its original.
TFrameWrite TFrameLedger::LeftToUser(int32_t frame, TEntry& entry) {
    entry.Written = false;
    entry.Kept = false;
    if (m_originalOf == frame)
        m_originalOf = 0;
    Unlist(frame);
    Fail(FramesChangedInHost({frame}));
    return TFrameWrite::ChangedByUser;
}

// Into m_original: the last one used, the loaded frame for the open frame
// never kept, or the record in the scratch file.
bool TFrameLedger::LoadOriginal(int32_t frame) {
    if (m_originalOf == frame)
        return true;
    const auto it = m_entries.find(frame);
    if (it == m_entries.end() || !it->second.Kept) {
        if (frame != OpenFrame)
            return Fail("The original of frame " + std::to_string(frame) + " is not kept.");
        if (!m_original.SetSize(m_loaded.Width(), m_loaded.Height()))
            return Fail(kNoMemory);
        m_loaded.CopyRect(m_original, WholeFrame(m_loaded), true);
        m_originalOf = frame;
        return true;
    }
    const size_t size = kBmpFileHeaderSize + DibBlockSize(m_loaded.Width(), m_loaded.Height());
    m_record.resize(size);
    std::string error;
    if (!m_originals || !m_originals->ReadAt(it->second.Offset, m_record.data(), size, error))
        return Fail("Could not read the original of frame " + std::to_string(frame) + " back (" + error +
                    ").");
    const std::string bad =
        DecodeDib(m_record.data() + kBmpFileHeaderSize, size - kBmpFileHeaderSize, m_original);
    if (!bad.empty())
        return Fail("The original of frame " + std::to_string(frame) + " could not be read back (" + bad +
                    ").");
    m_originalOf = frame;
    return true;
}

// The frame counts as written once its original is stored, before the push:
// a host that took the frame but never answered has it all the same.
bool TFrameLedger::StoreOriginal(int32_t frame, TEntry& entry, uint64_t pixels) {
    std::string error;
    if (!m_originals) {
        m_originals = m_platform.FileSystem->CreateScratchFile(error);
        if (!m_originals)
            return Fail("Could not keep the original of frame " + std::to_string(frame) +
                        " in a temporary file (" + error + ").");
    }
    WriteBmpRecord(m_original, m_record);
    if (!m_originals->Append(m_record.data(), m_record.size(), error))
        return Fail("Could not keep the original of frame " + std::to_string(frame) + " in " +
                    m_originals->Path() + " (" + error + ").");
    entry.Kept = true;
    entry.Offset = m_originalsSize;
    entry.OriginalPixels = pixels;
    m_originalsSize += m_record.size();
    m_stored.push_back(frame);
    return true;
}

bool TFrameLedger::Holds(int32_t frame) const {
    const auto it = m_entries.find(frame);
    return frame != 0 && frame == m_heldFrame && it != m_entries.end() && it->second.Written &&
           !it->second.Pending && PixelsDigest(m_link.Frame) == it->second.WrittenPixels;
}

TFrameWrite TFrameLedger::Recolor(int32_t frame, const uint8_t* palette) {
    m_remapFailed = false;
    if (frame == 0 || frame != m_heldFrame)
        return Refuse("Frame " + std::to_string(frame) + " is not at hand to recolour.");
    m_link.Frame.SetPalette(palette, false);
    TEntry& entry = m_entries[frame];
    return Push(frame, entry, entry.CheckedIn);
}

// The host takes the clipboard on whatever frame it shows, so it is asked
// which one that is once the clipboard holds the frame, and RECEIVEFRAME goes
// only to the frame meant. From then on the frame counts as written, also
// when no answer comes. `checkedIn` is the stretch of activity in which the
// picture pushed over was last seen as written.
TFrameWrite TFrameLedger::Push(int32_t frame, TEntry& entry, uint64_t checkedIn) {
    m_heldFrame = 0;
    m_error.clear();
    m_wrongFrame = false;
    std::string error;
    m_link.WriteFrameToClipboard(error);
    if (!error.empty()) {
        m_link.LastReply = error;
        return TFrameWrite::Failed;
    }
    // What the clipboard holds: the link's frame may take the next change's
    // palette during the waits below, and a digest taken then would name a
    // picture the host never got.
    const uint64_t pushedPixels = PixelsDigest(m_link.Frame);
    const uint64_t pushedColors = ColorsDigest(m_link.Frame.Palette());
    int32_t shown = 0;
    if (!m_link.GetCurrentFrameNumber(shown))
        return TFrameWrite::Failed;
    if (shown != frame) {
        m_wrongFrame = true;
        return Refuse("Quelmar shows frame " + std::to_string(shown) + ", not frame " +
                      std::to_string(frame) + ": the frame was not sent.");
    }
    if (!entry.Written)
        entry.WrittenPixels = entry.OriginalPixels;
    entry.Written = true;
    entry.PendingPixels = pushedPixels;
    entry.Pending = true;
    Unlist(frame);
    m_order.push_back(frame);
    m_pushedPalettes.insert(pushedColors);
    if (!m_link.ReceiveFrame())
        return TFrameWrite::Failed;
    entry.WrittenPixels = entry.PendingPixels;
    entry.WrittenColors = pushedColors;
    entry.CheckedIn = checkedIn;
    entry.Pending = false;
    m_heldFrame = frame;
    return TFrameWrite::Written;
}

void TFrameLedger::Unlist(int32_t frame) {
    m_order.erase(std::remove(m_order.begin(), m_order.end(), frame), m_order.end());
}

bool TFrameLedger::IsWritten(int32_t frame) const {
    const auto it = m_entries.find(frame);
    return it != m_entries.end() && it->second.Written;
}

bool TFrameLedger::WasPushed(const uint8_t* palette) const {
    return m_pushedPalettes.count(ColorsDigest(palette)) != 0;
}

std::vector<int32_t> TFrameLedger::StoredFrames() const {
    return m_stored;
}

std::string TFrameLedger::KeepFile() {
    if (!m_originals)
        return std::string();
    m_keepFile = true;
    return m_originals->Path();
}

void TFrameLedger::Forget() {
    Reset();
    m_keepFile = false;
}

void TFrameLedger::Reset() {
    const std::string path = m_originals ? m_originals->Path() : std::string();
    m_originals.reset();
    if (!path.empty())
        m_platform.FileSystem->RemoveFile(path);
    m_originalsSize = 0;
    m_stored.clear();
    m_entries.clear();
    m_order.clear();
    m_originalOf = 0;
    m_heldFrame = 0;
}
