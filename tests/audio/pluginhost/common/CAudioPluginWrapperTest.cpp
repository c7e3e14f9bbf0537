/*
 * Checks the oversampling wrapper against a fake plug-in that records what it was prepared with
 * and what it was given to process. Blocks go into the wrapper's processor at the base rate, and
 * the tests compare the output, the reported latency and the fake's records with the figures the
 * ratio predicts. Prepare has to come before Process, and the fake lives as long as its wrapper.
 * Settings for offline work take effect inside Process, when the block's offline flag changes.
 */
#include "audio/pluginhost/common/CAudioPluginWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::DSP::CProcessData;
using Audio::Plugin::ProcessSetup;
using Audio::PluginHost::CAudioPluginWrapper;
using TestSupport::CFakeAudioPlugin;
using TestSupport::CTestStreams;

// Samples in a block at the base rate. The test streams are made exactly this long, so a block
// must not claim more samples.
constexpr int32_t kBlock = 64;

ProcessSetup SetupFor(int32_t blockSize, bool offline = false)
{
    ProcessSetup setup;
    setup.maxBlockSize = blockSize;
    setup.mode = Audio::Plugin::kSlotProcessMode;
    setup.inputsCount = 1;
    setup.outputsCount = 1;
    setup.offline = offline;
    return setup;
}

// A wrapper over a fresh mono fake (owned by the wrapper), prepared at 48 kHz.
struct Wrapped {
    // The comma expression sets the fake's latency before the wrapper's constructor receives the
    // pointer, so the wrapper never sees an older value. It relies on fake being declared, and so
    // initialised, ahead of wrapper.
    explicit Wrapped(double ratio, int32_t latency = 0, int32_t blockSize = kBlock)
        : fake(new CFakeAudioPlugin(1, 1)), wrapper((fake->processor.latency = latency, fake), 1, ratio)
    {
        wrapper.GetProcessor()->Prepare(SetupFor(blockSize), 48000.0);
    }
    // A plain view of the plug-in the wrapper owns: do not delete it.
    CFakeAudioPlugin* fake;
    CAudioPluginWrapper wrapper;
};

// One mono block over owned streams.
struct MonoBlock {
    // The data points into this same object, so a copied MonoBlock would still refer to the
    // streams of the one it was copied from.
    MonoBlock()
    {
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
    }
    CTestStreams in{1, kBlock};
    CTestStreams out{1, kBlock};
    CProcessData data;
};

// Runs blocks of one impulse at sample 0 and answers the position of the largest output.
int32_t ImpulsePeak(Audio::Plugin::IAudioProcessor& processor, int32_t blocks)
{
    // Positions count from the start of the first block, so sample 3 of block 2 is 2 * 64 + 3 =
    // 131. The comparison is strict, so the earliest of equal peaks wins, and complete silence
    // gives -1.
    CTestStreams in(1, kBlock);
    CTestStreams out(1, kBlock);
    int32_t peakAt = -1;
    float peak = 0.0f;
    for (int32_t b = 0; b < blocks; ++b) {
        // The input is cleared for each block, otherwise the impulse of the first one would be
        // sent again.
        in.FillAll(0.0f);
        if (b == 0)
            in.Channel(0)[0] = 1.0f;
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        processor.Process(data);
        for (int32_t i = 0; i < kBlock; ++i)
            if (std::fabs(out.Read(0)[i]) > peak) {
                peak = std::fabs(out.Read(0)[i]);
                peakAt = b * kBlock + i;
            }
    }
    return peakAt;
}

// A wrapped latency of 10 samples at twice the rate is 5 at the base rate. The resampling adds its
// own delay, so the total has to exceed 5, and the impulse must peak at exactly that total. Eight
// blocks give 512 samples for it to arrive in.
TEST(CAudioPluginWrapperTest, AnImpulseArrivesExactlyTheReportedLatencyLate)
{
    for (const int32_t wrappedLatency : {0, 10}) {
        Wrapped w(2.0, wrappedLatency);
        Audio::Plugin::IAudioProcessor& processor = *w.wrapper.GetProcessor();
        const int32_t latency = processor.GetLatency();
        EXPECT_GT(latency, wrappedLatency / 2);
        EXPECT_EQ(ImpulsePeak(processor, 8), latency) << "wrapped latency " << wrappedLatency;
    }
}

TEST(CAudioPluginWrapperTest, InterleavedStreamsGiveTheSameResultAsContiguousOnes)
{
    // One interleaved stereo buffer read and written through stride-2 views, against the same
    // signal in contiguous streams: the wrapper copies through its scratch streams.
    Wrapped contiguous(2.0);
    // Two wrappers are needed because resampling carries state from block to block; a shared one
    // would let the first signal disturb the second.
    Wrapped interleaved(2.0);
    std::vector<float> frames(2 * kBlock, 0.0f);
    std::vector<float> written(2 * kBlock, 0.0f);
    for (int32_t i = 0; i < kBlock; ++i)
        frames[2 * i] = std::sin(0.3f * i);
    // The last argument is the stride: the view takes every second float and so covers the left
    // channel of the stereo buffer.
    Audio::DSP::CAudioStream inView(frames.data(), kBlock, 0, 2);
    Audio::DSP::CAudioStream outView(written.data(), kBlock, 0, 2);
    Audio::DSP::CAudioStreams inViews(&inView, 1);
    Audio::DSP::CAudioStreams outViews(&outView, 1);
    MonoBlock block;
    for (int32_t i = 0; i < kBlock; ++i)
        block.in.Channel(0)[i] = frames[2 * i];
    // Three rounds feed the same block again, so the outputs compared are those of the third, with
    // state carried over from the earlier two. Both paths do the same arithmetic, which is why
    // exact equality is expected.
    for (int round = 0; round < 3; ++round) {
        contiguous.wrapper.GetProcessor()->Process(block.data);
        CProcessData data = block.data;
        data.inputs = &inViews;
        data.outputs = &outViews;
        interleaved.wrapper.GetProcessor()->Process(data);
    }
    for (int32_t i = 0; i < kBlock; ++i) {
        EXPECT_EQ(written[2 * i], block.out.Read(0)[i]) << i;
        EXPECT_EQ(written[2 * i + 1], 0.0f) << i; // the other channel's samples are untouched
    }
}

// At ratio 2 a block of 512 at 48000 becomes 1024 at 96000 for the wrapped processor, while the
// process mode passes unchanged.
TEST(CAudioPluginWrapperTest, TheWrappedProcessorRunsAtTheRatioTimesRateAndBlock)
{
    Wrapped w(2.0, 0, 512);
    EXPECT_EQ(w.fake->processor.lastSetup.maxBlockSize, 1024);
    EXPECT_DOUBLE_EQ(w.fake->processor.lastSampleRate, 96000.0);
    EXPECT_EQ(w.fake->processor.lastSetup.mode, Audio::Plugin::kSlotProcessMode);
}

// 1000 samples at four times the rate last 250 at the base rate. The endless tail, -1, must skip
// the division, since -1 / 4 in integers would be 0 and mean no tail.
TEST(CAudioPluginWrapperTest, TailsScaleByTheRatioAndAnEndlessTailStaysEndless)
{
    Wrapped w(4.0);
    w.fake->processor.tail = 1000;
    EXPECT_EQ(w.wrapper.GetProcessor()->GetTailSize(), 250);
    w.fake->processor.tail = -1;
    EXPECT_EQ(w.wrapper.GetProcessor()->GetTailSize(), -1);
}

// At ratio 1 no resampling delay is added: the latency is the plug-in's own 7, one block is enough
// to find the impulse, and the plug-in sees 64 frames.
TEST(CAudioPluginWrapperTest, RatioOneIsTransparent)
{
    Wrapped w(1.0, 7);
    EXPECT_EQ(w.wrapper.GetProcessor()->GetLatency(), 7);
    EXPECT_EQ(ImpulsePeak(*w.wrapper.GetProcessor(), 1), 7);
    EXPECT_EQ(w.fake->processor.seenFrames, kBlock);
}

// The audio reaches the plug-in late by the up-sampler's delay, so an event at base sample 10 has
// to move by the same amount before it is scaled by 4. Otherwise notes would run ahead of the
// sound they belong to.
TEST(CAudioPluginWrapperTest, MIDITimesMoveWithTheUpSamplerLatencyAndTheRatio)
{
    Wrapped w(4.0);
    auto& processor = dynamic_cast<CAudioPluginWrapper::CAudioProcessorWrapper&>(*w.wrapper.GetProcessor());
    Audio::MIDI::CBufferMIDITarget midi(4);
    Audio::MIDI::CMIDIEvent note;
    note.SetTime(10.0);
    midi.ReceiveEvent(note);
    MonoBlock block;
    block.data.midiInput = &midi.GetEvents();
    processor.Process(block.data);
    // The up-sampler's delay, measured as the wrapper measures it, in base-rate samples.
    Audio::DSP::CResampler reference;
    Audio::DSP::InitResampler(reference, 1, 1);
    // The measured delay counts samples at the higher rate, so it is divided by the ratio to
    // compare with base-rate event times.
    const double upLatency = Audio::DSP::MeasureResamplerLatency(reference, 4.0) / 4.0;
    Audio::DSP::FreeResampler(reference);
    EXPECT_GT(upLatency, 0.0);
    EXPECT_DOUBLE_EQ(w.fake->processor.seenFirstMIDITime, (10.0 + upLatency) * 4.0);
    EXPECT_EQ(w.fake->processor.seenFrames, 4 * kBlock);
}

// Offline ratio 4 over realtime 1 gives 4 * 48000 = 192000. Offline ratio 0 keeps the realtime
// setting, so no new Prepare may happen. Offline ratio 1 is paired with realtime 2, because with
// equal ratios there would be no difference to react to.
TEST(CAudioPluginWrapperTest, OfflineSettingsReprepareOnlyWhenTheyDiffer)
{
    struct Case {
        double offlineRatio;
        int32_t offlineQuality;
        double offlineRate; // what the wrapped processor runs at offline; 0 = no new Prepare
    };
    for (const Case c : {Case{4.0, -1, 192000.0}, Case{0.0, -1, 0.0}, Case{1.0, -1, 48000.0}}) {
        auto* fake = new CFakeAudioPlugin(1, 1);
        CAudioPluginWrapper wrapper(fake, 1, c.offlineRatio == 1.0 ? 2.0 : 1.0);
        wrapper.GetProcessorWrapper().SetOfflineOversampling(c.offlineQuality, c.offlineRatio);
        wrapper.GetProcessor()->Prepare(SetupFor(kBlock), 48000.0);
        const int prepares = fake->processor.prepares;
        MonoBlock block;
        block.data.offline = true;
        wrapper.GetProcessor()->Process(block.data);
        if (c.offlineRate == 0.0) {
            EXPECT_EQ(fake->processor.prepares, prepares);
            continue;
        }
        EXPECT_EQ(fake->processor.prepares, prepares + 1);
        EXPECT_DOUBLE_EQ(fake->processor.lastSampleRate, c.offlineRate);
        // Going back to realtime is a change as well and costs a second Prepare.
        block.data.offline = false;
        wrapper.GetProcessor()->Process(block.data);
        EXPECT_EQ(fake->processor.prepares, prepares + 2);
    }
}

TEST(CAudioPluginWrapperTest, EverythingButTheProcessorPassesThrough)
{
    auto* fake = new CFakeAudioPlugin(2, 2);
    CAudioPluginWrapper wrapper(fake, 1, 2.0);
    EXPECT_EQ(&wrapper.GetProductInfo(), &fake->GetProductInfo());
    EXPECT_EQ(wrapper.GetStateLock(), fake->GetStateLock());
    // The processor is the one part that is replaced, yet bypass calls on it still reach the
    // plug-in's own.
    EXPECT_NE(wrapper.GetProcessor(), &fake->processor);
    wrapper.GetProcessor()->SetBypass(true);
    EXPECT_TRUE(fake->processor.bypassed);
    EXPECT_EQ(wrapper.GetProcessor()->GetBypassEvents(), fake->processor.GetBypassEvents());
}

} // namespace
