#include "audio/dsp/core/CDelayLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CDelayLinesRoom.h"

using namespace Vesk::Audio::DSP;

namespace {

// count channels of n samples each, with stream views over them.
struct Channels {
    Channels(int count, int n, float fill = -99.0f)
        : data(static_cast<size_t>(count), std::vector<float>(static_cast<size_t>(n), fill)),
          views(new CAudioStream[static_cast<size_t>(count)]), streams(views, count, true)
    {
        for (int c = 0; c < count; ++c)
            views[c].SetSamples(data[static_cast<size_t>(c)].data(), n);
    }
    float At(int c, int i) const { return data[static_cast<size_t>(c)][static_cast<size_t>(i)]; }
    void Set(int c, int i, float v) { data[static_cast<size_t>(c)][static_cast<size_t>(i)] = v; }

    std::vector<std::vector<float>> data;
    CAudioStream* views;
    CAudioStreams streams;
};

// Input sample t of channel c: never 0, so that delayed silence is told apart from signal.
float Signal(int c, long t)
{
    return static_cast<float>(1 + t) + 0.25f * static_cast<float>(c);
}
float Expected(int c, long t, int delay)
{
    return t - delay < 0 ? 0.0f : Signal(c, t - delay);
}

} // namespace

// Blocks of uneven sizes across many wraps of the ring: output t is input t - delay.
TEST(CDelayLinesTest, DelaysAcrossBlocksAndWraps)
{
    struct Case {
        int setupDelay;
        int delay;
        int block;
    };
    const Case cases[] = {
        {1, 1, 1}, {1, 1, 64}, {4, 4, 3}, {5, 5, 64}, {64, 64, 64}, {100, 100, 7}, {512, 512, 64}, {513, 300, 256},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << k.delay << " block " << k.block);
        CDelayLines line;
        InitDelayLines(line, 2);
        SetupDelayLines(line, k.setupDelay, -1);
        SetDelayLinesDelay(line, k.delay);
        long t = 0;
        for (int b = 0; b < 40; ++b) {
            const int n = k.block + (b % 3); // uneven block lengths
            Channels in(2, n), out(2, n);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    in.Set(c, i, Signal(c, t + i));
            ProcessDelayLines(line, &in.streams, &out.streams, n);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(out.At(c, i), Expected(c, t + i, k.delay)) << "channel " << c << " at " << t + i;
            t += n;
        }
    }
}

TEST(CDelayLinesTest, CapacityRule)
{
    const int cases[][2] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {512, 512}, {513, 1024}};
    for (const auto& k : cases) {
        CDelayLines line;
        InitDelayLines(line, 1);
        SetupDelayLines(line, k[0], -1);
        EXPECT_EQ(line.channels[0].GetSize(), k[1]) << "delay " << k[0];
        EXPECT_EQ(line.reservedDelay, k[0]);
    }
}

TEST(CDelayLinesTest, DelayZeroPassesInputAndSilence)
{
    CDelayLines line;
    InitDelayLines(line, 1);
    SetupDelayLines(line, 8, -1);
    Channels in(1, 16), out(1, 16);
    for (int i = 0; i < 16; ++i)
        in.Set(0, i, Signal(0, i));
    ProcessDelayLines(line, &in.streams, &out.streams, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.At(0, i), in.At(0, i));

    in.views[0].SetSilent(true);
    ProcessDelayLines(line, &in.streams, &out.streams, 16);
    EXPECT_TRUE(out.views[0].IsSilent());
}

// A delay moved within the same capacity keeps the ring, so the signal is not interrupted;
// back to 0 clears the ring once, and raising it again starts from silence. The same in place
// (the inputs are the outputs), where a line at delay 0 leaves each stream as it is.
TEST(CDelayLinesTest, ChangingTheDelay)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "separate outputs");
        CDelayLines line;
        InitDelayLines(line, 1);
        SetupDelayLines(line, 64, -1);
        SetDelayLinesDelay(line, 10);
        long t = 0;
        auto run = [&](int n, int delay, bool history) {
            Channels in(1, n), separate(1, n);
            Channels& out = inPlace ? in : separate;
            for (int i = 0; i < n; ++i)
                in.Set(0, i, Signal(0, t + i));
            ProcessDelayLines(line, &in.streams, &out.streams, n);
            for (int i = 0; i < n; ++i) {
                const float want = delay == 0 ? Signal(0, t + i) : (history ? Expected(0, t + i, delay) : 0.0f);
                ASSERT_EQ(out.At(0, i), want) << "delay " << delay << " at " << t + i;
            }
            t += n;
        };
        run(100, 10, true);
        SetDelayLinesDelay(line, 30); // same capacity (64): history kept
        ASSERT_EQ(line.channels[0].GetSize(), 64);
        run(50, 30, true);
        SetDelayLineDelay(line, 0, 5);
        run(20, 5, true);
        SetDelayLinesDelay(line, 0);
        run(20, 0, true);
        EXPECT_TRUE(line.channels[0].clear);
        run(20, 0, true);
        SetDelayLinesDelay(line, 8);
        run(8, 8, false); // the ring was cleared at delay 0: the first 8 samples are silence
        run(20, 8, true);
    }
}

TEST(CDelayLinesTest, CapacityFollowsTheLargestDelay)
{
    CDelayLines line;
    InitDelayLines(line, 2);
    SetupDelayLines(line, 512, -1);
    SetDelayLinesDelay(line, 100);
    Channels in(2, 64), out(2, 64);
    for (int i = 0; i < 64; ++i)
        in.Set(0, i, 1.0f), in.Set(1, i, 1.0f);
    ProcessDelayLines(line, &in.streams, &out.streams, 64);
    EXPECT_FALSE(line.channels[0].clear);

    SetDelayLinesDelay(line, 600);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(line.channels[c].GetSize(), 1024);
        EXPECT_TRUE(line.channels[c].clear);
        EXPECT_EQ(line.channels[c].delay, 600);
    }
    ProcessDelayLines(line, &in.streams, &out.streams, 64);
    SetDelayLinesDelay(line, 300); // back to the reserved 512: replaced and cleared again
    EXPECT_EQ(line.channels[0].GetSize(), 512);
    EXPECT_TRUE(line.channels[0].clear);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(line.channels[0].GetData()[i], 0.0f);
    // Same capacity: nothing is cleared.
    ProcessDelayLines(line, &in.streams, &out.streams, 64);
    SetDelayLinesDelay(line, 200);
    EXPECT_FALSE(line.channels[0].clear);
}

TEST(CDelayLinesTest, SingleChannelDelay)
{
    CDelayLines line;
    InitDelayLines(line, 2);
    SetupDelayLines(line, 8, -1);
    SetDelayLineDelay(line, 1, -5);
    EXPECT_EQ(line.channels[1].delay, 0);
    SetDelayLineDelay(line, 1, 3);
    SetDelayLineDelay(line, 2, 3); // beyond the count: nothing
    SetDelayLineDelay(line, -1, 3);
    EXPECT_EQ(line.channels[0].delay, 0);
    EXPECT_EQ(line.channels[1].delay, 3);
    EXPECT_EQ(GetDelayLinesCount(line), 2);

    // Beyond the capacity the delay is read modulo the capacity: 11 on 8 reads 3 back.
    SetDelayLineDelay(line, 1, 11);
    Channels in(2, 32), out(2, 32);
    for (int i = 0; i < 32; ++i)
        in.Set(1, i, Signal(1, i));
    ProcessDelayLines(line, &in.streams, &out.streams, 32);
    for (int i = 8; i < 32; ++i)
        EXPECT_EQ(out.At(1, i), Signal(1, i - 3)) << i;
}

// One block through a line set up for setupDelay and running at delay: output t is input
// t - delay. The delay may equal the capacity (delay 1 on capacity 2, delay 4 on capacity 4),
// and the output stream may be the input stream.
TEST(CDelayLinesTest, OneBlockIsDelayed)
{
    struct Case {
        const char* label;
        int setupDelay;
        int delay;
        int n;
        bool inPlace;
        int capacity; // -1: not checked
    };
    const Case cases[] = {
        {"delay 1 on capacity 2", 1, 1, 10, false, 2},
        {"delay 2 on capacity 2", 2, 2, 10, false, 2},
        {"delay 4 on capacity 4", 4, 4, 10, false, 4},
        {"in place", 16, 3, 20, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDelayLines line;
        InitDelayLines(line, 1);
        SetupDelayLines(line, c.setupDelay, -1);
        SetDelayLinesDelay(line, c.delay);
        if (c.capacity >= 0) {
            ASSERT_EQ(line.channels[0].GetSize(), c.capacity);
        }
        Channels in(1, c.n), separate(1, c.n);
        Channels& out = c.inPlace ? in : separate;
        for (int i = 0; i < c.n; ++i)
            in.Set(0, i, Signal(0, i));
        ProcessDelayLines(line, &in.streams, &out.streams, c.n);
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(out.At(0, i), Expected(0, i, c.delay)) << "at " << i;
    }
}

// Lines, three inputs and four outputs: an output with a line and an input is delayed; one
// beyond the lines is not touched; one with a line but no input is silenced.
TEST(CDelayLinesTest, ChannelAndStreamCounts)
{
    enum Output { kDelayed, kUntouched, kSilenced };
    struct Case {
        const char* label;
        int channels;
        std::vector<Output> outputs;
    };
    const Case cases[] = {
        {"two lines", 2, {kDelayed, kDelayed, kUntouched, kUntouched}},
        {"four lines", 4, {kDelayed, kDelayed, kDelayed, kSilenced}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        CDelayLines line;
        InitDelayLines(line, k.channels);
        SetupDelayLines(line, 4, -1);
        SetDelayLinesDelay(line, 1);
        Channels in(3, 4, 1.0f), out(4, 4);
        ProcessDelayLines(line, &in.streams, &out.streams, 4);
        for (int c = 0; c < 4; ++c) {
            switch (k.outputs[static_cast<size_t>(c)]) {
            case kDelayed: EXPECT_EQ(out.At(c, 1), 1.0f) << "output " << c; break;
            case kUntouched:
                EXPECT_EQ(out.At(c, 0), -99.0f) << "output " << c;
                EXPECT_FALSE(out.views[c].IsSilent()) << "output " << c;
                break;
            case kSilenced:
                EXPECT_TRUE(out.views[c].IsSilent()) << "output " << c;
                EXPECT_EQ(out.At(c, 0), 0.0f) << "output " << c;
                break;
            }
        }
    }
}

// Delay 100, blocks of 64: two sounding blocks return the last 100 input samples, then false.
TEST(CDelayLinesTest, TailAfterInputStopped)
{
    CDelayLines line;
    InitDelayLines(line, 1);
    SetupDelayLines(line, 100, -1);
    SetDelayLinesDelay(line, 100);
    Channels in(1, 200), out(1, 200);
    for (int i = 0; i < 200; ++i)
        in.Set(0, i, Signal(0, i));
    ProcessDelayLines(line, &in.streams, &out.streams, 200);

    std::vector<float> tail;
    const int counters[] = {0, 64};
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(line.tailCounter, counters[b]);
        Channels o(1, 64);
        CProcessData block;
        block.outputs = &o.streams;
        block.samplesCount = 64;
        EXPECT_TRUE(ProcessDelayLinesTail(line, block));
        tail.insert(tail.end(), o.data[0].begin(), o.data[0].end());
    }
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(tail[static_cast<size_t>(i)], i < 100 ? Signal(0, 100 + i) : 0.0f) << i;
    Channels o(1, 64);
    EXPECT_FALSE(ProcessDelayLinesTail(line, &o.streams, 64));
    EXPECT_EQ(line.tailCounter, 128);
    // No outputs: nothing happens; input again restarts the counter.
    EXPECT_FALSE(ProcessDelayLinesTail(line, nullptr, 64));
    ProcessDelayLines(line, &in.streams, &out.streams, 10);
    EXPECT_EQ(line.tailCounter, 0);
    CProcessData tailBlock; // a record without inputs is handled as a tail block
    tailBlock.outputs = &o.streams;
    tailBlock.samplesCount = 64;
    ProcessDelayLines(line, tailBlock);
    EXPECT_EQ(line.tailCounter, 64);
}

TEST(CDelayLinesTest, FeedThenProcess)
{
    CDelayLines line;
    InitDelayLines(line, 1);
    SetupDelayLines(line, 32, -1);
    SetDelayLinesDelay(line, 20);
    Channels in(1, 30);
    for (int i = 0; i < 30; ++i)
        in.Set(0, i, Signal(0, i));
    line.tailCounter = 5;
    FeedDelayLines(line, &in.streams, 30);
    EXPECT_EQ(line.tailCounter, 0);
    EXPECT_FALSE(line.channels[0].clear);
    Channels next(1, 10), out(1, 10);
    for (int i = 0; i < 10; ++i)
        next.Set(0, i, Signal(0, 30 + i));
    ProcessDelayLines(line, &next.streams, &out.streams, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out.At(0, i), Signal(0, 30 + i - 20));
}

TEST(CDelayLinesTest, ChannelCountChanges)
{
    CDelayLines line;
    InitDelayLines(line, 3);
    SetupDelayLines(line, 16, -1);
    SetDelayLinesDelay(line, 7);
    SetupDelayLines(line, 16, 1); // removed channels are freed
    EXPECT_EQ(GetDelayLinesCount(line), 1);
    EXPECT_EQ(line.channels[0].delay, 7); // kept channels keep their delay
    SetupDelayLines(line, 4, 3);          // re-added channels start empty, then get sized
    EXPECT_EQ(GetDelayLinesCount(line), 3);
    EXPECT_EQ(line.channels[1].delay, 0);
    EXPECT_EQ(line.channels[1].GetSize(), 4);
    EXPECT_EQ(line.channels[0].GetSize(), 4);
    SetupDelayLines(line, 4, 40); // growing past the allocation keeps the channels
    EXPECT_EQ(line.channels[0].delay, 7);
    EXPECT_EQ(line.channels[39].GetSize(), 4);
}

// Processing before any set-up (no storage yet) outputs silence and reads no ring.
TEST(CDelayLinesTest, ProcessingBeforeSetupIsSilent)
{
    CDelayLines line;
    InitDelayLines(line, 2);
    SetDelayLineDelay(line, 0, 5);
    Channels in(2, 16, 1.0f), out(2, 16);
    ProcessDelayLines(line, &in.streams, &out.streams, 16);
    EXPECT_TRUE(out.views[0].IsSilent());
    EXPECT_EQ(out.At(0, 3), 0.0f);
    EXPECT_EQ(out.At(1, 3), 1.0f); // delay 0 needs no ring
    FeedDelayLines(line, &in.streams, 16);
    Channels tail(2, 16);
    EXPECT_FALSE(ProcessDelayLinesTail(line, &tail.streams, 16));
    EXPECT_TRUE(tail.views[0].IsSilent());
}

// The room for longer rings: a delay the rings hold is taken at once; a longer one is asked for
// once (the lines keep their rings) and taken at the first fit after Prepare, from silence; a
// room made for a shorter wish than the latest is not taken; beyond the largest delay nothing is
// asked.
TEST(CDelayLinesRoomTest, LongerRingsAreAskedForOnceAndTakenOverOnceMade)
{
    CDelayLines line;
    InitDelayLines(line, 2);
    SetupDelayLines(line, 64, -1);
    CDelayLinesRoom room;
    room.SetChannels(2);
    bool asked = true;
    EXPECT_TRUE(room.FitDelayLines(line, 64, &asked));
    EXPECT_FALSE(asked);

    EXPECT_FALSE(room.FitDelayLines(line, 100, &asked));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(room.FitDelayLines(line, 100, &asked));
    EXPECT_FALSE(asked) << "asked once";
    EXPECT_EQ(line.channels[0].GetSize(), 64);
    EXPECT_TRUE(room.IsWanted());

    room.Prepare();
    EXPECT_FALSE(room.IsWanted());
    // A longer wish than the room made: the room is set aside and the new wish asked for.
    EXPECT_FALSE(room.FitDelayLines(line, 300, &asked));
    EXPECT_TRUE(asked);
    EXPECT_EQ(line.channels[1].GetSize(), 64);
    room.Prepare();
    line.channels[0].Write(5.0f);
    line.channels[0].clear = false;
    EXPECT_TRUE(room.FitDelayLines(line, 300, &asked));
    for (const CDelayLines::CChannel& channel : line.channels) {
        EXPECT_EQ(channel.GetSize(), 512);
        EXPECT_TRUE(channel.clear);
        EXPECT_EQ(std::count(channel.GetData(), channel.GetData() + 512, 0.0f), 512);
    }
    EXPECT_TRUE(room.FitDelayLines(line, 0, &asked));

    EXPECT_FALSE(room.FitDelayLines(line, CDelayLinesRoom::kMaxDelay + 1, &asked));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(room.IsWanted());
}

// One thread fits the lines to delays that move up and down while another makes room as it is
// asked for, with set-ups between: no delay ever exceeds its ring, and every storage given back
// is freed once (the sanitizer builds check the memory).
TEST(CDelayLinesRoomTest, FitsAndPreparationsOnTwoThreads)
{
    CDelayLines line;
    InitDelayLines(line, 2);
    CDelayLinesRoom room;
    room.SetChannels(2);
    std::atomic<bool> done{false};
    std::thread maker([&] {
        while (!done.load())
            room.Prepare();
    });
    Channels in(2, 32, 1.0f), out(2, 32);
    for (int i = 0; i < 5000; ++i) {
        if (i % 13 == 0) {
            // A set-up between blocks starts over without rings.
            InitDelayLines(line, 2);
            room.SetChannels(2);
        }
        const int delay = 1 << (1 + i % 13);
        if (!room.FitDelayLines(line, delay, nullptr)) {
            // Blocks go on with the rings they have until the room is made.
            while (room.IsWanted()) {
                ProcessDelayLines(line, &in.streams, &out.streams, 32);
                std::this_thread::yield();
            }
            ASSERT_TRUE(room.FitDelayLines(line, delay, nullptr)) << "at " << i;
        }
        for (int c = 0; c < 2; ++c)
            SetDelayLineDelay(line, c, delay);
        ProcessDelayLines(line, &in.streams, &out.streams, 32);
        for (const CDelayLines::CChannel& channel : line.channels)
            ASSERT_LE(channel.delay, channel.GetSize());
    }
    done = true;
    maker.join();
}
