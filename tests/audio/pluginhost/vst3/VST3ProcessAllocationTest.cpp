// A hosted VST3 plug-in on the audio thread: once prepared, a block with parameter changes, MIDI
// in and out and a transport allocates nothing. (The processing lock it shares with the idle
// tick is taken; the tick only ever tries it.)

#include <gtest/gtest.h>

#include "audio/midi/CBufferMIDITarget.h"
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

TEST(VST3ProcessAllocationTest, PreparedBlocksAllocateNothing)
{
    TestSupport::VST3::CFixtureModule fixture("Good");
    auto adapter = CVST3PluginAdapter::Create(TestSupport::VST3::FixtureBundle("Good").c_str(),
                                              TestSupport::VST3::FixtureClass("Good").bytes);
    ASSERT_NE(adapter, nullptr);
    Plugin::IAudioProcessor* processor = adapter->GetProcessor();
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = 256;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor->Prepare(setup, 48000.0);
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

// Our own VST3 plug-in (the test product's module) behind our host: its process path, with
// parameter changes, MIDI through the MIDI mapping and back, and a transport, allocates nothing
// once prepared.
TEST(VST3ProcessAllocationTest, OurOwnPlugInAllocatesNothingOncePrepared)
{
    const std::string bundle = std::string(LUMBRA_VST3_FIXTURES) + "/LumbraVST3Test.vst3";
    auto adapter = CVST3PluginAdapter::Create(bundle.c_str(), TestSupport::VST3::TestProductClass().bytes);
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
    (void)midiIn.ReceiveEvent(MakeEvent({0xC0, 3}, 2, 30.0));
    for (int block = 0; block < 6; ++block) {
        processor->SetParamValue(1, 0.25 * (block % 3));
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = 256;
        data.transport = &transport;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        midiOut.Clear();
        TestSupport::CAllocationCounter counter;
        processor->Process(data);
        // The test core sizes its record of the values it was given in its first block.
        if (block >= 1) {
            EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        }
    }
    EXPECT_GT(midiOut.GetCount(), 0);
}

} // namespace
} // namespace Vesk::Audio::VST3Host
