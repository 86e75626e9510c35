#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/suClipboard.h"

// An in-memory clipboard. Blocks are rounded up to 16 bytes with filler, as
// the system rounds its blocks. HeldOpenByOther, FailAllocation and FailLock
// play the failures; Allocated and Released count the blocks written so a
// test can see that a failed put gave its block back.
class TFakeClipboard : public IClipboard {
public:
    TClipboardStatus PutBlock(uint32_t format, size_t size, const TBlockWriter& write) override;
    TClipboardStatus GetBlock(uint32_t format, const TBlockReader& read) override;

    void Put(uint32_t format, std::vector<uint8_t> block);
    const std::vector<uint8_t>* Find(uint32_t format) const;

    bool HeldOpenByOther = false;
    bool FailAllocation = false;
    bool FailLock = false;
    int Allocated = 0;
    int Released = 0;
    int Reads = 0;
    std::map<uint32_t, std::vector<uint8_t>> Content;
};
