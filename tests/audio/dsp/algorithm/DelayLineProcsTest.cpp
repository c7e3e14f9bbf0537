/*
 * Checks the power-of-two ring buffer first, then the two delay lines built on it. Samples enter a
 * ring through Write or the raw pointer and are read back by their distance from the newest one.
 * The delay tests size and clear the rings, set gains and delay, feed a single impulse and measure
 * where it comes out: the feedback line returns it one frame later than the feed-forward line does
 * for the same delay. Rings must be sized before frames are processed, and the impulse helpers
 * work on one channel.
 */
#include "audio/dsp/algorithm/FeedForwardDelayProc.h"
#include "audio/dsp/algorithm/FeedbackDelayProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vesk::Audio::DSP::Algorithm;
using Ring = Vesk::Core::TCircularBuffer<double>;

namespace {

TEST(CircularBufferTest, SetSizeRoundsUpToAPowerOfTwo)
{
    // The smallest ring that is not empty has 2 slots, so a request of 1 gives 2. The largest size
    // is itself a power of two and is returned unchanged.
    const struct {
        int32_t request;
        int32_t size;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {1000, 1024}, {1025, 2048}, {Ring::kMaxSize, Ring::kMaxSize}};
    for (const auto& c : cases) {
        EXPECT_EQ(Ring::RoundSize(c.request), c.size) << c.request;
    }
    Ring ring;
    ASSERT_TRUE(ring.SetSize(5));
    EXPECT_EQ(ring.GetSize(), 8);
    // The mask is the size less one, so an index wraps with a bitwise and: 9 & 7 = 1.
    EXPECT_EQ(ring.GetMask(), 7);
    ASSERT_TRUE(ring.SetSize(0));
    EXPECT_EQ(ring.GetData(), nullptr);
    EXPECT_FALSE(ring.SetSize(Ring::kMaxSize + 1));
    EXPECT_EQ(ring.GetSize(), 0);
}

TEST(CircularBufferTest, ASizeThatRoundsToThePresentOneKeepsSamplesAndPosition)
{
    Ring ring;
    ASSERT_TRUE(ring.SetSize(8));
    ring.Clear();
    ring.Write(1.0);
    ring.Write(2.0);
    // 7 rounds up to the 8 slots already there, so the samples and the write position stay as they
    // are.
    ASSERT_TRUE(ring.SetSize(7));
    EXPECT_EQ(ring.GetWritePosition(), 2);
    EXPECT_EQ(ring.Read(0), 2.0);
    EXPECT_EQ(ring.Read(1), 1.0);
}

// Reads each distance from 0 to size - 1, which reaches every slot once. An empty ring counts as
// all zeros.
bool ReadsZerosEverywhere(const Ring& ring)
{
    for (int32_t d = 0; d < ring.GetSize(); ++d) {
        if (ring.Read(d) != 0.0)
            return false;
    }
    return true;
}

// Sizes below a page take heap storage, larger ones mapped pages: both must behave alike.
TEST(CircularBufferTest, StorageReadsZerosUntilWrittenAndCopiesAndGrowsWithItsSamples)
{
    for (const int32_t size : {8, 4096, 65536}) {
        SCOPED_TRACE(size);
        Ring fresh;
        ASSERT_TRUE(fresh.SetSize(size));
        EXPECT_TRUE(ReadsZerosEverywhere(fresh));
        EXPECT_TRUE(ReadsZerosEverywhere(Ring(fresh)));
        ASSERT_TRUE(fresh.Reserve(size * 4));
        EXPECT_TRUE(ReadsZerosEverywhere(fresh));

        // Written through the pointer, then through Write: both must count for Clear and copies.
        Ring ring;
        ASSERT_TRUE(ring.SetSize(size));
        // The write position is the slot of the newest sample, and reading d steps back goes to
        // (position - d) & mask. With 8 slots and position 0, Read(1) goes to slot -1 & 7 = 7, the
        // last one, written here.
        ring.GetData()[size - 1] = 3.0;
        Ring copy(ring);
        EXPECT_NE(copy.GetData(), ring.GetData());
        EXPECT_EQ(copy.Read(1), 3.0);
        ring.Clear();
        EXPECT_TRUE(ReadsZerosEverywhere(ring));
        ring.Write(5.0);
        Ring assigned;
        assigned = ring;
        EXPECT_EQ(assigned.Read(0), 5.0);
        // Reserve keeps the samples while the storage grows; ResizeInPlace, called next, leaves a
        // ring that reads zeros.
        ASSERT_TRUE(ring.Reserve(size * 2));
        EXPECT_EQ(ring.Read(0), 5.0);
        ASSERT_TRUE(ring.ResizeInPlace(size * 2));
        EXPECT_TRUE(ReadsZerosEverywhere(ring));
        ring.Write(7.0);
        ring.Clear();
        EXPECT_TRUE(ReadsZerosEverywhere(ring));
    }
}

// The output of a line fed one impulse, frames 0 .. n - 1.
template <class Proc>
std::vector<double> ImpulseResponse(Proc& proc, int n)
{
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        double frame = i == 0 ? 1.0 : 0.0;
        // The frame is processed in place and holds one sample per channel, so proc must have
        // exactly one channel.
        proc.ProcessFrame(&frame);
        out.push_back(frame);
    }
    return out;
}

// The centre of gravity of a response's first lobe: the delay of an
// interpolated impulse.
double DelayOf(const std::vector<double>& response)
{
    // Each frame number is weighted by its output: a response of 0, 0.5, 0.5 gives (0.5 + 1.0) /
    // 1.0 = 1.5 frames. A silent response gives -1, which matches none of the delays tested.
    double sum = 0.0, weighted = 0.0;
    for (size_t i = 0; i < response.size(); ++i) {
        sum += response[i];
        weighted += response[i] * static_cast<double>(i);
    }
    return sum != 0.0 ? weighted / sum : -1.0;
}

// Sizes the rings of proc for delays up to length frames and clears them; the line then
// outputs its wet signal only. False when the rings cannot be sized.
template <class Proc>
bool MakeWetOnly(Proc& proc, double length)
{
    // The loop gain is left alone: a test of the feedback line sets it after this call.
    if (!proc.rings.SizeFor(length))
        return false;
    proc.rings.Clear();
    proc.dryGain = 0.0;
    proc.wetGain = 1.0;
    return true;
}

TEST(DelayLineProcsTest, FeedbackLoopDelayIsWholePlusOnePlusFraction)
{
    // The int(delay) + 3 frames taken hold the whole first pass and nothing of the second, which
    // would shift the centre. For 1.25 the loop is 2.25 frames: the first pass falls on frames 2
    // and 3, the second starts at frame 4, and 4 frames are taken, 0 to 3.
    for (double delay : {1.0, 1.25, 3.0, 3.5, 9.75}) {
        FeedbackDelayProc<double> proc(1);
        ASSERT_TRUE(MakeWetOnly(proc, 16.0));
        proc.SetDelay(delay);
        proc.loopGain = 1.0;
        // The wet output shows the first pass round the loop only: the impulse one
        // loop later.
        std::vector<double> out = ImpulseResponse(proc, static_cast<int>(delay) + 3);
        EXPECT_NEAR(DelayOf(out), delay + 1.0, 1e-12) << delay;
    }
    // D = 0: the sample written one frame earlier comes back; the feed-forward
    // line reads the frame's own input.
    FeedbackDelayProc<double> feedback(1);
    FeedForwardDelayProc<double> forward(1);
    ASSERT_TRUE(MakeWetOnly(feedback, 4.0));
    ASSERT_TRUE(MakeWetOnly(forward, 4.0));
    feedback.loopGain = 0.5;
    // With the loop one frame long the impulse comes back halved in each frame: nothing at frame
    // 0, then 0.5, then 0.25.
    EXPECT_EQ(ImpulseResponse(feedback, 3), (std::vector<double>{0.0, 0.5, 0.25}));
    EXPECT_EQ(ImpulseResponse(forward, 2), (std::vector<double>{1.0, 0.0}));
}

TEST(DelayLineProcsTest, FeedForwardDelayIsWholePlusFraction)
{
    for (double delay : {0.0, 0.5, 1.0, 4.25, 15.0}) {
        FeedForwardDelayProc<double> proc(1);
        ASSERT_TRUE(MakeWetOnly(proc, 16.0));
        proc.SetDelay(delay);
        // 20 frames reach past the longest delay tested, 15.
        std::vector<double> out = ImpulseResponse(proc, 20);
        EXPECT_NEAR(DelayOf(out), delay, 1e-12) << delay;
    }
}

TEST(DelayLineProcsTest, WithoutLoopGainTheInputIsStillWrittenAndTheOutputIsDry)
{
    FeedbackDelayProc<double> proc(1);
    ASSERT_TRUE(proc.rings.SizeFor(4.0));
    proc.rings.Clear();
    proc.dryGain = 0.5;
    proc.wetGain = 1.0;
    double frame = 0.8;
    proc.ProcessFrame(&frame);
    EXPECT_EQ(frame, 0.4);
    // The ring holds the input before the dry gain: 0.8 is stored while 0.8 * 0.5 = 0.4 goes out.
    EXPECT_EQ(proc.rings[0].Read(0), 0.8);
}

TEST(DelayLineProcsTest, ADecayingFeedbackTailEndsInExactZeros)
{
    FeedbackDelayProc<double> proc(1);
    ASSERT_TRUE(MakeWetOnly(proc, 2.0));
    proc.loopGain = 0.5;
    // The loop is one frame long and halves the value each time, so it nears the smallest normal
    // double, 2^-1022, after about 1000 frames. 4000 frames go well beyond that, where plain
    // halving would pass through subnormal numbers; neither the output nor the ring may show one.
    std::vector<double> out = ImpulseResponse(proc, 4000);
    for (double v : out)
        EXPECT_TRUE(v == 0.0 || std::fpclassify(v) == FP_NORMAL);
    EXPECT_EQ(out.back(), 0.0);
    const Ring& ring = proc.rings[0];
    for (int32_t i = 0; i < ring.GetSize(); ++i)
        EXPECT_TRUE(ring.GetData()[i] == 0.0 || std::fpclassify(ring.GetData()[i]) == FP_NORMAL);
}

TEST(DelayLineProcsTest, GrowingTheRingsKeepsTheChannelsThatRemain)
{
    FeedForwardDelayProc<double> proc(2);
    ASSERT_TRUE(proc.rings.SizeFor(3.0));
    proc.rings.Clear();
    double frame[2] = {0.25, -0.5};
    proc.ProcessFrame(frame);
    // Adding a channel keeps the samples of the first two. The third ring comes without storage,
    // hence its size of 0.
    proc.rings.Resize(3);
    ASSERT_EQ(proc.rings.GetCount(), 3);
    EXPECT_EQ(proc.rings[0].Read(0), 0.25);
    EXPECT_EQ(proc.rings[1].Read(0), -0.5);
    EXPECT_EQ(proc.rings[2].GetSize(), 0);

    // A copy continues the same tail.
    FeedForwardDelayProc<double> copy = proc;
    EXPECT_EQ(copy.rings[1].Read(0), -0.5);
    EXPECT_NE(copy.rings[1].GetData(), proc.rings[1].GetData());
}

TEST(DelayLineProcsTest, SizingRefusesDelaysNoRingCanHold)
{
    TDelayRings<double> rings(1);
    EXPECT_TRUE(rings.SizeFor(4.4));
    EXPECT_EQ(rings[0].GetSize(), 8); // round(4.4) + 1 = 5 -> 8
    // A refused delay also empties the rings: the 8 slots from the call before are gone, not kept.
    EXPECT_FALSE(rings.SizeFor(-1.0));
    EXPECT_EQ(rings[0].GetSize(), 0);
    EXPECT_FALSE(rings.SizeFor(std::nan("")));
    EXPECT_FALSE(rings.SizeFor(1e12));
    // A delay beyond any ring is held at the largest ring size, since converting 1e300 to an
    // integer directly would be undefined.
    const CSplitDelay split = CSplitDelay::From(1e300);
    EXPECT_EQ(split.whole, Ring::kMaxSize);
}

} // namespace
