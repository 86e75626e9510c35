/*
 * Checks TMemory, a resizable byte block whose Read and Write take an offset and a count and move
 * only the part that lies inside the block. Both return how many bytes moved. The static FillLongs
 * and the free OffsetAddress helper are checked as well.
 */
#include "imaging/apMemory.h"

#include <climits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A 10-byte block holding 0..9.
void FillCounting(TMemory& memory) {
    ASSERT_TRUE(memory.SetSize(10));
    // Byte i holds i, so a byte taken from the wrong offset shows in its value.
    for (int i = 0; i < 10; ++i)
        memory.Data()[i] = static_cast<uint8_t>(i);
}

} // namespace

TEST(TMemory, NewBlockIsEmptyAndClampsEverything) {
    TMemory memory;
    EXPECT_EQ(memory.Size(), 0);
    EXPECT_EQ(memory.Data(), nullptr);
    EXPECT_EQ(memory.AddressAt(5), nullptr);
    uint8_t byte = 7;
    EXPECT_EQ(memory.Write(&byte, 0, 1), 0);
    EXPECT_EQ(memory.Read(&byte, 0, 1), 0);
}

TEST(TMemory, SetSizeKeepsContentsOnlyForTheSameSize) {
    TMemory memory;
    FillCounting(memory);
    const uint8_t* block = memory.Data();
    // The same size keeps the block's address as well as its contents.
    EXPECT_TRUE(memory.SetSize(10));
    EXPECT_EQ(memory.Data(), block);
    EXPECT_EQ(memory.Data()[9], 9);

    // Size 0 frees the data, and a negative size then fails and leaves the block empty.
    EXPECT_TRUE(memory.SetSize(0));
    EXPECT_EQ(memory.Data(), nullptr);
    EXPECT_FALSE(memory.SetSize(-1));
    EXPECT_EQ(memory.Size(), 0);
    EXPECT_EQ(memory.Data(), nullptr);
}

TEST(TMemory, WriteAndReadAreCutToTheBlock) {
    struct Case {
        int32_t offset, count, moved;
    };
    // For example, offset 8 with count 5 moves 2 of the 10 bytes. Offset 5 with INT_MAX moves 5
    // without the sum overflowing. A negative offset or count moves nothing.
    const Case cases[] = {
        {0, 10, 10},      {3, 4, 4},  {8, 5, 2},  {9, 1, 1},       {10, 1, 0},
        {0, 0, 0},        {0, -3, 0}, {-1, 5, 0}, {5, INT_MAX, 5}, {INT_MAX, INT_MAX, 0},
        {INT_MIN, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " count " << c.count);
        TMemory memory;
        FillCounting(memory);
        std::vector<uint8_t> source(64, 0xAA);
        EXPECT_EQ(memory.Write(source.data(), c.offset, c.count), c.moved);
        for (int i = 0; i < 10; ++i) {
            // The written bytes are exactly offset to offset + moved - 1, and all others keep
            // their counting value.
            const bool written = c.moved > 0 && i >= c.offset && i < c.offset + c.moved;
            EXPECT_EQ(memory.Data()[i], written ? 0xAA : i) << "byte " << i;
        }

        FillCounting(memory);
        std::vector<uint8_t> target(64, 0xEE);
        EXPECT_EQ(memory.Read(target.data(), c.offset, c.count), c.moved);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(target[i], i < c.moved ? c.offset + i : 0xEE) << "byte " << i;
    }
}

TEST(TMemory, FillLongsWritesWordsAtAnyByteOffset) {
    uint8_t buffer[12];
    std::memset(buffer, 0, sizeof buffer);
    // Offset 1 leaves the words unaligned. The expected bytes put the low byte first, and bytes 9
    // to 11 stay zero.
    EXPECT_TRUE(TMemory::FillLongs(buffer, 1, 0x04030201u, 2));
    const uint8_t expected[12] = {0, 1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);

    // A zero count or a negative offset returns false and writes nothing.
    EXPECT_FALSE(TMemory::FillLongs(buffer, 0, 0xFFFFFFFFu, 0));
    EXPECT_FALSE(TMemory::FillLongs(buffer, -1, 0xFFFFFFFFu, 1));
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);
}

TEST(TMemory, OffsetAddressKeepsNullNull) {
    uint8_t bytes[4];
    EXPECT_EQ(OffsetAddress(bytes, 3), bytes + 3);
    // Offsetting null gives null, not a pointer 3 bytes past null.
    EXPECT_EQ(OffsetAddress(static_cast<uint8_t*>(nullptr), 3), nullptr);
}
