#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/dsp/CTestMIDIFilter.h"
#include "tests/support/dsp/CTestSpilloverFilter.h"
#include "tests/support/dsp/CTestStreams.h"

using namespace Vesk;
using namespace Vesk::Audio::DSP;
using namespace Vesk::TestSupport;

namespace {

constexpr double kRate = 48000.0;

CTestGainFilter& Gain(CAggregateFilter& aggregate, int index)
{
    return *dynamic_cast<CTestGainFilter*>(aggregate.GetChildFilter(index));
}

void SetUpAggregate(IFilter& filter, int32_t maxBlock = 64, int32_t reserve = 1)
{
    CProcessSetup setup;
    setup.maxBlockSize = maxBlock;
    setup.reserveCount = reserve;
    filter.Setup(setup, kRate);
}

// The aggregate's input values at their defaults, no flag set.
std::unique_ptr<CFilterProperties> Inputs(const IFilter& filter)
{
    auto properties = std::make_unique<CFilterProperties>();
    properties->InitFromFilterDefaults(filter);
    properties->ClearDirtyFlags();
    return properties;
}

void SetParam(CFilterProperties& properties, int index, double value)
{
    properties.GetParamsValues().SetAt(index, value);
    properties.GetDirtyFlags(kParamsKind).GetAt(index).SetDirty();
}

// Two gain children: input 0 drives child 0 at 15 %, input 1 drives child 1 as x * 2 + 0.25.
class TwoChildren : public testing::Test {
protected:
    void SetUp() override
    {
        chain.AddFilter(new CTestGainFilter(2), true);
        ASSERT_EQ(chain.MapParam(0, 0), 0);
        ASSERT_EQ(chain.SetParamMapping(0, 0, 0.15, 0.0), 0);
        chain.AddFilter(new CTestGainFilter(2), true);
        ASSERT_EQ(chain.MapLastFilterParam(0), 1);
        ASSERT_EQ(chain.SetParamMapping(1, 0, 2.0, 0.25), 1);
        SetUpAggregate(chain);
    }

    CFilterChain chain{2};
};

// A gain child that records its gain's values and flags in the block's property changes.
class CRecordingGain : public CTestGainFilter {
public:
    using CTestGainFilter::CTestGainFilter;
    void Process(const CProcessData& data) noexcept override
    {
        startGainFlag = false;
        endGain = -1.0;
        endGainFlag = false;
        if (data.variations) {
            const auto& start = data.variations->GetStartProperties();
            const auto& end = data.variations->GetEndProperties();
            startGainFlag = start.GetDirtyFlags(kParamsKind).GetAt(0).IsDirty();
            endGain = end.GetParamsValues().GetAt(0);
            endGainFlag = end.GetDirtyFlags(kParamsKind).GetAt(0).IsDirty();
        }
        CTestGainFilter::Process(data);
    }

    bool startGainFlag = false;
    double endGain = -1.0;
    bool endGainFlag = false;
};

} // namespace

TEST_F(TwoChildren, ParametersReachChildrenScaledAndOffset)
{
    auto inputs = Inputs(chain);
    SetParam(*inputs, 0, 1.0);
    SetParam(*inputs, 1, 0.5);
    chain.SetInputProperties(*inputs);
    EXPECT_DOUBLE_EQ(Gain(chain, 0).GetGain(), 0.15);
    EXPECT_DOUBLE_EQ(Gain(chain, 1).GetGain(), 1.25);
    // The unmapped private parameter gets its record's default, the string its default text.
    ASSERT_EQ(Gain(chain, 0).lastPrivateParams.size(), 1u);
    EXPECT_EQ(Gain(chain, 0).lastPrivateParams[0], 0.0);
    ASSERT_EQ(Gain(chain, 0).lastStrings.size(), 1u);
    EXPECT_EQ(Gain(chain, 0).lastStrings[0], "gain");

    // A fixed value wins over the mapping, whatever its source does.
    chain.SetLastFilterParamValue(0, 34.0);
    SetParam(*inputs, 1, 0.9);
    chain.SetInputProperties(*inputs);
    EXPECT_DOUBLE_EQ(Gain(chain, 1).lastParams[0], 34.0);
}

TEST_F(TwoChildren, FirstTransferAfterSetupMarksEverythingThenOnlyChanges)
{
    auto inputs = Inputs(chain);
    SetParam(*inputs, 0, 1.0);
    chain.SetInputProperties(*inputs);
    // Every value of every child, although only input 0 changed.
    for (int c = 0; c < 2; ++c) {
        CTestGainFilter& child = Gain(chain, c);
        EXPECT_EQ(child.calls.setInputProperties, 1);
        EXPECT_EQ(child.lastParamFlags, std::vector<bool>{true});
        EXPECT_EQ(child.lastPrivateParamFlags, std::vector<bool>{true});
        EXPECT_EQ(child.lastStringFlags, std::vector<bool>{true});
    }

    inputs->ClearDirtyFlags();
    SetParam(*inputs, 0, 0.5);
    chain.SetInputProperties(*inputs);
    EXPECT_EQ(Gain(chain, 0).calls.setInputProperties, 2);
    EXPECT_EQ(Gain(chain, 0).lastParamFlags, std::vector<bool>{true});
    EXPECT_EQ(Gain(chain, 0).lastPrivateParamFlags, std::vector<bool>{false});
    EXPECT_EQ(Gain(chain, 1).calls.setInputProperties, 1); // nothing of child 1 changed

    // A set without flags reaches nobody.
    inputs->ClearDirtyFlags();
    chain.SetInputProperties(*inputs);
    EXPECT_EQ(Gain(chain, 0).calls.setInputProperties, 2);

    // A new Setup forces the full transfer again.
    SetUpAggregate(chain);
    SetParam(*inputs, 0, 0.5);
    chain.SetInputProperties(*inputs);
    EXPECT_EQ(Gain(chain, 1).calls.setInputProperties, 2);
    EXPECT_EQ(Gain(chain, 1).lastParamFlags, std::vector<bool>{true});
}

TEST_F(TwoChildren, ResetToDefaultsPassesDefaultsThroughTheMappers)
{
    CProcessSetup setup;
    setup.maxBlockSize = 64;
    setup.resetToDefaults = true;
    chain.Setup(setup, kRate);
    // Defaults of the re-exposed records (1.0) through the mappers.
    EXPECT_DOUBLE_EQ(Gain(chain, 0).GetGain(), 0.15);
    EXPECT_DOUBLE_EQ(Gain(chain, 1).GetGain(), 2.25);
}

TEST_F(TwoChildren, RampRatesAreScaledButNeverOffset)
{
    CFilterPropertiesVariations variations;
    variations.InitForFilter(chain, 2);
    variations.GetStart().ClearDirtyFlags();
    variations.GetEnd().GetParamsValues().SetAt(0, 2.0); // from 1.0 to 2.0 over 100 samples
    variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    variations.ComputeRamps(100, nullptr, nullptr);

    CTestStreams in(2, 100);
    CTestStreams out(2, 100);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 100;
    data.variations = &variations;
    chain.Process(data);

    ASSERT_TRUE(Gain(chain, 0).lastHadVariations);
    ASSERT_EQ(Gain(chain, 0).lastParamRampRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Gain(chain, 0).lastParamRampRates[0][0], 0.01 * 0.15);
    // Child 1's start and end values changed (first transfer), but none of its rates is moving.
    EXPECT_TRUE(Gain(chain, 1).lastHadVariations);
    EXPECT_TRUE(Gain(chain, 1).lastParamRampRates.empty());

    // Next block: the same rates, nothing changed for child 1, which then gets no variations.
    variations.Commit(true);
    variations.GetEnd().GetParamsValues().SetAt(0, 3.0);
    variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    variations.ComputeRamps(100, nullptr, nullptr);
    chain.Process(data);
    EXPECT_TRUE(Gain(chain, 0).lastHadVariations);
    EXPECT_FALSE(Gain(chain, 1).lastHadVariations);
}

// Calls between blocks and the blocks' own sets share their room: each child gets its own values
// in either, and a block that changes nothing hands a child nothing a call left there.
TEST(AggregateFilter, CallsBetweenBlocksAndBlocksGiveEachChildItsOwnValues)
{
    CFilterChain chain(2);
    auto* first = new CRecordingGain(2);
    auto* second = new CRecordingGain(2);
    chain.AddFilter(first, true);
    ASSERT_EQ(chain.MapParam(0, 0), 0);
    ASSERT_EQ(chain.SetParamMapping(0, 0, 0.15, 0.0), 0);
    chain.AddFilter(second, true);
    ASSERT_EQ(chain.MapLastFilterParam(0), 1);
    ASSERT_EQ(chain.SetParamMapping(1, 0, 2.0, 0.25), 1);
    SetUpAggregate(chain, 64, 2);

    auto inputs = Inputs(chain);
    SetParam(*inputs, 0, 1.0);
    SetParam(*inputs, 1, 0.5);
    chain.SetInputProperties(*inputs);

    CFilterPropertiesVariations variations;
    variations.InitForFilter(chain, 2);
    for (CFilterProperties* set : {&variations.GetStart(), &variations.GetEnd()}) {
        set->GetParamsValues().SetAt(0, 1.0);
        set->GetParamsValues().SetAt(1, 0.5);
        set->ClearDirtyFlags();
    }
    SetParam(variations.GetEnd(), 0, 2.0);
    variations.ComputeRamps(64, nullptr, nullptr);
    CTestStreams in(2, 64);
    CTestStreams out(2, 64);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    data.variations = &variations;
    chain.Process(data);
    ASSERT_TRUE(first->lastHadVariations);
    EXPECT_DOUBLE_EQ(first->endGain, 0.3);
    EXPECT_FALSE(second->lastHadVariations);

    SetParam(*inputs, 0, 2.0);
    SetParam(*inputs, 1, 0.9);
    chain.SetInputProperties(*inputs);
    EXPECT_DOUBLE_EQ(first->GetGain(), 0.3);
    EXPECT_DOUBLE_EQ(second->GetGain(), 2.05);

    variations.Commit(true);
    for (CFilterProperties* set : {&variations.GetStart(), &variations.GetEnd()})
        set->GetParamsValues().SetAt(1, 0.9);
    chain.Process(data);
    EXPECT_FALSE(first->lastHadVariations);
    EXPECT_FALSE(second->lastHadVariations);

    SetParam(variations.GetEnd(), 1, 0.2);
    variations.ComputeRamps(64, nullptr, nullptr);
    chain.Process(data);
    EXPECT_FALSE(first->lastHadVariations);
    ASSERT_TRUE(second->lastHadVariations);
    EXPECT_TRUE(second->endGainFlag);
    EXPECT_DOUBLE_EQ(second->endGain, 0.65);
}

TEST(AggregateFilter, BlocksWithoutChangesPassOnlyBypassMapperChangesAndRamps)
{
    CFilterChain chain(2);
    auto* first = new CRecordingGain(2);
    auto* second = new CRecordingGain(2);
    chain.AddFilter(first, true);
    ASSERT_EQ(chain.ExposeLastFilterParams(), 0);
    chain.AddFilter(second, true);
    ASSERT_EQ(chain.ExposeLastFilterParams(), 1);
    const int32_t bypass = chain.AddBypassParam("Bypass", true); // bypasses the second child
    SetUpAggregate(chain, 64, 2);

    CFilterPropertiesVariations variations;
    variations.InitForFilter(chain, 2);
    CTestStreams in(2, 64);
    CTestStreams out(2, 64);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    data.variations = &variations;
    chain.Process(data); // the first block after Setup gives every child everything
    EXPECT_TRUE(first->lastHadVariations);
    EXPECT_TRUE(second->lastHadVariations);

    variations.Commit(true);
    chain.Process(data);
    EXPECT_FALSE(first->lastHadVariations);
    EXPECT_FALSE(second->lastHadVariations);

    // A mapping changed between blocks reaches its child in a block without changes: the start
    // set marks it, the end set follows the source's flags.
    ASSERT_EQ(chain.SetParamMapping(0, 0, 0.5, 0.0), 0);
    chain.Process(data);
    ASSERT_TRUE(first->lastHadVariations);
    EXPECT_TRUE(first->startGainFlag);
    EXPECT_FALSE(first->endGainFlag);
    EXPECT_DOUBLE_EQ(first->endGain, 0.5);
    EXPECT_FALSE(second->lastHadVariations);
    chain.Process(data);
    EXPECT_FALSE(first->lastHadVariations);

    // The bypass follows the block's values even without flags: a bypass applied apart is
    // undone by the next block, whose sets hold "On".
    auto inputs = Inputs(chain);
    SetParam(*inputs, bypass, 0.0);
    chain.SetInputProperties(*inputs);
    EXPECT_TRUE(chain.GetItem(1).bypassManager->IsBypassed());
    chain.Process(data);
    EXPECT_FALSE(chain.GetItem(1).bypassManager->IsBypassed());
    EXPECT_FALSE(chain.GetItem(1).bypassState);
    EXPECT_FALSE(second->lastHadVariations);

    // A ramp of the second child's source reaches the second child alone.
    variations.GetEnd().GetParamsValues().SetAt(1, 2.0);
    variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(1).SetDirty();
    variations.ComputeRamps(64, nullptr, nullptr);
    chain.Process(data);
    EXPECT_FALSE(first->lastHadVariations);
    ASSERT_TRUE(second->lastHadVariations);
    ASSERT_EQ(second->lastParamRampRates.size(), 1u);
    EXPECT_DOUBLE_EQ(second->lastParamRampRates[0][0], 1.0 / 64);
    EXPECT_TRUE(second->endGainFlag);
    EXPECT_DOUBLE_EQ(second->endGain, 2.0);
}

TEST(AggregateFilter, BypassParameterSwitchesAtOneHalf)
{
    struct Case {
        double value;
        bool bypassed;
    };
    const Case cases[] = {{0.0, true}, {0.49, true}, {0.5, false}, {1.0, false}};
    CFilterChain chain(1);
    chain.AddFilter(new CTestGainFilter(2), true);
    const int32_t bypass = chain.AddBypassParam("Bypass", true);
    ASSERT_EQ(bypass, 0);
    EXPECT_EQ(chain.AddBypassParam("Again", true), -1); // one per child
    const auto& record = chain.GetInputParamsInfo().GetAt(bypass);
    EXPECT_STREQ(record.GetName(), "Bypass");
    EXPECT_EQ(record.GetDefault(), 1.0);
    EXPECT_EQ(record.GetValueType(), 0u);
    SetUpAggregate(chain);

    auto inputs = Inputs(chain);
    for (const Case& c : cases) {
        SetParam(*inputs, bypass, c.value);
        chain.SetInputProperties(*inputs);
        EXPECT_EQ(chain.GetItem(0).bypassState, c.bypassed) << c.value;
        EXPECT_EQ(chain.GetItem(0).bypassManager->IsBypassed(), c.bypassed) << c.value;
        EXPECT_EQ(Gain(chain, 0).lastBypassed, c.bypassed) << c.value;
    }
}

TEST(AggregateFilter, BoundBypassParameterUsesItsTest)
{
    CFilterChain chain(1);
    chain.AddFilter(new CTestGainFilter(2), true);
    const int32_t level = chain.MapLastFilterParam(0);
    chain.BindBypassParam(level, [](double v) { return v > 1.0; });
    SetUpAggregate(chain);
    auto inputs = Inputs(chain);
    SetParam(*inputs, level, 1.0);
    chain.SetInputProperties(*inputs);
    EXPECT_TRUE(chain.GetItem(0).bypassState);
    SetParam(*inputs, level, 1.5);
    chain.SetInputProperties(*inputs);
    EXPECT_FALSE(chain.GetItem(0).bypassState);
}

TEST(AggregateFilter, OutputDirtyFlagsMoveFromChildrenToTheAggregate)
{
    CFilterChain chain(2);
    chain.AddFilter(new CTestGainFilter(2, 1.0), true);
    EXPECT_EQ(chain.ExposeLastFilterOutputStrings(), 0);
    EXPECT_EQ(chain.ExposeLastFilterOutputParams("A "), 0);
    chain.AddFilter(new CTestGainFilter(2, 2.0), true);
    EXPECT_EQ(chain.ExposeLastFilterOutputStrings(), 1);
    EXPECT_EQ(chain.ExposeLastFilterOutputParams("B "), 1);
    EXPECT_STREQ(chain.GetOutputParamsInfo().GetAt(1).GetName(), "B Level");

    // Mapping took the children's pending marks.
    auto& flags = chain.GetOutputStringsDirtyFlags();
    EXPECT_TRUE(flags.GetAt(0).IsDirty());
    EXPECT_FALSE(Gain(chain, 0).GetOutputStringsDirtyFlags().GetAt(0).IsDirty());
    flags.GetAt(0).ClearDirty();
    flags.GetAt(1).ClearDirty();

    SetUpAggregate(chain);
    EXPECT_TRUE(chain.UpdateOutputParams()); // the first update copies every mapped output
    EXPECT_EQ(chain.GetOutputParamsValues().GetAt(0), 1.0);
    EXPECT_EQ(chain.GetOutputParamsValues().GetAt(1), 2.0);
    chain.UpdateOutputData();

    auto inputs = Inputs(chain);
    chain.SetInputProperties(*inputs); // nothing flagged
    Gain(chain, 0).SetGain(3.0);
    EXPECT_TRUE(chain.UpdateOutputData());
    EXPECT_TRUE(flags.GetAt(0).IsDirty());
    EXPECT_FALSE(flags.GetAt(1).IsDirty());
    EXPECT_FALSE(Gain(chain, 0).GetOutputStringsDirtyFlags().GetAt(0).IsDirty());
    // The same text object, not a copy.
    EXPECT_EQ(chain.GetOutputStringsValues().GetAt(0), Gain(chain, 0).GetOutputStringsValues().GetAt(0));
    EXPECT_STREQ(chain.GetOutputStringsValues().GetAt(0), "gain=3");
}

TEST(AggregateFilter, ExposedRecordsAreTheChildsOwnUnlessDecorated)
{
    CFilterChain chain(2);
    chain.AddFilter(new CTestGainFilter(2), true);
    EXPECT_EQ(chain.ExposeLastFilterParams(), 0);
    chain.AddFilter(new CTestGainFilter(2), true);
    EXPECT_EQ(chain.ExposeLastFilterParams("Filter "), 1);
    EXPECT_EQ(&chain.GetInputParamsInfo().GetAt(0), &Gain(chain, 0).GetInputParamsInfo().GetAt(0));
    EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(1).GetName(), "Filter Gain");

    DataModel::Objects::CStringInfo record("Title");
    EXPECT_EQ(chain.AddString(record), 0);
    EXPECT_EQ(chain.AddString(record), 1);
    EXPECT_NE(&chain.GetInputStringsInfo().GetAt(0), &record);
    EXPECT_NE(&chain.GetInputStringsInfo().GetAt(1), &record);
    // Declarations that name nothing answer -1.
    EXPECT_EQ(chain.MapParam(5, 0), -1);
    EXPECT_EQ(chain.MapParam(-1, 0), -1);
    EXPECT_EQ(chain.MapParamDecorated(0, 7, "x", nullptr, nullptr), -1);
    EXPECT_EQ(chain.SetParamMapping(0, 3, 1.0, 0.0), -1);
    EXPECT_EQ(chain.GetChildFilter(2), nullptr);
}

// Aggregates built alike (one in each instance of a module) hold one copy of a renamed record
// without metadata, but each keeps its own record with metadata: a lock set on one instance's
// parameter stays out of the other's, also in a clone.
TEST(AggregateFilter, AlikeRecordsAreHeldOnceButEachKeepsItsOwnWritableMetadata)
{
    DataModel::Objects::CMTSharedMetadata lockable;
    lockable.AddLockedMetadata(0.0);
    const auto build = [&lockable] {
        auto chain = std::make_unique<CFilterChain>(2);
        chain->AddFilter(new CTestGainFilter(2), true);
        chain->ExposeLastFilterParams("Plain ");
        chain->AddFilter(new CTestGainFilter(2), true);
        chain->ExposeLastFilterParams("Locking ", nullptr, &lockable);
        chain->AddString(DataModel::Objects::CStringInfo("Title", nullptr, "Mix"));
        return chain;
    };
    const auto a = build();
    const auto b = build();
    const std::unique_ptr<IFilter> clone(a->Clone());
    const auto& paramsA = a->GetInputParamsInfo();
    const auto& paramsB = b->GetInputParamsInfo();
    ASSERT_EQ(paramsA.GetCount(), 2);
    EXPECT_STREQ(paramsB.GetAt(0).GetName(), "Plain Gain");
    EXPECT_EQ(&paramsB.GetAt(0), &paramsA.GetAt(0));
    EXPECT_EQ(&clone->GetInputParamsInfo().GetAt(0), &paramsA.GetAt(0));
    EXPECT_EQ(&b->GetInputStringsInfo().GetAt(0), &a->GetInputStringsInfo().GetAt(0));

    EXPECT_STREQ(paramsB.GetAt(1).GetName(), "Locking Gain");
    EXPECT_NE(&paramsB.GetAt(1), &paramsA.GetAt(1));
    const std::unique_ptr<DataModel::ICaptureParam> lockA(DataModel::Objects::FindLockedItem(paramsA.GetAt(1).GetFactory()));
    const std::unique_ptr<DataModel::ICaptureParam> lockB(DataModel::Objects::FindLockedItem(paramsB.GetAt(1).GetFactory()));
    const std::unique_ptr<DataModel::ICaptureParam> lockClone(
        DataModel::Objects::FindLockedItem(clone->GetInputParamsInfo().GetAt(1).GetFactory()));
    ASSERT_NE(lockA, nullptr);
    ASSERT_NE(lockB, nullptr);
    ASSERT_NE(lockClone, nullptr);
    lockA->SetValue(1.0);
    EXPECT_EQ(lockB->GetValue(), 0.0);
    EXPECT_EQ(lockClone->GetValue(), 0.0);
}

// Of a parameter record with a lock, what the module's aggregates read alike is held once and the
// lock is each aggregate's own: a clone starts with the lock its source has, a lock set on one
// reaches no other, a renamed copy above it shares its converter, and the description stays
// whole when the aggregate that first held it goes.
TEST(AggregateFilter, ALockableRecordIsDescribedOnceAndLockedByEachAggregate)
{
    using namespace DataModel::Objects;
    CMTSharedMetadata lockable;
    lockable.AddLockedMetadata(0.0);
    const auto build = [&lockable] {
        auto* inner = new CFilterChain(2);
        inner->AddFilter(new CTestGainFilter(2), true);
        inner->AddParam(std::make_unique<CParamInfo>(kParamContinuous, "Drive", "dB", "Input drive",
                                                     new CParamValueToText("%.1f"), -12.0, 12.0, 3.0, nullptr, &lockable));
        auto outer = std::make_unique<CFilterChain>(2);
        outer->AddFilter(inner, true);
        outer->ExposeLastFilterParams("Outer ");
        return outer;
    };
    const auto lockOf = [](const IFilter& filter) {
        return std::unique_ptr<DataModel::ICaptureParam>(FindLockedItem(filter.GetInputParamsInfo().GetAt(0).GetFactory()));
    };
    auto a = build();
    const auto b = build();
    const IConstParamInfo& innerB = b->GetChildFilter(0)->GetInputParamsInfo().GetAt(0);
    const IConstParamInfo& outerB = b->GetInputParamsInfo().GetAt(0);
    const IConstParamInfo& innerA = a->GetChildFilter(0)->GetInputParamsInfo().GetAt(0);
    EXPECT_NE(&innerA, &innerB);
    EXPECT_NE(innerA.GetFactory(), innerB.GetFactory());
    EXPECT_EQ(innerA.GetValueToText(), innerB.GetValueToText());
    EXPECT_EQ(outerB.GetValueToText(), innerB.GetValueToText());
    EXPECT_STREQ(outerB.GetName(), "Outer Drive");

    {
        const auto lockA = lockOf(*a);
        ASSERT_NE(lockA, nullptr);
        lockA->SetValue(1.0);
        const std::unique_ptr<IFilter> clone(a->Clone());
        const auto lockClone = lockOf(*clone);
        ASSERT_NE(lockClone, nullptr);
        EXPECT_EQ(lockClone->GetValue(), 1.0);
        lockClone->SetValue(0.0);
        EXPECT_EQ(lockA->GetValue(), 1.0);
        for (const IFilter* filter : std::initializer_list<const IFilter*>{b.get(), b->GetChildFilter(0), a->GetChildFilter(0)}) {
            const auto lock = lockOf(*filter);
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->GetValue(), 0.0) << "A's outer lock reached another record";
        }
    }
    a.reset();
    EXPECT_STREQ(innerB.GetName(), "Drive");
    EXPECT_STREQ(innerB.GetUnit(), "dB");
    EXPECT_STREQ(innerB.GetDescription(), "Input drive");
    EXPECT_EQ(innerB.GetMin(), -12.0);
    EXPECT_EQ(innerB.GetMax(), 12.0);
    EXPECT_EQ(innerB.GetDefault(), 3.0);
    const std::unique_ptr<char[]> text(innerB.GetValueToText()->ValueToText(2.5));
    EXPECT_STREQ(text.get(), "2.5");
}

TEST(AggregateFilter, HandedOverRecordsArePublishedAsTheyAreAndMembersThatDoNotExistAreRefused)
{
    using DataModel::Objects::CParamInfo;
    using DataModel::Objects::CStringInfo;
    CFilterChain chain(1);
    chain.AddFilter(new CTestGainFilter(2), true);

    auto level = std::make_unique<CParamInfo>(DataModel::Objects::kParamContinuous, "Level");
    const DataModel::Objects::IConstParamInfo* kept = level.get();
    EXPECT_EQ(chain.MapLastFilterParam(0, std::move(level)), 0);
    EXPECT_EQ(&chain.GetInputParamsInfo().GetAt(0), kept);
    EXPECT_EQ(chain.MapParam(0, 0, std::unique_ptr<CParamInfo>()), 1); // the child's own record
    EXPECT_EQ(&chain.GetInputParamsInfo().GetAt(1), &Gain(chain, 0).GetInputParamsInfo().GetAt(0));
    auto own = std::make_unique<CParamInfo>(DataModel::Objects::kParamBoolean, "Own");
    kept = own.get();
    EXPECT_EQ(chain.AddParam(std::move(own)), 2);
    EXPECT_EQ(&chain.GetInputParamsInfo().GetAt(2), kept);
    EXPECT_EQ(chain.AddParam(std::unique_ptr<CParamInfo>()), -1);

    auto label = std::make_unique<CStringInfo>("Title");
    const DataModel::Objects::IConstStringInfo* keptLabel = label.get();
    EXPECT_EQ(chain.MapLastFilterString(0, std::move(label)), 0);
    EXPECT_EQ(&chain.GetInputStringsInfo().GetAt(0), keptLabel);

    // A child member past the child's lists publishes nothing.
    EXPECT_EQ(chain.MapParam(0, 1), -1);
    EXPECT_EQ(chain.MapParam(0, 1, std::make_unique<CParamInfo>()), -1);
    EXPECT_EQ(chain.MapParam(0, -1), -1);
    EXPECT_EQ(chain.MapPrivateParam(0, 1), -1);
    EXPECT_EQ(chain.MapString(0, 1), -1);
    EXPECT_EQ(chain.MapLastFilterString(1, std::make_unique<CStringInfo>("Other")), -1);
    EXPECT_EQ(chain.MapStringDecorated(0, 1, "x ", nullptr, nullptr), -1);
    EXPECT_EQ(chain.MapCustomProperty(0, 0), -1);
    EXPECT_EQ(chain.GetInputParamsInfo().GetCount(), 3);
    EXPECT_EQ(chain.GetInputStringsInfo().GetCount(), 1);
    EXPECT_EQ(chain.GetInputCustomPropertiesInfo().GetCount(), 0);
}

TEST(AggregateFilter, ChildrenStayInPlaceWhenAddedBeyondTheCapacity)
{
    CFilterChain chain(1);
    auto* first = new CTestGainFilter(2);
    chain.AddFilter(first, true);
    chain.ExposeLastFilterParams();
    for (int i = 0; i < 4; ++i)
        chain.AddFilter(new CTestGainFilter(2), true);
    // No child was replaced by a clone: pointers and lists into them stay valid.
    EXPECT_EQ(chain.GetChildFilter(0), first);
    EXPECT_EQ(&chain.GetInputParamsInfo().GetAt(0), &first->GetInputParamsInfo().GetAt(0));
    SetUpAggregate(chain);
    EXPECT_EQ(first->calls.setup, 1);
}

TEST(AggregateFilter, ClonedAggregateRunsIndependentlyOfItsSource)
{
    CFilterChain source(2);
    source.AddFilter(new CTestGainFilter(1, 1.0), true);
    source.ExposeLastFilterParams();
    source.AddFilter(new CTestGainFilter(1, 1.0), true);
    source.ExposeLastFilterParams("Second ");
    source.AddBypassParam("Bypass", true);
    SetUpAggregate(source);

    std::unique_ptr<IFilter> copy(source.Clone());
    auto& clone = dynamic_cast<CFilterChain&>(*copy);
    EXPECT_EQ(clone.GetSampleRate(), 0.0); // not set up
    ASSERT_EQ(clone.GetChildrenCount(), 2);
    EXPECT_NE(clone.GetChildFilter(0), source.GetChildFilter(0));
    // Lists read the clone's own children; a renamed record without metadata is the one both hold.
    EXPECT_EQ(&clone.GetInputParamsInfo().GetAt(0), &Gain(clone, 0).GetInputParamsInfo().GetAt(0));
    EXPECT_EQ(&clone.GetInputParamsInfo().GetAt(1), &source.GetInputParamsInfo().GetAt(1));
    EXPECT_STREQ(clone.GetInputParamsInfo().GetAt(1).GetName(), "Second Gain");
    ASSERT_TRUE(clone.GetItem(1).bypassManager);

    SetUpAggregate(clone);
    auto inputs = Inputs(clone);
    SetParam(*inputs, 0, 0.5);
    SetParam(*inputs, 1, 3.0);
    clone.SetInputProperties(*inputs);
    CTestStreams in(1, 64);
    CTestStreams out(1, 64);
    in.FillAll(1.0f);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    clone.Process(data);
    EXPECT_FLOAT_EQ(out.Read(0)[5], 1.5f);

    EXPECT_EQ(Gain(source, 0).GetGain(), 1.0);
    EXPECT_EQ(Gain(source, 0).calls.process, 0);
    EXPECT_EQ(Gain(source, 1).calls.setInputProperties, 0);
    EXPECT_EQ(Gain(clone, 1).GetGain(), 3.0);
}

namespace {

// After the first transfer that follows a set-up, in source and in a clone made before the
// set-up: child's label is its default, flagged. adjust runs on each before its set-up.
void ExpectDefaultLabelReaches(CFilterChain& source, int child, void (*adjust)(CFilterChain&))
{
    std::unique_ptr<IFilter> copy(source.Clone());
    for (CFilterChain* chain : {&source, &dynamic_cast<CFilterChain&>(*copy)}) {
        adjust(*chain);
        SetUpAggregate(*chain);
        auto inputs = Inputs(*chain);
        SetParam(*inputs, 0, 0.5);
        chain->SetInputProperties(*inputs);
        const CTestGainFilter& gain = Gain(*chain, child);
        ASSERT_EQ(gain.lastStrings.size(), 1u);
        EXPECT_EQ(gain.lastStrings[0], "gain");
        EXPECT_TRUE(gain.lastStringFlags[0]);
    }
}

} // namespace

// Most aggregates keep the blank description; one that is given its own keeps it through later
// changes and clones, and a clone of a blank one stays blank while its source changes.
TEST(AggregateFilter, ADescriptionGivenOnceIsKeptByItsClonesAndABlankOneStaysBlank)
{
    CFilterChain blank;
    blank.AddFilter(new CTestGainFilter(2), true);
    std::unique_ptr<IFilter> blankClone(blank.Clone());
    EXPECT_STREQ(blank.GetProductInfo().GetName(), "");
    EXPECT_EQ(blank.GetProductInfo().GetCode(), kFilterProductCode);

    blank.SetProductInfo(CFilterProductInfo("Vendor", "Named", "1.0", "(c)", "", 21, "N"));
    EXPECT_STREQ(blank.GetProductInfo().GetName(), "Named");
    EXPECT_STREQ(blankClone->GetProductInfo().GetName(), "");
    EXPECT_EQ(blankClone->GetProductInfo().GetCode(), kFilterProductCode);

    std::unique_ptr<IFilter> namedClone(blank.Clone());
    blank.SetProductInfo(CFilterProductInfo("Other", "Renamed", "2.0", "", "", 22, ""));
    SetUpAggregate(*namedClone);
    const IConstFilterProductInfo& info = namedClone->GetProductInfo();
    EXPECT_STREQ(info.GetVendor(), "Vendor");
    EXPECT_STREQ(info.GetName(), "Named");
    EXPECT_STREQ(info.GetShortName(), "N");
    EXPECT_STREQ(info.GetVersion(), "1.0");
    EXPECT_EQ(info.GetCode(), 21);
    EXPECT_STREQ(blank.GetProductInfo().GetName(), "Renamed");
    EXPECT_STREQ(blank.GetProductInfo().GetShortName(), "Renamed");
    EXPECT_EQ(blank.GetProductInfo().GetCode(), 22);
}

// A child's unmapped string takes its default, as the aggregate keeps it for the child: in the
// aggregate and in a clone of it, also after the child that has no string values before it.
TEST(AggregateFilter, UnmappedStringsReachTheChildAsItsDefaultAlsoInAClone)
{
    CFilterChain source(2);
    source.AddFilter(new CTestMIDIFilter(1), true);
    source.AddFilter(new CTestGainFilter(1, 1.0), true);
    source.ExposeLastFilterParams();
    ExpectDefaultLabelReaches(source, 1, [](CFilterChain&) {});
}

// The aggregate keeps a child's defaults only while an unmapped value reads them: a string handed
// back to its default after every one was mapped reaches the child as its default again, also in
// a clone made while the string was mapped.
TEST(AggregateFilter, StringGivenBackToItsDefaultAfterAllWereMappedReachesTheChildAsItsDefault)
{
    CFilterChain source(1);
    source.AddFilter(new CTestGainFilter(1, 1.0), true);
    source.ExposeLastFilterParams();
    ASSERT_EQ(source.MapLastFilterString(0, std::make_unique<DataModel::Objects::CStringInfo>("Title")), 0);
    ExpectDefaultLabelReaches(source, 0, [](CFilterChain& chain) { EXPECT_EQ(chain.SetStringSource(0, 0, -1), -1); });
}

TEST(AggregateFilter, QueriesCombineTheChildren)
{
    CFilterChain empty(0);
    EXPECT_TRUE(empty.IsMIDIThruWhenBypassed());
    EXPECT_FALSE(empty.IsSpilloverEnabled());

    CFilterChain chain(3);
    chain.AddFilter(new CTestMIDIFilter(2, true), true);
    chain.AddFilter(new CTestSpilloverFilter(2), true);
    EXPECT_TRUE(chain.IsSpilloverEnabled());
    EXPECT_FALSE(chain.IsMIDIThruWhenBypassed()); // the spillover child says false
    SetUpAggregate(chain);

    chain.SetBypassed(true); // stored only
    EXPECT_TRUE(chain.IsBypassed());
    auto& child = dynamic_cast<CTestFilter&>(*chain.GetChildFilter(0));
    EXPECT_EQ(child.calls.setBypassed, 0);

    chain.Resync(7);
    chain.SetSuspended(true);
    chain.Reset();
    EXPECT_EQ(child.lastResync, 7);
    EXPECT_TRUE(child.lastSuspended);
    EXPECT_EQ(child.calls.reset, 1);

    CTestStreams in(2, 16);
    CProcessData data;
    data.inputs = &in;
    EXPECT_TRUE(chain.NeedsProcessing(data)); // input streams, whatever the children say
    data.inputs = nullptr;
    EXPECT_FALSE(chain.NeedsProcessing(data));
}

namespace {

// A gain whose update answers true only when its level moved, as a meter at rest or the
// receive filter's status does; its level is also its private output, doubled.
class CChangeOnlyGain : public CTestGainFilter {
public:
    explicit CChangeOnlyGain(double gain) : CTestGainFilter(2, gain)
    {
        m_outputPrivateParams.GetVector().SetCount(1, false);
        m_outputPrivateParams.GetVector()[0].SetName("Doubled");
    }
    IFilter* Clone() const override { return new CChangeOnlyGain(*this); }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_doubled; }
    bool UpdateOutputParams() override
    {
        const double before = GetOutputParamsValues().GetAt(0);
        (void)CTestGainFilter::UpdateOutputParams();
        m_doubled.SetValue(0, 2.0 * GetGain());
        return GetOutputParamsValues().GetAt(0) != before;
    }

private:
    CParamsValues m_doubled{1};
};

} // namespace

TEST(AggregateFilter, EveryMovedChildOutputReachesTheAggregateWhatEverTheOtherChildrenAnswer)
{
    CFilterChain chain(4);
    chain.AddFilter(new CTestGainFilter(2, 1.0), true); // answers true after every block
    ASSERT_EQ(chain.ExposeLastFilterOutputParams("A "), 0);
    const DataModel::Objects::CParamInfo own(DataModel::Objects::kParamContinuous, "Own");
    ASSERT_EQ(chain.AddPrivateOutputParam(own), 0);
    chain.AddFilter(new CChangeOnlyGain(2.0), true);
    ASSERT_EQ(chain.ExposeLastFilterOutputParams("B "), 1);
    ASSERT_EQ(chain.MapLastFilterPrivateOutputParam(0), 1);
    chain.AddFilter(new CChangeOnlyGain(3.0), true);
    ASSERT_EQ(chain.MapLastFilterPrivateOutputParam(0), 2);
    ASSERT_EQ(chain.ExposeLastFilterOutputParams("C "), 2);
    SetUpAggregate(chain);

    auto expectOutputs = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto& values = chain.GetOutputParamsValues();
        const auto& privateValues = chain.GetPrivateOutputParamsValues();
        EXPECT_EQ(values.GetAt(0), Gain(chain, 0).GetGain());
        EXPECT_EQ(values.GetAt(1), Gain(chain, 1).GetGain());
        EXPECT_EQ(values.GetAt(2), Gain(chain, 2).GetGain());
        EXPECT_EQ(privateValues.GetAt(0), 0.0);
        EXPECT_EQ(privateValues.GetAt(1), 2.0 * Gain(chain, 1).GetGain());
        EXPECT_EQ(privateValues.GetAt(2), 2.0 * Gain(chain, 2).GetGain());
    };
    struct Step {
        const char* name;
        double a, b, c;
    };
    const Step steps[] = {
        {"the first update", 1.0, 2.0, 3.0},           {"nothing moved", 1.0, 2.0, 3.0},
        {"only the first moved", 4.0, 2.0, 3.0},       {"only the second moved", 4.0, 5.0, 3.0},
        {"the second and third moved", 4.0, 6.0, 7.0}, {"the third moved back", 4.0, 6.0, 3.0},
    };
    for (const Step& step : steps) {
        Gain(chain, 0).SetGain(step.a);
        Gain(chain, 1).SetGain(step.b);
        Gain(chain, 2).SetGain(step.c);
        EXPECT_TRUE(chain.UpdateOutputParams()); // the first child always answers true
        expectOutputs(step.name);
    }

    // A child put in after set-up: its outputs and the others' still follow.
    chain.AddFilter(new CChangeOnlyGain(8.0), true);
    ASSERT_EQ(chain.ExposeLastFilterOutputParams("D "), 3);
    Gain(chain, 1).SetGain(9.0);
    Gain(chain, 3).SetGain(10.0);
    EXPECT_TRUE(chain.UpdateOutputParams());
    expectOutputs("after a child was put in");
    EXPECT_EQ(chain.GetOutputParamsValues().GetAt(3), 10.0);
}

namespace {

// A gain that publishes only its state text: output data, no output parameters.
class CStateOnlyGain : public CTestGainFilter {
public:
    explicit CStateOnlyGain(double gain) : CTestGainFilter(2, gain) { m_outputParams.GetVector().SetCount(0, false); }
    IFilter* Clone() const override { return new CStateOnlyGain(*this); }
    const FilterValues::Params& GetOutputParamsValues() const override { return m_none; }

private:
    CParamsValues m_none{0};
};

} // namespace

TEST(AggregateFilter, OutputUpdatesReachEveryChildThatPublishesAsChildrenComeAndAreSetUp)
{
    // A leaf without outputs, a leaf with a text only, and a chain that holds only a leaf without
    // outputs when first set up.
    CFilterChain chain(2);
    chain.AddFilter(new CTestSpilloverFilter(2), true);
    chain.AddFilter(new CStateOnlyGain(2.0), true);
    ASSERT_EQ(chain.ExposeLastFilterOutputStrings("A "), 0);
    auto* inner = new CFilterChain(2);
    inner->AddFilter(new CTestSpilloverFilter(2), true);
    chain.AddFilter(inner, true);
    SetUpAggregate(chain);
    auto update = [&chain] {
        (void)chain.UpdateOutputParams();
        (void)chain.UpdateOutputData();
    };
    update();
    EXPECT_STREQ(chain.GetOutputStringsValues().GetAt(0), "gain=2");
    Gain(chain, 1).SetGain(2.5);
    chain.GetOutputStringsDirtyFlags().GetAt(0).ClearDirty();
    update();
    EXPECT_STREQ(chain.GetOutputStringsValues().GetAt(0), "gain=2.5");
    EXPECT_TRUE(chain.GetOutputStringsDirtyFlags().GetAt(0).IsDirty());

    // The inner chain gets a publishing child; its outputs follow before the next set-up and
    // after it.
    inner->AddFilter(new CChangeOnlyGain(3.0), true);
    ASSERT_EQ(inner->ExposeLastFilterOutputParams("B "), 0);
    ASSERT_EQ(inner->ExposeLastFilterOutputStrings("B "), 0);
    ASSERT_EQ(chain.ExposeLastFilterOutputParams(), 0);
    ASSERT_EQ(chain.ExposeLastFilterOutputStrings(), 1);
    auto& innerGain = *dynamic_cast<CTestGainFilter*>(inner->GetChildFilter(1));
    struct Step {
        const char* name;
        bool setUp;
        double gain;
        const char* text;
    };
    const Step steps[] = {
        {"put in after set-up", false, 4.0, "gain=4"},
        {"set up again", true, 5.0, "gain=5"},
        {"moved after the set-up", false, 6.0, "gain=6"},
    };
    const auto& innerLeafCalls = dynamic_cast<CTestFilter*>(inner->GetChildFilter(0))->calls;
    CTestFilterCalls innerLeafCallsAtSetUp;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.setUp) {
            SetUpAggregate(chain);
            innerLeafCallsAtSetUp = innerLeafCalls;
        }
        innerGain.SetGain(step.gain);
        chain.GetOutputStringsDirtyFlags().GetAt(1).ClearDirty();
        update();
        EXPECT_EQ(chain.GetOutputParamsValues().GetAt(0), step.gain);
        EXPECT_STREQ(chain.GetOutputStringsValues().GetAt(1), step.text);
        EXPECT_TRUE(chain.GetOutputStringsDirtyFlags().GetAt(1).IsDirty());
    }

    // A set-up leaf without outputs is not asked.
    const auto& leafCalls = dynamic_cast<CTestFilter*>(chain.GetChildFilter(0))->calls;
    EXPECT_EQ(leafCalls.updateOutputParams, 0);
    EXPECT_EQ(leafCalls.updateOutputData, 0);
    EXPECT_EQ(innerLeafCalls.updateOutputParams, innerLeafCallsAtSetUp.updateOutputParams);
    EXPECT_EQ(innerLeafCalls.updateOutputData, innerLeafCallsAtSetUp.updateOutputData);
}
