/*
 * Builds the bundled test animations in code and loads frames from a folder of BMP files, handing
 * each frame to the model through AddFrame with its pixel and palette bytes. The shared-palette
 * sample lays one 256-entry palette out in fixed index ranges (black, white, greys, three 64-entry
 * ramps and a 48-entry hue strip) and draws every frame against it. The own-palette sample keeps
 * the pixels nearly alike and turns the palette from frame to frame. The pixel and palette buffers
 * are reused and fully rewritten for every frame.
 */
#include "hsSampleAnimation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/suDibCodec.h"
#include "hsHostModel.h"

namespace {

// Reference frame size: every drawn position below is given for 320 x 200 and scaled to the width
// and height asked for.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kHorizon = 120;
// First palette index of each ramp: sky 16..79, ground 80..143, ball 144..207 and rainbow
// 208..255, which fills the 256 entries exactly.
constexpr int kSky = 16;
constexpr int kGround = 80;
constexpr int kBall = 144;
constexpr int kRainbow = 208;
constexpr int kRampLength = 64;
constexpr int kRainbowLength = 48;
constexpr int kBallRadius = 18;
constexpr int kBmpFileHeaderSize = 14;

using TPalette = std::vector<uint8_t>;

// Each entry takes four bytes at 4 * index, written red, green, blue, then a zero byte.
void SetEntry(TPalette& palette, int index, int red, int green, int blue) {
    palette[4 * index] = static_cast<uint8_t>(red);
    palette[4 * index + 1] = static_cast<uint8_t>(green);
    palette[4 * index + 2] = static_cast<uint8_t>(blue);
    palette[4 * index + 3] = 0;
}

// Linear step: step 0 gives from and step steps - 1 gives to, e.g. Mix(10, 170, 32, 64) = 10 + 160
// * 32 / 63 = 91; steps must be above 1.
int Mix(int from, int to, int step, int steps) {
    return from + (to - from) * step / (steps - 1);
}

// A hue wheel position 0..1535 as a fully saturated colour.
void SetHue(TPalette& palette, int index, int hue) {
    // Six 256-wide segments, each raising or lowering one channel: hue 300 is segment 1 with rise
    // 44, so fall 211 gives (211, 255, 0); both callers keep hue below 1536.
    const int part = hue / 256;
    const int rise = hue % 256;
    const int fall = 255 - rise;
    const int rgb[6][3] = {{255, rise, 0}, {fall, 255, 0}, {0, 255, rise},
                           {0, fall, 255}, {rise, 0, 255}, {255, 0, fall}};
    SetEntry(palette, index, rgb[part][0], rgb[part][1], rgb[part][2]);
}

TPalette SharedPalette() {
    // Entry 0 stays black from the zero fill; entries 2..15 are greys in steps of 17, from 34 to
    // 255.
    TPalette palette(TFrameBitmap8::kPaletteBytes, 0);
    SetEntry(palette, 1, 255, 255, 255);
    for (int i = 2; i < kSky; ++i)
        SetEntry(palette, i, i * 17, i * 17, i * 17);
    for (int i = 0; i < kRampLength; ++i) {
        SetEntry(palette, kSky + i, Mix(10, 170, i, kRampLength), Mix(20, 210, i, kRampLength),
                 Mix(90, 255, i, kRampLength));
        SetEntry(palette, kGround + i, Mix(10, 150, i, kRampLength), Mix(50, 230, i, kRampLength),
                 Mix(10, 90, i, kRampLength));
        SetEntry(palette, kBall + i, Mix(150, 255, i, kRampLength), Mix(0, 240, i, kRampLength),
                 Mix(0, 80, i, kRampLength));
    }
    for (int i = 0; i < kRainbowLength; ++i)
        SetHue(palette, kRainbow + i, i * 1536 / kRainbowLength);
    return palette;
}

} // namespace

// Sky rows use one ramp top to bottom, the ground diagonal stripes of
// another, a rainbow strip runs along the bottom, and the ball (a radial
// ramp) crosses the picture and bounces as the frames go on. The picture is
// drawn for 320 x 200 and scaled to the size asked for.
void AddSharedPaletteSample(THostModel& model, int frames, int width, int height) {
    const TPalette palette = SharedPalette();
    const int horizon = std::max(1, height * kHorizon / kHeight);
    // Scales by the smaller of width/320 and height/200, so the ball stays round and fits: 640 x
    // 200 gives min(128000, 64000) / 64000, a radius of 18; never below 2.
    const int radius =
        std::max(2, kBallRadius * std::min(width * kHeight, height * kWidth) / (kWidth * kHeight));
    const int strip = std::max(1, height * 12 / kHeight);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int f = 0; f < frames; ++f) {
        // The ball runs from radius to width - radius over the frames, and with one frame it stays
        // at radius. Its height bounces with a 12-frame period: frame 0 gives |0 - 6| = 6, so y =
        // 100 at the reference height, and frame 6 gives 40.
        const int ballX = radius + (width - 2 * radius) * f / std::max(1, frames - 1);
        const int ballY = (40 + std::abs(f % 12 - 6) * 10) * height / kHeight;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
            for (int x = 0; x < width; ++x) {
                int index;
                // Sky rows climb the whole ramp above the horizon; a ground index stays constant
                // along lines of x + 2 * (y - horizon), and each frame shifts the stripes by 2.
                if (y < horizon)
                    index = kSky + y * kRampLength / horizon;
                else if (y >= height - strip)
                    index = kRainbow + x * kRainbowLength / width;
                else
                    index = kGround + ((x + 2 * (y - horizon) + 2 * f) / 5) % kRampLength;
                const int dx = x - ballX;
                const int dy = y - ballY;
                const int distanceSquared = dx * dx + dy * dy;
                // The ball covers the background: the centre gets 207, and d^2 * 64 / r^2 is at
                // most 63 inside the circle, so the edge stays on the ball ramp.
                if (distanceSquared < radius * radius)
                    index = kBall + kRampLength - 1 - distanceSquared * kRampLength / (radius * radius);
                // Progress bar in the top six rows, drawn over everything; the 64-bit product
                // keeps (f + 1) * width from overflowing. Frame 0 of 24 at width 320 lights 13
                // columns, and the last frame lights all of them.
                if (y < 6 && x < static_cast<int>(static_cast<int64_t>(f + 1) * width / frames))
                    index = 1;
                row[x] = static_cast<uint8_t>(index);
            }
        }
        model.AddFrame(width, height, pixels.data(), palette.data());
    }
}

// Concentric rings over all 256 entries; each frame's palette is the hue
// wheel turned a sixth further, so a frame shown with another's palette looks
// plainly wrong.
void AddOwnPaletteSample(THostModel& model) {
    constexpr int kFrames = 6;
    constexpr int kSmallWidth = 160;
    constexpr int kSmallHeight = 100;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSmallWidth) * kSmallHeight);
    TPalette palette(TFrameBitmap8::kPaletteBytes, 0);
    for (int f = 0; f < kFrames; ++f) {
        for (int y = 0; y < kSmallHeight; ++y) {
            for (int x = 0; x < kSmallWidth; ++x) {
                const int dx = x - kSmallWidth / 2;
                const int dy = y - kSmallHeight / 2;
                pixels[static_cast<size_t>(y) * kSmallWidth + static_cast<size_t>(x)] =
                    static_cast<uint8_t>((dx * dx + dy * dy) / 12 + f * 8);
            }
        }
        for (int i = 0; i < 256; ++i)
            SetHue(palette, i, (i * 6 + f * 256) % 1536);
        model.AddFrame(kSmallWidth, kSmallHeight, pixels.data(), palette.data());
    }
}

// Files that are not 8-bit bitmaps are skipped; the decoder checks every
// header field against the file's length.
bool LoadFrameFolder(THostModel& model, const std::string& folder, std::string& error) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    // With the error_code, an unreadable folder sets failure instead of throwing, and the loop
    // then finds no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".bmp")
            files.push_back(entry.path());
    }
    if (failure) {
        error = "cannot read folder " + folder;
        return false;
    }
    // Path order is frame order, so frame10.bmp comes before frame2.bmp.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() <= kBmpFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
            continue;
        TFrameBitmap8 frame;
        // The decoder gets the bytes after the 14-byte file header and returns an empty string on
        // success; any message skips the file.
        if (!DecodeDib(bytes.data() + kBmpFileHeaderSize, bytes.size() - kBmpFileHeaderSize, frame).empty())
            continue;
        model.AddFrame(frame.Width(), frame.Height(), frame.PixelData(), frame.Palette());
    }
    // Counts every frame the model holds, including frames added before this call.
    if (model.FrameCount() == 0) {
        error = "no 8-bit BMP frames in " + folder;
        return false;
    }
    return true;
}
