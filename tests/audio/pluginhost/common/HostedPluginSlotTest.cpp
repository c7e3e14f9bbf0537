/*
 * Runs fake plug-ins through a single slot and then through a chain of slots, and tells from the
 * samples which way the audio went. Input channels hold the constants 1, 2, 3 and so on and each
 * plug-in has its own gain, so an output value shows both its source channel and the plug-ins it
 * passed. A slot takes its plug-in and options from an attached property value item, while the
 * latency is refreshed separately by UpdateLatency. The chain tests share one CProcessData, whose
 * inputs pointer the chain moves to the outputs once a plug-in has processed.
 */
#include "audio/pluginhost/common/HostedPluginSlot.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/pluginhost/common/PluginSlotsChain.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::DSP::CProcessData;
using Audio::DSP::CProcessorIOMap;
using Audio::PluginHost::HostedPluginSlot;
using TestSupport::CFakeAudioPlugin;
using TestSupport::CFakeSlotValue;
using TestSupport::CTestStreams;

// The block has to be longer than the largest total delay tested, which is 12 samples, so that
// both the silence and the delayed signal can be seen in it.
constexpr int kN = 16;

// Channel c holds c + 1 in every sample.
void FillChannels(CTestStreams& streams)
{
    for (int c = 0; c < streams.GetCount(); ++c)
        streams.Fill(c, static_cast<float>(c + 1));
}

// A slot record that releases what it holds at the end of the test.
struct Slot : HostedPluginSlot {
    // Init comes before any Attach, and Unload gives back the reference that the slot holds, so
    // tests that use this type needn't release anything.
    Slot() { Init(); }
    ~Slot() { Unload(); }
    void Load(const CFakeSlotValue& value)
    {
        // NewItem gives the caller one reference and Attach adds the slot's own. Releasing the
        // first leaves the slot as the holder of the item.
        Audio::DSP::PropertyValueItem* item = value.NewItem();
        Attach(item);
        item->Release();
    }
};

// Shared ownership lets a test read what the processor saw while the slot value uses the same
// plug-in.
std::shared_ptr<CFakeAudioPlugin> Plugin(int inputs, int outputs, float gain = 1.0f, int latency = 0)
{
    auto plugin = std::make_shared<CFakeAudioPlugin>(inputs, outputs);
    plugin->processor.gain = gain;
    plugin->processor.latency = latency;
    return plugin;
}

TEST(HostedPluginSlotTest, AttachHoldsOneReferenceAndReleasesThePreviousValue)
{
    const CFakeSlotValue first(Plugin(2, 2));
    const CFakeSlotValue second(Plugin(2, 2));
    Audio::DSP::PropertyValueItem* a = first.NewItem();
    Audio::DSP::PropertyValueItem* b = second.NewItem();

    // The plain record is used here, so that each reference is counted and given back in the open:
    // 1 from NewItem, 2 while attached, and 1 again after another Attach or Unload.
    HostedPluginSlot slot;
    slot.Init();
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.GetProcessor(), nullptr);
    slot.Attach(a);
    EXPECT_EQ(a->GetCount(), 2);
    EXPECT_EQ(slot.GetProcessor(), &first.plugin->processor);
    slot.Attach(b);
    EXPECT_EQ(a->GetCount(), 1);
    EXPECT_EQ(b->GetCount(), 2);
    EXPECT_EQ(slot.GetProcessor(), &second.plugin->processor);
    slot.Unload();
    EXPECT_EQ(b->GetCount(), 1);
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.options, nullptr);
    // These are the test's own references from NewItem, the last ones left.
    a->Release();
    b->Release();
}

// An option set in the slot value wins over the plug-in's own figure. The plug-in reports a
// latency of 64 and a tail of 100, but the override turns the latency into 0, and the infinite
// tail is reported as -1.
TEST(HostedPluginSlotTest, LatencyAndTailFollowTheOptionsBeforeThePlugin)
{
    Slot slot;
    CFakeSlotValue value(Plugin(2, 2, 1.0f, 64));
    value.plugin->processor.tail = 100;
    slot.Load(value);
    slot.UpdateLatency();
    EXPECT_EQ(slot.GetLatency(), 64);
    EXPECT_EQ(slot.GetTail(), 100);

    value.latencyOverride = 0; // an override of 0 counts
    value.infiniteTail = true;
    slot.Load(value);
    // The 64 of the previous value is gone even before UpdateLatency is called.
    EXPECT_EQ(slot.GetLatency(), 0);
    slot.UpdateLatency();
    EXPECT_EQ(slot.GetLatency(), 0);
    EXPECT_EQ(slot.GetTail(), -1);

    // A value without a plug-in leaves the slot empty, but its options still answer.
    CFakeSlotValue empty;
    empty.latencyOverride = 32;
    empty.infiniteTail = true;
    slot.Load(empty);
    EXPECT_FALSE(slot.IsLoaded());
    slot.UpdateLatency();
    EXPECT_EQ(slot.GetLatency(), 32);
    EXPECT_EQ(slot.GetTail(), -1);

    // Attaching null drops the options too, so the override of 32 and the infinite tail no longer
    // answer.
    slot.Attach(nullptr);
    slot.UpdateLatency();
    EXPECT_EQ(slot.GetLatency(), 0);
    EXPECT_EQ(slot.GetTail(), 0);
}

TEST(HostedPluginSlotTest, InstrumentsMIDIProcessorsAndGeneratorsGenerate)
{
    const struct {
        int32_t category;
        bool generating;
    } cases[] = {{0, false}, {1, true}, {2, true}, {12, true}, {13, false}, {14, false}};
    for (const auto& c : cases) {
        Slot slot;
        slot.Load(CFakeSlotValue(std::make_shared<CFakeAudioPlugin>(2, 2, c.category)));
        EXPECT_EQ(slot.IsGenerator(), c.generating) << c.category;
    }
    Slot empty;
    EXPECT_FALSE(empty.IsGenerator());
}

// A plug-in with two channels and gain 10 turns 1 and 2 into 10 and 20. Channels 2 and 3 are
// beyond it and have to be written all the same, either with their input values 3 and 4 or with
// silence.
TEST(HostedPluginSlotTest, ChannelsBeyondThePluginPassDryUnlessMuted)
{
    for (const bool mute : {false, true}) {
        auto map = std::make_shared<CProcessorIOMap>(); // inactive: only its option counts
        map->SetMuteUnusedChannels(mute);
        Slot slot;
        slot.Load(CFakeSlotValue(Plugin(2, 2, 10.0f), map));
        CTestStreams in(4, kN), out(4, kN);
        FillChannels(in);
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kN;
        slot.Process(data, nullptr);
        EXPECT_EQ(out.Read(0)[5], 10.0f);
        EXPECT_EQ(out.Read(1)[5], 20.0f);
        EXPECT_EQ(out.Read(2)[5], mute ? 0.0f : 3.0f) << mute;
        EXPECT_EQ(out.Read(3)[kN - 1], mute ? 0.0f : 4.0f) << mute;
    }
}

// The single output is 1 x 5 = 5. With a spread of 2 it is copied to channel 1, which then counts
// as fed by the slot. With 1, channel 1 passes its input value 2.
TEST(HostedPluginSlotTest, MonoOutputIsSpreadOverTheChannelsCount)
{
    for (const int spread : {1, 2}) {
        Slot slot;
        slot.Load(CFakeSlotValue(Plugin(1, 1, 5.0f)));
        slot.SetSpreadCount(spread);
        CTestStreams in(2, kN), out(2, kN);
        FillChannels(in);
        CProcessData data{&in, &out, kN};
        slot.Process(data, nullptr);
        EXPECT_EQ(out.Read(0)[3], 5.0f);
        EXPECT_EQ(out.Read(1)[3], spread == 2 ? 5.0f : 2.0f) << spread; // spread copy, or dry
        EXPECT_EQ(slot.FeedsOutput(1), spread == 2);
    }
}

TEST(HostedPluginSlotTest, OutputLimitNarrowsWhatThePluginSees)
{
    auto plugin = Plugin(2, 2, 5.0f);
    Slot slot;
    slot.Load(CFakeSlotValue(plugin));
    // -1 sets no limit, so the plug-in still sees both inputs, while its outputs are cut to one.
    // Channel 1 then passes dry, just like a channel the plug-in doesn't have.
    slot.SetChannelLimits(-1, 1);
    CTestStreams in(2, kN), out(2, kN);
    FillChannels(in);
    CProcessData data{&in, &out, kN};
    slot.Process(data, nullptr);
    EXPECT_EQ(plugin->processor.seenInputs, 2);
    EXPECT_EQ(plugin->processor.seenOutputs, 1);
    EXPECT_EQ(out.Read(0)[0], 5.0f);
    EXPECT_EQ(out.Read(1)[0], 2.0f); // dry
}

// The map crosses the two inputs, so output 0 is input channel 1 times the gain, 2 x 10 = 20, and
// output 1 is 1 x 10 = 10. Unlike the tests without routing, this one passes a scratch stream to
// Process.
TEST(HostedPluginSlotTest, AnActiveIOMapRoutesTheChannels)
{
    auto map = std::make_shared<CProcessorIOMap>();
    map->SetInputsCount(2);
    map->SetInputMapping(0, 1);
    map->SetInputMapping(1, 0);
    auto plugin = Plugin(2, 2, 10.0f);
    Slot slot;
    slot.Load(CFakeSlotValue(plugin, map));
    CTestStreams in(2, kN), out(2, kN), scratch(2, kN);
    FillChannels(in);
    CProcessData data{&in, &out, kN};
    slot.Process(data, &scratch);
    EXPECT_EQ(out.Read(0)[7], 20.0f);
    EXPECT_EQ(out.Read(1)[7], 10.0f);
    EXPECT_TRUE(slot.UsesInput(0));
    // No plug-in input is mapped to channel 2, so the slot doesn't count as using it.
    EXPECT_FALSE(slot.UsesInput(2));
}

// Three channels with plug-ins of two leave channel 2 as a dry reference. The transport starts at
// 1000, so a position that is behind shows directly by how many samples.
class PluginSlotsChainTest : public ::testing::Test {
protected:
    PluginSlotsChainTest() : in(3, kN), out(3, kN), scratch(3, kN), transport(1000)
    {
        FillChannels(in);
        latencies.Resize(3);
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kN;
        data.transport = &transport;
    }

    // Each run starts with a new context, but data is kept: after a run with a loaded slot its
    // inputs point at out, and a test that runs again has to set them back. first is the router's
    // number for the chain's first slot.
    void Run(int32_t first = 0)
    {
        Audio::PluginHost::SlotChainContext context;
        Audio::PluginHost::InitSlotChainContext(context, &latencies, &scratch, router, first);
        Audio::PluginHost::ProcessSlotChain(context, slots, 0, 3, data, data.midiInput, 48000.0);
    }

    Slot slots[3];
    CTestStreams in, out, scratch;
    TestSupport::CTestTransport transport;
    Core::Array<int32_t> latencies;
    Audio::MIDI::CMIDIRouterClient* router = nullptr;
    CProcessData data;
};

TEST_F(PluginSlotsChainTest, EmptySlotsLeaveTheInputsInPlace)
{
    // A leftover value shows that a run clears the latencies even when no slot does anything.
    latencies[1] = 99;
    Run();
    EXPECT_EQ(data.inputs, &in);
    EXPECT_EQ(latencies[1], 0);
}

// Slot 0 delays by 4 samples, so slot 2 gets audio that belongs to position 1000 - 4 = 996.
// Together they delay channels 0 and 1 by 4 + 8 = 12. Sample 11 is therefore the last silent one,
// and sample 12 brings 1 x 2 x 3 = 6. The empty slot between them adds nothing.
TEST_F(PluginSlotsChainTest, LaterSlotsSeeTheTransportBehindByTheLatencyOnTheirChannels)
{
    auto a = Plugin(2, 2, 2.0f, 4);
    auto b = Plugin(2, 2, 3.0f, 8);
    slots[0].Load(CFakeSlotValue(a));
    slots[2].Load(CFakeSlotValue(b));
    for (Slot& slot : slots)
        slot.UpdateLatency();
    Run();
    EXPECT_EQ(a->processor.seenPosition, 1000);
    EXPECT_EQ(b->processor.seenPosition, 996);
    EXPECT_EQ(data.inputs, &out);
    EXPECT_EQ(latencies[0], 12);
    EXPECT_EQ(latencies[1], 12);
    EXPECT_EQ(latencies[2], 0); // neither plug-in touched channel 2
    EXPECT_EQ(out.Read(0)[11], 0.0f);
    EXPECT_EQ(out.Read(0)[12], 6.0f);
    EXPECT_EQ(out.Read(2)[0], 3.0f);
}

TEST_F(PluginSlotsChainTest, AnIndexMapPicksEveryOtherRecord)
{
    // Two chains interleaved in one array: positions 0 and 1 of the chain at offset 1 are
    // records 1 and 3.
    Slot interleaved[4];
    auto a = Plugin(3, 3, 2.0f);
    auto b = Plugin(3, 3, 5.0f);
    auto other = Plugin(3, 3, 100.0f);
    interleaved[0].Load(CFakeSlotValue(other));
    interleaved[1].Load(CFakeSlotValue(a));
    interleaved[3].Load(CFakeSlotValue(b));
    // A start and a step: position 0 is record 1 + 0 x 2 = 1, and position 1 is record 1 + 1 x 2 =
    // 3.
    const Audio::PluginHost::SlotIndexMap map{1, 2};
    Audio::PluginHost::SlotChainContext context;
    Audio::PluginHost::InitSlotChainContext(context, &latencies, &scratch, nullptr, 0);
    Audio::PluginHost::ProcessSlotChain(context, interleaved, 0, 2, data, nullptr, 48000.0, &map);
    // The other chain's plug-in at record 0 must not process a single block.
    EXPECT_EQ(other->processor.blocks, 0);
    EXPECT_EQ(out.Read(2)[0], 30.0f); // 3 x 2 x 5
}

// Without a router all loaded slots get the block's MIDI input. With one, a slot that no
// connection leads to gets null instead of falling back to the block's events.
TEST_F(PluginSlotsChainTest, TheRouterGivesEachSlotItsOwnMIDI)
{
    Audio::MIDI::CMIDIRoutingTable table;
    table.AddConnection(Audio::MIDI::CMIDIRoutingTable::MIDIConnection(0, 0, 1, 11, 0));
    Audio::MIDI::CMIDIRouter midiRouter(1, false);
    midiRouter.SetRoutingTable(&table);
    Audio::MIDI::CMIDIRouterClient client(&midiRouter);
    Audio::MIDI::CBufferMIDITarget incoming(4);
    data.midiInput = &incoming.GetEvents();
    auto a = Plugin(2, 2);
    auto b = Plugin(2, 2);
    slots[0].Load(CFakeSlotValue(a));
    slots[1].Load(CFakeSlotValue(b));

    Run(); // no router: every slot hears the block's MIDI
    EXPECT_EQ(a->processor.seenMIDI, &incoming.GetEvents());
    EXPECT_EQ(b->processor.seenMIDI, &incoming.GetEvents());

    router = &client;
    // The first run left the inputs at out, so they are put back before the second.
    data.inputs = &in;
    // With 10 as the first number the chain's slots are 10, 11 and 12 for the router, which makes
    // b number 11.
    Run(10); // port 0 goes to slot 11 only: the chain's second slot
    EXPECT_EQ(a->processor.seenMIDI, nullptr);
    EXPECT_EQ(b->processor.seenMIDI, &incoming.GetEvents());
}

} // namespace
