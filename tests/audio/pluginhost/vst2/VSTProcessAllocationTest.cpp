// A hosted VST 2 plug-in on the audio thread: once prepared, a block with MIDI in (SysEx
// included) and out, a transport and the plug-in's own MIDI output (sent during the block and
// between blocks) allocates nothing and takes no lock.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst2/CVSTAudioProcessor.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "tests/audio/pluginhost/vst2/CTestEffect.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::VSTHost {
namespace {

using namespace Platform::Vst2;
using TestSupport::MIDI::MakeEvent;

// Two channels each way at 48 kHz.
void PrepareStereo(CVSTAudioProcessor& processor, int32_t maxBlockSize)
{
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = maxBlockSize;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor.Prepare(setup, 48000.0);
}

// Sends a note back to the host from inside processReplacing, asks for the time information.
class CTalkingEffect : public TestSupport::VST2::CTestEffect {
public:
    CTalkingEffect() : CTestEffect(1, 2, false, &Host) {}
    static VstIntPtr Host(AEffect*, int32_t opcode, int32_t, VstIntPtr, void* ptr, float)
    {
        if (s_processor == nullptr)
            return 0;
        if (opcode == audioMasterProcessEvents)
            return s_processor->ReceivePluginEvents(static_cast<VstEvents*>(ptr)) ? 1 : 0;
        if (opcode == audioMasterGetTime)
            return reinterpret_cast<VstIntPtr>(s_processor->RequestTimeInfo());
        return 0;
    }
    static inline CVSTAudioProcessor* s_processor = nullptr;
    int m_sysExCount = 0;

protected:
    // Counts without recording (the base's records allocate).
    VstIntPtr ProcessEvents(VstEvents* events) override
    {
        for (int32_t i = 0; i < events->numEvents; ++i)
            m_sysExCount += events->events[i]->type == kVstSysExType ? 1 : 0;
        return 1;
    }
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        for (int c = 0; c < 2; ++c)
            std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<std::size_t>(frames));
        (void)CallHost(audioMasterGetTime);
        TestSupport::VST2::CPluginMIDIMessage note(0x90, 64, 100);
        (void)CallHost(audioMasterProcessEvents, 0, 0, note.Get());
    }
};

TEST(VSTProcessAllocationTest, PreparedBlocksAllocateNothing)
{
    CTalkingEffect effect;
    CVSTAudioProcessor processor(effect.GetEffect(), nullptr);
    CTalkingEffect::s_processor = &processor;
    PrepareStereo(processor, 256);
    TestSupport::CTestStreams in(2, 256), out(2, 256);
    TestSupport::CTestTransport transport(500);
    MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
    (void)midiIn.ReceiveEvent(MakeEvent({0x90, 60, 100}, 3, 10.0));
    (void)midiIn.ReceiveEvent(MakeEvent({0xF0, 1, 2, 0xF7}, 4, 30.0));
    for (int block = 0; block < 3; ++block) {
        processor.SetParamValue(1, 0.1 * block);
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = 256;
        data.transport = &transport;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        // A note the plug-in sends between blocks (from its editor, say) waits for this block.
        TestSupport::VST2::CPluginMIDIMessage off(0x80, 64, 0);
        EXPECT_TRUE(processor.ReceivePluginEvents(off.Get()));
        TestSupport::CAllocationCounter counter;
        processor.Process(data);
        EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        EXPECT_EQ(counter.GetLockCount(), 0u) << "block " << block;
    }
    CTalkingEffect::s_processor = nullptr;
    EXPECT_EQ(effect.m_sysExCount, 3);
    EXPECT_EQ(midiOut.GetEvents().GetCount(), 6);
}

// A plug-in whose latency grows while it runs: the host-side bypass keeps the delay it had, and
// the blocks allocate nothing, until the longer rings are made off the audio thread; the block
// that takes them over starts the line afresh at the new delay.
TEST(VSTProcessAllocationTest, ALatencyGrowingWhileRunningIsTakenOverOnceItsRingsAreMade)
{
    TestSupport::VST2::CTestEffect effect(1, 2);
    effect.GetEffect()->initialDelay = 2;
    CVSTAudioProcessor processor(effect.GetEffect(), nullptr);
    PrepareStereo(processor, 256);
    processor.SetBypass(true);
    constexpr int32_t kFrames = 256;
    TestSupport::CTestStreams in(2, kFrames), out(2, kFrames);
    int64_t position = 0;
    // Input sample k (from the first block) is k + 1 on the left channel.
    auto run = [&]() {
        for (int32_t s = 0; s < kFrames; ++s)
            in.Channel(0)[s] = static_cast<float>(position + s + 1);
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kFrames;
        TestSupport::CAllocationCounter counter;
        processor.Process(data);
        const std::size_t allocations = counter.GetCount();
        position += kFrames;
        return allocations;
    };
    // What block output sample s holds when the line runs at delay since the sample `from`.
    auto delayed = [&](int32_t delay, int64_t from) {
        std::vector<float> expected(kFrames);
        for (int32_t s = 0; s < kFrames; ++s) {
            const int64_t k = position - kFrames + s - delay;
            expected[static_cast<std::size_t>(s)] = k >= from ? static_cast<float>(k + 1) : 0.0f;
        }
        return expected;
    };
    auto left = [&]() { return std::vector<float>(out.Read(0), out.Read(0) + kFrames); };

    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(left(), delayed(2, 0));
    effect.GetEffect()->initialDelay = 300;
    EXPECT_EQ(run(), 0u) << "the block that asks for the rings";
    EXPECT_EQ(left(), delayed(2, 0)) << "keeps its delay meanwhile";
    // The processor's own task makes the rings.
    for (int spins = 0; processor.IsRoomWanted() && spins < 1000000; ++spins)
        std::this_thread::yield();
    ASSERT_FALSE(processor.IsRoomWanted());
    const int64_t takenOver = position;
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(run(), 0u) << "block " << block << " after the rings were made";
        EXPECT_EQ(left(), delayed(300, takenOver)) << "block " << block;
    }
    // Shorter again: the rings hold it at once.
    effect.GetEffect()->initialDelay = 100;
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(left()[100], static_cast<float>(position - kFrames + 1));
}

// A block longer than the prepared size (or than the slice, without one) goes to the plug-in
// in pieces of that size over views of the block's streams, allocating nothing (one host input
// feeding both of the plug-in's goes through its work buffers, which hold a piece).
TEST(VSTProcessAllocationTest, BlocksLongerThanPreparedArePlayedInPiecesWithoutAllocating)
{
    struct Case {
        int32_t maxBlock;
        int32_t frames;
        int inputs;
        std::vector<int32_t> pieces;
    } cases[] = {{256, 700, 2, {256, 256, 188}},
                 {256, 2100, 1, {256, 256, 256, 256, 256, 256, 256, 256, 52}},
                 {0, 2500, 2, {1024, 1024, 452}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxBlock << " " << c.frames << " " << c.inputs);
        TestSupport::VST2::CTestEffect effect(1, 2);
        effect.m_sliceSizes.reserve(64);
        CVSTAudioProcessor processor(effect.GetEffect(), nullptr);
        PrepareStereo(processor, c.maxBlock);
        TestSupport::CTestStreams in(c.inputs, c.frames), out(2, c.frames);
        for (int j = 0; j < c.inputs; ++j)
            for (int32_t s = 0; s < c.frames; ++s)
                in.Channel(j)[s] = static_cast<float>((s + 1) * (j == 0 ? 1 : -1));
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = c.frames;
        TestSupport::CAllocationCounter counter;
        processor.Process(data);
        EXPECT_EQ(counter.GetCount(), 0u);
        EXPECT_EQ(effect.m_sliceSizes, c.pieces);
        for (int j = 0; j < 2; ++j) {
            const float* source = in.Read(std::min(j, c.inputs - 1));
            EXPECT_EQ(std::vector<float>(out.Read(j), out.Read(j) + c.frames), std::vector<float>(source, source + c.frames))
                << j;
        }
    }
}

// A plug-in whose channels outnumber its buffers while it runs is not called (its outputs are
// silent, nothing is allocated) until the buffers for them are made off the audio thread; the
// block that takes them over runs it again.
TEST(VSTProcessAllocationTest, MoreChannelsWhileRunningWaitForTheirBuffersWithoutAllocating)
{
    TestSupport::VST2::CTestEffect effect(1, 2);
    effect.m_sliceSizes.reserve(16);
    CVSTAudioProcessor processor(effect.GetEffect(), nullptr);
    PrepareStereo(processor, 128);
    TestSupport::CTestStreams in(2, 128), out(2, 128);
    in.Fill(0, 0.5f);
    in.Fill(1, 1.5f);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 128;
    auto run = [&]() {
        out.Fill(0, 9.0f);
        out.Fill(1, 9.0f);
        TestSupport::CAllocationCounter counter;
        processor.Process(data);
        return counter.GetCount();
    };
    EXPECT_EQ(run(), 0u);
    effect.GetEffect()->numInputs = 6;
    effect.GetEffect()->numOutputs = 4;
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(effect.m_sliceSizes.size(), 1u) << "not called without buffers for its channels";
    EXPECT_EQ(out.Read(0)[5], 0.0f);
    EXPECT_EQ(out.Read(1)[127], 0.0f);
    for (int spins = 0; processor.IsRoomWanted() && spins < 1000000; ++spins)
        std::this_thread::yield();
    ASSERT_FALSE(processor.IsRoomWanted());
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(effect.m_sliceSizes.size(), 2u);
    EXPECT_EQ(out.Read(0)[5], 0.5f);
    EXPECT_EQ(out.Read(1)[127], 1.5f);
}

// Our own VST 2 plug-in behind our host, from its first block after preparation: the test
// product's module (which echoes its MIDI) and the product's own (the mixer), with parameter
// changes, MIDI in (a SysEx dump included) and out, a transport and blocks shorter than the
// announced size.
TEST(VSTProcessAllocationTest, OurOwnPlugInsAllocateNothingOncePrepared)
{
    struct Module {
        std::string path;
        bool echoesMIDI;
    };
    const Module modules[] = {
        {std::string(LUMBRA_VST2_FIXTURES) + "/LumbraVSTTest.so", true},
        {std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so", false},
    };
    constexpr int kBlocks = 64;
    for (const Module& module : modules) {
        SCOPED_TRACE(module.path);
        auto adapter = CVSTPluginAdapter::Create(module.path.c_str(), 0);
        ASSERT_NE(adapter, nullptr);
        Plugin::IAudioProcessor* processor = adapter->GetProcessor();
        Plugin::ProcessSetup setup;
        setup.maxBlockSize = 256;
        setup.inputsCount = 2;
        setup.outputsCount = 2;
        processor->Prepare(setup, 48000.0);
        processor->Start();
        TestSupport::CTestStreams in(2, 256), out(2, 256);
        TestSupport::CTestTransport transport(500);
        MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
        (void)midiIn.ReceiveEvent(MakeEvent({0x90, 60, 100}, 3, 10.0));
        (void)midiIn.ReceiveEvent(MakeEvent({0xB0, 7, 64}, 3, 20.0));
        (void)midiIn.ReceiveEvent(MakeEvent({0xF0, 1, 2, 0xF7}, 4, 30.0));
        (void)midiIn.ReceiveEvent(MakeEvent({0x80, 60, 0}, 3, 40.0));
        int midiOutCount = 0;
        const int params = processor->GetParams()->GetCount();
        for (int block = 0; block < kBlocks; ++block) {
            processor->SetParamValue(1 + block % std::max(1, params - 1), 0.25 * (block % 3));
            DSP::CProcessData data;
            data.inputs = &in;
            data.outputs = &out;
            data.samplesCount = block % 5 == 4 ? 100 : 256;
            data.transport = &transport;
            data.midiInput = &midiIn.GetEvents();
            data.midiOutput = &midiOut;
            midiOut.Clear();
            TestSupport::CAllocationCounter counter;
            processor->Process(data);
            EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
            midiOutCount += midiOut.GetCount();
        }
        processor->Stop();
        if (module.echoesMIDI) {
            EXPECT_GT(midiOutCount, 0);
        }
    }
}

} // namespace
} // namespace Vesk::Audio::VSTHost
