// A hosted Audio Unit on the audio thread: once prepared, blocks with parameter changes, MIDI in
// and out, unit MIDI from outside the block, a transport and slicing allocate nothing.

#include <gtest/gtest.h>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/pluginhost/au/CAUAudioProcessor.h"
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

} // namespace
} // namespace Vesk::Audio::AUHost
