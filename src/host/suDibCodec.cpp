#include "host/suDibCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "imaging/apFrameBitmap8.h"

const char* const kErrorNoImageData = "Error while receiving image data!";
const char* const kErrorNoMemory = "Not enough memory available!";
const char* const kErrorNot256Colors = "Not a 256 color image!";
const char* const kErrorCannotOpenClipboard = "Cannot open clipboard";
const char* const kErrorDamagedImage = "The image data is incomplete or damaged!";
const char* const kErrorCompressedImage = "Compressed images are not supported!";
const char* const kErrorTopDownImage = "Top-down images are not supported!";
const char* const kErrorImageSize = "The image size is not supported!";

namespace {

constexpr int64_t kMaxBlockSize = std::numeric_limits<uint32_t>::max();
constexpr int64_t kMaxPixels = std::numeric_limits<int32_t>::max();

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Palette entries (red, green, blue, flags) and colour-table entries (blue,
// green, red, 0) differ by the swap of the first and third byte with the
// fourth cleared, done a word at a time so the compiler can vectorise it.
void SwapRedBlue(const uint8_t* source, uint8_t* target, uint32_t entries) {
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t v;
        std::memcpy(&v, source + 4 * i, 4);
        v = (v & 0x0000FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
        std::memcpy(target + 4 * i, &v, 4);
    }
}

} // namespace

int64_t DibStride(int64_t width) {
    return (width + 3) / 4 * 4;
}

// Computed in 64 bits so that no frame size can wrap the block size around.
size_t DibBlockSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t size = int64_t(kDibHeaderSize + kDibColorTableSize) + DibStride(width) * height;
    if (size > kMaxBlockSize || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max())
        return 0;
    return static_cast<size_t>(size);
}

// The pad bytes are written as zeros so that equal frames give equal blocks.
void EncodeDib(const TFrameBitmap8& frame, uint8_t* block) {
    const int width = frame.Width();
    const int height = frame.Height();
    const size_t stride = static_cast<size_t>(DibStride(width));
    PutU32(block + 0, kDibHeaderSize);
    PutU32(block + 4, static_cast<uint32_t>(width));
    PutU32(block + 8, static_cast<uint32_t>(height));
    PutU16(block + 12, 1);
    PutU16(block + 14, 8);
    PutU32(block + 16, 0);
    PutU32(block + 20, static_cast<uint32_t>(stride * static_cast<size_t>(height)));
    PutU32(block + 24, 0);
    PutU32(block + 28, 0);
    PutU32(block + 32, 256);
    PutU32(block + 36, 256);
    SwapRedBlue(frame.Palette(), block + kDibHeaderSize, 256);
    const uint8_t* pixels = frame.PixelData();
    uint8_t* row = block + kDibHeaderSize + kDibColorTableSize;
    const size_t pad = stride - static_cast<size_t>(width);
    for (int i = 0; i < height; ++i, row += stride) {
        std::memcpy(row, pixels + static_cast<size_t>(height - 1 - i) * static_cast<size_t>(width),
                    static_cast<size_t>(width));
        if (pad != 0)
            std::memset(row + width, 0, pad);
    }
}

// Nothing in the block is trusted: every field that decides where the reader
// goes is checked against the block's size (in 64 bits) before the frame is
// touched, so a short, compressed, top-down or oversized bitmap is refused
// and the frame keeps its size, palettes and pixels.
std::string DecodeDib(const uint8_t* block, size_t size, TFrameBitmap8& frame) {
    if (block == nullptr || size < kDibHeaderSize)
        return kErrorDamagedImage;
    const uint32_t headerSize = GetU32(block + 0);
    if (headerSize < kDibHeaderSize || headerSize > size)
        return kErrorDamagedImage;
    if (GetU16(block + 14) != 8)
        return kErrorNot256Colors;
    if (GetU32(block + 16) != 0)
        return kErrorCompressedImage;
    const int64_t width = static_cast<int32_t>(GetU32(block + 4));
    const int64_t height = static_cast<int32_t>(GetU32(block + 8));
    if (height < 0)
        return kErrorTopDownImage;
    if (width < 1 || width > TFrameBitmap8::kMaxWidth || height < 1 || width * height > kMaxPixels)
        return kErrorImageSize;
    // A table longer than the palette is allowed: its first 256 entries are
    // taken and the pixels start behind the whole table.
    int64_t colorsUsed = GetU32(block + 32);
    if (colorsUsed == 0)
        colorsUsed = 256;
    const int64_t stride = DibStride(width);
    const int64_t pixelOffset = int64_t{headerSize} + 4 * colorsUsed;
    if (pixelOffset + stride * height > static_cast<int64_t>(std::min<uint64_t>(size, kMaxBlockSize)))
        return kErrorDamagedImage;

    uint8_t palette[TFrameBitmap8::kPaletteBytes] = {};
    SwapRedBlue(block + headerSize, palette, static_cast<uint32_t>(std::min<int64_t>(colorsUsed, 256)));
    if (!frame.SetSize(static_cast<int>(width), static_cast<int>(height)))
        return kErrorNoMemory;
    frame.SetPalette(palette, true);
    uint8_t* pixels = frame.PixelData();
    const uint8_t* rows = block + pixelOffset;
    for (int64_t y = 0; y < height; ++y)
        std::memcpy(pixels + y * width, rows + (height - 1 - y) * stride, static_cast<size_t>(width));
    return std::string();
}
