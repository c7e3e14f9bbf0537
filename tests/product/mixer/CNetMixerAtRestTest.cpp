// A mixer at rest distributes its latencies only when one of them changed. Two mixers driven
// alike, one as the program runs it and one distributing on every block, must give the same
// output, sample for sample, and size the strips' timing delays alike in every block: through
// silence then a tone, a tone then silence through the delay lines of slot plug-ins (their
// tails), and a latency that changes while the input is silent. Silent blocks come through
// ProcessIfNeeded with silent inputs, as the plug-in core hands them over.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "product/mixer/CNetMixer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

using PluginsFilters::CNetMixer;
using namespace Vesk::Audio::DSP;

namespace {

constexpr int kBlock = 64;
constexpr int kSlotsPerStrip = 4;

// One mixer with its fake slot plug-ins, its property values and its block.
class CDrivenMixer {
public:
    explicit CDrivenMixer(bool onChange)
        : mixer(true, 16, 2),
          block(mixer.GetProcessInfo().GetInputs().GetCount(), mixer.GetProcessInfo().GetOutputs().GetCount(), kBlock)
    {
        mixer.SetLatencyDistributedOnChange(onChange);
        mixer.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
        values.InitFromFilterDefaults(mixer);
        for (int kind : {kStringsKind, kCustomPropertiesKind})
            for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
                values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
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
        auto plugin = std::make_shared<Vesk::TestSupport::CFakeAudioPlugin>(2, 2);
        plugin->processor.latency = samples;
        plugin->processor.tail = samples;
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
    // A tone block through Process, a silent one through ProcessIfNeeded.
    void Run(bool tone, int index)
    {
        if (tone)
            block.FillSines(index * kBlock);
        else
            for (auto& channel : block.in)
                std::fill(channel.begin(), channel.end(), 0.0f);
        block.ResetOutputs();
        if (tone)
            mixer.Process(block.data);
        else
            (void)mixer.ProcessIfNeeded(block.data);
    }
    std::vector<int32_t> TimingDelaySizes() const
    {
        std::vector<int32_t> sizes;
        for (int k = 0; k < CNetMixer::kStrips; ++k)
            sizes.push_back(mixer.GetStripDelay(k)->GetRings()[0].GetSize());
        return sizes;
    }

    CNetMixer mixer;
    CFilterProperties values;
    StripFilterTest::Block block;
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
    // What the last block must show (the scenario did what it says).
    std::function<void(const CDrivenMixer&)> check;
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

bool Sounds(const CDrivenMixer& m)
{
    for (const auto& channel : m.block.out)
        for (float sample : channel)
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
         [](const CDrivenMixer& m) { EXPECT_TRUE(Sounds(m)); }},
        {"DefaultMixerToneThenSilence",
         [](CDrivenMixer&) {},
         {{true, 20, nullptr}, {false, 40, nullptr}},
         [](const CDrivenMixer& m) { EXPECT_FALSE(Sounds(m)); }},
        // The longest delay, 3300 samples, rings out within 60 blocks of silence.
        {"EightByEightDelayTailsRingOut",
         EightByEightWithDelays,
         {{true, 10, nullptr}, {false, 80, nullptr}, {true, 5, nullptr}},
         [](const CDrivenMixer& m) { EXPECT_FALSE(Sounds(m)) << "the delays hold the new tone back"; }},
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
         [](const CDrivenMixer& m) {
             EXPECT_EQ(m.mixer.GetStripsSection()->GetLatency(), 1500);
             EXPECT_EQ(m.TimingDelaySizes()[0], Vesk::Core::TCircularBuffer<float>::RoundSize(1500 + kBlock));
         }},
    };
}

class NetMixerAtRestTest : public testing::TestWithParam<Scenario> {
protected:
    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents{"XDG_DOCUMENTS_DIR", m_folder.GetPath().c_str()};
};

TEST_P(NetMixerAtRestTest, DistributingLatenciesOnlyOnChangeChangesNoOutputSample)
{
    const Scenario& scenario = GetParam();
    CDrivenMixer onChange(true);
    CDrivenMixer everyBlock(false);
    scenario.setUp(onChange);
    scenario.setUp(everyBlock);
    int index = 0;
    for (const Step& step : scenario.steps) {
        for (int b = 0; b < step.blocks; ++b, ++index) {
            for (CDrivenMixer* m : {&onChange, &everyBlock}) {
                if (b == 0 && step.before)
                    step.before(*m);
                m->Run(step.tone, index);
            }
            for (size_t c = 0; c < onChange.block.out.size(); ++c)
                ASSERT_EQ(0, std::memcmp(onChange.block.out[c].data(), everyBlock.block.out[c].data(), kBlock * sizeof(float)))
                    << "block " << index << ", channel " << c;
            ASSERT_EQ(onChange.TimingDelaySizes(), everyBlock.TimingDelaySizes()) << "block " << index;
        }
    }
    scenario.check(onChange);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, NetMixerAtRestTest, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.label); });

// At rest the blocks, the latency check among them, allocate nothing.
TEST(NetMixerAtRest, SilentBlocksAllocateNothing)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    CDrivenMixer m(true);
    EightByEightWithDelays(m);
    for (int b = 0; b < 4; ++b)
        m.Run(true, b);
    Vesk::TestSupport::CAllocationCounter counter;
    for (int b = 0; b < 80; ++b)
        m.Run(false, b);
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_EQ(counter.GetFreeCount(), 0u);
}

} // namespace
