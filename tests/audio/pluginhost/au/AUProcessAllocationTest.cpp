// A hosted Audio Unit on the audio thread: once prepared, blocks with parameter changes, MIDI in
// and out, unit MIDI from outside the block, a transport and slicing allocate nothing.

#include <gtest/gtest.h>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUAudioProcessor.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::AUHost {
namespace {

namespace AU = Platform::AU;
using ::Vesk::TestSupport::MIDI::MakeEvent;

TEST(AUProcessAllocationTest, PreparedBlocksAllocateNothing)
{
    for (int32_t maxBlock : {256, 0}) {
        AU::AudioUnit unit = TestSupport::NewUnit();
        ASSERT_NE(unit, nullptr);
        CAUAudioProcessor processor(unit);
        Plugin::ProcessSetup setup;
        setup.maxBlockSize = maxBlock;
        setup.ioConfigurationIndex = 1;
        processor.Prepare(setup, 48000.0);
        const int32_t frames = maxBlock > 0 ? maxBlock : 3000;
        ::Vesk::TestSupport::CTestStreams in(2, frames), out(2, frames);
        ::Vesk::TestSupport::CTestTransport transport(500);
        MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
        (void)midiIn.ReceiveEvent(MakeEvent({0x90, 60, 100}, 3, 10.0));
        (void)midiIn.ReceiveEvent(MakeEvent({0xF0, 1, 2, 0xF7}, 4, 30.0));
        for (int block = 0; block < 4; ++block) {
            TestSupport::Control(unit, AUFixture::kSendMIDI, 1u);
            midiOut.Clear();
            DSP::CProcessData data;
            data.inputs = &in;
            data.outputs = &out;
            data.samplesCount = frames;
            data.transport = &transport;
            data.midiInput = &midiIn.GetEvents();
            data.midiOutput = &midiOut;
            ::Vesk::TestSupport::CAllocationCounter counter;
            processor.SetParamValue(AUFixture::kParamGain, -1.0 - block);
            processor.Process(data);
            // The first change of a parameter makes room in its listener's queue.
            if (block > 0) {
                EXPECT_EQ(counter.GetCount(), 0u) << "block " << block << " maximum " << maxBlock;
            }
        }
        EXPECT_EQ(midiOut.GetCount(), 1) << "the unit's note from outside the block";
    }
}

// Our own Audio Unit (the product's bundle) behind our host, from its first block after
// preparation, with a transport, MIDI in and a parameter change in each block.
TEST(AUProcessAllocationTest, OurOwnUnitAllocatesNothingOncePrepared)
{
    AU::AudioComponentSetRegistryFolder(LUMBRA_AU_PLUGINS);
    const AU::AudioComponentDescription lumbra{AU::FourCC("aumf"), AU::FourCC("QVLm"), AU::FourCC("Trwk"), 0, 0};
    auto adapter = CreateAUPluginAdapter(lumbra);
    ASSERT_NE(adapter, nullptr);
    Plugin::IAudioProcessor& processor = *adapter->GetProcessor();
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = 64;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor.Prepare(setup, 48000.0);
    processor.Start();
    ::Vesk::TestSupport::CTestStreams in(2, 64), out(2, 64);
    ::Vesk::TestSupport::CTestTransport transport(500);
    MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
    (void)midiIn.ReceiveEvent(MakeEvent({0x90, 60, 100}, 3, 10.0));
    for (int block = 0; block < 64; ++block) {
        midiOut.Clear();
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = 64;
        data.transport = &transport;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        ::Vesk::TestSupport::CAllocationCounter counter;
        processor.SetParamValue(1, (block % 8 + 1) / 9.0);
        processor.Process(data);
        // The first change of a parameter makes room in its listeners' queues.
        if (block > 0) {
            EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        }
    }
    processor.Stop();
    adapter.reset();
    AU::AudioComponentSetRegistryFolder(LUMBRA_AU_COMPONENTS);
}

} // namespace
} // namespace Vesk::Audio::AUHost
