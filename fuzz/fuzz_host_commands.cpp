// The host stand-in's side of the link over anything a plugin may send: the
// commands its image server reads and the bitmaps it takes from the
// clipboard. A stand-in that fails on odd input would hide the plugin's
// faults. Input: a byte of fault options, two bytes giving the length of the
// clipboard block that every RECEIVEFRAME finds, that block, then the
// commands, one per line (the first 32 count). Whatever comes, the host
// answers or plays its fault, keeps its frames and a current frame among
// them, and what SENDFRAME hands over is a bitmap the plugin reads back as
// the current frame.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzCheck.h"
#include "host/suDibCodec.h"
#include "hsHostModel.h"
#include "platform/fake/suFakeClipboard.h"

namespace {

constexpr int kFrames = 3;
// The host's state is small (a current frame and the counts of the
// Nth-command faults), so a long script finds nothing a short one does not;
// a limit keeps the executions fast.
constexpr int kMaxCommands = 32;

bool SameFrame(const TFrameBitmap8& a, const TFrameBitmap8& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.PixelData(), b.PixelData(), static_cast<size_t>(a.PixelCount())) == 0 &&
           std::memcmp(a.Palette(), b.Palette(), TFrameBitmap8::kPaletteBytes) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const uint8_t faults = data[0];
    const size_t blockSize = std::min<size_t>(static_cast<size_t>(data[1] | data[2] << 8), size - 3);
    const std::vector<uint8_t> block(data + 3, data + 3 + blockSize);
    const std::string script(reinterpret_cast<const char*>(data + 3 + blockSize), size - 3 - blockSize);

    THostOptions options;
    options.PalettesEqual = (faults & 1) != 0;
    options.FileName = (faults & 2) != 0 ? std::string() : "sample.qmr";
    options.CloseAfterCommands = (faults >> 2) & 3;
    options.ExitAfterCommands = (faults >> 4) & 3;
    if ((faults & 0x40) != 0)
        options.NeverReplyTo = "RECEIVEFRAME";
    options.HoldClipboard = (faults & 0x80) != 0;
    TFakeClipboard clipboard;
    THostModel model(options, clipboard);
    model.AddTestFrames(kFrames, 5, 3);

    size_t start = 0;
    for (int n = 0; n < kMaxCommands && start <= script.size(); ++n) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        const std::string command = script.substr(start, end - start);
        start = end + 1;

        const bool receive = command.compare(0, 12, "RECEIVEFRAME") == 0;
        const int32_t current = model.CurrentFrame();
        TFrameBitmap8 before;
        if (receive) {
            clipboard.Content.clear();
            clipboard.Put(kClipboardFormatDib, block);
            before.SetSize(model.Frame(current).Width(), model.Frame(current).Height());
            model.Frame(current).CopyRect(before, MakeRect(0, 0, before.Width(), before.Height()), true);
        }

        const THostResponse response = model.Execute(command);
        FUZZ_CHECK(model.FrameCount() == kFrames);
        FUZZ_CHECK(model.CurrentFrame() >= 1 && model.CurrentFrame() <= kFrames);
        if (response.Action == THostAction::Close)
            continue;
        FUZZ_CHECK(!response.Reply.empty());
        if (response.Reply == THostModel::kExitReply)
            continue;
        if (receive) {
            if (response.Reply != "OK") {
                FUZZ_CHECK(SameFrame(model.Frame(current), before));
            } else {
                TFrameBitmap8 taken;
                FUZZ_CHECK(DecodeDib(block.data(), block.size(), taken).empty());
                FUZZ_CHECK(SameFrame(taken, model.Frame(current)));
            }
        }
        if (command == "SENDFRAME" && response.Reply != "-1") {
            const std::vector<uint8_t>* sent = clipboard.Find(kClipboardFormatDib);
            FUZZ_CHECK(sent != nullptr);
            TFrameBitmap8 fetched;
            FUZZ_CHECK(DecodeDib(sent->data(), sent->size(), fetched).empty());
            FUZZ_CHECK(SameFrame(fetched, model.Frame(model.CurrentFrame())));
            FUZZ_CHECK(response.Reply == std::to_string(model.CurrentFrame()));
        }
    }
    return 0;
}
