/*
 * Loads fixture plug-ins through the VST 3 adapter and checks what its audio processor makes of
 * them: the channel layouts it offers, the speaker masks it picks, the parameters it exposes and
 * how a changed value reaches an idle plug-in. The fixture module keeps counters of the calls it
 * receives, and the tests compare these with what the host side reports. Where a count matters, it
 * is read before the step under test and again after it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::Audio::VST3Host {
namespace {

using TestSupport::VST3::CFixtureModule;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;

// Finds bundle and class by the same kind. Creation can fail and give null, so the tests assert
// the result before using it.
std::unique_ptr<CVST3PluginAdapter> Load(const char* kind)
{
    return CVST3PluginAdapter::Create(FixtureBundle(kind).c_str(), FixtureClass(kind).bytes);
}

TEST(CVST3AudioProcessorTest, ProbingListsTheAcceptedLayoutsOnceperClass)
{
    CFixtureModule fixture("Probe");
    auto adapter = Load("Probe");
    ASSERT_NE(adapter, nullptr);
    const DSP::IProcessInfo& info = adapter->GetProcessor()->GetProcessInfo();
    const auto& configurations = info.GetIOConfigurations();
    // The default configuration, then one per accepted pair (mono/mono, mono/stereo, stereo/stereo).
    const std::pair<int, int> expected[] = {{2, 2}, {1, 1}, {1, 2}, {2, 2}};
    // Asserted, because the loop below reads four entries by index.
    ASSERT_EQ(configurations.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(configurations.GetAt(i).GetInputs().GetCount(), expected[i].first) << i;
        EXPECT_EQ(configurations.GetAt(i).GetOutputs().GetCount(), expected[i].second) << i;
        ASSERT_EQ(configurations.GetAt(i).GetInputBusses().GetCount(), 1);
        EXPECT_STREQ(configurations.GetAt(i).GetInputBusses().GetAt(0).GetName(), "In");
        // The bus table of a configuration holds the input bus first and the output bus second,
        // one of each here.
        const auto& table = adapter->GetVST3Processor().GetBusTable(i);
        ASSERT_EQ(table.size(), 2u);
        EXPECT_TRUE(table[0].active && table[1].active);
    }
    // Configuration 2 is the mono to stereo pair: its input has the single mono speaker bit,
    // 0x80000, and its output has left and right, 0x3.
    EXPECT_EQ(adapter->GetVST3Processor().GetBusTable(2)[0].arrangement, 0x80000u);
    EXPECT_EQ(adapter->GetVST3Processor().GetBusTable(2)[1].arrangement, 0x3u);

    const int calls = fixture.Counters().setBusArrangementCalls;
    auto second = Load("Probe");
    ASSERT_NE(second, nullptr);
    // The count has not moved, so the second adapter of the same class got its four configurations
    // without asking the plug-in about arrangements again.
    EXPECT_EQ(fixture.Counters().setBusArrangementCalls, calls);
    EXPECT_EQ(second->GetProcessor()->GetProcessInfo().GetIOConfigurations().GetCount(), 4);
}

TEST(CVST3AudioProcessorTest, DefaultArrangements)
{
    // Each mask has as many bits set as there are channels: 0x2fe3f has 14 and 0x7307ffff has 24.
    // One channel uses the mono bit, not the left one. For 40 channels there is no arrangement and
    // the result is 0.
    const std::pair<int, uint64_t> cases[] = {{0, 0x0},      {1, 0x80000}, {2, 0x3},         {6, 0x3f},
                                              {14, 0x2fe3f}, {15, 0x7fff}, {24, 0x7307ffff}, {40, 0}};
    for (const auto& [channels, mask] : cases)
        EXPECT_EQ(CVST3AudioProcessor::DefaultArrangement(channels), mask) << channels;
}

TEST(CVST3AudioProcessorTest, ExposesParametersUpToTheLastAutomatableOne)
{
    CFixtureModule fixture("Good");
    auto adapter = Load("Good");
    ASSERT_NE(adapter, nullptr);
    auto* params = adapter->GetProcessor()->GetParams();
    ASSERT_NE(params, nullptr);
    // The plug-in has ten parameters, but the host's list ends at index 5, the last automatable
    // one. GetPluginCount still reports all ten.
    EXPECT_EQ(params->GetCount(), 6);
    EXPECT_EQ(adapter->GetVST3Processor().GetParamsAdapter().GetPluginCount(), 10);
    EXPECT_STREQ(params->GetAt(5).GetInfo().GetName(), "Param 5");
    EXPECT_EQ(params->GetAt(5).GetInfo().GetValueType(), DataModel::Objects::kParamContinuous);
    EXPECT_DOUBLE_EQ(params->GetAt(5).GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(params->GetAt(5).GetInfo().GetMax(), 10.0);
    // The plug-in gives no texts: the plain value is shown.
    std::unique_ptr<char[]> text(params->GetAt(5).GetValueText());
    // The plain value 2.5 is written with two decimals. The text is an array owned by the caller,
    // hence the unique_ptr.
    EXPECT_STREQ(text.get(), "2.50");
    // Program change 7 selects the channel-0 programs.
    EXPECT_EQ(adapter->GetVST3Processor().GetProgramChangeParam(0), 7);
    // A channel without a program change parameter gives -1, which can't be mistaken for a
    // parameter index.
    EXPECT_EQ(adapter->GetVST3Processor().GetProgramChangeParam(1), -1);
}

TEST(CVST3AudioProcessorTest, IdleTicksDeliverAValueThroughOneParamOnlyCall)
{
    CFixtureModule fixture("Good");
    auto adapter = Load("Good");
    ASSERT_NE(adapter, nullptr);
    Plugin::IAudioProcessor* processor = adapter->GetProcessor();
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = 64;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor->Prepare(setup, 48000.0);
    TestSupport::CTestStreams inputs(2, 64);
    TestSupport::CTestStreams outputs(2, 64);
    DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = 64;
    processor->Process(data);
    // Taken after the one audio block. Calls are numbered from zero, so this count is also the
    // index of the next call, the one expected to carry the value.
    const int callsAfterBlock = fixture.Counters().processCalls;
    // Set as a plain value; 7.5 on a scale up to 10 must reach the plug-in as the normalized 0.75.
    // No further block is processed here, so the value can't travel with audio.
    processor->GetParams()->GetAt(2).SetValue(7.5);
    // After ten silent ticks the message-loop thread owns the plug-in and sends the value.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return fixture.Counters().pointCount > 0; }, std::chrono::seconds(10)));
    // Parameter index 2 arrives under the plug-in's own id, 102, which shows that the point is
    // addressed by id and not by index.
    const Vst3FixturePoint point = fixture.Counters().points[0];
    EXPECT_EQ(point.id, 102u);
    EXPECT_DOUBLE_EQ(point.value, 0.75);
    EXPECT_EQ(point.call, callsAfterBlock);
    // Zero samples mark the call as one that carries parameters and no audio.
    EXPECT_EQ(fixture.Counters().processSamples[callsAfterBlock], 0);
    // One call in total: the idle ticks must not go on calling the plug-in once the value is
    // delivered.
    EXPECT_EQ(fixture.Counters().processCalls, callsAfterBlock + 1);
}

} // namespace
} // namespace Vesk::Audio::VST3Host
