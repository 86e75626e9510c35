#include "platform/win32/suWin32Clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/suDibCodec.h"
#include "host/suPluginInterface.h"
#include "hsHostSimProcess.h"
#include "tsWin32TestPlatform.h"

// Frames through the real clipboard, between the host link and the host
// stand-in in its own process.
namespace {

void FillFrame(TFrameBitmap8& frame, int width, int height, int seed) {
    ASSERT_TRUE(frame.SetSize(width, height));
    for (int i = 0; i < width * height; ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(i * 7 + seed);
    uint8_t palette[TFrameBitmap8::kPaletteBytes];
    for (int i = 0; i < TFrameBitmap8::kPaletteBytes; ++i)
        palette[i] = (i % 4 == 3) ? 0 : static_cast<uint8_t>(i * 3 + seed);
    frame.SetPalette(palette, true);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ClipboardTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("kx_received_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directory(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    TTestPlatform platform;
    std::filesystem::path folder;
};

// Pushed frames of widths 3, 4 and 5 (strides 4, 4, 8) arrive at the host
// as sent, rows bottom first, and come back unchanged with SENDFRAME.
TEST_F(ClipboardTransfer, FramesRoundTripThroughTheHost) {
    THostSimProcess host("--scroll=2 \"--dump=" + folder.string() + "\"");
    ASSERT_TRUE(host.IsReady());
    TPluginInterface link(platform.Platform);
    ASSERT_TRUE(link.Connect());
    ASSERT_TRUE(link.FetchFrame());
    EXPECT_EQ(link.CurrentFrame, 2);
    EXPECT_EQ(link.Frame.Width(), 320);
    EXPECT_EQ(link.Frame.Height(), 200);

    int received = 0;
    for (int width : {3, 4, 5}) {
        TFrameBitmap8 sent;
        FillFrame(sent, width, 2, width);
        FillFrame(link.Frame, width, 2, width);
        ASSERT_TRUE(link.PushFrame()) << link.LastReply;
        ++received;
        char name[32];
        std::snprintf(name, sizeof name, "received_%04d.bmp", received);
        const std::vector<uint8_t> file = ReadFile(folder / name);
        const size_t stride = static_cast<size_t>((width + 3) / 4 * 4);
        ASSERT_EQ(file.size(), 14 + 1064 + 2 * stride) << width;
        EXPECT_EQ(0, std::memcmp(&file[14 + 1064], sent.PixelData() + width, static_cast<size_t>(width)));
        EXPECT_EQ(0, std::memcmp(&file[14 + 1064 + stride], sent.PixelData(), static_cast<size_t>(width)));

        FillFrame(link.Frame, 1, 1, 0);
        ASSERT_TRUE(link.FetchFrame()) << link.LastReply;
        ASSERT_EQ(link.Frame.Width(), width);
        ASSERT_EQ(link.Frame.Height(), 2);
        EXPECT_EQ(0, std::memcmp(link.Frame.PixelData(), sent.PixelData(), static_cast<size_t>(2 * width)));
        EXPECT_EQ(0, std::memcmp(link.Frame.Palette(), sent.Palette(), TFrameBitmap8::kPaletteBytes));
    }
}

TEST_F(ClipboardTransfer, TwentyFourBitBitmapIsRefusedAndTheFrameKept) {
    std::vector<uint8_t> block(40 + 4 * 2 * 3, 0);
    const uint32_t header = 40, width = 4, height = 2;
    std::memcpy(&block[0], &header, 4);
    std::memcpy(&block[4], &width, 4);
    std::memcpy(&block[8], &height, 4);
    block[12] = 1;
    block[14] = 24;
    ASSERT_EQ(platform.Clipboard.PutBlock(
                  kClipboardFormatDib, block.size(),
                  [&](uint8_t* data, size_t) { std::memcpy(data, block.data(), block.size()); }),
              TClipboardStatus::Ok);
    TPluginInterface link(platform.Platform);
    FillFrame(link.Frame, 3, 3, 9);
    std::string error;
    link.ReadFrameFromClipboard(error);
    EXPECT_EQ(error, "Not a 256 color image!");
    EXPECT_EQ(link.Frame.Width(), 3);
    EXPECT_EQ(link.Frame.PixelData()[0], 9);
}

// Another program holds the clipboard open: neither direction can use it.
TEST_F(ClipboardTransfer, ClipboardHeldOpenByAnotherProgram) {
    THostSimProcess host("--hold-clipboard");
    ASSERT_TRUE(host.IsReady());
    TPluginInterface link(platform.Platform);
    ASSERT_TRUE(link.Connect());
    FillFrame(link.Frame, 4, 4, 1);
    EXPECT_FALSE(link.PushFrame());
    EXPECT_EQ(link.LastReply, "Cannot open clipboard");
    std::string error;
    link.ReadFrameFromClipboard(error);
    EXPECT_EQ(error, "Cannot open clipboard");
    EXPECT_FALSE(link.FetchFrame());
    EXPECT_EQ(link.LastReply, "-1");
}

} // namespace
