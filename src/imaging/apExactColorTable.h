#pragma once

#include <cstdint>
#include <cstring>

// A palette's entry colours by exact value (red + 256 * green + 65536 * blue),
// keeping the lowest index of each colour. Most remaps follow moves, swaps,
// flips and sorts, where every old colour is still in the new palette: the
// nearest-entry searches answer those colours with one probe here.
class TExactColorTable {
public:
    explicit TExactColorTable(const uint8_t* entries) {
        std::memset(m_keys, 0xFF, sizeof m_keys);
        for (int i = 0; i < 256; ++i) {
            const uint8_t* e = entries + i * 4;
            const uint32_t color = e[0] | (e[1] << 8) | (e[2] << 16);
            uint32_t slot = HashSlot(color);
            while (m_keys[slot] != kEmptySlot && m_keys[slot] != color)
                slot = (slot + 1) & (kHashSlots - 1);
            if (m_keys[slot] == kEmptySlot) {
                m_keys[slot] = color;
                m_indices[slot] = static_cast<uint8_t>(i);
            }
        }
    }

    // The lowest index holding color (bits above the colour ignored), or -1.
    int Find(uint32_t color) const {
        color &= 0xFFFFFFu;
        uint32_t slot = HashSlot(color);
        while (m_keys[slot] != kEmptySlot) {
            if (m_keys[slot] == color)
                return m_indices[slot];
            slot = (slot + 1) & (kHashSlots - 1);
        }
        return -1;
    }

private:
    static constexpr int kHashSlots = 1024; // power of two, at most a quarter full
    static constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

    static uint32_t HashSlot(uint32_t color) { return (color * 0x9E3779B1u) >> 22; }

    uint32_t m_keys[kHashSlots];
    uint8_t m_indices[kHashSlots];
};
