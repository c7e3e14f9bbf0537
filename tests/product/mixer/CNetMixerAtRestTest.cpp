// A mixer at rest skips what silence does not need: its filters answer silent blocks with a
// check once their tails ran out (the busses' send and receive filters too, while they are
// off), its latencies are distributed only when one of them changed, and its sleeping sections
// leave their published outputs as they are; a block that finds it resting as the last one left
// it, outputs flagged silent, is answered with its clocks alone. Two mixers driven alike, one as
// the program runs it (silent blocks through ProcessIfNeeded, with the outputs a resting block
// left flagged silent, as the plug-in core hands them over) and one
// processing and distributing every block, must give the same output, sample for sample, and MIDI, size
// the strips' timing delays alike in every block, and publish the same output values and texts
// at every sync (a meter falling after the sound stopped to its last value): through silence
// then a tone, a tone then silence through the delay lines of slot plug-ins (their tails), a
// latency that changes while the input is silent, and, once the mixer sleeps, what wakes it
// without a sound reaching it: a plug-in that rings again (and sends MIDI as it does) or reports
// a new latency on its own, a generator loaded into a strip, a strip with a generator switched on.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CGatedFileRecorder.h"
#include "tests/support/dsp/CTestFilter.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/dsp/TGatedWorker.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

using PluginsFilters::CNetMixer;
using namespace Vesk::Audio::DSP;

namespace {

constexpr int kBlock = 64;
constexpr int kSlotsPerStrip = 4;

// One mixer with its fake slot plug-ins, its property values and its block.
class CDrivenMixer {
public:
    // skips: silent blocks through ProcessIfNeeded and the latencies distributed on change;
    // otherwise every block processed and distributing.
    explicit CDrivenMixer(bool skips)
        : skips(skips), mixer(true, 16, 2),
          block(mixer.GetProcessInfo().GetInputs().GetCount(), mixer.GetProcessInfo().GetOutputs().GetCount(), kBlock)
    {
        mixer.SetLatencyDistributedOnChange(skips);
        mixer.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
        block.data.midiOutput = &midiOut;
        StripFilterTest::InitDefaultParams(mixer, values);
        Apply();
    }

    void Set(const char* name, double value)
    {
        const auto& params = mixer.GetInputParamsInfo();
        for (int i = 0; i < params.GetCount(); ++i) {
            if (std::string(name) == params.GetAt(i).GetName()) {
                values.GetParamsValues().SetAt(i, value);
                values.GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
                return;
            }
        }
        ADD_FAILURE() << "no parameter " << name;
    }
    // A plug-in whose delay line makes both its latency and its tail, in strip's first slot.
    Vesk::TestSupport::CFakeAudioProcessor& LoadDelay(int strip, int32_t samples)
    {
        Vesk::TestSupport::CFakeAudioProcessor& processor = LoadPlugin(strip, Vesk::Audio::Plugin::kPluginCategoryEffect);
        processor.latency = samples;
        processor.tail = samples;
        return processor;
    }
    // A plug-in of the category in strip's first slot (a generator sounds without input).
    Vesk::TestSupport::CFakeAudioProcessor& LoadPlugin(int strip, int32_t category)
    {
        auto plugin = std::make_shared<Vesk::TestSupport::CFakeAudioPlugin>(2, 2, category);
        const int slot = kSlotsPerStrip * strip;
        PropertyValueItem* item = Vesk::TestSupport::CFakeSlotValue(plugin).NewItem();
        values.GetCustomPropertiesValues().SetAt(slot, item);
        item->Release();
        values.GetDirtyFlags(kCustomPropertiesKind).GetAt(slot).SetDirty();
        plugins.push_back(plugin);
        return plugin->processor;
    }
    void Apply()
    {
        mixer.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    // A tone block through Process, a silent one through ProcessIfNeeded when skipping; true
    // when the mixer processed anything.
    bool Run(bool tone, int index)
    {
        GiveTimingRoom();
        return RunBlock(tone, index);
    }
    // The block alone, with whatever room the pool's task (or GiveTimingRoom) made so far.
    bool RunBlock(bool tone, int index)
    {
        if (tone)
            block.FillSines(index * kBlock);
        else
            for (auto& channel : block.in)
                std::fill(channel.begin(), channel.end(), 0.0f);
        // The skipping mixer is handed its outputs as the plug-in formats hand them over, so that
        // a resting block finds them flagged silent as it left them.
        if (skips)
            block.ResetAudibleOutputs();
        else
            block.ResetOutputs();
        midiOut.Clear();
        if (!tone && skips)
            return mixer.ProcessIfNeeded(block.data);
        mixer.Process(block.data);
        return true;
    }
    // The room a timing delay or a section's alignment asks for is made by a task of the shared
    // pool, whenever that task runs; made here before each block, it waits for both mixers from
    // the same block on, so that they differ only in what they do with it.
    void GiveTimingRoom()
    {
        mixer.PrepareLatencyRooms();
        for (int k = 0; k < CNetMixer::kStrips; ++k)
            if (auto* delay = mixer.GetStripDelay(k); delay != nullptr && delay->WantsRoom())
                delay->PrepareRoom();
    }
    std::vector<int32_t> TimingDelaySizes() const
    {
        std::vector<int32_t> sizes;
        for (int k = 0; k < CNetMixer::kStrips; ++k)
            sizes.push_back(mixer.GetStripDelay(k)->GetRings()[0].GetSize());
        return sizes;
    }

    // The MIDI the last block put out: (time, status, key) of each event.
    std::vector<std::array<double, 3>> MIDIOut() const
    {
        std::vector<std::array<double, 3>> events;
        for (int i = 0; i < midiOut.GetCount(); ++i) {
            const auto& event = midiOut.GetEvents().GetAt(i);
            events.push_back({event.GetTime(), double(event.GetData()[0]), double(event.GetData()[1])});
        }
        return events;
    }
    // A "MIDI Map" on which the first slot of the given strip sends to the mixer's MIDI output.
    void SendSlotMIDIOut(int strip)
    {
        using Vesk::Audio::MIDI::CMIDIRoutingTable;
        CMIDIRoutingTable table;
        ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(1, kSlotsPerStrip * strip, 0, 0)));
        const int map = mixer.GetIndices().midiMap;
        auto* item = CFilterProperties::NewPropertyValue(table);
        values.GetCustomPropertiesValues().SetAt(map, item);
        item->Release();
        values.GetDirtyFlags(kCustomPropertiesKind).GetAt(map).SetDirty();
    }

    // What a channel of the last block holds (a stream marked silent holds silence, whatever its
    // buffer says).
    std::vector<float> Output(size_t channel)
    {
        if (block.OutStream(static_cast<int>(channel)).IsSilent())
            return std::vector<float>(kBlock, 0.0f);
        return block.out[channel];
    }

    // What a sync publishes: every output and private output value, and the output texts, each
    // taken when its dirty mark says so (as the plug-in's outputs take them).
    struct Published {
        std::vector<double> values;
        std::vector<std::string> texts;
        bool operator==(const Published&) const = default;
    };
    const Published& Sync()
    {
        (void)mixer.UpdateOutputParams();
        published.values.clear();
        for (const FilterValues::Params* set : {&mixer.GetOutputParamsValues(), &mixer.GetPrivateOutputParamsValues()})
            for (int i = 0; i < set->GetCount(); ++i)
                published.values.push_back(set->GetAt(i));
        (void)mixer.UpdateOutputData();
        const FilterValues::Strings& strings = mixer.GetOutputStringsValues();
        FilterValues::DirtyFlags& flags = mixer.GetOutputStringsDirtyFlags();
        published.texts.resize(static_cast<size_t>(strings.GetCount()));
        for (int i = 0; i < strings.GetCount() && i < flags.GetCount(); ++i) {
            if (!flags.GetAt(i).IsDirty())
                continue;
            flags.GetAt(i).ClearDirty();
            published.texts[static_cast<size_t>(i)] = strings.GetAt(i) != nullptr ? strings.GetAt(i) : "";
        }
        return published;
    }

    const bool skips;
    Published published;
    CNetMixer mixer;
    CFilterProperties values;
    StripFilterTest::Block block;
    Vesk::Audio::MIDI::CBufferMIDITarget midiOut;
    Vesk::Audio::MIDI::CBufferMIDITarget midiIn;
    std::vector<std::shared_ptr<Vesk::TestSupport::CFakeAudioPlugin>> plugins;
};

// A step of a scenario: blocks of tone or silence, with something done to each mixer first.
struct Step {
    bool tone;
    int blocks;
    std::function<void(CDrivenMixer&)> before;
};

struct Scenario {
    const char* label;
    std::function<void(CDrivenMixer&)> setUp;
    std::vector<Step> steps;
    // What the last block must show (the scenario did what it says), with whether the skipping
    // mixer processed anything in it.
    std::function<void(CDrivenMixer&, bool processed)> check;
};

void PrintTo(const Scenario& scenario, std::ostream* os)
{
    *os << scenario.label;
}

void EightByEightWithDelays(CDrivenMixer& m)
{
    m.Set("Inputs", 8);
    m.Set("Busses", 8);
    for (int k = 0; k < CNetMixer::kStrips; ++k)
        (void)m.LoadDelay(k, 500 + 400 * k);
    m.Apply();
}

void OneDelayedStrip(CDrivenMixer& m)
{
    m.Set("Inputs", 2);
    (void)m.LoadDelay(1, 300);
    m.Apply();
}

// Silent long enough after a tone for every meter and limiter to run out: the mixer rests.
constexpr int kBlocksToRest = 4300;

// What the plug-in in strip 1's first slot does while the mixer rests, on its own (no property
// changes): it rings without end, or takes a longer latency.
void RingForever(CDrivenMixer& m)
{
    m.plugins[0]->processor.tail = -1;
    m.plugins[0]->processor.offset = 0.25f;
}

void LengthenLatency(CDrivenMixer& m)
{
    m.plugins[0]->processor.latency = 1500;
}

// A plug-in of the second strip (no delay, no tail) sends a note to the mixer's MIDI output in
// each block in which it sounds.
void OneStripSendingMIDI(CDrivenMixer& m)
{
    m.Set("Inputs", 2);
    m.LoadPlugin(1, Vesk::Audio::Plugin::kPluginCategoryEffect).noteWhileSounding = 60;
    m.SendSlotMIDIOut(1);
    m.Apply();
}

// The mixer's MIDI input goes to the first slot of the second strip, whose plug-in records it.
void OneStripListeningToTheMIDIInput(CDrivenMixer& m)
{
    using Vesk::Audio::MIDI::CMIDIRoutingTable;
    m.Set("Inputs", 2);
    (void)m.LoadPlugin(1, Vesk::Audio::Plugin::kPluginCategoryEffect);
    CMIDIRoutingTable table;
    ASSERT_TRUE(table.AddConnection(CMIDIRoutingTable::MIDIConnection(0, 0, 1, kSlotsPerStrip)));
    const int map = m.mixer.GetIndices().midiMap;
    auto* item = CFilterProperties::NewPropertyValue(table);
    m.values.GetCustomPropertiesValues().SetAt(map, item);
    item->Release();
    m.values.GetDirtyFlags(kCustomPropertiesKind).GetAt(map).SetDirty();
    m.Apply();
}

// A note at sample 10 of the next blocks' MIDI input.
void PlayANote(CDrivenMixer& m)
{
    Vesk::Audio::MIDI::CMIDIEvent note;
    note.GetMutableData()[0] = 0x90;
    note.GetMutableData()[1] = 60;
    note.GetMutableData()[2] = 100;
    note.SetSize(3);
    note.SetTime(10.0);
    (void)m.midiIn.ReceiveEvent(note);
    m.block.data.midiInput = &m.midiIn.GetEvents();
}

// Resting, the second strip is switched on.
void SwitchTheSecondStripOn(CDrivenMixer& m)
{
    m.Set("Inputs", 2);
    m.Apply();
}

bool Sounds(CDrivenMixer& m)
{
    for (size_t c = 0; c < m.block.out.size(); ++c)
        for (float sample : m.Output(c))
            if (sample != 0.0f)
                return true;
    return false;
}

std::vector<Scenario> Scenarios()
{
    return {
        {"DefaultMixerSilenceThenTone",
         [](CDrivenMixer&) {},
         {{false, 40, nullptr}, {true, 20, nullptr}},
         [](CDrivenMixer& m, bool) { EXPECT_TRUE(Sounds(m)); }},
        // Silent from the start: nothing of the mixer runs (its busses' send and receive
        // filters are off).
        {"DefaultMixerAtRestFromTheStart",
         [](CDrivenMixer&) {},
         {{false, 40, nullptr}},
         [](CDrivenMixer& m, bool processed) {
             EXPECT_FALSE(Sounds(m));
             EXPECT_FALSE(processed) << "the default mixer rests: no filter of it ran";
         }},
        // The meters fall for 5.5 s, the limiters release for 3.2 s (264000 and 153600
        // samples): then the mixer rests again.
        {"DefaultMixerToneThenSilence",
         [](CDrivenMixer&) {},
         {{true, 20, nullptr}, {false, 4200, nullptr}},
         [](CDrivenMixer& m, bool processed) {
             EXPECT_FALSE(Sounds(m));
             EXPECT_FALSE(processed) << "the default mixer rests: no filter of it ran";
         }},
        // Resting with eight strips and seven busses whose delays rang out, the mixer hears a
        // tone in the first block that brings one, and every delay gives it back in time.
        {"EightByEightRestsThenTone",
         EightByEightWithDelays,
         {{true, 10, nullptr}, {false, kBlocksToRest, nullptr}, {true, 60, nullptr}},
         [](CDrivenMixer& m, bool) { EXPECT_TRUE(Sounds(m)); }},
        // The longest delay, 3300 samples, rings out within 60 blocks of silence.
        {"EightByEightDelayTailsRingOut",
         EightByEightWithDelays,
         {{true, 10, nullptr}, {false, 80, nullptr}, {true, 5, nullptr}},
         [](CDrivenMixer& m, bool) { EXPECT_FALSE(Sounds(m)) << "the delays hold the new tone back"; }},
        // While silent, the strip's plug-in takes a longer delay (a new latency), and the timing
        // delays follow it at once (within the room they have: no worker makes more, so both
        // mixers fit them in the same block).
        {"LatencyChangeWhileSilent",
         OneDelayedStrip,
         {{true, 10, nullptr},
          {false, 30, nullptr},
          {false, 10,
           [](CDrivenMixer& m) {
               (void)m.LoadDelay(1, 1500);
               m.Apply();
           }},
          {true, 100, nullptr}},
         [](CDrivenMixer& m, bool) {
             EXPECT_EQ(m.mixer.GetStripsSection()->GetLatency(), 1500);
             EXPECT_EQ(m.TimingDelaySizes()[0], Vesk::Core::TCircularBuffer<float>::RoundSize(1500 + kBlock));
         }},
        // Resting, a plug-in wakes its strip on its own: its tail becomes endless and it sounds.
        {"PluginRingsAgainWhileAtRest",
         OneDelayedStrip,
         {{true, 10, nullptr}, {false, kBlocksToRest, nullptr}, {false, 20, RingForever}},
         [](CDrivenMixer& m, bool processed) {
             EXPECT_TRUE(Sounds(m));
             EXPECT_TRUE(processed);
         }},
        // The same with a plug-in's notes: none while the mixer rests, and the block that wakes
        // it delivers the note the plug-in sent in it.
        {"PluginSendsMIDIAgainWhileAtRest",
         OneStripSendingMIDI,
         {{true, 10, nullptr}, {false, kBlocksToRest, nullptr}, {false, 20, RingForever}},
         [](CDrivenMixer& m, bool processed) {
             EXPECT_EQ(m.MIDIOut().size(), 1u);
             EXPECT_TRUE(processed);
         }},
        // Resting, a plug-in reports a longer latency on its own, and the timing delays follow.
        {"PluginLatencyChangesWhileAtRest",
         OneDelayedStrip,
         {{true, 10, nullptr}, {false, kBlocksToRest, nullptr}, {false, 10, LengthenLatency}, {true, 100, nullptr}},
         [](CDrivenMixer& m, bool) {
             EXPECT_EQ(m.mixer.GetStripsSection()->GetLatency(), 1500);
             EXPECT_EQ(m.TimingDelaySizes()[0], Vesk::Core::TCircularBuffer<float>::RoundSize(1500 + kBlock));
         }},
        // Playing, a plug-in reports a longer latency on its own: the host hears of it after the
        // block that read it, as from a mixer that distributes every block.
        {"PluginLatencyChangesWhilePlaying",
         OneDelayedStrip,
         {{true, 10, nullptr}, {true, 20, LengthenLatency}},
         [](CDrivenMixer& m, bool) {
             EXPECT_EQ(m.mixer.GetLatency(), 1500);
             EXPECT_EQ(m.TimingDelaySizes()[0], Vesk::Core::TCircularBuffer<float>::RoundSize(1500 + kBlock));
         }},
        // Resting, the mixer's MIDI input brings a note: the plug-in it is routed to gets it in
        // that block.
        {"MIDIReachesAPluginWhileAtRest",
         OneStripListeningToTheMIDIInput,
         {{true, 10, nullptr}, {false, kBlocksToRest, nullptr}, {false, 1, PlayANote}},
         [](CDrivenMixer& m, bool processed) {
             EXPECT_EQ(m.plugins[0]->processor.seenFirstMIDITime, 10.0);
             EXPECT_TRUE(processed);
         }},
        // Resting from the start, a generator is loaded into the active strip: it sounds at once.
        {"GeneratorLoadedWhileAtRest",
         [](CDrivenMixer&) {},
         {{false, 40, nullptr},
          {false, 20,
           [](CDrivenMixer& m) {
               m.LoadPlugin(0, Vesk::Audio::Plugin::kPluginCategoryGenerator).offset = 0.25f;
               m.Apply();
           }}},
         [](CDrivenMixer& m, bool) { EXPECT_TRUE(Sounds(m)); }},
        // A delaying plug-in waits in a strip that is off; resting, the strip is switched on: the
        // timing delays take its latency at once, though nothing runs.
        {"StripWithADelaySwitchedOnWhileAtRest",
         [](CDrivenMixer& m) {
             (void)m.LoadDelay(1, 300);
             m.Apply();
         },
         {{false, 40, nullptr}, {false, 20, SwitchTheSecondStripOn}},
         [](CDrivenMixer& m, bool processed) {
             EXPECT_EQ(m.mixer.GetStripsSection()->GetLatency(), 300);
             EXPECT_FALSE(processed);
         }},
        // A generator waits in a strip that is off; resting, the strip is switched on.
        {"StripWithAGeneratorSwitchedOnWhileAtRest",
         [](CDrivenMixer& m) {
             m.LoadPlugin(1, Vesk::Audio::Plugin::kPluginCategoryGenerator).offset = 0.25f;
             m.Apply();
         },
         {{false, 40, nullptr}, {false, 20, SwitchTheSecondStripOn}},
         [](CDrivenMixer& m, bool) { EXPECT_TRUE(Sounds(m)); }},
    };
}

class NetMixerAtRestTest : public testing::TestWithParam<Scenario> {
protected:
    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents{"XDG_DOCUMENTS_DIR", m_folder.GetPath().c_str()};
};

TEST_P(NetMixerAtRestTest, SkippingChangesNoOutputSample)
{
    const Scenario& scenario = GetParam();
    CDrivenMixer onChange(true);
    CDrivenMixer everyBlock(false);
    bool processed = true;
    scenario.setUp(onChange);
    scenario.setUp(everyBlock);
    int index = 0;
    for (const Step& step : scenario.steps) {
        for (int b = 0; b < step.blocks; ++b, ++index) {
            for (CDrivenMixer* m : {&onChange, &everyBlock}) {
                if (b == 0 && step.before)
                    step.before(*m);
                const bool ran = m->Run(step.tone, index);
                if (m == &onChange)
                    processed = ran;
            }
            for (size_t c = 0; c < onChange.block.out.size(); ++c)
                ASSERT_EQ(onChange.Output(c), everyBlock.Output(c)) << "block " << index << ", channel " << c;
            ASSERT_EQ(onChange.MIDIOut(), everyBlock.MIDIOut()) << "block " << index;
            ASSERT_EQ(onChange.TimingDelaySizes(), everyBlock.TimingDelaySizes()) << "block " << index;
            // As the plug-in asks after every block, for its host.
            ASSERT_EQ(onChange.mixer.GetLatency(), everyBlock.mixer.GetLatency()) << "block " << index;
            // The outputs are synced every 15 blocks (50 times a second at 48 kHz).
            if (index % 15 == 14) {
                const auto& mine = onChange.Sync();
                const auto& reference = everyBlock.Sync();
                ASSERT_EQ(mine.values, reference.values) << "sync after block " << index;
                ASSERT_EQ(mine.texts, reference.texts) << "sync after block " << index;
            }
        }
    }
    scenario.check(onChange, processed);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, NetMixerAtRestTest, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.label); });

// Distributed on change, the latencies reach the recorders as when distributed every block: a
// slot plug-in's new latency in a strip shorter than the longest moves that strip's recording
// offset alone, while a tone plays.
TEST(NetMixerLatencies, ANewLatencyOfAShorterStripReachesItsRecorder)
{
    CDrivenMixer onChange(true);
    CDrivenMixer everyBlock(false);
    auto offsets = [](const CDrivenMixer& m) {
        std::vector<int32_t> result;
        for (int32_t i = 0; i < 18; ++i)
            if (const Filters::CFileRecorder* recorder = m.mixer.GetRecorder(i))
                result.push_back(recorder->GetLatencyOffset());
        return result;
    };
    auto run = [&](int first, int count) {
        for (int b = first; b < first + count; ++b) {
            (void)onChange.Run(true, b);
            (void)everyBlock.Run(true, b);
            ASSERT_EQ(offsets(everyBlock), offsets(onChange)) << "block " << b;
        }
    };
    for (CDrivenMixer* m : {&onChange, &everyBlock}) {
        m->Set("Inputs", 2);
        (void)m->LoadDelay(0, 800);
        (void)m->LoadDelay(1, 300);
        m->Apply();
    }
    run(0, 4);
    const int32_t before = onChange.mixer.GetRecorder(1)->GetLatencyOffset();
    for (CDrivenMixer* m : {&onChange, &everyBlock})
        m->plugins[1]->processor.latency = 500;
    run(4, 4);
    EXPECT_EQ(200, onChange.mixer.GetRecorder(1)->GetLatencyOffset() - before);
}

// At rest the blocks allocate nothing: those that only check the latencies, the one that
// distributes them again after a change, and those of a mixer that sleeps and is woken.
TEST(NetMixerAtRest, SilentBlocksAllocateNothing)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    for (const int toneBlocks : {4, 0}) {
        CDrivenMixer m(true);
        EightByEightWithDelays(m);
        for (int b = 0; b < toneBlocks; ++b)
            m.Run(true, b);
        std::size_t allocations = 0;
        std::size_t frees = 0;
        bool slept = false;
        for (int b = 0; b < 80; ++b) {
            // The room stands in for the pool's task, on this thread: it is not the block's.
            m.GiveTimingRoom();
            Vesk::TestSupport::CAllocationCounter counter;
            // A strip synced to the network while silent: the next block distributes again.
            if (b == 60) {
                m.Set("IN3 Timing", 1);
                m.Apply();
            }
            slept = !m.RunBlock(false, b) || slept;
            allocations += counter.GetCount();
            frees += counter.GetFreeCount();
        }
        EXPECT_EQ(allocations, 0u) << toneBlocks << " blocks of tone first";
        EXPECT_EQ(frees, 0u) << toneBlocks << " blocks of tone first";
        EXPECT_EQ(slept, toneBlocks == 0) << "the mixer slept only without a tone";
    }
}

// The program's master take runs all the time its transport plays. Its silence does not keep the
// mixer awake: a mixer that rests while the take records its silence writes the same file, byte
// for byte, as one that processes every block, through a tone, seconds of silence and a tone
// again; and it rests through that silence but for a block each second (the recorder's worker
// writes the silence as it goes), allocating nothing.
TEST(NetMixerAtRest, TheMasterTakeRecordsTheSilenceTheMixerRestsThrough)
{
    // The meters and limiters run out first; the last 4000 blocks are 5.3 s: 5 seconds.
    constexpr int kLastBlocks = 4000;
    constexpr int kSilentBlocks = kBlocksToRest + kLastBlocks;
    std::vector<std::vector<uint8_t>> takes;
    int blocksRun = 0;
    size_t allocations = 0;
    for (const bool skips : {true, false}) {
        Vesk::TestSupport::CTempFolder folder;
        {
            Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
            CDrivenMixer m(skips);
            Vesk::TestSupport::CTestTransport transport;
            m.block.data.transport = &transport;
            int index = 0;
            Vesk::Audio::DSP::Filters::CFileRecorder& take = *m.mixer.GetRecorder(16);
            const auto run = [&](bool tone, int blocks) {
                for (int b = 0; b < blocks; ++b, ++index) {
                    // The blocks come faster than real time: the take's worker, which writes
                    // behind them, is given the time to keep up rather than drop their audio.
                    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return take.HasHandOverRoomFor(kBlock); }));
                    const bool ran = m.Run(tone, index);
                    if (skips && !tone && blocks == kSilentBlocks && b >= kSilentBlocks - kLastBlocks)
                        blocksRun += ran ? 1 : 0;
                    transport.position += kBlock;
                }
            };
            run(false, 2);
            ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return m.mixer.GetRecorder(16)->IsFileOpen(); }));
            run(true, 20);
            {
                Vesk::TestSupport::CAllocationCounter counter;
                run(false, kSilentBlocks);
                if (skips)
                    allocations = counter.GetCount() + counter.GetFreeCount();
            }
            run(true, 20);
            // The program quits while the mixer rests: the silence since the take's last wake
            // (less than its second) is in the take too.
            run(false, kBlocksToRest + 300);
        }
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.GetPath()))
            if (entry.is_regular_file() && entry.path().extension() == ".wav")
                files.push_back(entry.path().string());
        ASSERT_EQ(files.size(), 1u) << "the master take alone";
        std::ifstream in(files[0], std::ios::binary);
        takes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_LE(blocksRun, 7) << "the mixer rests while its master take records silence";
    EXPECT_EQ(allocations, 0u) << "its blocks allocate nothing";
    ASSERT_GT(takes[1].size(), static_cast<size_t>(kSilentBlocks + kBlocksToRest + 340) * kBlock * 2 * 4);
    EXPECT_EQ(takes[0].size(), takes[1].size());
    EXPECT_TRUE(takes[0] == takes[1]) << "the take reads back byte for byte";
}

// A section of one filter whose worker publishes outside the blocks: what the worker publishes
// after the section fell asleep, and after a sync found it asleep, still reaches the section's
// outputs while the section sleeps on. Offline, a network filter's upkeep has run before the
// block that brought it its properties ends.
class CSleepingSection {
public:
    CSleepingSection(IFilter* filter, int channels, bool offline = false) : block(channels, channels, kBlock)
    {
        section.AddFilter(filter, true);
        section.ExposeAllLastFilterProperties();
        CProcessSetup setup = StripFilterTest::MakeSetup(kBlock);
        setup.offline = offline;
        block.data.offline = offline;
        section.Setup(setup, 48000.0);
        values.InitFromFilterDefaults(section);
        section.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    void Set(int param, double value)
    {
        values.GetParamsValues().SetAt(param, value);
        values.GetDirtyFlags(kParamsKind).GetAt(param).SetDirty();
        section.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    // A tone block, or a silent one as the mixer hands it over; true when the section ran.
    bool Run(bool tone)
    {
        if (tone)
            block.FillSines(0);
        else
            for (auto& channel : block.in)
                std::fill(channel.begin(), channel.end(), 0.0f);
        block.ResetOutputs();
        if (tone) {
            section.Process(block.data);
            return true;
        }
        return section.ProcessIfNeeded(block.data);
    }
    // Silent blocks until the section sleeps (at most limit of them); true then. The first block
    // in which nothing ran still walks the children; the next one asks them and finds them idle.
    bool RunUntilAsleep(int limit)
    {
        int idle = 0;
        for (int b = 0; b < limit && idle < 2; ++b)
            idle = Run(false) ? 0 : idle + 1;
        return idle == 2;
    }
    double PublishedValue(int index)
    {
        (void)section.UpdateOutputParams();
        return section.GetPrivateOutputParamsValues().GetAt(index);
    }
    std::string PublishedText(int index)
    {
        (void)section.UpdateOutputData();
        const char* text = section.GetOutputStringsValues().GetAt(index);
        return text != nullptr ? text : "";
    }
    // The text as a reader of the section's outputs takes it: only when its dirty mark says it
    // changed (the mark taken), else "(as it was)".
    std::string ChangedText(int index)
    {
        (void)section.UpdateOutputData();
        Vesk::Core::IDirty& flag = section.GetOutputStringsDirtyFlags().GetAt(index);
        if (!flag.IsDirty())
            return "(as it was)";
        flag.ClearDirty();
        const char* text = section.GetOutputStringsValues().GetAt(index);
        return text != nullptr ? text : "";
    }

    CFilterChain section;
    CFilterProperties values;
    StripFilterTest::Block block;
};

// A meter of four channels measures on a worker. Its worker, held back since the tone, publishes
// the silence that followed only once the section sleeps: the meter's fall reaches the outputs.
TEST(SleepingSectionPublishes, WhatAMetersWorkerMeasuredAfterTheSectionFellAsleep)
{
    constexpr int kChannels = 4;
    auto* meter = new Vesk::TestSupport::TGatedWorker<Filters::CPeakMeter>(Filters::CPeakMeter::Create{kChannels});
    meter->Open();
    CSleepingSection s(meter, kChannels);
    ASSERT_TRUE(meter->HasWorker());
    for (int b = 0; b < 20; ++b)
        (void)s.Run(true);
    // "Peak(1)" once the worker measured the tone.
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return s.PublishedValue(0) > -20.0; }));
    meter->Close();
    // The meter's tail (its fall to the floor) is at most 10 s.
    ASSERT_TRUE(s.RunUntilAsleep(48000 * 11 / kBlock));
    const double asleep = s.PublishedValue(0);
    EXPECT_EQ(s.PublishedValue(0), asleep);
    meter->Open();
    const bool fell = Vesk::TestSupport::WaitFor(
        [&] {
            EXPECT_FALSE(s.Run(false)) << "the section sleeps on";
            return s.PublishedValue(0) < asleep;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(fell) << "the sleeping section still shows " << asleep << " dB";
    EXPECT_EQ(s.PublishedValue(0), meter->GetPrivateOutputParamsValues().GetAt(0));
}

// A kind that says nothing about where its outputs change: its one output is read, at each
// update, from a value another thread sets.
class CUndeclaredOutputFilter : public Vesk::TestSupport::CTestFilter {
public:
    CUndeclaredOutputFilter() : CTestFilter(2, 2), m_values(1)
    {
        m_outputPrivateParams.GetVector().SetCount(1, true);
        m_outputPrivateParams.GetVector()[0] = Vesk::DataModel::Objects::CParamInfo(
            Vesk::DataModel::Objects::kParamContinuous, "Level", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0);
    }
    CUndeclaredOutputFilter(const CUndeclaredOutputFilter& other)
        : IFilter(other), CTestFilter(other), m_values(other.m_values), level(other.level.load())
    {
    }
    IFilter* Clone() const override { return new CUndeclaredOutputFilter(*this); }
    void ComputeOutputParams() override { m_values.SetValue(0, level.load()); }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_values; }

private:
    CParamsValues m_values;

public:
    std::atomic<double> level{0.0};
};

TEST(SleepingSectionPublishes, TheOutputsOfAKindThatSaysNothingAboutThem)
{
    auto* filter = new CUndeclaredOutputFilter;
    CSleepingSection s(filter, 2);
    ASSERT_TRUE(s.RunUntilAsleep(10));
    EXPECT_EQ(s.PublishedValue(0), 0.0);
    std::thread([filter] { filter->level.store(0.5); }).join();
    EXPECT_FALSE(s.Run(false)) << "the section sleeps on";
    EXPECT_EQ(s.PublishedValue(0), 0.5);
}

// The recorder's texts change on its worker, which sets them under its results lock. A sync that
// finds them held while the section falls asleep leaves them for a later one: that sync, the
// section still asleep, takes them.
TEST(SleepingSectionPublishes, RecorderTextsThatASyncFoundHeld)
{
    Vesk::TestSupport::CTempFolder folder;
    Filters::CFileRecorder::Create create;
    create.directory = folder.GetPath().c_str();
    auto* recorder = new Vesk::TestSupport::CGatedFileRecorder(create);
    recorder->Open();
    CSleepingSection s(recorder, 2);
    s.Set(0, 2.0); // "Record": "On"
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        (void)s.Run(true);
        return recorder->IsFileOpen();
    }));
    s.Set(0, 0.0);
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return !recorder->IsFileOpen(); }));
    ASSERT_TRUE(s.RunUntilAsleep(10));
    {
        // The sync runs on another thread than the one that holds the lock, as the owner's does.
        std::lock_guard<Vesk::System::CCriticalSection> held(recorder->GetResultsLock());
        std::string text = "not synced";
        std::thread([&] { text = s.PublishedText(0); }).join();
        EXPECT_EQ(text, "");
    }
    EXPECT_FALSE(s.Run(false)) << "the section sleeps on";
    const std::string path = s.PublishedText(0);
    EXPECT_EQ(path.rfind(folder.GetPath(), 0), 0u) << "the take's path, not \"" << path << "\"";
}

// A receiver's shown channel names change outside the blocks, on another thread than the one
// that runs them, while its section sleeps: the section stops telling that its outputs stand as
// its last updates left them, and its next update, the section still asleep, shows the new name.
// Updated again, it tells so again. Offline, so that no run of the upkeep (which tells of its own
// changes) lands in between.
struct ReceiverNameCase {
    const char* label;
    std::function<void(Filters::CNetworkServerFilter&)> rename;
};

class SleepingReceiverNameTest : public testing::TestWithParam<ReceiverNameCase> {};

TEST_P(SleepingReceiverNameTest, ReachesTheSectionsOutputs)
{
    auto* receiver = new Filters::CNetworkServerFilter(2, "Lumbra test", true);
    CSleepingSection s(receiver, 2, true);
    ASSERT_TRUE(s.RunUntilAsleep(10));
    (void)s.ChangedText(2);
    (void)s.PublishedValue(0);
    EXPECT_TRUE(s.section.AreOutputsAtRest());
    std::thread([&] { GetParam().rename(*receiver); }).join();
    EXPECT_FALSE(s.section.AreOutputsAtRest());
    EXPECT_FALSE(s.Run(false)) << "the section sleeps on";
    EXPECT_EQ(s.ChangedText(2), "Left");
    EXPECT_EQ(s.ChangedText(2), "(as it was)");
    (void)s.PublishedValue(0);
    EXPECT_TRUE(s.section.AreOutputsAtRest());
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SleepingReceiverNameTest,
    testing::Values(ReceiverNameCase{"DefaultName", [](Filters::CNetworkServerFilter& r) { r.SetChannelDefaultName(0, "Left"); }},
                    ReceiverNameCase{"StoredNames",
                                     [](Filters::CNetworkServerFilter& r) {
                                         auto& state = dynamic_cast<Filters::CNetworkServerFilter::CPersistentState&>(
                                             *r.GetPersistentState());
                                         state.items.resize(1);
                                         state.items[0].SetName("Left");
                                         r.ApplyPersistentState();
                                     }}),
    [](const testing::TestParamInfo<ReceiverNameCase>& info) { return info.param.label; });

} // namespace
