#include "hsHostModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/suDibCodec.h"
#include "host/suHostReply.h"

THostModel::THostModel(const THostOptions& options, IClipboard& clipboard)
    : m_options(options), m_clipboard(clipboard), m_current(options.ScrollPosition) {}

void THostModel::AddFrame(int width, int height, const uint8_t* pixels, const uint8_t* palette) {
    auto frame = std::make_unique<TFrameBitmap8>();
    if (!frame->SetSize(width, height))
        return;
    std::memcpy(frame->PixelData(), pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
    frame->SetPalette(palette, true);
    m_frames.push_back(std::move(frame));
}

// Frames that show a remap at a glance: diagonal bands of all 256 indices,
// shifted by the frame number, over a grey ramp palette tinted per frame when
// the palettes are not to be equal.
void THostModel::AddTestFrames(int count, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint8_t palette[TFrameBitmap8::kPaletteBytes];
    for (int f = 0; f < count; ++f) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    static_cast<uint8_t>(x + y + f * 8);
        }
        const int tint = m_options.PalettesEqual ? 0 : f;
        for (int i = 0; i < 256; ++i) {
            palette[4 * i + 0] = static_cast<uint8_t>(i);
            palette[4 * i + 1] = static_cast<uint8_t>(255 - i);
            palette[4 * i + 2] = static_cast<uint8_t>((i * 3 + tint * 16) & 0xFF);
            palette[4 * i + 3] = 0;
        }
        AddFrame(width, height, pixels.data(), palette);
    }
}

bool THostModel::SetCurrentFrame(int32_t number) {
    if (number < 1 || number > FrameCount())
        return false;
    m_current = number;
    return true;
}

void THostModel::RemoveLastFrame() {
    if (m_frames.size() <= 1)
        return;
    m_frames.pop_back();
    m_current = std::min(m_current, FrameCount());
}

namespace {

// Counts a command against a fault aimed at the Nth command whose name begins
// with the given text; true when this is that command.
bool CountsTo(const std::string& prefix, int wanted, const std::string& command, int& seen) {
    if (prefix.empty() || command.compare(0, prefix.size(), prefix) != 0)
        return false;
    return ++seen == wanted;
}

} // namespace

// The Nth-command faults replace the command: it is neither carried out nor
// answered normally. A command that is never to be answered is still carried
// out, as a host that hangs after doing its work would. Each command is
// logged first, so the log shows also the one the host died on.
THostResponse THostModel::Execute(const std::string& command) {
    m_commands.push_back(command);
    LogCommand(command);
    const int count = static_cast<int>(m_commands.size());
    THostResponse response;
    if (CountsTo(m_options.DieOn, m_options.DieOnCount, command, m_dieOnSeen)) {
        response.Action = THostAction::Die;
        return response;
    }
    if ((m_options.CloseAfterCommands > 0 && count == m_options.CloseAfterCommands) ||
        CountsTo(m_options.CloseOn, m_options.CloseOnCount, command, m_closeOnSeen)) {
        response.Action = THostAction::Close;
        return response;
    }
    if (CountsTo(m_options.RefuseOn, m_options.RefuseOnCount, command, m_refuseOnSeen)) {
        response.Reply = "ERROR";
        return response;
    }
    if (m_options.ExitAfterCommands > 0 && count == m_options.ExitAfterCommands) {
        response.Reply = kExitReply;
        return response;
    }
    const size_t open = command.find('(');
    const std::string name = command.substr(0, open);
    std::string argument;
    if (open != std::string::npos && command.back() == ')')
        argument = command.substr(open + 1, command.size() - open - 2);
    response.Reply = Answer(name, argument);
    if (!m_options.NeverReplyTo.empty() && name == m_options.NeverReplyTo)
        response.Action = THostAction::NoReply;
    return response;
}

std::string THostModel::Answer(const std::string& name, const std::string& argument) {
    int32_t number = 0;
    const bool hasNumber = ParseDecimal(argument, number);
    if (name == "GETFRAMECOUNT")
        return std::to_string(FrameCount());
    if (name == "GETFRAMEWIDTH" || name == "GETFRAMEHEIGHT") {
        if (FrameCount() == 0)
            return "-1";
        const TFrameBitmap8& frame = Frame(m_current);
        return std::to_string(name == "GETFRAMEWIDTH" ? frame.Width() : frame.Height());
    }
    if (name == "GOTOFIRSTFRAME")
        return SetCurrentFrame(1) ? "OK" : "ERROR";
    if (name == "GETFIRSTSELECTEDFRAME")
        return FrameCount() > 0 ? "1" : "-1";
    if (name == "GETLASTSELECTEDFRAME")
        return std::to_string(FrameCount() > 0 ? FrameCount() : -1);
    if (name == "GETCURRENTFRAMENUMBER")
        return std::to_string(m_current);
    if (name == "GETCURRENTDELAY")
        return std::to_string(m_options.Delay);
    if (name == "SETCURRENTDELAY") {
        if (!hasNumber || number < 0)
            return "-1";
        m_options.Delay = number;
        return std::to_string(number);
    }
    if (name == "GOTONEXTFRAME" || name == "GOTOPREVIOUSFRAME") {
        const int32_t target = m_current + (name == "GOTONEXTFRAME" ? 1 : -1);
        return SetCurrentFrame(target) ? std::to_string(target) : "-1";
    }
    if (name == "GOTOFRAME") {
        if (hasNumber && m_options.ClampFrames && FrameCount() > 0)
            number = std::max(1, std::min(number, FrameCount()));
        return hasNumber && SetCurrentFrame(number) ? std::to_string(number) : "-1";
    }
    if (name == "SENDFRAME")
        return SendFrame();
    if (name == "RECEIVEFRAME")
        return ReceiveFrame();
    if (name == "PALETTESEQUAL") {
        if (m_options.PalettesEqualReply != TPalettesEqualReply::FromFrames)
            return m_options.PalettesEqualReply == TPalettesEqualReply::True ? "true" : "false";
        return AllPalettesEqual() ? "true" : "false";
    }
    if (name == "GETCURRENTFILENAME")
        return m_options.FileName.empty() ? "none" : m_options.FileName;
    if (name == "SETCURRENTFILENAME") {
        m_options.FileName = argument;
        return "OK";
    }
    if (name == "GETCURRENTBGCOLOR")
        return std::to_string(m_options.BgColor);
    if (name == "GETCURRENTFGCOLOR")
        return std::to_string(m_options.FgColor);
    if (name == "GETCURRENTPROJECT")
        return std::to_string(m_options.Project);
    if (name == "SETCURRENTPROJECT")
        return "1";
    // One project only: no new or free project, and the frame count is fixed.
    if (name == "NEW" || name == "GETFREEPROJECT" || name == "SETFRAMECOUNT")
        return "-1";
    return "ERROR";
}

// The clipboard is written before the reply goes out, so the plugin finds
// the frame there as soon as it has the frame number. A spoilt bitmap is
// handed over as another program might have left it: its pixel rows cut to
// half their bytes under a header that announces them all, or marked as
// run-length compressed (BI_RLE8) over bytes that are no valid run data.
// The reply is the frame number as usual; only the reader can tell.
std::string THostModel::SendFrame() {
    if (FrameCount() == 0 || m_options.HoldClipboard)
        return "-1";
    const TFrameBitmap8& frame = Frame(m_current);
    const size_t size = DibBlockSize(frame.Width(), frame.Height());
    if (size == 0)
        return "-1";
    const bool spoil = m_options.Spoil != THostSpoil::None &&
                       (m_options.SpoilFrame == 0 || m_options.SpoilFrame == m_current);
    std::vector<uint8_t> dib(size);
    EncodeDib(frame, dib.data());
    const size_t rowsAt = kDibHeaderSize + kDibColorTableSize;
    if (spoil && m_options.Spoil == THostSpoil::Truncated) {
        // Whole 16 bytes of rows, so the filler of a rounded-up block does not
        // make up for the rows cut off.
        dib.resize(rowsAt + (((size - rowsAt) / 2) & ~size_t{15}));
    } else if (spoil) {
        dib[16] = 1; // compression, little-endian: BI_RLE8
        dib[17] = dib[18] = dib[19] = 0;
        uint32_t noise = 0x2545F491u;
        for (size_t i = rowsAt; i < dib.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            dib[i] = static_cast<uint8_t>(noise >> 24);
        }
    }
    const TClipboardStatus status =
        m_clipboard.PutBlock(kClipboardFormatDib, dib.size(),
                             [&dib](uint8_t* block, size_t) { std::memcpy(block, dib.data(), dib.size()); });
    return status == TClipboardStatus::Ok ? std::to_string(m_current) : "-1";
}

bool THostModel::AllPalettesEqual() const {
    for (const auto& frame : m_frames) {
        if (std::memcmp(frame->Palette(), m_frames.front()->Palette(), TFrameBitmap8::kPaletteBytes) != 0)
            return false;
    }
    return true;
}

// The reader leaves the frame untouched when it refuses a bitmap; its message
// becomes the reply, which the plugin reads as a failure. Whether the palette
// is the animation's one palette is decided before the frame changes.
std::string THostModel::ReceiveFrame() {
    if (FrameCount() == 0)
        return "no frame";
    if (m_options.HoldClipboard)
        return kErrorCannotOpenClipboard;
    const bool onePalette = !m_options.PalettePerFrame && AllPalettesEqual();
    TFrameBitmap8& frame = Frame(m_current);
    std::string error;
    const TClipboardStatus status =
        m_clipboard.GetBlock(kClipboardFormatDib, [&](const uint8_t* block, size_t size) {
            error = DecodeDib(block, size, frame);
        });
    if (status == TClipboardStatus::NoData)
        return kErrorNoImageData;
    if (status != TClipboardStatus::Ok)
        return kErrorCannotOpenClipboard;
    if (!error.empty())
        return error;
    if (onePalette) {
        for (auto& other : m_frames)
            other->SetPalette(frame.Palette(), true);
    }
    ++m_received;
    m_receivedOn.push_back(m_current);
    DumpFrame(frame);
    return "OK";
}

std::vector<uint8_t> BmpFileOf(const TFrameBitmap8& frame) {
    const size_t size = DibBlockSize(frame.Width(), frame.Height());
    std::vector<uint8_t> file(14 + size);
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    const uint32_t pixelOffset = 14 + static_cast<uint32_t>(kDibHeaderSize + kDibColorTableSize);
    file[0] = 'B';
    file[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        file[10 + i] = static_cast<uint8_t>(pixelOffset >> (8 * i));
    }
    EncodeDib(frame, file.data() + 14);
    return file;
}

// Each received frame as a .bmp file, numbered in the order received, and
// a line in received.txt with the frame it landed on.
void THostModel::DumpFrame(const TFrameBitmap8& frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "received_%04d.bmp", m_received);
    WriteDump(name, frame);
    if (m_options.DumpFolder.empty())
        return;
    std::ofstream list(m_options.DumpFolder + "/received.txt", std::ios::binary | std::ios::app);
    list << name << " frame " << m_current << '\n';
}

// The current frame as the host ends with it (final.bmp), and every frame of
// the animation (frame_NNNN.bmp, numbered from 1), so a test sees what the
// host kept also when the plugin pushed nothing or its pushes failed.
void THostModel::DumpFinalFrame() const {
    if (FrameCount() == 0)
        return;
    WriteDump("final.bmp", *m_frames.at(static_cast<size_t>(m_current - 1)));
    for (size_t i = 0; i < m_frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04d.bmp", static_cast<int>(i + 1));
        WriteDump(name, *m_frames[i]);
    }
}

void THostModel::WriteDump(const std::string& name, const TFrameBitmap8& frame) const {
    if (m_options.DumpFolder.empty())
        return;
    const std::vector<uint8_t> file = BmpFileOf(frame);
    std::ofstream out(m_options.DumpFolder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// The log is opened at the first command, so a test may set it after the
// model was made; each line is flushed at once, so it holds every command
// received even when the host program is killed next.
void THostModel::LogCommand(const std::string& command) {
    if (m_options.CommandLog.empty())
        return;
    if (!m_log.is_open())
        m_log.open(m_options.CommandLog, std::ios::binary | std::ios::trunc);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    m_log << std::chrono::duration_cast<std::chrono::milliseconds>(now).count() << '\t' << command << '\n';
    m_log.flush();
}
