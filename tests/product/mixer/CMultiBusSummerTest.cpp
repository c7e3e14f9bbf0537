// The multi-bus summer, driven the way a parallel section drives it (one empty call, then one
// call per child), and inside a real parallel section.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/mixer/CMultiBusSummer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/dsp/CTestGainFilter.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using StripFilterTest::MakeSetup;
using StripFilterTest::SetParams;

namespace {

constexpr int kSamples = 32;

// The mixer's strips section: 2 channels per bus, 8 inputs, 2 busses, groups 0 and 1.
// What a parameter's converter makes of a value.
std::string ParamText(const Vesk::DataModel::Objects::IConstParamInfo& info, double value)
{
    const std::unique_ptr<char[]> text(info.GetValueToText()->ValueToText(value));
    return text ? text.get() : "";
}

std::unique_ptr<CMultiBusSummer> StripsSummer(int outputs = -1)
{
    auto summer = std::make_unique<CMultiBusSummer>(2, 8, 2, 1, true);
    summer->Setup(MakeSetup(kSamples, -1, outputs), 48000.0);
    return summer;
}

// Child i plays 2^i on its left channel and -2^i on its right, so every output value names the
// children summed into it.
std::vector<float> RunBlock(IFilter& summer, Block& out, int calls = 8)
{
    CProcessData start;
    start.samplesCount = -1;
    summer.Process(start);
    for (int i = 0; i < calls; ++i) {
        Block child(2, 0, kSamples);
        child.in[0].assign(kSamples, static_cast<float>(1 << i));
        child.in[1].assign(kSamples, -static_cast<float>(1 << i));
        CProcessData data = out.data;
        data.inputs = &child.Inputs();
        summer.Process(data);
    }
    std::vector<float> firstSamples;
    for (size_t c = 0; c < out.out.size(); ++c) {
        for (float v : out.out[c])
            EXPECT_EQ(v, out.out[c][0]) << "channel " << c;
        firstSamples.push_back(out.out[c][0]);
    }
    return firstSamples;
}

// Parameter values: every route on, every group 0, then the changes.
std::vector<double> Params(const CMultiBusSummer& summer, std::vector<std::pair<std::string, double>> changes)
{
    std::vector<double> values;
    const auto& infos = summer.GetInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i)
        values.push_back(infos.GetAt(i).GetDefault());
    for (const auto& [name, value] : changes)
        for (int i = 0; i < infos.GetCount(); ++i)
            if (name == infos.GetAt(i).GetName())
                values[static_cast<size_t>(i)] = value;
    return values;
}

TEST(MultiBusSummer, DescribesItselfAndItsParameters)
{
    const CMultiBusSummer summer(2, 8, 2, 1, false);
    EXPECT_STREQ(summer.GetProductInfo().GetName(), "Multi-Out Busses Summing Box");
    EXPECT_STREQ(summer.GetProductInfo().GetVendor(), "Tarnwick Audio");
    EXPECT_STREQ(summer.GetProductInfo().GetVersion(), "1");
    EXPECT_EQ(summer.GetProductInfo().GetCode(), 13);
    EXPECT_EQ(summer.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(summer.GetProcessInfo().GetOutputs().GetCount(), 8);
    const auto& infos = summer.GetInputParamsInfo();
    ASSERT_EQ(infos.GetCount(), 8 * 2 + 8);
    EXPECT_STREQ(infos.GetAt(0).GetName(), "IN0->OUT0");
    EXPECT_STREQ(infos.GetAt(3).GetName(), "IN1->OUT1");
    EXPECT_EQ(infos.GetAt(2).GetDefault(), 1.0); // bus 0 is on without the all-on flag
    EXPECT_EQ(infos.GetAt(3).GetDefault(), 0.0);
    EXPECT_STREQ(infos.GetAt(16).GetName(), "IN0 Group");
    EXPECT_EQ(infos.GetAt(23).GetMax(), 1.0);
    EXPECT_EQ(CMultiBusSummer(2, 8, 2, 0, true).GetInputParamsInfo().GetCount(), 16) << "no groups";
}

struct Case {
    const char* label;
    std::vector<std::pair<std::string, double>> changes;
    int outputs;             // connected outputs, -1: all
    std::vector<float> left; // channels 0, 2, 4, 6 (the right channels are their negatives)
};

void PrintTo(const Case& row, std::ostream* os)
{
    *os << row.label;
}

class MultiBusSummerRouting : public testing::TestWithParam<Case> {};

TEST_P(MultiBusSummerRouting, AddsEachChildIntoItsBussesAndGroups)
{
    const Case& row = GetParam();
    auto summer = StripsSummer(row.outputs);
    SetParams(*summer, Params(*summer, row.changes));
    const int outputs = row.outputs < 0 ? 8 : row.outputs;
    Block out(0, outputs, kSamples);
    const std::vector<float> got = RunBlock(*summer, out);
    for (int c = 0; c < outputs; ++c) {
        const float left = row.left[static_cast<size_t>(c / 2)];
        EXPECT_EQ(got[static_cast<size_t>(c)], c % 2 == 0 ? left : -left) << row.label << ", channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiBusSummerRouting,
    testing::Values(
        Case{"AllOnGroupZero", {}, -1, {255, 0, 255, 0}}, Case{"In3ToGroup1", {{"IN3 Group", 1.0}}, -1, {255 - 8, 8, 255 - 8, 8}},
        Case{"In5OffBus1", {{"IN5->OUT1", 0.0}}, -1, {255, 0, 255 - 32, 0}},
        // Half a step rounds away from zero for groups; a route needs more than half.
        Case{"HalvesRoundGroupsUpAndRoutesOff", {{"IN0 Group", 0.5}, {"IN1->OUT0", 0.5}}, -1, {255 - 1 - 2, 1, 255 - 1, 1}},
        // Values outside the range stay within the groups there are.
        Case{"GroupsOutOfRangeAreHeld", {{"IN2 Group", 7.0}, {"IN4 Group", -3.0}}, -1, {255 - 4, 4, 255 - 4, 4}},
        // Six outputs hold bus 0 only: bus 1 is skipped, its first group cleared.
        Case{"BussesThatDoNotFitAreSkipped", {}, 6, {255, 0, 0}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

TEST(MultiBusSummer, ANinthCallAddsNothingAndTheEmptyCallRestarts)
{
    auto summer = StripsSummer();
    Block out(0, 8, kSamples);
    EXPECT_EQ(RunBlock(*summer, out, 9)[0], 255.0f);
    EXPECT_EQ(summer->GetCurrentInput(), 8);
    // The next block starts again at input 0 and clears what the last one left.
    EXPECT_EQ(RunBlock(*summer, out, 2)[0], 3.0f);
}

TEST(MultiBusSummer, AFirstCallWithoutStreamsLeavesTheOutputsAndTheCount)
{
    auto summer = StripsSummer();
    Block out(0, 8, kSamples);
    CProcessData start;
    start.samplesCount = -1;
    summer->Process(start);
    Block child(1, 0, kSamples); // one stream where two are needed
    CProcessData data = out.data;
    data.inputs = &child.Inputs();
    summer->Process(data);
    EXPECT_EQ(summer->GetCurrentInput(), 0);
    EXPECT_EQ(out.out[0][0], Block::kUntouched);
}

TEST(MultiBusSummer, ProcessIfNeededAlwaysAddsAndAnswersFalse)
{
    auto summer = StripsSummer();
    Block out(0, 8, kSamples);
    CProcessData start;
    start.samplesCount = -1;
    summer->ProcessIfNeeded(start);
    Block child(2, 0, kSamples);
    child.in[0].assign(kSamples, 0.5f);
    CProcessData data = out.data;
    data.inputs = &child.Inputs();
    EXPECT_FALSE(summer->ProcessIfNeeded(data));
    EXPECT_EQ(out.out[0][5], 0.5f);
    EXPECT_EQ(out.out[4][5], 0.5f);
}

// Silent children leave every bus flagged silent, as they found it, so that what follows the
// section skips it instead of testing its samples; a child that plays makes its busses audible.
TEST(MultiBusSummer, SilentChildrenLeaveTheBussesSilent)
{
    auto summer = StripsSummer();
    Block out(0, 8, kSamples);
    for (int round = 0; round < 2; ++round) {
        for (int c = 0; c < 8; ++c)
            out.OutStream(c).SetSilent(true);
        CProcessData start;
        start.samplesCount = -1;
        summer->Process(start);
        for (int i = 0; i < 8; ++i) {
            Block child(2, 0, kSamples);
            child.InStream(0).SetSilent(true);
            child.InStream(1).SetSilent(true);
            CProcessData data = out.data;
            data.inputs = &child.Inputs();
            summer->Process(data);
        }
        for (int c = 0; c < 8; ++c)
            EXPECT_TRUE(out.OutStream(c).IsSilent()) << "round " << round << ", bus channel " << c;
    }
    Block playing(0, 8, kSamples);
    EXPECT_EQ(RunBlock(*summer, playing, 1)[0], 1.0f);
    EXPECT_FALSE(playing.OutStream(0).IsSilent());
}

// Three children of gains 1, 2 and 4 in a parallel section whose summing child is the summer,
// child 1 in group 1 and child 2 off bus 1.
TEST(MultiBusSummer, SumsTheChildrenOfAParallelSection)
{
    CFilterParallelizer section(4);
    for (double gain : {1.0, 2.0, 4.0})
        section.AddFilter(new Vesk::TestSupport::CTestGainFilter(2, gain), true);
    auto* summer = new CMultiBusSummer(2, 3, 2, 1, true);
    SetParams(*summer, Params(*summer, {{"IN1 Group", 1.0}, {"IN2->OUT1", 0.0}}));
    section.AddSummingFilter(summer, true);
    section.Setup(MakeSetup(kSamples, -1, -1, false), 48000.0);
    ASSERT_EQ(section.GetCurrentIOConfiguration().GetOutputs().GetCount(), 8);

    Block block(2, 8, kSamples);
    block.FillSines();
    for (int round = 0; round < 2; ++round) {
        block.ResetOutputs();
        section.Process(block.data);
        const std::vector<float> gains = {5, 5, 2, 2, 1, 1, 2, 2};
        for (int c = 0; c < 8; ++c)
            for (int k = 0; k < kSamples; ++k)
                ASSERT_FLOAT_EQ(block.out[static_cast<size_t>(c)][static_cast<size_t>(k)],
                                gains[static_cast<size_t>(c)] * block.in[static_cast<size_t>(c % 2)][static_cast<size_t>(k)])
                    << "round " << round << ", channel " << c << ", sample " << k;
    }
}

TEST(MultiBusSummer, ACloneCarriesRoutesGroupsAndTheBaseStateAndStartsAtInputZero)
{
    auto summer = StripsSummer();
    SetParams(*summer, Params(*summer, {{"IN3 Group", 1.0}, {"IN5->OUT1", 0.0}}));
    Block out(0, 8, kSamples);
    RunBlock(*summer, out, 4);

    std::unique_ptr<IFilter> copy(summer->Clone());
    auto& clone = dynamic_cast<CMultiBusSummer&>(*copy);
    EXPECT_EQ(clone.GetCurrentInput(), 0);
    EXPECT_EQ(clone.GetGroup(3), 1);
    EXPECT_FALSE(clone.IsRouted(5, 1));
    EXPECT_TRUE(clone.IsRouted(5, 0));
    // The base half: rate, channel counts, block size and copies of the descriptions (names of
    // their own; the converters, which nothing changes, are shared and outlive the original).
    EXPECT_EQ(clone.GetSampleRate(), 48000.0);
    EXPECT_EQ(clone.GetOutputsCount(), 8);
    EXPECT_EQ(clone.GetMaxBlockSize(), kSamples);
    const auto& a = summer->GetInputParamsInfo();
    const auto& b = clone.GetInputParamsInfo();
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        EXPECT_STREQ(a.GetAt(i).GetName(), b.GetAt(i).GetName());
        EXPECT_NE(a.GetAt(i).GetName(), b.GetAt(i).GetName()) << "names are copied, not shared";
    }
    std::vector<std::string> texts;
    for (int i = 0; i < a.GetCount(); ++i)
        texts.push_back(ParamText(a.GetAt(i), a.GetAt(i).GetDefault()));
    summer.reset();
    for (int i = 0; i < b.GetCount(); ++i)
        EXPECT_EQ(ParamText(b.GetAt(i), b.GetAt(i).GetDefault()), texts[static_cast<size_t>(i)]) << b.GetAt(i).GetName();
    // Without a new set-up the clone sums as the original does.
    Block cloneOut(0, 8, kSamples);
    const std::vector<float> got = RunBlock(clone, cloneOut);
    EXPECT_EQ(got[2], 8.0f);
    EXPECT_EQ(got[4], 255.0f - 32.0f - 8.0f);
}

} // namespace
