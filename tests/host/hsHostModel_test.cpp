/*
 * Exercises the fake host's command model by sending it command strings through Execute and
 * checking each reply and action, the frames it keeps, the blocks it puts on the fake clipboard
 * and the files it writes; the last test covers the host simulator's command-line parser. Each
 * test builds a model from THostOptions and a TFakeClipboard, adds test frames, and trades frames
 * with it as DIB blocks written by EncodeDib and read back by DecodeDib. Fault options make the
 * model die, close or send spoilt bitmaps on a chosen command.
 */
#include "hsHostModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/suDibCodec.h"
#include "hsCommandLine.h"
#include "platform/fake/suFakeClipboard.h"

namespace {

// All commands go to the same model, so count-based faults and the current frame carry from one
// command to the next.
std::vector<THostAction> Actions(THostModel& model, const std::vector<std::string>& commands) {
    std::vector<THostAction> actions;
    for (const std::string& command : commands)
        actions.push_back(model.Execute(command).Action);
    return actions;
}

// Reads the whole file in binary, so the bytes compare exactly with encoded bitmaps.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The steady clock's tick count makes the folder name unique per run.
std::filesystem::path NewFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kx_hostmodel_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directory(folder);
    return folder;
}

// Puts a copy of the host's frame with one palette entry changed and pixel 0
// set on the clipboard, as the plugin's push does.
void PushChangedFrame(THostModel& model, TFakeClipboard& clipboard, int32_t frameNumber, uint8_t pixel) {
    TFrameBitmap8 frame;
    // Sized like the host's frame so the block decodes into a frame of the same shape.
    frame.SetSize(model.Frame(frameNumber).Width(), model.Frame(frameNumber).Height());
    model.Frame(frameNumber).CopyRect(frame, MakeRect(0, 0, frame.Width(), frame.Height()), true);
    uint8_t palette[TFrameBitmap8::kPaletteBytes];
    std::copy(frame.Palette(), frame.Palette() + TFrameBitmap8::kPaletteBytes, palette);
    // Four bytes per entry make byte 28 the first byte of entry 7; XOR with 0xFF always changes
    // it, for example 0x10 becomes 0xEF.
    palette[4 * 7] = static_cast<uint8_t>(palette[4 * 7] ^ 0xFF);
    frame.SetPalette(palette, false);
    frame.PixelData()[0] = pixel;
    // DibBlockSize gives the block length, and the callback encodes the frame straight into it.
    clipboard.PutBlock(kClipboardFormatDib, DibBlockSize(frame.Width(), frame.Height()),
                       [&](uint8_t* out, size_t) { EncodeDib(frame, out); });
}

bool SamePalette(THostModel& model, int32_t a, int32_t b) {
    return std::equal(model.Frame(a).Palette(), model.Frame(a).Palette() + TFrameBitmap8::kPaletteBytes,
                      model.Frame(b).Palette());
}

// With one palette for the animation a received palette becomes every
// frame's, pixels only the current frame's; kept per frame, only the current
// frame changes. PALETTESEQUAL follows the frames as they are when asked,
// unless the answer is forced; frames of their own palettes keep them.
TEST(HostModel, ReceivedPaletteAndPalettesEqual) {
    struct TCase {
        bool perFrame;
        bool tinted;
        bool othersFollow;
        const char* equalAfter;
    };
    // A shared, untinted palette is taken by every frame and equality holds; a per-frame palette
    // changes frame 2 alone; tinted frames keep their own palettes, so equality stays false.
    for (const TCase& c : {TCase{false, false, true, "true"}, TCase{true, false, false, "false"},
                           TCase{false, true, false, "false"}}) {
        TFakeClipboard clipboard;
        THostOptions options;
        options.PalettePerFrame = c.perFrame;
        // With this false the frames start on different palettes, as the first PALETTESEQUAL reply
        // shows.
        options.PalettesEqual = !c.tinted;
        THostModel model(options, clipboard);
        // The later DibBlockSize(5, 3) after AddTestFrames(2, 5, 3) shows the arguments are frame
        // count, width and height; frames are numbered from 1.
        model.AddTestFrames(3, 4, 2);
        EXPECT_EQ(model.Execute("PALETTESEQUAL").Reply, c.tinted ? "false" : "true");
        // Kept to show that a received frame never writes pixels into another frame.
        const uint8_t otherPixel = model.Frame(3).PixelData()[0];
        model.Execute("GOTOFRAME(2)");
        PushChangedFrame(model, clipboard, 2, 200);
        ASSERT_EQ(model.Execute("RECEIVEFRAME").Reply, "OK");
        EXPECT_EQ(model.Frame(2).PixelData()[0], 200);
        EXPECT_EQ(model.Frame(3).PixelData()[0], otherPixel);
        EXPECT_EQ(SamePalette(model, 1, 2), c.othersFollow) << c.perFrame << c.tinted;
        EXPECT_EQ(SamePalette(model, 3, 2), c.othersFollow) << c.perFrame << c.tinted;
        EXPECT_EQ(model.Execute("PALETTESEQUAL").Reply, c.equalAfter) << c.perFrame << c.tinted;
        // Forcing the reply overrides the comparison of the frames' palettes.
        model.Options().PalettesEqualReply = TPalettesEqualReply::True;
        EXPECT_EQ(model.Execute("PALETTESEQUAL").Reply, "true");
    }
}

// The death and the close aim at the Nth command whose name begins with the
// given text; other commands do not count, and the command hit is not carried
// out.
TEST(HostModel, DeathAndCloseHitTheNthCommandOfTheirName) {
    using A = THostAction;
    const std::vector<std::string> walk = {"GOTOFRAME(1)", "SENDFRAME",    "GOTOFRAME(2)",
                                           "SENDFRAME",    "GOTOFRAME(3)", "SENDFRAME"};
    struct TCase {
        const char* DieOn;
        int DieCount;
        const char* CloseOn;
        int CloseCount;
        std::vector<A> Expected;
        int32_t FrameAfter;
    };
    // SENDFRAME 2 hits the fourth command; GOTO 1 hits GOTOFRAME(1), which is skipped while later
    // moves still reach 3; closing on the third GOTOFRAME skips it and leaves frame 2; an unsent
    // name and a count of 9 hit nothing.
    const TCase cases[] = {
        {"SENDFRAME", 2, "", 1, {A::Reply, A::Reply, A::Reply, A::Die, A::Reply, A::Reply}, 3},
        {"GOTO", 1, "", 1, {A::Die, A::Reply, A::Reply, A::Reply, A::Reply, A::Reply}, 3},
        {"", 1, "GOTOFRAME", 3, {A::Reply, A::Reply, A::Reply, A::Reply, A::Close, A::Reply}, 2},
        {"RECEIVEFRAME", 1, "SEND", 9, std::vector<A>(6, A::Reply), 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.DieOn) + "/" + c.CloseOn);
        TFakeClipboard clipboard;
        THostOptions options;
        options.DieOn = c.DieOn;
        options.DieOnCount = c.DieCount;
        options.CloseOn = c.CloseOn;
        options.CloseOnCount = c.CloseCount;
        THostModel model(options, clipboard);
        model.AddTestFrames(3, 5, 3);
        EXPECT_EQ(Actions(model, walk), c.Expected);
        EXPECT_EQ(model.CurrentFrame(), c.FrameAfter);
    }
}

// A spoilt bitmap still gets the frame number as its reply; only the reader
// refuses it, with its own message. With a frame given, the others go out
// whole.
TEST(HostModel, SpoiltBitmapsAreRefusedByTheReader) {
    struct TCase {
        THostSpoil Spoil;
        int32_t SpoilFrame;
        const char* Frame1;
        const char* Frame2;
    };
    // SpoilFrame 0 spoils every frame sent; a frame number spoils only that frame, and the other
    // goes out whole and decodes with an empty error.
    const TCase cases[] = {
        {THostSpoil::Truncated, 0, kErrorDamagedImage, kErrorDamagedImage},
        {THostSpoil::Compressed, 0, kErrorCompressedImage, kErrorCompressedImage},
        {THostSpoil::Compressed, 2, "", kErrorCompressedImage},
        {THostSpoil::Truncated, 1, kErrorDamagedImage, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SpoilFrame);
        TFakeClipboard clipboard;
        THostOptions options;
        options.Spoil = c.Spoil;
        options.SpoilFrame = c.SpoilFrame;
        THostModel model(options, clipboard);
        model.AddTestFrames(2, 5, 3);
        const char* const expected[] = {c.Frame1, c.Frame2};
        for (int32_t frame = 1; frame <= 2; ++frame) {
            model.SetCurrentFrame(frame);
            EXPECT_EQ(model.Execute("SENDFRAME").Reply, std::to_string(frame));
            TFrameBitmap8 received;
            // The block SENDFRAME just put on the clipboard under the DIB format.
            const std::vector<uint8_t>& block = clipboard.Content[kClipboardFormatDib];
            // DecodeDib returns an empty string on success and the reader's error text otherwise.
            EXPECT_EQ(DecodeDib(block.data(), block.size(), received), expected[frame - 1]) << frame;
        }
    }
}

// The log holds each command as received, also the one the host dies on, as
// soon as it came, after the time it came on a clock that never goes back;
// the final dump is the current frame as the host keeps it.
namespace {

// The commands of a log, a line each, with the times checked: whole
// milliseconds that never go down.
std::string LoggedCommands(const std::filesystem::path& log) {
    // Each line is a time in milliseconds, a tab, then the command as received.
    std::istringstream lines(FileText(log));
    std::string line, commands;
    long long last = -1;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << line;
        if (tab == std::string::npos)
            continue;
        const std::string time = line.substr(0, tab);
        EXPECT_TRUE(!time.empty() && time.find_first_not_of("0123456789") == std::string::npos) << line;
        // The leading "0" keeps stoll from throwing on an empty time; the check above already
        // reports that line.
        const long long ms = std::stoll("0" + time);
        // Times may repeat but never go down.
        EXPECT_GE(ms, last) << line;
        last = ms;
        commands += line.substr(tab + 1) + "\n";
    }
    return commands;
}

} // namespace

TEST(HostModel, CommandLogAndFinalFrame) {
    const std::filesystem::path folder = NewFolder();
    {
        TFakeClipboard clipboard;
        THostOptions options;
        options.DumpFolder = folder.string();
        options.CommandLog = (folder / "commands.log").string();
        options.DieOn = "RECEIVEFRAME";
        // The second RECEIVEFRAME is the one that dies, after one successful receive.
        options.DieOnCount = 2;
        THostModel model(options, clipboard);
        model.AddTestFrames(2, 5, 3);
        model.Execute("GOTOFRAME(2)");
        // Read while the model is still running, so the line must be written as soon as the
        // command comes.
        EXPECT_EQ(LoggedCommands(folder / "commands.log"), "GOTOFRAME(2)\n");
        model.Execute("SENDFRAME");
        TFrameBitmap8 frame;
        const std::vector<uint8_t>& block = clipboard.Content[kClipboardFormatDib];
        ASSERT_EQ(DecodeDib(block.data(), block.size(), frame), "");
        // Changes pixel 0 so the received frame differs from the one sent.
        frame.PixelData()[0] = 77;
        clipboard.PutBlock(kClipboardFormatDib, DibBlockSize(5, 3),
                           [&](uint8_t* out, size_t) { EncodeDib(frame, out); });
        EXPECT_EQ(model.Execute("RECEIVEFRAME").Reply, "OK");
        // The command the host dies on still appears in the log.
        EXPECT_EQ(model.Execute("RECEIVEFRAME").Action, THostAction::Die);
        EXPECT_EQ(LoggedCommands(folder / "commands.log"),
                  "GOTOFRAME(2)\nSENDFRAME\nRECEIVEFRAME\nRECEIVEFRAME\n");

        // The final dump is written only when DumpFinalFrame is called.
        EXPECT_FALSE(std::filesystem::exists(folder / "final.bmp"));
        model.DumpFinalFrame();
        // Frame 2 is current after GOTOFRAME(2), so it is the one dumped.
        const std::vector<uint8_t> expected = BmpFileOf(model.Frame(2));
        const std::string written = FileText(folder / "final.bmp");
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), expected);
        EXPECT_EQ(model.Frame(2).PixelData()[0], 77);
        // Nothing changed the frame after the receive, so the received dump matches the final one
        // byte for byte.
        EXPECT_EQ(FileText(folder / "received_0001.bmp"), written);
        // Each frame_000N.bmp must match that frame's bitmap as the model holds it now.
        for (int32_t f : {1, 2}) {
            const std::vector<uint8_t> frameFile = BmpFileOf(model.Frame(f));
            const std::string dumped = FileText(folder / ("frame_000" + std::to_string(f) + ".bmp"));
            EXPECT_EQ(std::vector<uint8_t>(dumped.begin(), dumped.end()), frameFile) << f;
        }
    } // the model lets go of its log: Windows removes no open file
    // Runs after the block, once the model has closed its command log.
    std::filesystem::remove_all(folder);
}

TEST(HostSimCommandLine, FaultOptions) {
    THostSimSettings settings;
    std::string error;
    // A fault option takes a name and an optional count after a colon; the close option without
    // one gets a count of 1.
    ASSERT_TRUE(ParseHostSimArguments({"--die-on=SENDFRAME:3", "--close-on=RECEIVEFRAME",
                                       "--refuse-on=RECEIVEFRAME:2", "--spoil=compressed:4",
                                       "--log=C:\\x\\commands.log", "--draw-at-once"},
                                      settings, error))
        << error;
    EXPECT_EQ(settings.Host.DieOn, "SENDFRAME");
    EXPECT_EQ(settings.Host.DieOnCount, 3);
    EXPECT_EQ(settings.Host.CloseOn, "RECEIVEFRAME");
    EXPECT_EQ(settings.Host.CloseOnCount, 1);
    EXPECT_EQ(settings.Host.RefuseOn, "RECEIVEFRAME");
    EXPECT_EQ(settings.Host.RefuseOnCount, 2);
    EXPECT_EQ(settings.Host.Spoil, THostSpoil::Compressed);
    EXPECT_EQ(settings.Host.SpoilFrame, 4);
    EXPECT_EQ(settings.Host.CommandLog, "C:\\x\\commands.log");
    EXPECT_TRUE(settings.DrawAtOnce);

    THostSimSettings sized;
    ASSERT_TRUE(ParseHostSimArguments(
        {"--frame-size=1920x1080", "--frames=100", "--palette-per-frame", "--palettes-equal=no"}, sized,
        error));
    EXPECT_EQ(sized.SampleWidth, 1920);
    EXPECT_EQ(sized.SampleHeight, 1080);
    EXPECT_EQ(sized.SampleFrames, 100);
    EXPECT_TRUE(sized.Host.PalettePerFrame);
    EXPECT_EQ(sized.Host.PalettesEqualReply, TPalettesEqualReply::False);

    THostSimSettings truncated;
    ASSERT_TRUE(ParseHostSimArguments({"--spoil=truncated"}, truncated, error));
    EXPECT_EQ(truncated.Host.Spoil, THostSpoil::Truncated);
    // A spoil without a frame gets 0, which spoils every frame sent.
    EXPECT_EQ(truncated.Host.SpoilFrame, 0);

    // Refused are empty names, counts of 0 or not a number, unknown spoil kinds, spoil frame 0,
    // missing or empty values, values on plain flags, and sizes without a height or with a zero
    // side.
    for (const char* bad : {"--die-on=", "--die-on=SENDFRAME:0", "--die-on=SENDFRAME:x", "--close-on=:2",
                            "--spoil=rle", "--spoil=truncated:0", "--spoil", "--log=", "--draw-at-once=1",
                            "--frame-size=320", "--frame-size=0x200", "--palette-per-frame=1"}) {
        THostSimSettings refused;
        EXPECT_FALSE(ParseHostSimArguments({bad}, refused, error)) << bad;
        // The message repeats the whole argument after "bad option: ".
        EXPECT_EQ(error, std::string("bad option: ") + bad);
    }
}

} // namespace
