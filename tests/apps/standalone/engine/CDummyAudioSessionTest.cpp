/*
 * Runs a session with no device at 48 kHz in 64-sample blocks and checks that its thread neither
 * allocates nor frees between blocks. The callback reports to a watch from the session's thread,
 * while the test waits for that watch to finish before it stops the session and reads the counts.
 */
#include "apps/standalone/engine/CDummyAudioSession.h"

#include <gtest/gtest.h>

#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CBlockThreadAllocationWatch.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CDummyAudioSession;

// Passes nothing and watches the session's thread over kBlocks blocks.
class CWatchingCallback : public Audio::IO::IAudioIOCallback {
public:
    static constexpr int kBlocks = 23;

    bool Process(Audio::IO::IAudioStreams&, Audio::IO::IAudioStreams&, int32_t, const Audio::IO::CAudioIOTimes&) noexcept override
    {
        (void)watch.OnBlock();
        return true;
    }
    int32_t GetLatency() const override { return 0; }

    TestSupport::CBlockThreadAllocationWatch watch{kBlocks};
};

TEST(ProcessAllocationTest, ADeviceLessSessionsThreadAllocatesNothingFromBlockToBlock)
{
    CDummyAudioSession session(2, 2);
    session.SetSampleRate(48000.0);
    session.SetBufferSize(64);
    CWatchingCallback callback;
    session.SetAudioCallback(&callback);
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(TestSupport::WaitFor([&] { return callback.watch.HasWatched(); }));
    session.Stop();
    // The callback is declared after the session and so destroyed first; the session must drop the
    // pointer before then.
    session.SetAudioCallback(nullptr);
    EXPECT_EQ(callback.watch.GetAllocations(), 0u);
    EXPECT_EQ(callback.watch.GetFrees(), 0u);
}

} // namespace
