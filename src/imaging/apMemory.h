#pragma once

#include <cstdint>

// A resizable block of bytes whose reads and writes are clamped to the block,
// so no offset or count a caller passes can reach memory outside it.
// OffsetAddress adds an offset to an address and keeps a null address null.
class TMemory {
public:
    TMemory() = default;
    ~TMemory();
    TMemory(const TMemory&) = delete;
    TMemory& operator=(const TMemory&) = delete;

    bool SetSize(int32_t bytes);
    int32_t Size() const { return m_size; }
    uint8_t* Data() { return m_data; }
    const uint8_t* Data() const { return m_data; }

    int32_t Write(const void* source, int32_t offset, int32_t count);
    int32_t Read(void* destination, int32_t offset, int32_t count) const;
    uint8_t* AddressAt(int32_t offset) const;

    static bool FillLongs(void* buffer, int32_t offset, uint32_t value, int32_t count);

private:
    void Free();

    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
};

uint8_t* OffsetAddress(uint8_t* address, intptr_t offset);
const uint8_t* OffsetAddress(const uint8_t* address, intptr_t offset);
