/*
 * Tests the 8-bit DIB codec. Frames filled with known pixels and palette are encoded into blocks
 * sized by DibBlockSize, and both those blocks and hand-built blocks are decoded. Malformed blocks
 * must be refused with the listed error and must leave the target frame as it was. The helpers
 * read and write little-endian 32-bit fields at fixed header offsets, so a test can inspect a
 * block or corrupt one field of it.
 */
#include "host/suDibCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/apFrameBitmap8.h"

namespace {

// Reads a little-endian 32-bit field. The top byte is widened to uint32_t before the shift by 24,
// so a byte of 0x80 or more is not shifted into the sign bit of an int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// Writes v low byte first. For example, 0x01020304 written at 0 gives the bytes 04 03 02 01.
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Pixel i gets i*7+seed and palette byte i gets i*13+seed, both wrapping mod 256. Every palette
// byte, including the fourth byte of each entry, is set, so the tests can see what the codec does
// with each of them.
void Fill(TFrameBitmap8& frame, int width, int height, int seed) {
    ASSERT_TRUE(frame.SetSize(width, height));
    for (int i = 0; i < width * height; ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(i * 7 + seed);
    uint8_t palette[1024];
    for (int i = 0; i < 1024; ++i)
        palette[i] = static_cast<uint8_t>(i * 13 + seed);
    frame.SetPalette(palette, true);
}

std::vector<uint8_t> Encode(const TFrameBitmap8& frame) {
    // The buffer is sized by DibBlockSize because EncodeDib writes into it through a bare pointer.
    std::vector<uint8_t> block(DibBlockSize(frame.Width(), frame.Height()));
    EncodeDib(frame, block.data());
    return block;
}

// A bitmap as another program might write it: header of headerSize bytes,
// colorsUsed table entries (entry i is blue i, green 2i, red 3i), rows of
// stride bytes, pixel (x, stored row r) = x + 10 r.
std::vector<uint8_t> Foreign(int32_t width, int32_t height, uint32_t colorsUsed, uint32_t headerSize = 40) {
    // A colours-used value of 0 stands for a full table of 256 entries.
    const uint32_t entries = colorsUsed == 0 ? 256 : colorsUsed;
    // Rows are padded to a multiple of 4 bytes: width 3 gives stride 4, and width 5 gives stride
    // 8.
    const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
    // A negative height marks rows stored top-down, and the row count is its magnitude.
    const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    // Every byte starts as 0xEE, so padding and unset bytes hold a recognisable value. The header
    // is zeroed next, which leaves compression (offset 16) at 0.
    std::vector<uint8_t> b(headerSize + 4 * entries + stride * rows, 0xEE);
    std::memset(b.data(), 0, headerSize);
    // The header offsets are: 0 header size, 4 width, 8 height, 12 planes, 14 bits per pixel, and
    // 32 colours used.
    SetU32(b, 0, headerSize);
    SetU32(b, 4, static_cast<uint32_t>(width));
    SetU32(b, 8, static_cast<uint32_t>(height));
    b[12] = 1;
    b[14] = 8;
    SetU32(b, 32, colorsUsed);
    for (uint32_t i = 0; i < entries; ++i) {
        b[headerSize + 4 * i + 0] = static_cast<uint8_t>(i);
        b[headerSize + 4 * i + 1] = static_cast<uint8_t>(2 * i);
        b[headerSize + 4 * i + 2] = static_cast<uint8_t>(3 * i);
        // The fourth byte of each entry is 0x77, so the tests can check that the decoder stores 0
        // there instead.
        b[headerSize + 4 * i + 3] = 0x77;
    }
    for (size_t r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x)
            b[headerSize + 4 * entries + r * stride + static_cast<size_t>(x)] =
                static_cast<uint8_t>(x + 10 * r);
    return b;
}

// For width 3, stride 4 and 2 rows, the block is 40 header bytes plus 1024 table bytes plus 2*4
// pixel bytes, which is 1072.
TEST(DibCodec, WritesHeaderStrideAndBottomRowFirst) {
    for (const auto& [width, stride] : {std::pair{3, 4}, {4, 4}, {5, 8}}) {
        TFrameBitmap8 frame;
        Fill(frame, width, 2, 1);
        const std::vector<uint8_t> b = Encode(frame);
        ASSERT_EQ(b.size(), 1064u + 2 * stride) << width;
        EXPECT_EQ(U32(b, 0), 40u);
        EXPECT_EQ(U32(b, 4), uint32_t(width));
        EXPECT_EQ(U32(b, 8), 2u);
        EXPECT_EQ(b[12] | b[13] << 8, 1);
        EXPECT_EQ(b[14] | b[15] << 8, 8);
        EXPECT_EQ(U32(b, 16), 0u);
        EXPECT_EQ(U32(b, 20), uint32_t(2 * stride));
        EXPECT_EQ(U32(b, 32), 256u);
        EXPECT_EQ(U32(b, 36), 256u);
        // The block's table stores the frame palette's first and third bytes of each entry
        // swapped, and always writes 0 as the fourth byte.
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(b[40 + 4 * i + 0], frame.Palette()[4 * i + 2]);
            EXPECT_EQ(b[40 + 4 * i + 1], frame.Palette()[4 * i + 1]);
            EXPECT_EQ(b[40 + 4 * i + 2], frame.Palette()[4 * i + 0]);
            EXPECT_EQ(b[40 + 4 * i + 3], 0);
        }
        // The frame's second row (PixelData()+width) comes first because a positive height means
        // rows are stored bottom-up.
        EXPECT_EQ(0, std::memcmp(&b[1064], frame.PixelData() + width, width)) << "bottom row first";
        EXPECT_EQ(0, std::memcmp(&b[1064 + stride], frame.PixelData(), width));
    }
}

TEST(DibCodec, RoundTripGivesSamePixelsAndPaletteWithZeroFlags) {
    for (int width : {1, 3, 4, 5, 320}) {
        TFrameBitmap8 source;
        Fill(source, width, 3, width);
        TFrameBitmap8 copy;
        // Each Encode call yields a temporary that lives until the end of the full expression, so
        // the data pointer is still valid when DecodeDib reads it.
        ASSERT_EQ(DecodeDib(Encode(source).data(), Encode(source).size(), copy), "");
        ASSERT_EQ(copy.Width(), width);
        ASSERT_EQ(copy.Height(), 3);
        EXPECT_EQ(0, std::memcmp(copy.PixelData(), source.PixelData(), size_t(width) * 3));
        for (int i = 0; i < 1024; ++i) {
            // The fourth byte of every entry comes back as 0, because encoding writes 0 there.
            // Palette and SourcePalette must both match.
            const uint8_t expected = i % 4 == 3 ? 0 : source.Palette()[i];
            ASSERT_EQ(copy.Palette()[i], expected) << i;
            ASSERT_EQ(copy.SourcePalette()[i], expected) << i;
        }
    }
}

TEST(DibCodec, ReadsShortColorTableAndPixelsBehindIt) {
    struct TCase {
        uint32_t ColorsUsed;
        uint32_t HeaderSize;
        int Entries;
    };
    // A table of 300 entries gives its first 256; the pixels lie behind all 300.
    for (const TCase& c : {TCase{16, 40, 16}, TCase{0, 40, 256}, TCase{2, 124, 2}, TCase{300, 40, 256}}) {
        const std::vector<uint8_t> b = Foreign(3, 2, c.ColorsUsed, c.HeaderSize);
        TFrameBitmap8 frame;
        ASSERT_EQ(DecodeDib(b.data(), b.size(), frame), "") << c.ColorsUsed;
        for (int i = 0; i < 256; ++i) {
            const bool inTable = i < c.Entries;
            // A foreign entry i holds blue i, green 2i and red 3i, so the frame's palette keeps
            // red first, then green, then blue.
            EXPECT_EQ(frame.Palette()[4 * i + 0], inTable ? uint8_t(3 * i) : 0) << i;
            EXPECT_EQ(frame.Palette()[4 * i + 1], inTable ? uint8_t(2 * i) : 0) << i;
            EXPECT_EQ(frame.Palette()[4 * i + 2], inTable ? uint8_t(i) : 0) << i;
            EXPECT_EQ(frame.Palette()[4 * i + 3], 0) << i;
        }
        // In the 3 x 2 foreign bitmap, stored row 1 (10, 11, 12) becomes the frame's top row and
        // stored row 0 (0, 1, 2) becomes its bottom row. The 0xEE padding byte is dropped.
        const uint8_t expected[] = {10, 11, 12, 0, 1, 2};
        EXPECT_EQ(0, std::memcmp(frame.PixelData(), expected, 6)) << c.ColorsUsed;
    }
}

// Every refusal leaves the frame exactly as it was.
TEST(DibCodec, RefusesBitmapsItCannotTrust) {
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Block;
        const char* Error;
    };
    // The lambda takes the block by value, so each case gets its own altered copy and good stays
    // intact.
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        SetU32(b, at, v);
        return b;
    };
    // The good block is 5 x 3 with 16 colours: 40 + 64 + 3*8 = 128 bytes. Height 4 would need 136
    // bytes, and 257 colours would need 40 + 1028 bytes, so both run past the block.
    const std::vector<uint8_t> good = Foreign(5, 3, 16);
    std::vector<uint8_t> bits24 = good;
    bits24[14] = 24;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    // For the last width case, 32769 * 65536 = 2147549184, which exceeds 2^31-1. Width 32769 alone
    // is accepted by the test below, so 32770 is the first refused width.
    const TCase cases[] = {
        {"24 bits", bits24, kErrorNot256Colors},
        {"compressed", with(good, 16, 1), kErrorCompressedImage},
        {"top-down", Foreign(5, -3, 16), kErrorTopDownImage},
        {"last row short", truncated, kErrorDamagedImage},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 40), kErrorDamagedImage},
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 39), kErrorDamagedImage},
        {"header size 39", with(good, 0, 39), kErrorDamagedImage},
        {"header size past block", with(good, 0, uint32_t(good.size() + 1)), kErrorDamagedImage},
        {"header size huge", with(good, 0, 0xFFFFFFF0u), kErrorDamagedImage},
        {"colours used 257, table past block", with(good, 32, 257), kErrorDamagedImage},
        {"colours used huge", with(good, 32, 0x40000000u), kErrorDamagedImage},
        {"width 0", with(good, 4, 0), kErrorImageSize},
        {"width negative", with(good, 4, 0xFFFFFFFBu), kErrorImageSize},
        {"width 32770", with(good, 4, 32770), kErrorImageSize},
        {"height 0", with(good, 8, 0), kErrorImageSize},
        {"width x height past 31 bits", with(with(good, 4, 32769), 8, 65536), kErrorImageSize},
        {"rows past block", with(good, 8, 4), kErrorDamagedImage},
        {"table past block", with(Foreign(5, 1, 2), 32, 256), kErrorDamagedImage},
    };
    for (const TCase& c : cases) {
        TFrameBitmap8 frame;
        // Two frames are filled identically, so that after each refused decode, frame can be
        // compared byte for byte with before.
        Fill(frame, 2, 2, 9);
        TFrameBitmap8 before;
        Fill(before, 2, 2, 9);
        EXPECT_EQ(DecodeDib(c.Block.data(), c.Block.size(), frame), c.Error) << c.Name;
        EXPECT_EQ(frame.Width(), 2) << c.Name;
        EXPECT_EQ(frame.Height(), 2) << c.Name;
        EXPECT_EQ(0, std::memcmp(frame.PixelData(), before.PixelData(), 4)) << c.Name;
        EXPECT_EQ(0, std::memcmp(frame.Palette(), before.Palette(), 1024)) << c.Name;
        EXPECT_EQ(0, std::memcmp(frame.SourcePalette(), before.SourcePalette(), 1024)) << c.Name;
    }
    TFrameBitmap8 frame;
    EXPECT_EQ(DecodeDib(nullptr, 0, frame), kErrorDamagedImage);
}

TEST(DibCodec, AcceptsTheWidestFrameAndBlocksRoundedUp) {
    // The widest accepted frame has width 32769, one table entry and a 32772-byte stride. Fifteen
    // extra trailing bytes must not make the block count as damaged.
    std::vector<uint8_t> b = Foreign(32769, 1, 1);
    b.resize(b.size() + 15, 0xCD);
    TFrameBitmap8 frame;
    ASSERT_EQ(DecodeDib(b.data(), b.size(), frame), "");
    EXPECT_EQ(frame.Width(), 32769);
    // Pixel 32768 of stored row 0 holds 32768 + 0, whose low byte is 0.
    EXPECT_EQ(frame.PixelData()[32768], uint8_t(32768 & 0xFF));
}

TEST(DibCodec, BlockSizeRefusesWhatWouldNotFit32Bits) {
    // DibBlockSize(3, 2) is 40 + 1024 + 2*4. A zero width gives 0. For 65536 x 65536 the pixels
    // alone need 2^32 bytes, more than 32 bits can hold, so the result is 0.
    EXPECT_EQ(DibBlockSize(3, 2), 1072u);
    EXPECT_EQ(DibBlockSize(0, 2), 0u);
    EXPECT_EQ(DibBlockSize(65536, 65536), 0u);
}

} // namespace
