/*
 * Checks how a buffer of MIDI records is written as a "count" integer and an "events" block, and
 * read back. Each entry takes 12 bytes: four message bytes, then the time as a little-endian
 * double. Port and size are not stored, so on reading the port is lost and the size is worked out
 * again. RoundTrip carries a buffer through the binary form and back, while the tests of bad input
 * build their blocks by hand.
 */
#include "audio/midi/CMIDIDataSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "framework/core/serialization/CMemDataObject.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::MIDI {
namespace {

using Serialization::CMemDataObject;
using TestSupport::MIDI::MakeEvent;

// Four message bytes must be passed to make a full 12-byte entry; the length is not checked.
std::vector<unsigned char> Entry(std::vector<unsigned char> bytes, double time)
{
    unsigned char t[8];
    std::memcpy(t, &time, 8); // the test machine is little-endian, as the format is
    bytes.insert(bytes.end(), t, t + 8);
    return bytes;
}

std::vector<unsigned char> EventsBytes(const CMemDataObject& data)
{
    unsigned char* raw = nullptr;
    std::int32_t size = 0;
    if (!data.ReadData("events", raw, size))
        return {};
    // ReadData hands over an array that the caller must free; the smart pointer does so after the
    // bytes are copied out.
    std::unique_ptr<unsigned char[]> owned(raw);
    return std::vector<unsigned char>(raw, raw + size);
}

// Writes the buffer, carries it through a real binary "VsMm" block and reads it back.
CBufferMIDITarget RoundTrip(CBufferMIDITarget& source, bool* result = nullptr)
{
    CMemDataObject written;
    EXPECT_TRUE(CMIDIDataSerializer(&source).Serialize(written));
    std::vector<unsigned char> block(written.GetBinarySize());
    std::size_t size = block.size();
    EXPECT_TRUE(written.WriteBinary(block.data(), size));
    EXPECT_EQ(0, std::memcmp(block.data(), "VsMm", 4));
    CMemDataObject received;
    EXPECT_TRUE(received.ReadBinary(block.data(), size));
    CBufferMIDITarget target(0);
    const bool ok = CMIDIDataSerializer(&target).DeSerialize(received);
    if (result != nullptr)
        *result = ok;
    return target;
}

TEST(CMIDIDataSerializerTest, EntryBytesAreExact)
{
    CBufferMIDITarget buffer(4);
    buffer.ReceiveEvent(MakeEvent({0x90, 0x3C, 0x64}, 3, 17.5));
    buffer.ReceiveEvent(MakeEvent({0xF8}, 1, -1.0));
    // This call also sorts, which is why -1.0 comes out before 17.5 below. The limited view holds
    // only the -1.0 record, yet both are written.
    buffer.SetEndTime(0); // the view's limit does not matter
    CMemDataObject data;
    EXPECT_TRUE(CMIDIDataSerializer(&buffer).Serialize(data));
    std::int32_t count = 0;
    EXPECT_TRUE(data.ReadInt("count", count));
    EXPECT_EQ(2, count);
    // -1.0 is 0xBFF0000000000000 and 17.5 is 0x4031800000000000, stored lowest byte first. The
    // bytes past a one-byte message are written as zeros.
    const std::vector<unsigned char> expected = {0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xBF,
                                                 0x90, 0x3C, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x31, 0x40};
    EXPECT_EQ(expected, EventsBytes(data));
}

TEST(CMIDIDataSerializerTest, RoundTripThroughBinaryBlock)
{
    CBufferMIDITarget empty(0);
    bool ok = false;
    EXPECT_EQ(0, RoundTrip(empty, &ok).GetCount());
    EXPECT_TRUE(ok);

    CBufferMIDITarget buffer(8);
    buffer.ReceiveEvent(MakeEvent({0x90, 0x3C, 0x64}, 3, 17.5, -2));
    buffer.ReceiveEvent(MakeEvent({0xF8}, 1, 20.0));
    buffer.ReceiveEvent(MakeEvent({0xF0, 0x43, 0x10, 0x4C}, 4, 30.0));
    // The three pieces of this run share one time, so the message survives only if equal times
    // keep their order.
    buffer.ReceiveEvent(MakeEvent({0x00, 0x00, 0x7E, 0x00}, 4, 30.0));
    buffer.ReceiveEvent(MakeEvent({0xF7}, 4, 30.0));
    buffer.ReceiveEvent(MakeEvent({0x3C, 0x64}, 2, 31.0));
    const CBufferMIDITarget back = RoundTrip(buffer, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(6, back.GetCount());
    // Lengths are worked out from the first byte: 0x90 and 0xF8 give 3, while 0xF0, 0xF7 and data
    // bytes give 4. The clock sent with one byte therefore returns with 3, and the last record,
    // sent with 2, returns with 4.
    const int lengths[] = {3, 3, 4, 4, 4, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lengths[i], back.GetAt(i).GetSize()) << i;
        EXPECT_EQ(-1, back.GetAt(i).GetPort()) << i;
        EXPECT_EQ(buffer.GetAt(i).GetTime(), back.GetAt(i).GetTime()) << i;
        EXPECT_EQ(0, std::memcmp(buffer.GetAt(i).GetData(), back.GetAt(i).GetData(), 4)) << i;
    }
    EXPECT_TRUE(back.IsSorted());
}

TEST(CMIDIDataSerializerTest, FarTimesSurviveARoundTrip)
{
    // Times far from the block, in order and out of order: all come back, and the sorted flag
    // follows the order the list was stored in.
    struct Case {
        std::vector<double> times;
        bool sorted;
    };
    const Case cases[] = {
        {{-70000.0, 0.0, 65536.5, 100000.0, 1e9}, true},
        {{100000.0, 3.0}, false},
        {{-1e15, -100000.0}, true},
    };
    for (const Case& c : cases) {
        CBufferMIDITarget buffer(0);
        // No sorting call comes between filling and writing, so {100000, 3} is stored as it
        // arrived and has to come back flagged unsorted.
        for (double t : c.times)
            buffer.ReceiveEvent(MakeEvent({0x90, 0x3C, 0x64}, 3, t));
        const CBufferMIDITarget back = RoundTrip(buffer);
        ASSERT_EQ(static_cast<int>(c.times.size()), back.GetCount()) << c.times[0];
        for (int i = 0; i < back.GetCount(); ++i)
            EXPECT_EQ(c.times[static_cast<std::size_t>(i)], back.GetAt(i).GetTime()) << i;
        EXPECT_EQ(c.sorted, back.IsSorted()) << c.times[0];
    }
}

TEST(CMIDIDataSerializerTest, ShortOrMissingValues)
{
    CMemDataObject data;
    CBufferMIDITarget target(0);
    // A record already in the target shows that a failed read empties it rather than leaving old
    // data.
    target.ReceiveEvent(MakeEvent({0x90}, 3, 1));
    // Nothing at all: false and empty.
    EXPECT_FALSE(CMIDIDataSerializer(&target).DeSerialize(data));
    EXPECT_EQ(0, target.GetCount());

    EXPECT_TRUE(data.WriteInt("count", 5));
    EXPECT_FALSE(CMIDIDataSerializer(&target).DeSerialize(data));
    EXPECT_EQ(0, target.GetCount());

    std::vector<unsigned char> block;
    for (int i = 0; i < 3; ++i) {
        const std::vector<unsigned char> entry = Entry({0x90, 1, 2, 0}, i);
        block.insert(block.end(), entry.begin(), entry.end());
    }
    // 40 / 12 gives 3 whole entries, so 3 are read although count still says 5; the surplus bytes
    // are ignored and the read succeeds.
    block.resize(40); // three entries and four surplus bytes
    EXPECT_TRUE(data.WriteData("events", block.data(), block.size()));
    EXPECT_TRUE(CMIDIDataSerializer(&target).DeSerialize(data));
    EXPECT_EQ(3, target.GetCount());

    // A negative count reads as zero even though the block is still there, and the 3 records of
    // the last read are gone.
    EXPECT_TRUE(data.WriteInt("count", -7));
    EXPECT_TRUE(CMIDIDataSerializer(&target).DeSerialize(data));
    EXPECT_EQ(0, target.GetCount());
}

TEST(CMIDIDataSerializerTest, HostileInputIsBounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<unsigned char> block;
    for (double t : {1.0, nan, inf, -inf, 1e12, -1e12, 5.0, 2.0}) {
        const std::vector<unsigned char> entry = Entry({0x90, 1, 2, 0}, t);
        block.insert(block.end(), entry.begin(), entry.end());
    }
    CMemDataObject data;
    EXPECT_TRUE(data.WriteInt("count", 8));
    EXPECT_TRUE(data.WriteData("events", block.data(), block.size()));
    CBufferMIDITarget target(0);
    EXPECT_TRUE(CMIDIDataSerializer(&target).DeSerialize(data));
    // Only the times that are not finite are refused; the rest keep the stream's order.
    ASSERT_EQ(5, target.GetCount());
    const double stored[] = {1.0, 1e12, -1e12, 5.0, 2.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stored[i], target.GetAt(i).GetTime()) << i;
    // Out of order as sent: the buffer sorts before it is read.
    EXPECT_FALSE(target.IsSorted());
    // A negative end sets no limit but still sorts, which puts -1e12 first.
    target.SetEndTime(-1);
    const double sorted[] = {-1e12, 1.0, 2.0, 5.0, 1e12};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sorted[i], target.GetEvents().GetAt(i).GetTime()) << i;

    // A huge count with a huge block takes no more than the cap.
    const int many = CMIDIDataSerializer::kMaxEventsPerMessage + 100;
    std::vector<unsigned char> big(static_cast<std::size_t>(many) * 12, 0);
    // The block holds 100 entries more than the cap, so neither it nor the count sets the result.
    // In 32 bits, this count times 12 would overflow. The target held five records before and ends
    // with exactly the cap, so reading replaces and does not append.
    EXPECT_TRUE(data.WriteInt("count", std::numeric_limits<std::int32_t>::max()));
    EXPECT_TRUE(data.WriteData("events", big.data(), big.size()));
    EXPECT_TRUE(CMIDIDataSerializer(&target).DeSerialize(data));
    EXPECT_EQ(CMIDIDataSerializer::kMaxEventsPerMessage, target.GetCount());
}

} // namespace
} // namespace Vesk::Audio::MIDI
