/*
 * Runs whole host blocks through the algorithm's static ProcessProc and checks what reaches the
 * core, the output buffers, the MIDI output and the host. A test picks a core layout if it needs
 * one, builds a CInstance over it, sets parameters through the host side and calls Process.
 * Expected samples rest on the test core's gain, where a normalized 0.25 is a factor of 1 and 0.5
 * a factor of 2.
 */
#include "plugins/aax/CAAXPluginAlgo.h"

#include <gtest/gtest.h>

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CIOConfiguration.h"
#include "tests/plugins/aax/AAXTestProduct.h"

namespace VeskExt::AAXPlugin {
namespace {

using Testing::CInstance;
using Testing::CLayoutFilter;
using Vesk::Audio::DSP::CBusInfo;
using Vesk::Audio::DSP::CIOConfiguration;
using Vesk::Audio::DSP::CProcessInfo;
namespace Aax = Vesk::Platform::Aax;

constexpr uint32_t kMono = 0x00000001;
constexpr uint32_t kStereo = 0x00010002;

class AAXPluginAlgo : public testing::Test {
protected:
    // The factory outlives the fixture, so it is cleared here; otherwise the next test would get
    // this one's layout.
    ~AAXPluginAlgo() override { Testing::SetNextCore(nullptr); }

    static void UseLayout(const CIOConfiguration& configuration)
    {
        const CProcessInfo info(1, &configuration, 0);
        // The lambda holds its own copy of info because it is called later, when an instance is
        // built, and it makes a new core for each call.
        Testing::SetNextCore([info] { return new CLayoutFilter(info); });
    }
};

// The gain is at its default of 1, so the input value comes out as it is. The core's second input
// has no host channel behind it and reads zeros. First and last samples are checked to cover the
// whole block.
TEST_F(AAXPluginAlgo, MonoToStereoReadsInputZeroAndSilence)
{
    CInstance instance(kMono, kStereo);
    instance.Process(64, {0.5f});
    EXPECT_EQ(instance.out[0][0], 0.5f);
    EXPECT_EQ(instance.out[0][63], 0.5f);
    EXPECT_EQ(instance.out[1][0], 0.0f);
    EXPECT_EQ(instance.out[1][63], 0.0f);
}

TEST_F(AAXPluginAlgo, SideChainIndexFeedsBothSideChainStreams)
{
    // The main bus takes core inputs 0 and 1, the side bus 2 and 3.
    const CBusInfo buses[2] = {CBusInfo("Main", 0, 2), CBusInfo("Side", 2, 2)};
    UseLayout(CIOConfiguration(4, 2, nullptr, nullptr, nullptr, 2, 0, buses, nullptr));
    CInstance instance(kStereo, kStereo);
    // The cast holds because UseLayout has just installed a factory that makes this class.
    auto* core = static_cast<CLayoutFilter*>(instance.core);
    EXPECT_TRUE(instance.parameters->GetAlgorithm().HasSideChain());
    const int32_t sideChain = 3;
    instance.Process(32, {0.1f, 0.2f, 0.3f, 0.4f}, &sideChain);
    // Index 3 selects the host input with 0.4 for both side streams; the 0.3 of host input 2 must
    // not appear.
    const float expected[4] = {0.1f, 0.2f, 0.4f, 0.4f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(core->firstSamples[i], expected[i]) << i;
    // Index 0 means no side chain: its streams are silent.
    const int32_t none = 0;
    instance.Process(32, {0.1f, 0.2f, 0.3f, 0.4f}, &none);
    EXPECT_EQ(core->firstSamples[2], 0.0f);
    EXPECT_EQ(core->firstSamples[3], 0.0f);
}

TEST_F(AAXPluginAlgo, LayoutWithoutOutputsPassesInputsThrough)
{
    UseLayout(CIOConfiguration(2, 0));
    CInstance instance(kStereo, kStereo);
    instance.Process(48, {0.25f, -0.5f});
    EXPECT_EQ(instance.out[0][47], 0.25f);
    EXPECT_EQ(instance.out[1][0], -0.5f);
    // A mono host input: the second output is cleared.
    CInstance mono(kMono, kStereo);
    mono.Process(48, {0.25f});
    EXPECT_EQ(mono.out[0][0], 0.25f);
    EXPECT_EQ(mono.out[1][0], 0.0f);
}

TEST_F(AAXPluginAlgo, LongBlocksRunInSlices)
{
    CInstance instance(kStereo, kStereo);
    // Normalized 0.5 doubles the signal: 0.25 becomes 0.5 and 0.125 becomes 0.25.
    instance.parameters->GetParameterAt(1).UpdateNormalizedValue(0.5);
    constexpr int kLength = 2 * CAAXPluginAlgo::kMaxSlice + 500;
    Aax::MidiPacket note;
    // Late enough to lie beyond the first slices: with slices of 1024 samples it is sample 52 of
    // the third one, so the slice start has to be taken off on the way in and added again on the
    // way out.
    note.timestamp = 2100;
    note.length = 3;
    note.data[0] = 0x90;
    note.data[1] = 60;
    note.data[2] = 100;
    instance.midiIn.incoming = {note};
    instance.Process(kLength, {0.25f, 0.125f});
    // The positions lie on both sides of 1024 and 2048 and at the two ends, where a slice with a
    // wrong offset or length would leave a gap.
    for (int k : {0, 1023, 1024, 2047, 2048, kLength - 1}) {
        EXPECT_EQ(instance.out[0][static_cast<size_t>(k)], 0.5f) << k;
        EXPECT_EQ(instance.out[1][static_cast<size_t>(k)], 0.25f) << k;
    }
    EXPECT_EQ(instance.parameters->GetAlgorithm().GetLastBlockLength(), kLength);
    // The echo leaves at the time it came in, in the host's block.
    ASSERT_EQ(instance.midiOut.posted.size(), 1u);
    EXPECT_EQ(instance.midiOut.posted[0].timestamp, 2100u);
    EXPECT_EQ(instance.midiOut.posted[0].length, 3u);
    EXPECT_EQ(instance.midiOut.posted[0].data[1], 60);
}

TEST_F(AAXPluginAlgo, LatencyGoesToTheHostWhenItChanges)
{
    CInstance instance(kStereo, kStereo);
    CAAXPluginParameter& latency = *instance.parameters->GetHostParameter(2);
    latency.UpdateNormalizedValue(latency.ToNormalized(100.0));
    instance.Process(64, {0.0f, 0.0f});
    instance.Process(64, {0.0f, 0.0f});
    // Two blocks ran with the same latency, yet the host was told once.
    EXPECT_EQ(instance.controller.latencies, std::vector<int32_t>{100});
}

// Blocks until the output parameter "Level" shows the gain in force (a bounded number).
bool ProcessUntilLevelIs(CInstance& instance, double normalized)
{
    Aax::CAaxParameter& level = instance.parameters->GetParameterAt(4);
    // The targets used, 0.5 and 0.25, are exact in binary, so comparing for equality can end the
    // loop. The limit keeps a level that never arrives from hanging the test.
    for (int block = 0; block < 400 && level.GetNormalizedValue() != normalized; ++block)
        instance.Process(256, {0.0f, 0.0f});
    return level.GetNormalizedValue() == normalized;
}

TEST_F(AAXPluginAlgo, OutputsGoAsAutomationOnlyWhenTheirSettingAllows)
{
    CInstance instance(kStereo, kStereo);
    Aax::CAaxParameter& level = instance.parameters->GetParameterAt(4);
    instance.parameters->GetParameterAt(1).UpdateNormalizedValue(0.5);
    ASSERT_TRUE(ProcessUntilLevelIs(instance, 0.5));
    // The value has moved, but neither of the two ways of telling the host was used. The sum
    // leaves open which of them the algorithm takes.
    EXPECT_EQ(level.setRequests + level.notificationsNeeded, 0);
    instance.parameters->GetInternals().GetMIDIController().GetOutputCCSettings().GetAt(0).SetAutomationEnabled(true);
    instance.parameters->GetParameterAt(1).UpdateNormalizedValue(0.25);
    ASSERT_TRUE(ProcessUntilLevelIs(instance, 0.25));
    EXPECT_EQ(level.setRequests + level.notificationsNeeded, 1);
}

TEST_F(AAXPluginAlgo, ContextsWithoutAnAlgorithmAreSkipped)
{
    // Three ways to have no algorithm: a context with the field left alone, a field that points to
    // a null pointer, and a null context. Getting past the call is the whole check.
    CAAXContext empty;
    CAAXPluginAlgo* none = nullptr;
    CAAXContext unposted;
    unposted.algorithm = &none;
    void* contexts[3] = {&empty, &unposted, nullptr};
    CAAXPluginAlgo::ProcessProc(contexts, contexts + 3);
    SUCCEED();
}

} // namespace
} // namespace VeskExt::AAXPlugin
