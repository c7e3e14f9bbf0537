/*
 * Checks a buffer that takes audio and MIDI in blocks of one size and hands them over in requests
 * of another. The tests push blocks of numbered samples, pop into the worker block and read the
 * values back, so a number tells which push a sample came from. The audio block shows what still
 * waits, the worker block what the last pop handed over. The last test runs both sides at once, on
 * two threads.
 */
#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CAudioStreams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Vesk::Audio::DSP;

namespace {

// A stereo block whose samples count up from first, so that every sample tells where it came from.
struct PushedBlock {
    // The vectors own the samples, while views, streams and data only point into this object. A
    // copy would still point at the first one, and a temporary lasts just until the end of the
    // push call, so the push has to copy what it keeps.
    std::vector<float> left, right;
    CAudioStream views[2];
    CAudioStreams streams{views, 2};
    Vesk::Audio::MIDI::CBufferMIDITarget midi{8};
    CProcessData data;

    PushedBlock(int n, float first, std::vector<double> eventTimes = {})
        : left(static_cast<size_t>(n)), right(static_cast<size_t>(n))
    {
        for (int i = 0; i < n; ++i) {
            left[static_cast<size_t>(i)] = first + static_cast<float>(i);
            // The right channel mirrors the left with its sign turned, so swapped or mismatched
            // channels show up in the values.
            right[static_cast<size_t>(i)] = -(first + static_cast<float>(i));
        }
        views[0].SetSamples(left.data(), n);
        views[1].SetSamples(right.data(), n);
        for (double t : eventTimes) {
            Vesk::Audio::MIDI::CMIDIEvent e;
            e.SetTime(t);
            midi.ReceiveEvent(e);
        }
        data.inputs = &streams;
        data.samplesCount = n;
        data.midiInput = &midi.GetEvents();
    }
};

// The index is not checked here; callers assert samplesCount first.
float WorkerSample(CAsyncBlockBuffer& b, int channel, int index)
{
    return b.GetWorkerBlock().streams.GetAt(channel).GetSamples()[index];
}

} // namespace

TEST(AsyncBlockBufferTest, OverflowDropsOldAudio)
{
    CAsyncBlockBuffer b;
    b.SetupAsyncBlockBuffer(2, 256, 2);
    // Two blocks of 256 fit. The third push still returns true and displaces both of them, not
    // just the oldest: sample 0 is then 2000, not 1000.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b.PushAsyncBlock(PushedBlock(256, 1000.0f * i).data));
    // The third push found no room: only it is left.
    b.PopAsyncBlock(0);
    // A pop of 0 names no size and takes all that waits.
    ASSERT_EQ(b.GetWorkerBlock().samplesCount, 256);
    EXPECT_EQ(WorkerSample(b, 0, 0), 2000.0f);
    EXPECT_EQ(WorkerSample(b, 1, 255), -2255.0f);
}

TEST(AsyncBlockBufferTest, PopsWholeRequestsInOrder)
{
    CAsyncBlockBuffer b;
    b.SetupAsyncBlockBuffer(2, 256, 4);
    b.EnsureAsyncMIDICapacity(8);
    // The events arrive out of time order, so the pop has to choose them by time, not by position.
    b.PushAsyncBlock(PushedBlock(256, 0.0f, {150.0, 10.0}).data);
    b.PopAsyncBlock(512); // not enough yet
    // A request that cannot be met in full hands over nothing and leaves the waiting samples for a
    // later pop.
    EXPECT_EQ(b.GetWorkerBlock().samplesCount, 0);
    EXPECT_EQ(b.GetAudioBlock().samplesCount, 256);

    b.PopAsyncBlock(100);
    ASSERT_EQ(b.GetWorkerBlock().samplesCount, 100);
    EXPECT_EQ(WorkerSample(b, 0, 99), 99.0f);
    ASSERT_EQ(b.GetWorkerBlock().midi.GetCount(), 1); // only the event before 100
    EXPECT_EQ(b.GetWorkerBlock().midi.GetAt(0).GetTime(), 10.0);
    EXPECT_EQ(b.GetAudioBlock().samplesCount, 156);
    ASSERT_EQ(b.GetAudioBlock().midi.GetCount(), 1);
    EXPECT_EQ(b.GetAudioBlock().midi.GetAt(0).GetTime(), 50.0); // 150 rebased by 100

    b.PushAsyncBlock(PushedBlock(256, 256.0f, {5.0}).data);
    // 156 samples wait and 256 arrive, so 412 is the exact total. It spans both pushes, from value
    // 100 to 100 + 411 = 511.
    b.PopAsyncBlock(412);
    ASSERT_EQ(b.GetWorkerBlock().samplesCount, 412);
    EXPECT_EQ(WorkerSample(b, 0, 0), 100.0f);
    EXPECT_EQ(WorkerSample(b, 0, 411), 511.0f);
    ASSERT_EQ(b.GetWorkerBlock().midi.GetCount(), 2);
    EXPECT_EQ(b.GetWorkerBlock().midi.GetAt(1).GetTime(), 161.0); // 5 after the 156 kept
    // An exact pop empties the buffer: the same audio is never handed over twice.
    EXPECT_EQ(b.GetAudioBlock().samplesCount, 0);
    b.PopAsyncBlock(0);
    EXPECT_EQ(b.GetWorkerBlock().samplesCount, 0);
}

TEST(AsyncBlockBufferTest, SkipRestartsTheBufferedAudio)
{
    CAsyncBlockBuffer b;
    b.SetupAsyncBlockBuffer(2, 64, 4);
    b.PushAsyncBlock(PushedBlock(64, 0.0f).data);
    EXPECT_FALSE(b.SkipAsyncSamples(0));
    EXPECT_TRUE(b.SkipAsyncSamples(100));
    EXPECT_EQ(b.GetAudioBlock().samplesCount, 164);
    // A pop now sees the skipped span counted but reads only what the streams hold.
    b.PopAsyncBlock(0);
    EXPECT_EQ(b.GetWorkerBlock().samplesCount, 164);
    EXPECT_TRUE(b.GetWorkerBlock().restartPending);
    // samplesCount includes the 100 skipped samples, so a reader must bound its access by the
    // stream's own count or it runs past the 64 held.
    EXPECT_EQ(b.GetWorkerBlock().streams.GetAt(0).GetSamplesCount(), 64);

    b.PushAsyncBlock(PushedBlock(64, 0.0f).data);
    b.SkipAsyncSamples(0x7FFFFFFF); // saturates instead of wrapping
    b.SkipAsyncSamples(0x7FFFFFFF);
    EXPECT_EQ(b.GetAudioBlock().samplesCount, 0x7FFFFFFF);
    b.PushAsyncBlock(PushedBlock(64, 500.0f).data);
    b.PopAsyncBlock(0);
    ASSERT_EQ(b.GetWorkerBlock().samplesCount, 64); // only the block pushed after the skip
    EXPECT_EQ(WorkerSample(b, 0, 0), 500.0f);
}

TEST(AsyncBlockBufferTest, UnconfiguredSizeAndChannelOverride)
{
    CAsyncBlockBuffer b;
    // A block size of 0 still reserves room: the streams hold no samples but have a capacity of
    // 256.
    b.SetupAsyncBlockBuffer(2, 0, 4);
    EXPECT_EQ(b.GetAudioBlock().streams.GetAt(0).GetSamplesCount(), 0);
    EXPECT_EQ(static_cast<const CDynamicAudioStream&>(b.GetAudioBlock().streams.GetAt(0)).GetCapacity(), 256);

    b.SetAsyncStreamsCount(3); // one more channel than the input brings: it is cleared
    b.PushAsyncBlock(PushedBlock(32, 1.0f).data);
    b.PopAsyncBlock(32);
    ASSERT_EQ(b.GetWorkerBlock().streams.GetCount(), 3);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(WorkerSample(b, 2, i), 0.0f);
    // The right channel starts at -1, so its sample 31 is -32: the added channel has not shifted
    // the others.
    EXPECT_EQ(WorkerSample(b, 1, 31), -32.0f);
    EXPECT_FALSE(b.PushAsyncBlock(CProcessData{}));
}

TEST(AsyncBlockBufferTest, PendingFlagAndPostedCalls)
{
    CAsyncBlockBuffer b;
    b.SetupAsyncBlockBuffer(1, 16, 2);
    EXPECT_TRUE(b.TrySetPending());
    EXPECT_FALSE(b.TrySetPending());
    // The pop takes the pending flag over to the worker's side, which frees it to be set again for
    // the next round.
    b.PopAsyncBlock(0);
    EXPECT_TRUE(b.IsWorkerPending());
    EXPECT_TRUE(b.TrySetPending());

    std::vector<int> order;
    struct Ctx {
        std::vector<int>* order;
        int value;
    } first{&order, 1}, second{&order, 2};
    // The lambda captures nothing and gets its state through the pointer, so first and second must
    // live until the calls have run.
    auto record = [](void* p) {
        auto* c = static_cast<Ctx*>(p);
        c->order->push_back(c->value);
    };
    b.PostCall(&first, record);
    b.PostCall(&second, record);
    b.RunPostedCalls();
    // The second run finds nothing left, so the order stays {1, 2} and no call is repeated.
    b.RunPostedCalls();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The audio thread pushes numbered blocks while a worker pops fixed requests: every popped
// request must be a run of consecutive numbers (never a torn copy), under ASan and TSan.
TEST(AsyncBlockBufferTest, TwoThreadStress)
{
    CAsyncBlockBuffer b;
    b.SetupAsyncBlockBuffer(2, 64, 8);
    std::atomic<bool> done{false};
    std::atomic<int> popped{0};
    std::atomic<int> torn{0};
    std::thread worker([&] {
        while (!done.load()) {
            // 96 is one and a half pushed blocks, so requests keep crossing the border between two
            // pushes.
            b.PopAsyncBlock(96);
            const CAsyncBlock& block = b.GetWorkerBlock();
            if (block.samplesCount == 0) {
                std::this_thread::yield();
                continue;
            }
            const float* left = block.streams.GetAt(0).GetSamples();
            const float* right = block.streams.GetAt(1).GetSamples();
            for (int i = 1; i < block.samplesCount; ++i)
                if (left[i] != left[i - 1] + 1.0f && left[i] != 0.0f && left[i - 1] != 0.0f)
                    ++torn;
            // Both channels must come from the same push at every index.
            for (int i = 0; i < block.samplesCount; ++i)
                if (right[i] != -left[i])
                    ++torn;
            ++popped;
        }
    });
    // Numbering starts at 1, so a zero is never a pushed sample; the run check passes over pairs
    // that hold one.
    float next = 1.0f;
    // The loop goes on past 4000 blocks until 20 requests were popped, so a worker that is
    // scheduled late still gets checked.
    for (int i = 0; i < 4000 || popped.load() < 20; ++i) {
        PushedBlock block(64, next);
        next += 64.0f;
        if (next > 1e6f)
            next = 1.0f;
        b.PushAsyncBlock(block.data);
        if (i % 7 == 0)
            std::this_thread::yield();
    }
    // The worker leaves its loop only on this flag; joining before it is set would wait forever.
    done = true;
    worker.join();
    EXPECT_GT(popped.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}
