#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TFrameBitmap8;

constexpr size_t kDibHeaderSize = 40;
constexpr size_t kDibColorTableSize = 1024;

extern const char* const kErrorNoImageData;
extern const char* const kErrorNoMemory;
extern const char* const kErrorNot256Colors;
extern const char* const kErrorCannotOpenClipboard;
extern const char* const kErrorDamagedImage;
extern const char* const kErrorCompressedImage;
extern const char* const kErrorTopDownImage;
extern const char* const kErrorImageSize;

// An 8-bit frame as a device-independent bitmap block (CF_DIB): a 40-byte
// header, 256 colour-table entries (blue, green, red, 0) and the rows bottom
// row first, each padded to a multiple of 4 bytes. DibBlockSize is 0 for a
// frame whose block would not fit 32 bits; EncodeDib fills a block of exactly
// DibBlockSize bytes. DecodeDib checks the whole block before it touches the
// frame and returns an error text, empty on success.
int64_t DibStride(int64_t width);
size_t DibBlockSize(int width, int height);
void EncodeDib(const TFrameBitmap8& frame, uint8_t* block);
std::string DecodeDib(const uint8_t* block, size_t size, TFrameBitmap8& frame);
