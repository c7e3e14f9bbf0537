// The slot chain and the oversampling wrapper on the audio thread: once prepared, processing a
// block allocates nothing and takes no lock.

#include <gtest/gtest.h>

#include <memory>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "audio/pluginhost/common/PluginSlotsChain.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::DSP::CProcessData;
using TestSupport::CAllocationCounter;
using TestSupport::CFakeAudioPlugin;
using TestSupport::CFakeSlotValue;
using TestSupport::CTestStreams;

constexpr int32_t kBlock = 64;

// The block size given here is the one the tests process, so no block is longer than what was
// prepared for.
Audio::Plugin::ProcessSetup Prepared(int32_t channels)
{
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.inputsCount = channels;
    setup.outputsCount = channels;
    return setup;
}

// Whatever has to allocate happens before the counter is built: preparing the plug-ins, attaching
// them, sizing the buffers. The counter then sees the chain's processing alone.
TEST(SlotProcessAllocationTest, AChainOfSlotsProcessesWithoutAllocatingOrLocking)
{
    Audio::PluginHost::HostedPluginSlot slots[4];
    std::shared_ptr<CFakeAudioPlugin> plugins[4];
    for (int i = 0; i < 4; ++i) {
        plugins[i] = std::make_shared<CFakeAudioPlugin>(2, 2);
        // The slots report different latencies, 0, 8, 16 and 24 samples, set before
        // UpdateLatency() is called on each.
        plugins[i]->processor.latency = 8 * i;
        plugins[i]->processor.Prepare(Prepared(2), 48000.0);
        slots[i].Init();
        Audio::DSP::PropertyValueItem* item = CFakeSlotValue(plugins[i]).NewItem();
        slots[i].Attach(item);
        // The test drops its own reference once the slot has been given the item.
        item->Release();
        slots[i].UpdateLatency();
    }
    CTestStreams in(2, kBlock), out(2, kBlock), scratch(2, kBlock);
    TestSupport::CTestTransport transport(500);
    Core::Array<int32_t> latencies;
    // Sized here because growing the array during a block would count as an allocation.
    latencies.Resize(2);
    for (int block = 0; block < 3; ++block) {
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        data.transport = &transport;
        Audio::PluginHost::SlotChainContext context;
        Audio::PluginHost::InitSlotChainContext(context, &latencies, &scratch, nullptr, 0);
        // A new counter per block, built after the context, so that the first block is held to the
        // same rule as later ones.
        CAllocationCounter counter;
        Audio::PluginHost::ProcessSlotChain(context, slots, 0, 4, data, nullptr, 48000.0);
        EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        EXPECT_EQ(counter.GetLockCount(), 0u) << "block " << block;
    }
    // The plugins array is declared after the slots and so destroyed before them; unloading here
    // happens while both still exist.
    for (auto& slot : slots)
        slot.Unload();
}

TEST(SlotProcessAllocationTest, TheOversamplingWrapperProcessesWithoutAllocatingOrLocking)
{
    Audio::PluginHost::CAudioPluginWrapper wrapper(new CFakeAudioPlugin(2, 2), 1, 2.0);
    wrapper.GetProcessor()->Prepare(Prepared(2), 48000.0);
    CTestStreams in(2, kBlock), out(2, kBlock);
    TestSupport::CTestTransport transport(500);
    // Both MIDI buffers get their capacity here, outside the counted part.
    Audio::MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
    Audio::MIDI::CMIDIEvent note;
    note.SetTime(70.0); // beyond the first block at the high rate's delay: waits in the buffer
    midiIn.ReceiveEvent(note);
    // The input events are not cleared between blocks, so each of the three passes brings the note
    // at 70 again, past the block's last sample, 63. The buffering of late events is thereby
    // counted too.
    for (int block = 0; block < 3; ++block) {
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        data.transport = &transport;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        CAllocationCounter counter;
        wrapper.GetProcessor()->Process(data);
        EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        EXPECT_EQ(counter.GetLockCount(), 0u) << "block " << block;
    }
}

} // namespace
