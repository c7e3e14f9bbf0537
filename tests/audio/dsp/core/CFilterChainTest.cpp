#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CGain.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CMovingParamsBlocks.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/dsp/CTestGeneratorFilter.h"
#include "tests/support/dsp/CTestLatencyFilter.h"
#include "tests/support/dsp/CTestMonoFilter.h"
#include "tests/support/dsp/CTestRoutingFilter.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk;
using namespace Vesk::Audio::DSP;
using namespace Vesk::TestSupport;

namespace {

constexpr double kRate = 48000.0;

void SetUpChain(IFilter& filter, int32_t maxBlock = 64)
{
    CProcessSetup setup;
    setup.maxBlockSize = maxBlock;
    filter.Setup(setup, kRate);
}

CProcessData Block(IAudioStreams* in, IAudioStreams* out, int32_t n)
{
    CProcessData data;
    data.inputs = in;
    data.outputs = out;
    data.samplesCount = n;
    return data;
}

// The collection most callers keep, exactly that type (CTestStreams derives from it): a chain
// reaches such streams without the stream interfaces. A copy of streams' channels, samples and
// flags.
using COwnedStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
std::unique_ptr<COwnedStreams> OwnedCopy(const CTestStreams& streams)
{
    auto copy = std::make_unique<COwnedStreams>();
    copy->GetVector() = streams.GetVector();
    return copy;
}

CTestFilter& Child(CFilterChain& chain, int index)
{
    return dynamic_cast<CTestFilter&>(*chain.GetChildFilter(index));
}

} // namespace

TEST(FilterChain, MonoFirstChildCarriesTheOtherChannelAcross)
{
    CFilterChain chain(1);
    chain.AddFilter(new CTestMonoFilter(1, 2.0f), true);
    chain.SetProcessInfo(CProcessInfo(2, 2));
    SetUpChain(chain);
    EXPECT_EQ(chain.GetFirstStageLimit(), 2);

    CTestStreams in(2, 64);
    CTestStreams out(2, 64);
    in.Fill(0, 0.25f);
    in.Fill(1, 0.75f);
    chain.Process(Block(&in, &out, 64));
    EXPECT_EQ(out.Read(0)[63], 0.5f);
    EXPECT_EQ(out.Read(1)[0], 0.75f); // carried past the mono child

    // Silent block after audio, tail over: nothing runs and every output is silent.
    out.FillAll(9.0f);
    EXPECT_FALSE(chain.ProcessIfNeeded(Block(nullptr, &out, 64)));
    EXPECT_TRUE(out.GetAt(0).IsSilent());
    EXPECT_TRUE(out.GetAt(1).IsSilent());
}

TEST(FilterChain, FirstStageOfASilentBlockClearsWhatTheFirstChildDoesNotWrite)
{
    CFilterChain chain(2);
    chain.AddFilter(new CTestMonoFilter(1, 1.0f), true);
    chain.AddFilter(new CTestGeneratorFilter(2, 0.5f), true);
    chain.SetProcessInfo(CProcessInfo(2, 2));
    SetUpChain(chain);
    CTestStreams out(2, 64);
    out.FillAll(9.0f);
    EXPECT_TRUE(chain.ProcessIfNeeded(Block(nullptr, &out, 64)));
    // The mono child was skipped, channel 1 cleared; the generator then ran on silence.
    EXPECT_EQ(Child(chain, 0).calls.processAudio, 0);
    EXPECT_EQ(out.Read(0)[3], 0.5f);
    EXPECT_EQ(out.Read(1)[3], 0.5f);
}

// The first child as it is, or one whose latency changes only at set-up (read once, at Setup)
// behind a bypass manager (which delays the dry signal by as much), engaged or bypassed: later
// children see the transport shifted by its latency, and the chain reports the sum.
TEST(FilterChain, LatenciesSumAndLaterChildrenSeeShiftedTransport)
{
    class CFixedLatencyFilter : public CTestLatencyFilter {
    public:
        CFixedLatencyFilter() : CTestLatencyFilter(2, 64) { DeclareSetUpOnlyLatency(); }
    };
    enum class First { plain, managedEngaged, managedBypassed };
    for (First first : {First::plain, First::managedEngaged, First::managedBypassed}) {
        SCOPED_TRACE(static_cast<int>(first));
        CFilterChain chain(3);
        if (first == First::plain) {
            chain.AddFilter(new CTestLatencyFilter(2, 64), true);
        } else {
            chain.AddFilter(new CFixedLatencyFilter, true);
            ASSERT_GE(chain.AddBypassParam("First", true), 0);
        }
        chain.AddFilter(new CTestGainFilter(2), true);
        chain.AddFilter(new CTestLatencyFilter(2, 128), true);
        SetUpChain(chain);
        if (first == First::managedBypassed)
            chain.GetItem(0).bypassManager->SetBypassed(true);
        EXPECT_EQ(chain.GetLatency(), 192);

        CTestTransport transport(10000);
        CTestStreams in(2, 64);
        CTestStreams out(2, 64);
        CProcessData data = Block(&in, &out, 64);
        data.transport = &transport;
        chain.Process(data);
        if (first != First::managedBypassed) {
            EXPECT_EQ(Child(chain, 0).lastTransportPosition, 10000);
        }
        EXPECT_EQ(Child(chain, 1).lastTransportPosition, 10000 - 64);
        EXPECT_EQ(Child(chain, 2).lastTransportPosition, 10000 - 64);
        EXPECT_EQ(chain.GetLatency(), 192);
    }
}

TEST(FilterChain, TailsAddUpAlongChildrenWithOutputs)
{
    struct Case {
        int32_t first;
        bool firstHasOutputs;
        int32_t second;
        int32_t expected;
    };
    const Case cases[] = {{100, true, -1, -1}, {100, false, 50, 100}, {100, true, 50, 150}, {0, true, 0, 0}};
    for (const Case& c : cases) {
        CFilterChain chain(2);
        auto* first = new CTestMonoFilter(c.firstHasOutputs ? 1 : 0);
        first->SetTail(c.first);
        chain.AddFilter(first, true);
        auto* second = new CTestMonoFilter(1);
        second->SetTail(c.second);
        chain.AddFilter(second, true);
        EXPECT_EQ(chain.GetTailSize(), c.expected) << c.first << " / " << c.second;
    }
}

// A plug-in reads its core's tail again only when the core did not rest since the last reading:
// a tail set from outside the blocks (which raises the wake) or a block that reaches the chain
// ends the rest, sleeping or not.
TEST(FilterChain, ARestSinceATailReadingEndsWithAWakeOrABlockThatReachesTheChain)
{
    CFilterChain chain(2);
    auto* child = new CTestGainFilter(2);
    chain.AddFilter(child, true);
    SetUpChain(chain, 64);
    CTestStreams out(2, 64);
    const CProcessData silent = Block(nullptr, &out, 64);
    uint32_t mark = 0;
    (void)chain.ProcessIfNeeded(silent);
    EXPECT_FALSE(chain.RestedSince(mark)) << "the block that fell asleep asked the child";
    (void)chain.ProcessIfNeeded(silent);
    EXPECT_TRUE(chain.RestedSince(mark));
    child->SetTail(500);
    EXPECT_FALSE(chain.RestedSince(mark)) << "a tail set from outside";
    EXPECT_EQ(chain.GetTailSize(), 500);
    // The wake is taken by the next block, which asks the child again.
    (void)chain.ProcessIfNeeded(silent);
    EXPECT_FALSE(chain.RestedSince(mark));
    (void)chain.ProcessIfNeeded(silent);
    EXPECT_TRUE(chain.RestedSince(mark));
    CTestStreams in(2, 64);
    in.FillAll(0.5f);
    chain.Process(Block(&in, &out, 64));
    EXPECT_FALSE(chain.RestedSince(mark)) << "a processed block";
}

TEST(FilterChain, SilentChainOfElapsedTailsStaysSilentAndSkipsItsChildren)
{
    CFilterChain chain(2);
    chain.AddFilter(new CTestGainFilter(2), true);
    chain.AddFilter(new CTestLatencyFilter(2, 32), true);
    SetUpChain(chain, 64);
    CTestStreams out(2, 64);
    out.FillAll(3.0f);
    EXPECT_FALSE(chain.ProcessIfNeeded(Block(nullptr, &out, 64)));
    EXPECT_TRUE(out.GetAt(0).IsSilent());
    EXPECT_TRUE(out.GetAt(1).IsSilent());
    EXPECT_EQ(Child(chain, 0).calls.processAudio, 0);
    EXPECT_EQ(Child(chain, 1).calls.processAudio, 0);
}

// A silent block as the plug-in core hands it over (silent input streams, not absent ones): a
// child that runs but leaves silence (a sender passing its input through) hands the next ones
// silence again, so idle ones are skipped, composites included; one that leaves audio makes the
// rest run on it.
TEST(FilterChain, ChildrenAfterAChildThatLeftSilenceAreAskedWhetherTheyNeedToRun)
{
    struct CCase {
        const char* label;
        float generated;
        int expectedRuns;
    };
    for (const CCase& c : {CCase{"silence", 0.0f, 0}, CCase{"audio", 0.25f, 1}}) {
        CFilterChain chain(3);
        chain.AddFilter(new CTestGeneratorFilter(2, c.generated), true);
        auto* parallel = new CFilterParallelizer(1);
        parallel->AddFilter(new CTestGainFilter(2, 1.0), true);
        chain.AddFilter(parallel, true);
        chain.AddFilter(new CTestGainFilter(2, 1.0), true);
        SetUpChain(chain);
        CTestStreams in(2, 64);
        CTestStreams out(2, 64);
        EXPECT_TRUE(chain.ProcessIfNeeded(Block(&in, &out, 64))) << c.label;
        EXPECT_EQ(Child(chain, 0).calls.processAudio, 1) << c.label;
        EXPECT_EQ(dynamic_cast<CTestFilter&>(*parallel->GetChildFilter(0)).calls.processAudio, c.expectedRuns) << c.label;
        EXPECT_EQ(Child(chain, 2).calls.processAudio, c.expectedRuns) << c.label;
        EXPECT_EQ(out.Read(1)[5], c.generated) << c.label;
    }
}

TEST(FilterChain, EmptyChainLeavesOutputsAlone)
{
    CFilterChain chain(0);
    chain.SetProcessInfo(CProcessInfo(2, 2));
    SetUpChain(chain);
    CTestStreams in(2, 16);
    CTestStreams out(2, 16);
    out.FillAll(0.3f);
    chain.Process(Block(&in, &out, 16));
    EXPECT_EQ(out.Read(0)[0], 0.3f);
    EXPECT_EQ(chain.GetLatency(), 0);
    EXPECT_EQ(chain.GetTailSize(), 0);
}

TEST(FilterChain, WiderChildrenRunInScratchStreams)
{
    CFilterChain chain(2);
    chain.AddFilter(new CTestGainFilter(4, 1.0), true);
    chain.AddFilter(new CTestGainFilter(4, 2.0), true);
    chain.SetProcessInfo(CProcessInfo(2, 2));
    SetUpChain(chain, 32);
    EXPECT_EQ(chain.GetWidestChannelsCount(), 4);
    EXPECT_EQ(chain.GetScratchStreamsCount(), 2);
    CTestStreams in(2, 32);
    CTestStreams out(2, 32);
    in.FillAll(1.0f);
    chain.Process(Block(&in, &out, 32));
    EXPECT_EQ(out.Read(0)[31], 2.0f);
    EXPECT_EQ(out.Read(1)[0], 2.0f);
}

// Block after block on the same chain, the scratch streams a child wrote into start the next block
// as silence again, and the chain reads the streams its caller's map names in that block (the
// map's entries change between blocks, as a parent's routing may change them).
TEST(FilterChain, ScratchAndCallersMapAreFreshInEveryBlock)
{
    CTestStreams sources(3, 16);
    for (int c = 0; c < 3; ++c)
        sources.Fill(c, 1.0f + static_cast<float>(c));
    Containers::TVectorMapper<IAudioStream, IAudioStreams> in;
    in.SetCount(2);
    CTestStreams out(2, 16);
    // The generator adds to every channel, the scratch ones too; the reversal then brings the two
    // scratch channels into the chain's outputs: out0 = scratch1 + 0.25, out1 = scratch0 + 0.25,
    // whatever the inputs (the scratch channels took them only at the end of the last block).
    CFilterChain scratchReader(2);
    scratchReader.AddFilter(new CTestGeneratorFilter(4, 0.25f), true);
    scratchReader.AddFilter(new CTestRoutingFilter(4), true);
    // Two gains of two over four channels, two of them scratch: out = 4 * in.
    CFilterChain inputReader(2);
    inputReader.AddFilter(new CTestGainFilter(4, 2.0), true);
    inputReader.AddFilter(new CTestGainFilter(4, 2.0), true);
    for (CFilterChain* chain : {&scratchReader, &inputReader}) {
        chain->SetProcessInfo(CProcessInfo(2, 2));
        SetUpChain(*chain, 16);
        ASSERT_EQ(chain->GetScratchStreamsCount(), 2);
    }
    for (const auto& [first, second] : {std::pair{0, 1}, std::pair{2, 0}, std::pair{2, 0}, std::pair{1, 2}}) {
        in.SetResolvedItem(0, &sources, first);
        in.SetResolvedItem(1, &sources, second);
        scratchReader.Process(Block(&in, &out, 16));
        EXPECT_EQ(out.Read(0)[15], 0.25f) << first << second;
        EXPECT_EQ(out.Read(1)[0], 0.25f) << first << second;
        inputReader.Process(Block(&in, &out, 16));
        EXPECT_EQ(out.Read(0)[15], 4.0f * (1.0f + static_cast<float>(first))) << first << second;
        EXPECT_EQ(out.Read(1)[0], 4.0f * (1.0f + static_cast<float>(second))) << first << second;
    }
}

// The maps a chain and a parallelizer keep from block to block while the vector they were made
// of holds the same streams: a parallelizer over a caller's map, its child a chain of wider
// children (its maps add scratch streams), then the chain alone over a collection of owned
// streams. Between blocks the caller's map names other streams, fewer and more of them, the
// collection's streams move to new storage, and the parallelizer's child is another chain: each
// block reads the streams of that block.
TEST(FilterChain, KeptMapsFollowTheStreamsTheyWereMadeOfFromBlockToBlock)
{
    constexpr int32_t n = 16;
    CTestStreams sources(3, n);
    for (int c = 0; c < 3; ++c)
        sources.Fill(c, 1.0f + static_cast<float>(c));
    auto makeChain = [](double gain) {
        auto* chain = new CFilterChain(2);
        chain->AddFilter(new CTestGainFilter(4, gain), true);
        chain->AddFilter(new CTestGainFilter(4, 2.0), true);
        chain->SetProcessInfo(CProcessInfo(2, 2));
        return chain;
    };
    std::unique_ptr<CFilterChain> first(makeChain(2.0));
    std::unique_ptr<CFilterChain> other(makeChain(3.0));
    CFilterParallelizer parallelizer(1);
    parallelizer.AddFilter(first.get(), false);
    SetUpChain(parallelizer, n);
    SetUpChain(*other, n);
    Containers::TVectorMapper<IAudioStream, IAudioStreams> in;
    CTestStreams out(2, n);
    struct Step {
        int32_t count;
        int first;
        int second;
        bool otherChild;
    };
    const Step steps[] = {{2, 0, 1, false}, {2, 2, 0, false}, {2, 2, 0, false}, {1, 1, 0, false},
                          {2, 1, 2, false}, {2, 1, 2, true},  {2, 0, 2, true},  {2, 0, 2, false}};
    for (const Step& step : steps) {
        CFilterChain* child = step.otherChild ? other.get() : first.get();
        if (parallelizer.GetChildFilter(0) != child)
            parallelizer.GetItem(0).SetFilter(child, false);
        in.SetCount(step.count);
        in.SetResolvedItem(0, &sources, step.first);
        if (step.count > 1)
            in.SetResolvedItem(1, &sources, step.second);
        parallelizer.Process(Block(&in, &out, n));
        const float gain = step.otherChild ? 6.0f : 4.0f;
        EXPECT_EQ(out.Read(0)[n - 1], gain * (1.0f + static_cast<float>(step.first))) << step.first << step.second;
        EXPECT_EQ(out.Read(1)[0], step.count > 1 ? gain * (1.0f + static_cast<float>(step.second)) : 0.0f)
            << step.first << step.second;
    }

    std::unique_ptr<CFilterChain> chain(makeChain(2.0));
    SetUpChain(*chain, n);
    COwnedStreams owned;
    owned.GetVector().SetCount(2, false);
    for (const float value : {1.0f, 5.0f}) {
        for (CDynamicAudioStream& stream : owned.GetVector()) {
            stream.Resize(n);
            std::fill_n(stream.GetSamplesForWriting(), n, value);
        }
        chain->Process(Block(&owned, &out, n));
        EXPECT_EQ(out.Read(1)[n - 1], 4.0f * value);
        // The streams move: the collection outgrows its storage and comes back to two.
        owned.GetVector().SetCount(8, false);
        owned.GetVector().SetCount(2, false);
    }
}

// A mixer strip: the first child picks two of sixteen inputs, the rest work on the pair. No
// channel lives outside the chain's inputs and outputs, so the chain keeps no scratch streams.
TEST(FilterChain, NarrowingFirstChildNeedsNoScratch)
{
    auto* selector = new Filters::CChannelsSelector(16, 2, false);
    CFilterChain chain(2);
    chain.AddFilter(selector, true);
    chain.AddFilter(new CTestGainFilter(2, 2.0), true);
    chain.SetProcessInfo(CProcessInfo(16, 2));
    SetUpChain(chain, 32);
    EXPECT_EQ(chain.GetScratchStreamsCount(), 0);
    CFilterProperties picks;
    picks.InitFromFilterDefaults(*selector);
    for (int output : {0, 1}) {
        picks.GetParamsValues().SetAt(output, output == 0 ? 6.0 : 11.0);
        picks.GetDirtyFlags(kParamsKind).GetAt(output).SetDirty();
    }
    selector->SetInputProperties(picks);
    CTestStreams in(16, 32);
    CTestStreams out(2, 32);
    for (int c = 0; c < 16; ++c)
        in.Fill(c, 0.01f * static_cast<float>(c));
    chain.Process(Block(&in, &out, 32));
    EXPECT_FLOAT_EQ(out.Read(0)[31], 0.12f);
    EXPECT_FLOAT_EQ(out.Read(1)[0], 0.22f);
}

TEST(FilterChain, SecondChildWorksInPlaceOnTheOutputs)
{
    CFilterChain chain(2);
    chain.AddFilter(new CTestGainFilter(2, 2.0), true);
    chain.AddFilter(new CTestGainFilter(2, 3.0), true);
    SetUpChain(chain);
    CTestStreams in(2, 8);
    CTestStreams out(2, 8);
    in.FillAll(1.0f);
    chain.Process(Block(&in, &out, 8));
    EXPECT_EQ(out.Read(0)[7], 6.0f);
    EXPECT_EQ(in.Read(0)[7], 1.0f); // inputs untouched
    // Setup with no maximum block size still gives usable scratch streams.
    CProcessSetup setup;
    setup.maxBlockSize = -1;
    chain.Setup(setup, kRate);
    chain.Process(Block(&in, &out, 8));
    EXPECT_EQ(out.Read(1)[0], 6.0f);
}

namespace {

// Writes on every output the number of input streams it was handed.
class CInputCountFilter : public CTestFilter {
public:
    CInputCountFilter(int32_t inputs, int32_t outputs) : CTestFilter(inputs, outputs) {}
    IFilter* Clone() const override { return new CInputCountFilter(*this); }
    void Render(const CProcessData& data) override
    {
        for (int32_t j = 0; j < data.outputs->GetCount(); ++j)
            for (int32_t k = 0; k < data.samplesCount; ++k)
                Write(data.outputs->GetAt(j), k, static_cast<float>(data.inputs->GetCount()));
    }
};

} // namespace

// In place, a child is handed exactly the inputs it takes, whether it writes as many channels
// (the outputs stand for its inputs) or more (a mono source spread on two outputs), in a block
// processed and in one asked whether it needs to run.
TEST(FilterChain, ChildrenInPlaceAreHandedTheInputsTheyTake)
{
    for (const int32_t inputs : {1, 2}) {
        SCOPED_TRACE(inputs);
        CFilterChain chain(2);
        chain.AddFilter(new CTestGeneratorFilter(2, 0.5f), true);
        chain.AddFilter(new CInputCountFilter(inputs, 2), true);
        chain.AddFilter(new CTestMonoFilter(), true);
        SetUpChain(chain);
        CTestStreams in(2, 8);
        CTestStreams out(2, 8);
        chain.Process(Block(&in, &out, 8));
        EXPECT_EQ(out.Read(1)[7], static_cast<float>(inputs));
        out.FillAll(0.0f);
        EXPECT_TRUE(chain.ProcessIfNeeded(Block(&in, &out, 8)));
        EXPECT_EQ(out.Read(1)[7], static_cast<float>(inputs));
    }
}

namespace {

// out[j] = in[min(j, last input)] * factor on every output it is handed (none without inputs);
// records how many streams it was handed on each side.
class CHandedFilter : public CTestFilter {
public:
    CHandedFilter(int32_t inputs, int32_t outputs, float factor) : CTestFilter(inputs, outputs), m_factor(factor) {}
    IFilter* Clone() const override { return new CHandedFilter(*this); }
    void Render(const CProcessData& data) override
    {
        handedInputs = data.inputs ? data.inputs->GetCount() : -1;
        handedOutputs = data.outputs ? data.outputs->GetCount() : -1;
        for (int32_t j = handedOutputs - 1; j >= 0; --j) {
            const IAudioStream* in = handedInputs > 0 ? &data.inputs->GetAt(std::min(j, handedInputs - 1)) : nullptr;
            for (int32_t k = 0; k < data.samplesCount; ++k)
                Write(data.outputs->GetAt(j), k, in ? Read(*in, k) * m_factor : 0.0f);
        }
    }
    int32_t handedInputs = -2;
    int32_t handedOutputs = -2;

private:
    float m_factor;
};

} // namespace

// A strip's shape: four inputs narrowed to two by the first child, then children in place that
// make both channels, one of them, or none (a meter), one bypassed for some blocks and one put in
// after Setup. Each child is handed exactly the streams it takes, a channel a child does not make
// keeps what the child before it left, and the channels after a bypass are the dry ones.
TEST(FilterChain, InPlaceChildrenMakingFewerChannelsLeaveTheOthersAsTheyWere)
{
    struct Child {
        int32_t inputs;
        int32_t outputs;
        float factor;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;
        // Outputs 0 and 1 when the last child is engaged, and when it is bypassed.
        std::array<float, 2> engaged;
        std::array<float, 2> bypassed;
    };
    const std::vector<Case> cases = {
        {"meter between gains", {{4, 2, 1.0f}, {2, 0, 0.0f}, {2, 2, 3.0f}}, {0.3f, 0.6f}, {0.1f, 0.2f}},
        {"one channel in place", {{4, 2, 1.0f}, {1, 1, 4.0f}, {2, 2, 2.0f}}, {0.8f, 0.4f}, {0.4f, 0.2f}},
        {"one channel in place, third", {{4, 2, 1.0f}, {2, 2, 2.0f}, {1, 1, 4.0f}}, {0.8f, 0.4f}, {0.2f, 0.4f}},
        {"mono onto both, then a meter", {{4, 2, 1.0f}, {1, 2, 5.0f}, {2, 0, 0.0f}}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"first child one channel", {{4, 1, 2.0f}, {2, 2, 3.0f}}, {0.6f, 0.6f}, {0.2f, 0.2f}},
    };
    constexpr int32_t kBlock = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterChain chain(static_cast<int32_t>(c.children.size()) + 1);
        std::vector<CHandedFilter*> children;
        for (const Child& child : c.children) {
            children.push_back(new CHandedFilter(child.inputs, child.outputs, child.factor));
            chain.AddFilter(children.back(), true);
        }
        // The last child can be bypassed (on by default).
        const int32_t bypass = chain.AddBypassParam("Last", true);
        chain.SetProcessInfo(CProcessInfo(4, 2));
        SetUpChain(chain, kBlock);
        CFilterProperties properties;
        properties.InitFromFilterDefaults(chain);
        CTestStreams in(4, kBlock);
        CTestStreams out(2, kBlock);
        for (int32_t j = 0; j < 4; ++j)
            in.Fill(j, 0.1f * static_cast<float>(j + 1));
        auto expectLast = [&](const std::array<float, 2>& expected) {
            EXPECT_FLOAT_EQ(out.Read(0)[kBlock - 1], expected[0]);
            EXPECT_FLOAT_EQ(out.Read(1)[kBlock - 1], expected[1]);
        };
        CFilterBypassManager& manager = *chain.GetItem(chain.GetChildrenCount() - 1).bypassManager;
        for (int b = 0; b < 12; ++b) {
            // Bypassed at block 3 and engaged again at block 8, mid-fade.
            if (b == 3 || b == 8) {
                properties.GetParamsValues().SetAt(bypass, b == 3 ? 0.0 : 1.0);
                properties.GetDirtyFlags(kParamsKind).GetAt(bypass).SetDirty();
                chain.SetInputProperties(properties);
                properties.ClearDirtyFlags();
            }
            out.FillAll(9.0f);
            chain.Process(Block(&in, &out, kBlock));
            if (b != 2)
                continue;
            expectLast(c.engaged);
            for (size_t i = 0; i < children.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(children[i]->handedInputs, c.children[i].inputs);
                EXPECT_EQ(children[i]->handedOutputs, c.children[i].outputs);
            }
        }
        for (const bool bypassed : {true, false}) {
            manager.SetBypassed(bypassed);
            manager.Reset();
            out.FillAll(9.0f);
            chain.Process(Block(&in, &out, kBlock));
            expectLast(bypassed ? c.bypassed : c.engaged);
        }

        // A child put in since Setup runs on both channels in place.
        chain.AddFilter(new CHandedFilter(2, 2, 10.0f), true);
        chain.Process(Block(&in, &out, kBlock));
        expectLast({10.0f * c.engaged[0], 10.0f * c.engaged[1]});
    }
}

// What an in-place child past the second is handed depends on its counts and on how many output
// streams the caller passes: a mono child gets its one channel, whether the caller passes that
// one stream or two, and a child put in the place of another gets what its own counts ask for
// after the next Setup.
TEST(FilterChain, InPlaceChildrenFollowTheCallersCountAndANewSetUp)
{
    constexpr int32_t kBlock = 8;
    CFilterChain chain(3);
    chain.AddFilter(new CHandedFilter(4, 2, 1.0f), true);
    chain.AddFilter(new CHandedFilter(2, 2, 2.0f), true);
    chain.AddFilter(new CHandedFilter(1, 1, 4.0f), true);
    chain.SetProcessInfo(CProcessInfo(4, 2));
    SetUpChain(chain, kBlock);
    CTestStreams in(4, kBlock);
    for (int32_t j = 0; j < 4; ++j)
        in.Fill(j, 0.1f * static_cast<float>(j + 1));
    struct Expected {
        int32_t inputs;
        int32_t outputs;
        std::array<float, 2> samples;
    };
    auto run = [&](int32_t outputs, const Expected& expected) {
        CTestStreams out(outputs, kBlock);
        out.FillAll(9.0f);
        chain.Process(Block(&in, &out, kBlock));
        const auto& last = dynamic_cast<const CHandedFilter&>(*chain.GetChildFilter(2));
        EXPECT_EQ(last.handedInputs, expected.inputs);
        EXPECT_EQ(last.handedOutputs, expected.outputs);
        for (int32_t j = 0; j < outputs; ++j)
            EXPECT_FLOAT_EQ(out.Read(j)[kBlock - 1], expected.samples[static_cast<size_t>(j)]) << j;
    };
    for (const int32_t outputs : {1, 2, 1}) {
        SCOPED_TRACE(outputs);
        run(outputs, {1, 1, {0.8f, 0.4f}});
    }

    chain.GetItem(2).SetFilter(new CHandedFilter(2, 2, 3.0f), true);
    SetUpChain(chain, kBlock);
    run(2, {2, 2, {0.6f, 1.2f}});
    chain.GetItem(2).SetFilter(new CHandedFilter(1, 1, 5.0f), true);
    SetUpChain(chain, kBlock);
    run(2, {1, 1, {1.0f, 0.4f}});
}

// The children's bypass managers share the chain's wet streams, which carry one block each: two
// children crossfading in the same blocks (one reversing mid-fade) give exactly what two
// managers with streams of their own give in turn, and no block allocates.
TEST(FilterChain, ChildrenSwitchingInTheSameBlocksMatchManagersOfTheirOwn)
{
    constexpr int32_t kBlock = 64;
    CFilterChain chain(2);
    chain.AddFilter(new CTestGainFilter(2, 2.0), true);
    const int32_t firstBypass = chain.AddBypassParam("First", true);
    chain.AddFilter(new CTestGainFilter(2, 3.0), true);
    const int32_t secondBypass = chain.AddBypassParam("Second", true);
    SetUpChain(chain, kBlock);
    CFilterProperties inputs;
    inputs.InitFromFilterDefaults(chain);
    inputs.ClearDirtyFlags();

    std::array<CTestGainFilter, 2> filters{CTestGainFilter(2, 2.0), CTestGainFilter(2, 3.0)};
    std::array<CFilterBypassManager, 2> managers;
    for (size_t i = 0; i < 2; ++i) {
        SetUpChain(filters[i], kBlock);
        managers[i].Setup(&filters[i], kBlock, kRate);
        managers[i].SetFadeTime(chain.GetBypassFadeTime());
    }
    auto bypass = [&](int32_t param, size_t child, bool bypassed) {
        inputs.GetParamsValues().SetAt(param, bypassed ? 0.0 : 1.0);
        inputs.GetDirtyFlags(kParamsKind).GetAt(param).SetDirty();
        managers[child].SetBypassed(bypassed);
    };
    CTestStreams in(2, kBlock), out(2, kBlock), middle(2, kBlock), expected(2, kBlock);
    std::size_t allocations = 0;
    for (int b = 0; b < 24; ++b) {
        if (b == 2) {
            bypass(firstBypass, 0, true);
            bypass(secondBypass, 1, true);
        }
        if (b == 8)
            bypass(firstBypass, 0, false);
        chain.SetInputProperties(inputs);
        inputs.ClearDirtyFlags();
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t k = 0; k < kBlock; ++k)
                in.Channel(c)[k] = 0.25f + 0.001f * static_cast<float>(b * kBlock + k) - 0.5f * static_cast<float>(c);
        {
            Vesk::TestSupport::CAllocationCounter counter;
            chain.Process(Block(&in, &out, kBlock));
            allocations += counter.GetCount() + counter.GetFreeCount();
        }
        managers[0].Process(Block(&in, &middle, kBlock));
        managers[1].Process(Block(&middle, &expected, kBlock));
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t k = 0; k < kBlock; ++k)
                ASSERT_EQ(out.Read(c)[k], expected.Read(c)[k]) << "block " << b << " channel " << c << " sample " << k;
    }
    EXPECT_FALSE(chain.GetItem(0).bypassManager->IsBypassed());
    EXPECT_TRUE(chain.GetItem(1).bypassManager->IsBypassed());
    EXPECT_EQ(allocations, 0u);
}

namespace {

// How a test child that can take pointers is declared: it reads the streams, it takes the
// pointers a chain resolved, or it also has nothing around its ProcessAudio and no latency (the
// chain then calls ProcessAudio alone, and the Process these test filters count is skipped), or
// it also has a plain block (which the chain then runs instead of ProcessAudio).
enum class Access { Streams, Pointers, Direct, Plain };

class CAccessTestFilter : public CTestFilter {
protected:
    explicit CAccessTestFilter(Access access) : CTestFilter(2, 2)
    {
        if (access != Access::Streams)
            DeclareChannelPointers();
        if (access == Access::Direct || access == Access::Plain) {
            DeclareSetUpOnlyLatency();
            DeclareProcessAudioOnly();
        }
    }
};

// out = in + offset. Taking pointers, it reads those a chain resolved when it is given them;
// otherwise (and when it gets none) it goes through the streams.
class COffsetFilter : public CAccessTestFilter {
public:
    COffsetFilter(float offset, Access access) : CAccessTestFilter(access), m_offset(offset)
    {
        if (access == Access::Plain)
            DeclarePlainBlock(&AddOffset);
    }
    IFilter* Clone() const override { return new COffsetFilter(*this); }
    void Render(const CProcessData& data) override
    {
        const int32_t n = data.samplesCount;
        if (const CChannelPointers* channels = ResolvedChannels(data)) {
            ++pointerBlocks;
            for (int32_t j = 0; j < channels->outputsCount; ++j)
                for (int32_t k = 0; k < n; ++k)
                    channels->outputs[j][k] = channels->inputs[j][k] + m_offset;
            return;
        }
        for (int32_t j = 0; j < data.outputs->GetCount(); ++j)
            for (int32_t k = 0; k < n; ++k)
                Write(data.outputs->GetAt(j), k, Read(data.inputs->GetAt(j), k) + m_offset);
    }
    int pointerBlocks = 0;
    int plainBlocks = 0;
    // The plain block declines every block (ProcessAudio then runs instead).
    bool declines = false;

private:
    static bool AddOffset(CBaseCoreDSPFilter& filter, const CChannelPointers& channels) noexcept
    {
        auto& self = static_cast<COffsetFilter&>(filter);
        if (self.declines)
            return false;
        ++self.plainBlocks;
        for (int32_t j = 0; j < channels.outputsCount; ++j)
            for (int32_t k = 0; k < channels.samplesCount; ++k)
                channels.outputs[j][k] = channels.inputs[j][k] + self.m_offset;
        return true;
    }

    float m_offset;
};

// Clears its outputs through the streams, which flags them silent, even when it is handed
// pointers (as a gain at unity copies a silent input).
class CSilencerFilter : public CAccessTestFilter {
public:
    explicit CSilencerFilter(Access access) : CAccessTestFilter(access) {}
    IFilter* Clone() const override { return new CSilencerFilter(*this); }
    void Render(const CProcessData& data) override { ClearStreams(*data.outputs, data.samplesCount); }
};

// Doubles its inputs, trusting their silent flags: a silent input gives a cleared output.
class CFlagTrustingFilter : public CTestFilter {
public:
    CFlagTrustingFilter() : CTestFilter(2, 2) {}
    IFilter* Clone() const override { return new CFlagTrustingFilter(*this); }
    void Render(const CProcessData& data) override
    {
        for (int32_t j = 0; j < data.outputs->GetCount(); ++j) {
            const IAudioStream& in = data.inputs->GetAt(j);
            IAudioStream& out = data.outputs->GetAt(j);
            if (in.IsSilent()) {
                ClearStream(out, data.samplesCount);
                continue;
            }
            for (int32_t k = 0; k < data.samplesCount; ++k)
                Write(out, k, 2.0f * Read(in, k));
        }
    }
};

// 'R': an offset of 0.25 that takes pointers, 'S': a silencer, 'Z': a silencer that takes
// pointers, 'T': a filter that trusts flags; access: how 'R' and 'Z' are declared.
CFilterChain* MakeChain(const char* kinds, Access access)
{
    auto* chain = new CFilterChain(8);
    for (const char* c = kinds; *c; ++c) {
        if (*c == 'R')
            chain->AddFilter(new COffsetFilter(0.25f, access), true);
        else if (*c == 'S' || *c == 'Z')
            chain->AddFilter(new CSilencerFilter(*c == 'Z' ? access : Access::Streams), true);
        else
            chain->AddFilter(new CFlagTrustingFilter(), true);
    }
    chain->SetProcessInfo(CProcessInfo(2, 2));
    SetUpChain(*chain);
    return chain;
}

// The blocks the offsets ran on the chain's pointers (through ProcessAudio or their plain block).
int PointerBlocks(CFilterChain& chain, bool plainOnly = false)
{
    int blocks = 0;
    for (int32_t i = 0; i < chain.GetChildrenCount(); ++i)
        if (auto* offset = dynamic_cast<COffsetFilter*>(chain.GetChildFilter(i)))
            blocks += offset->plainBlocks + (plainOnly ? 0 : offset->pointerBlocks);
    return blocks;
}

// How many times the children's Process was called.
int ProcessCalls(CFilterChain& chain)
{
    int calls = 0;
    for (int32_t i = 0; i < chain.GetChildrenCount(); ++i)
        calls += dynamic_cast<CTestFilter&>(*chain.GetChildFilter(i)).calls.process;
    return calls;
}

// A stream flagged silent holds zeros: readers that trust the flag skip it.
void ExpectFlagsTellTheTruth(const IAudioStreams& streams, int32_t n, const char* kinds)
{
    for (int32_t j = 0; j < streams.GetCount(); ++j) {
        const IAudioStream& stream = streams.GetAt(j);
        if (!stream.IsSilent())
            continue;
        for (int32_t k = 0; k < n; ++k)
            ASSERT_EQ(CTestFilter::Read(stream, k), 0.0f) << kinds << " channel " << j << " sample " << k;
    }
}

} // namespace

// Children that write through the pointers the chain resolved once for the block give exactly
// what they give through the streams, beside children that clear their outputs (flagging them
// silent) and children that trust those flags; no stream is left flagged silent over samples.
// With Direct access a chain of such children alone is walked calling their ProcessAudio only;
// with Plain access the offsets of such a chain run their plain blocks, which set no flag, beside
// silencers that are handed the streams ("ZR": the flag a silencer set must be cleared after).
TEST(FilterChain, ChildrenOnResolvedPointersMatchChildrenOnTheStreams)
{
    constexpr int32_t kBlock = 16;
    for (const bool owned : {false, true})
        for (const Access access : {Access::Pointers, Access::Direct, Access::Plain}) {
            for (const char* kinds : {"RRR", "SR", "SRT", "RSR", "TR", "RTR", "SRS", "RST", "ZR", "ZRT", "RZRR", "RZ"}) {
                SCOPED_TRACE(std::string(kinds) +
                             (access == Access::Pointers ? " pointers"
                              : access == Access::Direct ? " direct"
                                                         : " plain") +
                             (owned ? " owned" : ""));
                std::unique_ptr<CFilterChain> direct(MakeChain(kinds, access));
                std::unique_ptr<CFilterChain> streams(MakeChain(kinds, Access::Streams));
                CTestStreams in(2, kBlock);
                for (int32_t k = 0; k < kBlock; ++k) {
                    in.Channel(0)[k] = 0.01f * static_cast<float>(k);
                    in.Channel(1)[k] = -0.02f * static_cast<float>(k);
                }
                CTestStreams outTest(2, kBlock);
                CTestStreams outStreams(2, kBlock);
                // The chain under test runs on the test's streams or on an owned collection of them.
                const std::unique_ptr<COwnedStreams> ownedIn = OwnedCopy(in);
                const std::unique_ptr<COwnedStreams> ownedOut = OwnedCopy(outTest);
                IAudioStreams& directIn = owned ? static_cast<IAudioStreams&>(*ownedIn) : in;
                IAudioStreams& outDirect = owned ? static_cast<IAudioStreams&>(*ownedOut) : outTest;
                for (int block = 0; block < 2; ++block) {
                    direct->Process(Block(&directIn, &outDirect, kBlock));
                    streams->Process(Block(&in, &outStreams, kBlock));
                    ExpectFlagsTellTheTruth(outDirect, kBlock, kinds);
                    for (int32_t j = 0; j < 2; ++j) {
                        EXPECT_EQ(outDirect.GetAt(j).IsSilent(), outStreams.GetAt(j).IsSilent());
                        for (int32_t k = 0; k < kBlock; ++k)
                            ASSERT_EQ(CTestFilter::Read(outDirect.GetAt(j), k), CTestFilter::Read(outStreams.GetAt(j), k))
                                << "channel " << j << " sample " << k;
                    }
                }
                EXPECT_GT(PointerBlocks(*direct), 0);
                EXPECT_EQ(PointerBlocks(*streams), 0);
                // Only a chain of children declared direct alone skips their Process.
                const bool walkedDirectly =
                    access != Access::Pointers && std::string(kinds).find_first_of("ST") == std::string::npos;
                EXPECT_EQ(ProcessCalls(*direct) == 0, walkedDirectly);
                EXPECT_EQ(PointerBlocks(*direct, true) > 0, walkedDirectly && access == Access::Plain);
            }
        }
}

// A child put in after Setup is walked with every step, after the children before it ran
// directly, with the same result as on the streams.
TEST(FilterChain, AChildPutInSinceSetupEndsTheDirectWalk)
{
    constexpr int32_t kBlock = 16;
    for (const Access access : {Access::Direct, Access::Plain}) {
        std::unique_ptr<CFilterChain> direct(MakeChain("RR", access));
        std::unique_ptr<CFilterChain> streams(MakeChain("RR", Access::Streams));
        for (CFilterChain* chain : {direct.get(), streams.get()})
            chain->AddFilter(new CFlagTrustingFilter(), true);
        CTestStreams in(2, kBlock);
        for (int32_t k = 0; k < kBlock; ++k) {
            in.Channel(0)[k] = 0.03f * static_cast<float>(k);
            in.Channel(1)[k] = 0.5f;
        }
        CTestStreams outDirect(2, kBlock);
        CTestStreams outStreams(2, kBlock);
        direct->Process(Block(&in, &outDirect, kBlock));
        streams->Process(Block(&in, &outStreams, kBlock));
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t k = 0; k < kBlock; ++k)
                ASSERT_EQ(CTestFilter::Read(outDirect.GetAt(j), k), CTestFilter::Read(outStreams.GetAt(j), k))
                    << "channel " << j << " sample " << k;
        EXPECT_EQ(CTestFilter::Read(outDirect.GetAt(1), 0), 2.0f * (0.5f + 0.25f + 0.25f));
        EXPECT_EQ(ProcessCalls(*direct), 1);
    }
}

// In a chain of plain blocks alone, a child whose plain block declines runs its ProcessAudio on
// the same pointers, once, and the children after it run their plain blocks again: the result
// is the chain's on the streams, wherever the declining child sits.
TEST(FilterChain, AChildWhosePlainBlockDeclinesRunsOnceAndTheWalkGoesOn)
{
    constexpr int32_t kBlock = 16;
    for (int32_t declining = 0; declining < 3; ++declining) {
        SCOPED_TRACE("declining child " + std::to_string(declining));
        std::unique_ptr<CFilterChain> plain(MakeChain("RRR", Access::Plain));
        std::unique_ptr<CFilterChain> streams(MakeChain("RRR", Access::Streams));
        dynamic_cast<COffsetFilter&>(*plain->GetChildFilter(declining)).declines = true;
        CTestStreams in(2, kBlock);
        for (int32_t k = 0; k < kBlock; ++k) {
            in.Channel(0)[k] = 0.125f * static_cast<float>(k);
            in.Channel(1)[k] = -0.5f;
        }
        CTestStreams outPlain(2, kBlock);
        CTestStreams outStreams(2, kBlock);
        for (int block = 0; block < 2; ++block) {
            plain->Process(Block(&in, &outPlain, kBlock));
            streams->Process(Block(&in, &outStreams, kBlock));
            for (int32_t j = 0; j < 2; ++j)
                for (int32_t k = 0; k < kBlock; ++k)
                    ASSERT_EQ(CTestFilter::Read(outPlain.GetAt(j), k), CTestFilter::Read(outStreams.GetAt(j), k))
                        << "block " << block << " channel " << j << " sample " << k;
        }
        EXPECT_EQ(CTestFilter::Read(outPlain.GetAt(1), 0), -0.5f + 3 * 0.25f);
        for (int32_t i = 0; i < 3; ++i) {
            const auto& offset = dynamic_cast<COffsetFilter&>(*plain->GetChildFilter(i));
            EXPECT_EQ(offset.plainBlocks + offset.pointerBlocks, 2) << "child " << i;
            EXPECT_EQ(offset.pointerBlocks, i == declining ? 2 : 0) << "child " << i;
        }
        EXPECT_EQ(ProcessCalls(*plain), 0);
    }
}

// The pointers are the block's own: a stream whose buffer moved since the last block (grown past
// its room, on either side) is read and written where its samples are now, by children that run
// their plain blocks as by those that take the pointers through ProcessAudio.
TEST(FilterChain, StreamsWhoseBuffersMovedBetweenBlocksAreFollowed)
{
    constexpr int32_t kBlock = 16;
    for (const bool owned : {false, true})
        for (const Access access : {Access::Direct, Access::Plain}) {
            SCOPED_TRACE(std::string(access == Access::Direct ? "direct" : "plain") + (owned ? " owned" : ""));
            std::unique_ptr<CFilterChain> chain(MakeChain("RR", access));
            CTestStreams testIn(2, kBlock);
            CTestStreams testOut(2, kBlock);
            // The test's streams, or an owned collection of them.
            const std::unique_ptr<COwnedStreams> ownedIn = OwnedCopy(testIn);
            const std::unique_ptr<COwnedStreams> ownedOut = OwnedCopy(testOut);
            COwnedStreams& in = owned ? *ownedIn : testIn;
            COwnedStreams& out = owned ? *ownedOut : testOut;
            for (int block = 0; block < 3; ++block) {
                // Block 1 moves the outputs' buffers, block 2 the inputs'.
                COwnedStreams& moved = block == 2 ? in : out;
                const float* before = moved.GetVector()[0].GetSamples();
                if (block > 0)
                    for (int32_t j = 0; j < 2; ++j)
                        moved.GetVector()[j].Resize(64 * kBlock);
                ASSERT_TRUE(block == 0 || moved.GetVector()[0].GetSamples() != before) << "block " << block;
                for (int32_t j = 0; j < 2; ++j)
                    for (int32_t k = 0; k < kBlock; ++k)
                        in.GetVector()[j].GetSamplesForWriting()[k] = static_cast<float>(block * 100 + j * kBlock + k);
                chain->Process(Block(&in, &out, kBlock));
                for (int32_t j = 0; j < 2; ++j)
                    for (int32_t k = 0; k < kBlock; ++k)
                        ASSERT_EQ(out.GetVector()[j].GetSamples()[k], static_cast<float>(block * 100 + j * kBlock + k) + 0.5f)
                            << "block " << block << " channel " << j << " sample " << k;
            }
            EXPECT_EQ(PointerBlocks(*chain), 2 * 3);
        }
}

// Interleaved streams are no plain buffers: the children are given no pointers and read the
// streams, with the same result.
TEST(FilterChain, InterleavedStreamsAreReadThroughTheStreams)
{
    constexpr int32_t kBlock = 8;
    for (const Access access : {Access::Pointers, Access::Direct, Access::Plain}) {
        std::unique_ptr<CFilterChain> chain(MakeChain("RR", access));
        std::array<float, 2 * kBlock> input{};
        std::array<float, 2 * kBlock> output{};
        for (int32_t k = 0; k < 2 * kBlock; ++k)
            input[static_cast<size_t>(k)] = static_cast<float>(k);
        std::array<CAudioStream, 2> inViews = {CAudioStream(input.data(), kBlock, 0, 2),
                                               CAudioStream(input.data(), kBlock, 1, 2)};
        std::array<CAudioStream, 2> outViews = {CAudioStream(output.data(), kBlock, 0, 2),
                                                CAudioStream(output.data(), kBlock, 1, 2)};
        CAudioStreams in(inViews.data(), 2);
        CAudioStreams out(outViews.data(), 2);
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        chain->Process(data);
        for (int32_t k = 0; k < 2 * kBlock; ++k)
            EXPECT_EQ(output[static_cast<size_t>(k)], static_cast<float>(k) + 0.5f) << k;
        EXPECT_EQ(PointerBlocks(*chain), 0);
    }
}

namespace {

// A gain, a fader gain and, with trailingGain, another gain, their parameters exposed in that
// order. stepByStep puts a child that adds nothing through the streams after the first gain,
// which keeps the chain off the direct walk.
std::unique_ptr<CFilterChain> MakeGains(bool stepByStep, bool trailingGain, int32_t maxBlock)
{
    auto chain = std::make_unique<CFilterChain>(4);
    chain->AddFilter(new Filters::CGain(Filters::CGain::Create{2, -60.0, 60.0, "%+.2f"}), true);
    chain->ExposeLastFilterParams();
    if (stepByStep)
        chain->AddFilter(new COffsetFilter(0.0f, Access::Streams), true);
    chain->AddFilter(new Filters::CFaderGain(Filters::CFaderGain::Create{2, 0.125, -50.0, 20.0}), true);
    chain->ExposeLastFilterParams();
    if (trailingGain) {
        chain->AddFilter(new Filters::CGain(Filters::CGain::Create{2, -60.0, 60.0, "%+.2f"}), true);
        chain->ExposeLastFilterParams();
    }
    SetUpChain(*chain, maxBlock);
    return chain;
}

// run(chain) gives the values a chain's blocks left; the direct walk must give the step-by-step
// walk's exactly. perBlock: the values of one block (for the message).
template <class Run>
std::vector<float> ExpectWalksAgree(Run run, bool trailingGain, int32_t maxBlock, size_t perBlock)
{
    const auto direct = MakeGains(false, trailingGain, maxBlock);
    const auto stepByStep = MakeGains(true, trailingGain, maxBlock);
    const std::vector<float> expected = run(*stepByStep);
    const std::vector<float> actual = run(*direct);
    EXPECT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i)
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "block " << i / perBlock << " value " << i % perBlock << ": " << actual[i] << " against "
                          << expected[i];
            break;
        }
    return expected;
}

} // namespace

// Gains walked directly (their ProcessAudio alone, on the chain's pointers) follow moving
// parameters, ramps and a short block exactly as the same gains walked step by step.
TEST(FilterChain, GainsWalkedDirectlyFollowTheirRampsAsWalkedStepByStep)
{
    constexpr int32_t kBlock = 64;
    constexpr int kBlocks = 7;
    auto run = [&](CFilterChain& chain) {
        CTestStreams in(2, kBlock);
        for (int32_t k = 0; k < kBlock; ++k) {
            in.Channel(0)[k] = 0.5f - 0.013f * static_cast<float>(k);
            in.Channel(1)[k] = 0.002f * static_cast<float>(k * k % 97);
        }
        CTestStreams out(2, kBlock);
        std::vector<float> samples;
        CMovingParamsBlocks blocks(chain, 2);
        blocks.Run(
            Block(&in, &out, kBlock), kBlocks, [&](int b) { return b == 3 ? kBlock / 3 : kBlock; },
            [&] {
                for (int32_t j = 0; j < 2; ++j) {
                    samples.push_back(out.GetAt(j).IsSilent() ? 1.0f : 0.0f);
                    for (int32_t k = 0; k < kBlock; ++k)
                        samples.push_back(CTestFilter::Read(out.GetAt(j), k));
                }
            });
        return samples;
    };
    const std::vector<float> expected = ExpectWalksAgree(run, false, kBlock, 2 * (kBlock + 1));
    // The gains moved: the blocks differ from one another.
    EXPECT_NE(expected[1], expected[1 + 2 * (kBlock + 1)]);
}

// Gains held between blocks (no property change in the block) run their plain blocks on the
// chain's pointers, and give exactly what the same gains walked step by step give: steady gains,
// a gain of exactly one in place (untouched) and apart (its copy carries a silent input's flag),
// a silent input scaled, and blocks of whole chunks or not; no stream is left flagged silent over
// samples.
TEST(FilterChain, GainsHeldBetweenBlocksGiveWhatTheyGiveWalkedStepByStep)
{
    constexpr int32_t kBlock = 64;
    // Per block: the three gains (dB, fader position, dB), whether the input is silent and the
    // block's length (a whole number of the gains' chunks or not).
    struct Step {
        double first, fader, last;
        bool silentInput;
        int32_t samples;
    };
    const Step steps[] = {{-6.0, 0.3, 4.5, false, 64}, {-6.0, 0.3, 4.5, false, 64}, {0.0, 0.3, 0.0, false, 32},
                          {0.0, 0.3, 0.0, true, 64},   {-1.5, 0.7, -3.0, true, 20}, {-1.5, 0.7, -3.0, false, 20}};
    auto run = [&](CFilterChain& chain) {
        CFilterProperties properties;
        properties.InitFromFilterDefaults(chain);
        CTestStreams in(2, kBlock);
        CTestStreams out(2, kBlock);
        std::vector<float> samples;
        for (const Step& step : steps) {
            const double values[] = {step.first, step.fader, step.last};
            for (int32_t p = 0; p < 3; ++p) {
                properties.GetParamsValues().SetAt(p, values[p]);
                properties.GetDirtyFlags(kParamsKind).GetAt(p).SetDirty();
            }
            chain.SetInputProperties(properties);
            properties.ClearDirtyFlags();
            for (int32_t j = 0; j < 2; ++j) {
                float* p = in.Channel(j);
                for (int32_t k = 0; k < kBlock; ++k)
                    p[k] = 0.4f - 0.011f * static_cast<float>(k + 7 * j);
            }
            for (int32_t j = 0; j < 2 && step.silentInput; ++j)
                in.GetAt(j).SetSilent(true);
            chain.Process(Block(&in, &out, step.samples));
            ExpectFlagsTellTheTruth(out, step.samples, "gains");
            for (int32_t j = 0; j < 2; ++j)
                for (int32_t k = 0; k < kBlock; ++k)
                    samples.push_back(CTestFilter::Read(out.GetAt(j), k));
        }
        return samples;
    };
    const std::vector<float> expected = ExpectWalksAgree(run, true, kBlock, 2 * kBlock);
    // The gains scaled the blocks.
    EXPECT_NE(expected[0], 0.4f);
}

namespace {

// The test filter's own block: its inputs copied onto its outputs, the outputs past them cleared.
class CCopyFilter : public CTestFilter {
public:
    CCopyFilter(int32_t inputs, int32_t outputs) : CTestFilter(inputs, outputs) {}
    IFilter* Clone() const override { return new CCopyFilter(*this); }
};

// Four channels in, two out: out0 = in0 + in2, out1 = in1 + in3.
class CPairSumFilter : public CTestFilter {
public:
    CPairSumFilter() : CTestFilter(4, 2) {}
    IFilter* Clone() const override { return new CPairSumFilter(*this); }
    void Render(const CProcessData& data) override
    {
        for (int32_t k = 0; k < data.samplesCount; ++k)
            for (int32_t c = 0; c < 2; ++c)
                Write(data.outputs->GetAt(c), k, Read(data.inputs->GetAt(c), k) + Read(data.inputs->GetAt(c + 2), k));
    }
};

} // namespace

// The first child takes two of four inputs: the other two are carried past it for a later child
// that reads them, also past children that leave them alone, but a child that gives them first
// (widening two channels to four) leaves nothing to carry, and the reader gets what it gave.
TEST(FilterChain, ChannelsPastTheFirstChildReachTheChildThatReadsThemFirst)
{
    enum class EMiddle { none, narrowGain, widener };
    struct Case {
        const char* name;
        EMiddle middle;
        float first;
        float carried;
    };
    // Output c is first x input c plus carried x input c + 2.
    const Case cases[] = {
        {"read next", EMiddle::none, 1.0f, 1.0f},
        {"read past a child that leaves them", EMiddle::narrowGain, 0.5f, 1.0f},
        {"given before they are read", EMiddle::widener, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterChain chain(3);
        chain.AddFilter(new CCopyFilter(4, 2), true);
        if (c.middle == EMiddle::narrowGain)
            chain.AddFilter(new CTestGainFilter(2, 0.5), true);
        if (c.middle == EMiddle::widener)
            chain.AddFilter(new CCopyFilter(2, 4), true);
        chain.AddFilter(new CPairSumFilter(), true);
        chain.SetProcessInfo(CProcessInfo(4, 2));
        SetUpChain(chain);
        CTestStreams in(4, 64);
        CTestStreams out(2, 64);
        for (int block = 0; block < 3; ++block) {
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 64; ++k)
                    in.Channel(j)[k] = static_cast<float>((j + 1) * 1000 + block * 100 + k);
            chain.Process(Block(&in, &out, 64));
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 64; ++k)
                    ASSERT_EQ(out.Read(j)[k], c.first * in.Read(j)[k] + c.carried * in.Read(j + 2)[k])
                        << "block " << block << " channel " << j << " sample " << k;
        }
    }
}

namespace {

// Names its second child for the hook and notes, at every call, the index it was called with
// and how many blocks the first two children had run by then.
class CHookedChain : public CFilterChain {
public:
    struct Call {
        int32_t index;
        int firstRuns;
        int secondRuns;
    };
    CHookedChain() : CFilterChain(3)
    {
        DeclareBeforeChildProcess(1);
        calls.reserve(16);
    }
    void BeforeChildProcess(int32_t index) override { calls.push_back({index, Runs(0), Runs(1)}); }
    int Runs(int index)
    {
        const CTestFilterCalls& counts = dynamic_cast<CTestFilter&>(*GetChildFilter(index)).calls;
        return counts.process + counts.processIfNeeded;
    }
    std::vector<Call> calls;
};

} // namespace

// The hook runs just before the child the chain named, and before no other, on every walk: the
// caller's streams, the maps (a first child narrowing four channels to two) and the first stage
// of a block on silent input (a first child that leaves silence).
TEST(FilterChain, TheHookRunsJustBeforeTheNamedChildOnEveryWalk)
{
    enum class EWalk { callersStreams, mapped, silentInput };
    for (EWalk walk : {EWalk::callersStreams, EWalk::mapped, EWalk::silentInput}) {
        SCOPED_TRACE(static_cast<int>(walk));
        CHookedChain chain;
        const int32_t ins = walk == EWalk::mapped ? 4 : 2;
        if (walk == EWalk::silentInput)
            chain.AddFilter(new CTestGeneratorFilter(2, 0.0f), true);
        else
            chain.AddFilter(new CCopyFilter(ins, 2), true);
        chain.AddFilter(new CTestGainFilter(2, 0.5), true);
        chain.AddFilter(new CTestGainFilter(2, 0.5), true);
        chain.SetProcessInfo(CProcessInfo(ins, 2));
        SetUpChain(chain);
        CTestStreams in(ins, 64);
        in.FillAll(1.0f);
        CTestStreams out(2, 64);
        for (int block = 0; block < 3; ++block) {
            if (walk == EWalk::silentInput)
                chain.ProcessIfNeeded(Block(nullptr, &out, 64));
            else
                chain.Process(Block(&in, &out, 64));
            ASSERT_EQ(chain.calls.size(), static_cast<size_t>(block + 1));
            const CHookedChain::Call& call = chain.calls.back();
            EXPECT_EQ(call.index, 1);
            EXPECT_EQ(call.firstRuns, block + 1);
            EXPECT_EQ(call.secondRuns, block);
        }
    }
}
