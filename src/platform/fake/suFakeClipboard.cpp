/*
 * Keeps clipboard blocks in memory and plays the system's failures from its flags; PutBlock and
 * Put each replace everything held, and GetBlock and Find read it back.
 */
#include "platform/fake/suFakeClipboard.h"

namespace {
constexpr size_t kGranularity = 16;
constexpr uint8_t kFiller = 0xCD;
} // namespace

TClipboardStatus TFakeClipboard::PutBlock(uint32_t format, size_t size, const TBlockWriter& write) {
    if (FailAllocation)
        return TClipboardStatus::NoMemory;
    ++Allocated;
    // The size is rounded up to a multiple of 16 and the block prefilled, so a size of 20 gives a
    // 32-byte block whose last 12 bytes keep the filler.
    std::vector<uint8_t> block((size + kGranularity - 1) / kGranularity * kGranularity, kFiller);
    write(block.data(), size);
    if (HeldOpenByOther) {
        // The block was already counted in Allocated, so this failed put counts it as given back.
        ++Released;
        return TClipboardStatus::CannotOpen;
    }
    Content.clear();
    Content[format] = std::move(block);
    return TClipboardStatus::Ok;
}

TClipboardStatus TFakeClipboard::GetBlock(uint32_t format, const TBlockReader& read) {
    if (HeldOpenByOther)
        return TClipboardStatus::CannotOpen;
    auto it = Content.find(format);
    if (it == Content.end())
        return TClipboardStatus::NoData;
    if (FailLock)
        return TClipboardStatus::NoMemory;
    ++Reads;
    read(it->second.data(), it->second.size());
    return TClipboardStatus::Ok;
}

void TFakeClipboard::Put(uint32_t format, std::vector<uint8_t> block) {
    Content.clear();
    Content[format] = std::move(block);
}

const std::vector<uint8_t>* TFakeClipboard::Find(uint32_t format) const {
    auto it = Content.find(format);
    return it == Content.end() ? nullptr : &it->second;
}
