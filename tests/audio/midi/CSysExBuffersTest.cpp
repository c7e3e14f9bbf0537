#include "audio/midi/CSysExBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/allocation/CAllocationCounter.h"

namespace Vesk::Audio::MIDI {
namespace {

using TestSupport::CAllocationCounter;

std::vector<std::uint8_t> Bytes(CSysExBuffers::CBuffer& buffer)
{
    return std::vector<std::uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

void Fill(CSysExBuffers::CBuffer& buffer, int count, std::uint8_t first)
{
    for (int i = 0; i < count; ++i)
        buffer.Append(static_cast<std::uint8_t>(first + i));
}

// Messages within the room are kept without the heap; a longer one moves its buffer to the heap
// with every byte, the other buffers keep theirs, and swapping and clearing hand the bytes over
// without allocating.
TEST(SysExBuffers, MessagesFillTheRoomAndALongerOneMovesToTheHeapWhole)
{
    CSysExBuffers buffers(3, 8);
    ASSERT_EQ(buffers.GetCount(), 3);
    {
        CAllocationCounter counter;
        Fill(buffers[0], 8, 0x10);
        Fill(buffers[1], 3, 0x40);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
    EXPECT_EQ(Bytes(buffers[0]), (std::vector<std::uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}));
    Fill(buffers[0], 4, 0x18); // beyond the room
    ASSERT_EQ(buffers[0].GetSize(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(buffers[0].GetData()[i], 0x10 + i) << i;
    EXPECT_EQ(Bytes(buffers[1]), (std::vector<std::uint8_t>{0x40, 0x41, 0x42}));
    {
        CAllocationCounter counter;
        buffers.Swap(0, 1);
        EXPECT_EQ(buffers[0].GetSize(), 3u);
        EXPECT_EQ(buffers[0].GetData()[2], 0x42);
        EXPECT_EQ(buffers[1].GetSize(), 12u);
        EXPECT_EQ(buffers[1].GetData()[11], 0x1B);
        buffers[1].Clear();
        Fill(buffers[1], 12, 0x20); // the grown room is kept
        buffers[0].Clear();
        Fill(buffers[0], 8, 0x30);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
    EXPECT_EQ(buffers[1].GetData()[11], 0x2B);
    EXPECT_EQ(buffers[0].GetData()[7], 0x37);

    buffers.Add();
    ASSERT_EQ(buffers.GetCount(), 4);
    Fill(buffers[3], 8, 0x50);
    EXPECT_EQ(buffers[3].GetData()[7], 0x57);
    EXPECT_EQ(buffers[2].GetSize(), 0u);
}

} // namespace
} // namespace Vesk::Audio::MIDI
