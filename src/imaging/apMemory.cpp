#include "imaging/apMemory.h"

#include <cstring>
#include <new>

TMemory::~TMemory() {
    Free();
}

void TMemory::Free() {
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

// The same byte count keeps the block and its contents, so a frame can change
// shape (4 x 8 to 8 x 4) without losing its pixels. A new block is left
// uninitialised: every caller fills it before reading. A negative size fails
// like an allocation failure: no block, size 0.
bool TMemory::SetSize(int32_t bytes) {
    if (bytes == m_size)
        return true;
    Free();
    if (bytes < 0)
        return false;
    if (bytes == 0)
        return true;
    m_data = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    if (m_data == nullptr)
        return false;
    m_size = bytes;
    return true;
}

// The count is cut with size - offset rather than offset + count so that no
// caller-supplied pair can overflow past the end of the block.
int32_t TMemory::Write(const void* source, int32_t offset, int32_t count) {
    if (count <= 0 || offset < 0 || offset >= m_size || m_data == nullptr || source == nullptr)
        return 0;
    if (count > m_size - offset)
        count = m_size - offset;
    std::memmove(m_data + offset, source, static_cast<size_t>(count));
    return count;
}

int32_t TMemory::Read(void* destination, int32_t offset, int32_t count) const {
    if (count <= 0 || offset < 0 || offset >= m_size || m_data == nullptr || destination == nullptr)
        return 0;
    if (count > m_size - offset)
        count = m_size - offset;
    std::memmove(destination, m_data + offset, static_cast<size_t>(count));
    return count;
}

uint8_t* TMemory::AddressAt(int32_t offset) const {
    return OffsetAddress(m_data, offset);
}

// Words are stored with memcpy because the offset need not be 4-byte aligned.
bool TMemory::FillLongs(void* buffer, int32_t offset, uint32_t value, int32_t count) {
    if (count <= 0 || offset < 0 || buffer == nullptr)
        return false;
    uint8_t* target = static_cast<uint8_t*>(buffer) + offset;
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(target + static_cast<size_t>(i) * 4, &value, 4);
    return true;
}

uint8_t* OffsetAddress(uint8_t* address, intptr_t offset) {
    return address == nullptr ? nullptr : address + offset;
}

const uint8_t* OffsetAddress(const uint8_t* address, intptr_t offset) {
    return address == nullptr ? nullptr : address + offset;
}
