/*
 * Checks a room that holds the samples of a whole set of streams in one block and lends each
 * stream its part. The tests size a vector of streams, lay it out, write marks that name stream
 * and sample, and read them back after further layouts, resizes and copies; a wrong mark shows an
 * overlap or lost samples. One test asks the system which memory pages are resident, to tell a
 * clear that writes from one that does not.
 */
#include "audio/dsp/core/CAudioStreamsRoom.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

using namespace Vesk::Audio::DSP;

namespace {

using CStreams = Vesk::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// Marks differ between streams as long as sample stays below 10000: Mark(1, 63) is 20063. The + 1
// keeps stream 0 away from zero, so a mark is never taken for a cleared sample. The values used
// here are whole numbers that a float holds exactly.
float Mark(int32_t stream, int32_t sample)
{
    return static_cast<float>(stream + 1) * 10000.0f + static_cast<float>(sample);
}

void WriteMarks(CStreams& streams)
{
    for (int32_t s = 0; s < streams.GetCount(); ++s) {
        CDynamicAudioStream& stream = streams.GetVector()[s];
        float* samples = stream.GetSamplesForWriting();
        for (int32_t k = 0; k < stream.GetSamplesCount(); ++k)
            samples[k] = Mark(s, k);
    }
}

// Every stream of the set lent its own room: count samples on a 64-byte line, and no stream's
// samples on a line of another's.
void ExpectSeparateAndAligned(const CStreams& streams, int32_t count)
{
    std::vector<uintptr_t> starts;
    for (int32_t s = 0; s < streams.GetCount(); ++s) {
        const CDynamicAudioStream& stream = streams.GetVector()[s];
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(stream.IsLent()) << "stream " << s;
        ASSERT_EQ(stream.GetSamplesCount(), count) << "stream " << s;
        const auto start = reinterpret_cast<uintptr_t>(stream.GetSamples());
        EXPECT_EQ(start % 64, 0u) << "stream " << s;
        starts.push_back(start);
    }
    // The length is rounded up to whole 64-byte lines: 17 floats are 68 bytes and take 128, 100
    // floats are 400 bytes and take 448.
    const uintptr_t span = (static_cast<uintptr_t>(count) * sizeof(float) + 63) / 64 * 64;
    for (size_t a = 0; a < starts.size(); ++a) {
        for (size_t b = a + 1; b < starts.size(); ++b) {
            // Either stream may come first in memory, so both orders are accepted.
            EXPECT_TRUE(starts[a] + span <= starts[b] || starts[b] + span <= starts[a]) << a << " overlaps " << b;
        }
    }
}

// How many of the pages under [samples, samples + count) are resident.
int ResidentPages(const float* samples, int32_t count)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore takes only a page-aligned address, so the range starts at the page that holds the
    // first sample. With 4096-byte pages, 4096 floats that start 64 bytes into a page touch 5
    // pages, not 4.
    const uintptr_t first = reinterpret_cast<uintptr_t>(samples) / page * page;
    const uintptr_t end = reinterpret_cast<uintptr_t>(samples + count);
    std::vector<unsigned char> pages((end - first + page - 1) / page);
    // The -1 makes a failed query fail the tests, which expect either exactly 0 or more than 0.
    if (mincore(reinterpret_cast<void*>(first), end - first, pages.data()) != 0)
        return -1;
    int resident = 0;
    // Only the lowest bit of each byte says whether the page is resident.
    for (unsigned char p : pages)
        resident += p & 1;
    return resident;
}

} // namespace

TEST(AudioStreamsRoomTest, EachStreamOfASetGetsItsOwnAlignedSamplesThatReadZero)
{
    struct SCase {
        int32_t streams;
        int32_t count;
    };
    // The lengths sit around the rounding borders: 512 floats fill whole lines, 17 are one more
    // than a line holds, and 4097 are one more than 16 KiB holds.
    for (const SCase c : {SCase{1, 1}, SCase{2, 512}, SCase{3, 100}, SCase{5, 4097}, SCase{16, 17}}) {
        SCOPED_TRACE(testing::Message() << c.streams << " x " << c.count);
        CStreams streams;
        streams.GetVector().SetCount(c.streams, false);
        CAudioStreamsRoom room;
        room.LayOut(streams.GetVector(), c.count);
        ExpectSeparateAndAligned(streams, c.count);
        for (const CDynamicAudioStream& stream : streams.GetVector()) {
            EXPECT_FALSE(stream.IsSilent());
            for (int32_t k = 0; k < c.count; ++k)
                ASSERT_EQ(stream.GetSamples()[k], 0.0f);
        }
        // Writing every sample of every stream leaves each with its own values only.
        WriteMarks(streams);
        for (int32_t s = 0; s < c.streams; ++s)
            for (int32_t k = 0; k < c.count; ++k)
                ASSERT_EQ(streams.GetVector()[s].GetSamples()[k], Mark(s, k)) << s << ", " << k;
    }
}

TEST(AudioStreamsRoomTest, ALayoutAgainAtSetUpKeepsEachStreamsSamplesApart)
{
    CStreams streams;
    streams.GetVector().SetCount(3, false);
    CAudioStreamsRoom room;
    room.LayOut(streams.GetVector(), 100);
    WriteMarks(streams);
    // Stream 2 gives up its marks here, so the next layout has a silent stream to carry over as
    // well as two written ones.
    streams.GetVector()[2].SetSilent(true);

    // More streams (the vector moves them) and longer ones: a new block, the samples in use kept.
    streams.GetVector().SetCount(4, false);
    room.LayOut(streams.GetVector(), 700);
    ExpectSeparateAndAligned(streams, 700);
    for (int32_t s = 0; s < 4; ++s) {
        const float* samples = streams.GetVector()[s].GetSamples();
        EXPECT_FALSE(streams.GetVector()[s].IsSilent()) << s;
        // Streams 0 and 1 keep their 100 marks. Stream 2 was silent, stream 3 is new, and
        // everything from sample 100 on is added room, so all of that must read zero.
        for (int32_t k = 0; k < 700; ++k)
            ASSERT_EQ(samples[k], s < 2 && k < 100 ? Mark(s, k) : 0.0f) << s << ", " << k;
    }

    // Shorter streams stay where they are, with their first samples.
    WriteMarks(streams);
    const float* second = streams.GetVector()[1].GetSamples();
    room.LayOut(streams.GetVector(), 50);
    ExpectSeparateAndAligned(streams, 50);
    EXPECT_EQ(streams.GetVector()[1].GetSamples(), second);
    for (int32_t s = 0; s < 4; ++s)
        for (int32_t k = 0; k < 50; ++k)
            ASSERT_EQ(streams.GetVector()[s].GetSamples()[k], Mark(s, k)) << s << ", " << k;

    // No streams: the block goes.
    streams.GetVector().SetCount(0, true);
    room.LayOut(streams.GetVector(), 50);
    EXPECT_EQ(room.GetBytes(), 0u);
}

TEST(AudioStreamsRoomTest, ClearsWriteNoPageOfAnUnwrittenStreamAndZeroAWrittenOne)
{
    constexpr int32_t kCount = 4096;
    CStreams streams;
    streams.GetVector().SetCount(2, false);
    CAudioStreamsRoom room;
    room.LayOut(streams.GetVector(), kCount);
    // These references stay valid because the vector is not resized again in this test.
    CDynamicAudioStream& resting = streams.GetVector()[0];
    CDynamicAudioStream& written = streams.GetVector()[1];

    // The clears of a path at rest: the flag on and off, a clear, and the same length again.
    resting.SetSilent(true);
    ClearStream(resting, kCount);
    resting.SetSilent(false);
    resting.ZeroSamples();
    resting.Resize(kCount);
    // Fresh memory that was never written has no resident page, so a single page here means that
    // one of the clears wrote zeros over samples that were already zero.
    EXPECT_EQ(ResidentPages(resting.GetSamples(), kCount), 0);

    float* samples = written.GetSamplesForWriting();
    for (int32_t k = 0; k < kCount; ++k)
        samples[k] = 1.0f;
    // This shows that the count does notice written pages; without it the zeros would prove
    // nothing.
    EXPECT_GT(ResidentPages(written.GetSamples(), kCount), 0);
    written.SetSilent(true);
    for (int32_t k = 0; k < kCount; ++k)
        ASSERT_EQ(written.GetSamples()[k], 0.0f) << k;
    // The count rounds outwards to whole pages, so it would also find a page shared with the
    // written neighbour.
    EXPECT_EQ(ResidentPages(resting.GetSamples(), kCount), 0);
}

TEST(AudioStreamsRoomTest, AStreamThatOutgrowsItsSamplesOrIsCopiedOwnsABufferAndSparesItsNeighbours)
{
    CStreams streams;
    streams.GetVector().SetCount(2, false);
    CAudioStreamsRoom room;
    room.LayOut(streams.GetVector(), 64);
    WriteMarks(streams);

    const CDynamicAudioStream copy(streams.GetVector()[0]);
    EXPECT_FALSE(copy.IsLent());
    EXPECT_NE(copy.GetSamples(), streams.GetVector()[0].GetSamples());

    CDynamicAudioStream& grown = streams.GetVector()[0];
    // 1000 samples do not fit the room for 64, so the stream moves to a buffer of its own instead
    // of running on into memory lent to others.
    grown.Resize(1000);
    EXPECT_FALSE(grown.IsLent());
    float* samples = grown.GetSamplesForWriting();
    for (int32_t k = 0; k < 1000; ++k) {
        ASSERT_EQ(samples[k], k < 64 ? Mark(0, k) : 0.0f) << k;
        // The copy has only 64 samples, so later rounds read its sample 0 again rather than go
        // past its end. The read comes between writes to the grown stream, which must not show in
        // the copy.
        ASSERT_EQ(copy.GetSamples()[k < 64 ? k : 0], Mark(0, k < 64 ? k : 0));
        samples[k] = -1.0f;
    }
    for (int32_t k = 0; k < 64; ++k)
        ASSERT_EQ(streams.GetVector()[1].GetSamples()[k], Mark(1, k)) << k;

    // A layout again lends it room once more.
    room.LayOut(streams.GetVector(), 64);
    ExpectSeparateAndAligned(streams, 64);
    // The value comes from the stream's own buffer; the old mark 10063 would mean that the earlier
    // lent samples had come back.
    EXPECT_EQ(streams.GetVector()[0].GetSamples()[63], -1.0f);
}

TEST(AudioStreamsRoomTest, RoomBeyondTheSamplesInUseComesIntoUseZeroedWithoutLeavingTheBlock)
{
    // Delay lines: none in use at first, room for a latency that may grow.
    CStreams lines;
    lines.GetVector().SetCount(2, false);
    CAudioStreamsRoom room;
    // The lines have 0 samples in use and room for 9000, so a later Resize up to 9000 need not
    // allocate or move them.
    room.LayOut(lines.GetVector(), 0, 9000);
    for (CDynamicAudioStream& line : lines.GetVector()) {
        EXPECT_TRUE(line.IsLent());
        EXPECT_GE(line.GetCapacity(), 9000);
        line.SetSilent(true);
    }
    lines.GetVector()[0].Resize(9000);
    // This pointer is kept to show, after the last layout, that the line has not moved.
    float* first = lines.GetVector()[0].GetSamplesForWriting();
    for (int32_t k = 0; k < 9000; ++k) {
        ASSERT_EQ(first[k], 0.0f) << k;
        first[k] = Mark(0, k);
    }
    lines.GetVector()[1].Resize(9000);
    ExpectSeparateAndAligned(lines, 9000);
    for (int32_t k = 0; k < 9000; ++k)
        ASSERT_EQ(lines.GetVector()[1].GetSamples()[k], 0.0f) << k;

    // Less room asked at the next set-up: the lines keep theirs, and their history.
    room.LayOut(lines.GetVector(), 600, 1000);
    EXPECT_GE(lines.GetVector()[0].GetCapacity(), 9000);
    EXPECT_EQ(lines.GetVector()[0].GetSamples(), first);
    // Sample 599 is the last of the 600 still in use.
    EXPECT_EQ(first[599], Mark(0, 599));
}
