// A hosted VST3 plug-in on the audio thread: once prepared, a block with parameter changes, MIDI
// in and out and a transport allocates nothing. (The processing lock it shares with the idle
// tick is taken; the tick only ever tries it.)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/fixtures/Vst3TestProduct/Vst3TestProductIds.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::VST3Host {
namespace {

using TestSupport::MIDI::MakeEvent;

// The "Good" fixture's plug-in prepared for blocks of 256 frames, two channels each way (null
// when it does not load).
std::unique_ptr<CVST3PluginAdapter> PreparedGoodFixture()
{
    auto adapter = CVST3PluginAdapter::Create(TestSupport::VST3::FixtureBundle("Good").c_str(),
                                              TestSupport::VST3::FixtureClass("Good").bytes);
    if (adapter == nullptr)
        return adapter;
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = 256;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    adapter->GetProcessor()->Prepare(setup, 48000.0);
    return adapter;
}

TEST(VST3ProcessAllocationTest, PreparedBlocksAllocateNothing)
{
    TestSupport::VST3::CFixtureModule fixture("Good");
    auto adapter = PreparedGoodFixture();
    ASSERT_NE(adapter, nullptr);
    Plugin::IAudioProcessor* processor = adapter->GetProcessor();
    fixture.EmitNote(1, 3);
    TestSupport::CTestStreams in(2, 256), out(2, 256);
    TestSupport::CTestTransport transport(500);
    MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
    (void)midiIn.ReceiveEvent(MakeEvent({0x90, 60, 100}, 3, 10.0));
    (void)midiIn.ReceiveEvent(MakeEvent({0xB0, 1, 64}, 3, 20.0));
    (void)midiIn.ReceiveEvent(MakeEvent({0xF0, 1, 2, 0xF7}, 4, 30.0));
    for (int block = 0; block < 3; ++block) {
        processor->SetParamValue(5, 1.0 + block);
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = 256;
        data.transport = &transport;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        TestSupport::CAllocationCounter counter;
        processor->Process(data);
        EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
    }
    EXPECT_EQ(fixture.Counters().processCalls, 3);
    EXPECT_GE(fixture.Counters().pointCount, 3);
}

// A block longer than the prepared size reaches the plug-in in slices of that size, through work
// buffers that hold one slice (one host input feeding both of the plug-in's goes through them).
TEST(VST3ProcessAllocationTest, BlocksLongerThanPreparedAreSlicedWithoutAllocating)
{
    TestSupport::VST3::CFixtureModule fixture("Good");
    auto adapter = PreparedGoodFixture();
    ASSERT_NE(adapter, nullptr);
    Plugin::IAudioProcessor* processor = adapter->GetProcessor();
    constexpr int32_t kFrames = 2100;
    TestSupport::CTestStreams in(1, kFrames), out(2, kFrames);
    for (int32_t s = 0; s < kFrames; ++s)
        in.Channel(0)[s] = static_cast<float>(s + 1);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kFrames;
    {
        TestSupport::CAllocationCounter counter;
        processor->Process(data);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
    const int calls = fixture.Counters().processCalls.load(std::memory_order_acquire);
    std::vector<int> slices(fixture.Counters().processSamples, fixture.Counters().processSamples + std::min(calls, 64));
    EXPECT_EQ(slices, (std::vector<int>{256, 256, 256, 256, 256, 256, 256, 256, 52}));
    const std::vector<float> expected(in.Read(0), in.Read(0) + kFrames);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(std::vector<float>(out.Read(c), out.Read(c) + kFrames), expected) << c;
}

// Runs a VST3 module behind our host, prepared and started, for a number of blocks with parameter
// changes from the host, MIDI in (through the MIDI mapping and back) and a transport; gives the
// allocations each block made on this thread.
std::vector<std::size_t> PreparedBlockAllocations(const std::string& bundle, const Steinberg::Vst3Iid& classId, int blocks,
                                                  int32_t& midiOutCount)
{
    std::vector<std::size_t> counts;
    counts.reserve(static_cast<std::size_t>(blocks));
    auto adapter = CVST3PluginAdapter::Create(bundle.c_str(), classId.bytes);
    if (adapter == nullptr)
        return counts;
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
    (void)midiIn.ReceiveEvent(MakeEvent({0xC0, 3}, 2, 30.0));
    (void)midiIn.ReceiveEvent(MakeEvent({0x80, 60, 0}, 3, 40.0));
    midiOutCount = 0;
    for (int block = 0; block < blocks; ++block) {
        processor->SetParamValue(block % 4, 0.25 * (block % 3));
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = block % 5 == 4 ? 100 : 256;
        data.transport = &transport;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        midiOut.Clear();
        {
            TestSupport::CAllocationCounter counter;
            processor->Process(data);
            counts.push_back(counter.GetCount());
        }
        midiOutCount += midiOut.GetCount();
    }
    processor->Stop();
    return counts;
}

// Our own VST3 plug-in behind our host, from its first block after preparation: the test
// product's module and the product's own (the mixer).
TEST(VST3ProcessAllocationTest, OurOwnPlugInsAllocateNothingOncePrepared)
{
    struct Module {
        std::string bundle;
        Steinberg::Vst3Iid classId;
        bool echoesMIDI;
    };
    using Plugin::Identifiers::kVST3ClassWords;
    const Module modules[] = {
        {std::string(LUMBRA_VST3_FIXTURES) + "/LumbraVST3Test.vst3", TestSupport::VST3::TestProductClass(), true},
        {std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3",
         Steinberg::MakeIid(kVST3ClassWords[0], kVST3ClassWords[1], kVST3ClassWords[2], kVST3ClassWords[3]), false},
    };
    constexpr int kBlocks = 64;
    for (const Module& module : modules) {
        SCOPED_TRACE(module.bundle);
        int32_t midiOutCount = 0;
        const auto counts = PreparedBlockAllocations(module.bundle, module.classId, kBlocks, midiOutCount);
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(kBlocks));
        for (int block = 0; block < kBlocks; ++block)
            EXPECT_EQ(counts[static_cast<std::size_t>(block)], 0u) << "block " << block;
        if (module.echoesMIDI) {
            EXPECT_GT(midiOutCount, 0);
        }
    }
}

} // namespace
} // namespace Vesk::Audio::VST3Host
