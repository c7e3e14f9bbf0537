#include "audio/dsp/core/COutputDataSync.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/dsp/core/CParamsValues.h"

using namespace Vesk::Audio::DSP;

TEST(CParamsValuesTest, FixedCountAndBounds)
{
    const double source[] = {1.5, -2.0, 3.25};
    CParamsValues values(3, source);
    EXPECT_EQ(values.GetCount(), 3);
    EXPECT_EQ(values.GetValue(1), -2.0);
    for (int index : {-1, 3, 1000}) {
        values.SetValue(index, 9.0);
        EXPECT_EQ(values.GetValue(index), 0.0);
    }
    values.SetAt(2, 7.0);
    EXPECT_EQ(values.GetAt(2), 7.0);
    values.SetCount(10);
    EXPECT_EQ(values.GetCount(), 3);

    CParamsValues copy(values);
    values.SetValue(0, 0.0);
    EXPECT_EQ(copy.GetValue(0), 1.5);
    EXPECT_EQ(copy.GetValue(2), 7.0);

    CParamsValues zeros(2);
    EXPECT_EQ(zeros.GetValue(1), 0.0);
    for (int count : {0, -4}) {
        CParamsValues empty(count);
        EXPECT_EQ(empty.GetCount(), 0);
        EXPECT_EQ(empty.GetValue(0), 0.0);
        empty.SetValue(0, 1.0);
    }
}

TEST(COutputDataSyncTest, PeriodAndRewind)
{
    COutputDataSync sync;
    EXPECT_TRUE(sync.IsDue()); // everything 0: every block is due

    sync.SetRefreshRate(30.0);
    sync.SetSampleRate(false, 48000.0);
    EXPECT_EQ(sync.GetPeriod(), 1600);
    EXPECT_TRUE(sync.IsDue()); // a new set-up refreshes at once
    sync.Rewind(false);
    EXPECT_EQ(sync.GetCounter(), 0);

    // Blocks of 512: due where the accumulated count reaches 1600, the excess carrying over.
    std::vector<int> dueBlocks;
    for (int block = 1; block <= 13; ++block) {
        sync.AddSamples(512);
        if (sync.IsDue()) {
            dueBlocks.push_back(block);
            sync.Rewind(false);
        }
    }
    EXPECT_EQ(dueBlocks, (std::vector<int>{4, 7, 10, 13}));

    sync.AddSamples(5000 - sync.GetCounter());
    sync.Rewind(false);
    EXPECT_EQ(sync.GetCounter(), 200);
    sync.AddSamples(4800);
    sync.Rewind(true);
    EXPECT_EQ(sync.GetCounter(), 0);

    // A new rate keeps the counter and recomputes the period from the stored sample rate.
    sync.AddSamples(100);
    sync.SetRefreshRate(10.0);
    EXPECT_EQ(sync.GetRefreshRate(), 10.0);
    EXPECT_EQ(sync.GetPeriod(), 4800);
    EXPECT_EQ(sync.GetCounter(), 100);
}

TEST(COutputDataSyncTest, DegenerateRates)
{
    COutputDataSync sync;
    sync.SetSampleRate(false, 44100.0); // refresh rate 0: counter and period 0
    for (int block = 0; block < 3; ++block) {
        sync.AddSamples(256);
        EXPECT_TRUE(sync.IsDue());
        sync.Rewind(false);
        EXPECT_EQ(sync.GetCounter(), 0);
    }
    sync.SetRefreshRate(100000.0); // faster than the sample rate: period 0, due every block
    EXPECT_EQ(sync.GetPeriod(), 0);
    sync.AddSamples(1);
    EXPECT_TRUE(sync.IsDue());
}

TEST(COutputDataSyncTest, RandomPhase)
{
    // Period 1 adds nothing; period 2 can only add 0.
    for (double rate : {44100.0, 22050.0}) {
        COutputDataSync sync;
        sync.SetRefreshRate(rate);
        sync.SetSampleRate(true, 44100.0);
        EXPECT_EQ(sync.GetCounter(), sync.GetPeriod());
    }
    // Otherwise the start is advanced by 0 .. period - 2, on any thread.
    for (int trial = 0; trial < 200; ++trial) {
        COutputDataSync sync;
        sync.SetRefreshRate(30.0);
        sync.SetSampleRate(true, 300.0);
        EXPECT_GE(sync.GetCounter(), 10);
        EXPECT_LE(sync.GetCounter(), 18);
    }
    int counter = -1;
    std::thread other([&] {
        COutputDataSync sync;
        sync.SetRefreshRate(30.0);
        sync.SetSampleRate(true, 48000.0);
        counter = sync.GetCounter();
    });
    other.join();
    EXPECT_GE(counter, 1600);
    EXPECT_LE(counter, 3198);
}

// The refresh cycle as the plug-in core runs it: the audio thread counts blocks and, when a
// refresh is due, writes a value set and hands it over under the output lock; the reading
// thread takes each set once, in order. Under TSan this also shows that the pattern needs no
// lock inside the two classes.
TEST(COutputDataSyncTest, DeliversEachValueSetOnceInOrder)
{
    constexpr int kBlocks = 3000;
    constexpr int kBlock = 512;
    COutputDataSync sync;
    sync.SetRefreshRate(30.0);
    sync.SetSampleRate(true, 48000.0);
    CParamsValues values(2);

    std::mutex outputLock;
    std::condition_variable changed;
    bool pending = false;
    bool finished = false;
    int produced = 0;

    std::vector<double> received;
    std::thread reader([&] {
        std::unique_lock<std::mutex> lock(outputLock);
        for (;;) {
            changed.wait(lock, [&] { return pending || finished; });
            if (pending) {
                received.push_back(values.GetValue(0));
                EXPECT_EQ(values.GetValue(1), -values.GetValue(0));
                pending = false;
                changed.notify_all();
            } else if (finished) {
                return;
            }
        }
    });

    for (int block = 0; block < kBlocks; ++block) {
        sync.AddSamples(kBlock);
        if (!sync.IsDue())
            continue;
        sync.Rewind(false);
        std::unique_lock<std::mutex> lock(outputLock);
        changed.wait(lock, [&] { return !pending; }); // the previous set has been read
        ++produced;
        values.SetValue(0, produced);
        values.SetValue(1, -produced);
        pending = true;
        changed.notify_all();
    }
    {
        std::unique_lock<std::mutex> lock(outputLock);
        changed.wait(lock, [&] { return !pending; });
        finished = true;
        changed.notify_all();
    }
    reader.join();

    // 3000 blocks of 512 samples at a period of 1600: one refresh per 1600 samples, plus the
    // one due at once after set-up (the random phase shifts but does not add refreshes).
    EXPECT_GE(produced, kBlocks * kBlock / 1600);
    EXPECT_LE(produced, kBlocks * kBlock / 1600 + 1);
    ASSERT_EQ(static_cast<int>(received.size()), produced);
    for (int i = 0; i < produced; ++i)
        ASSERT_EQ(received[static_cast<size_t>(i)], i + 1.0);
}
