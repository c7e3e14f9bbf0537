// The multi-channel selector reading the rings of strip delay filters: packing of the enabled
// sources, delays, taps without lines, clones, and the selector bypassed as its bus does.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "product/mixer/CLumbraMultiChSelector.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using StripFilterTest::MakeSetup;

namespace {

constexpr int kBlock = 64;
constexpr float kInput = 0.5f;

// Sample s of block b on channel c of source k: a value no other sample has.
float SourceValue(int k, int c, int b, int s)
{
    return static_cast<float>((k + 1) * 100000 + c * 10000 + b * kBlock + s);
}

// Strip delay filters (the selector's sources) and the selector, set up as the mixer does:
// lines handed over before the selector's set-up, read positions set before every block.
class MultiChSelectorTest : public testing::Test {
protected:
    static constexpr int kSources = 3;

    explicit MultiChSelectorTest(double delayMs = 0.0)
    {
        for (int k = 0; k < kSources; ++k) {
            m_delays.push_back(std::make_unique<CircularBufferFilter<float>>(2, delayMs));
            m_delays.back()->Setup(MakeSetup(kBlock), 48000.0);
        }
    }

    void HandOverLines(CLumbraMultiChSelector& selector)
    {
        for (int k = 0; k < kSources; ++k)
            selector.SetSourceLines(k, &m_delays[static_cast<size_t>(k)]->GetRings());
    }

    // One block of every source's delay filter.
    void FeedSources(int b)
    {
        for (int k = 0; k < kSources; ++k) {
            Block block(2, 2, kBlock);
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < kBlock; ++s)
                    block.in[static_cast<size_t>(c)][static_cast<size_t>(s)] = SourceValue(k, c, b, s);
            m_delays[static_cast<size_t>(k)]->Process(block.data);
        }
    }

    // What the owning chain does before a block: every tap reads the block just written.
    void Resync(CLumbraMultiChSelector& selector)
    {
        for (int k = 0; k < kSources; ++k)
            for (int c = 0; c < 2; ++c)
                selector.SetTapReadPosition(
                    k, c, m_delays[static_cast<size_t>(k)]->GetRings()[static_cast<size_t>(c)].GetWritePosition() - kBlock);
    }

    static std::unique_ptr<Block> RunSelector(CLumbraMultiChSelector& selector)
    {
        auto block = std::make_unique<Block>(2, 16, kBlock);
        for (auto& channel : block->in)
            std::fill(channel.begin(), channel.end(), kInput);
        selector.Process(block->data);
        return block;
    }

    std::vector<std::unique_ptr<CircularBufferFilter<float>>> m_delays;
};

void ExpectSource(const Block& block, int channel, int k, int c, int b)
{
    for (int s = 0; s < kBlock; ++s)
        ASSERT_EQ(block.out[static_cast<size_t>(channel)][static_cast<size_t>(s)], SourceValue(k, c, b, s))
            << "output " << channel << ", sample " << s;
}

void ExpectConstant(const Block& block, int channel, float value)
{
    for (int s = 0; s < kBlock; ++s)
        ASSERT_EQ(block.out[static_cast<size_t>(channel)][static_cast<size_t>(s)], value)
            << "output " << channel << ", sample " << s;
}

TEST_F(MultiChSelectorTest, DescribesItself)
{
    CLumbraMultiChSelector selector(8, 2);
    EXPECT_STREQ(selector.GetProductInfo().GetName(), "Multichannel mode selector");
    EXPECT_EQ(selector.GetProductInfo().GetCode(), 13);
    EXPECT_EQ(selector.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(selector.GetProcessInfo().GetOutputs().GetCount(), 16);
    EXPECT_EQ(selector.GetActiveSourcesCount(), 0);
    selector.SetActiveSourcesCount(12);
    EXPECT_EQ(selector.GetActiveSourcesCount(), 8);
    selector.Setup(MakeSetup(-1), 48000.0);
    EXPECT_EQ(selector.GetBlockSize(), 256);
}

TEST_F(MultiChSelectorTest, EnabledSourcesArePackedFromTheFirstChannel)
{
    CLumbraMultiChSelector selector(8, 2);
    HandOverLines(selector);
    selector.Setup(MakeSetup(kBlock), 48000.0);
    selector.SetActiveSourcesCount(3);
    selector.SetSourceEnabled(1, false);
    for (int b = 0; b < 3; ++b) {
        FeedSources(b);
        Resync(selector);
        const auto block = RunSelector(selector);
        ExpectSource(*block, 0, 0, 0, b);
        ExpectSource(*block, 1, 0, 1, b);
        ExpectSource(*block, 2, 2, 0, b);
        ExpectSource(*block, 3, 2, 1, b);
        for (int channel = 4; channel < 16; ++channel)
            ExpectConstant(*block, channel, 0.0f);
    }
}

TEST_F(MultiChSelectorTest, WithoutEnabledSourcesTheInputPassesOnTheFirstChannels)
{
    CLumbraMultiChSelector selector(8, 2);
    HandOverLines(selector);
    selector.Setup(MakeSetup(kBlock), 48000.0);
    selector.SetActiveSourcesCount(3);
    for (int k = 0; k < 3; ++k)
        selector.SetSourceEnabled(k, false);
    FeedSources(0);
    const auto block = RunSelector(selector);
    ExpectConstant(*block, 0, kInput);
    ExpectConstant(*block, 1, kInput);
    for (int channel = 2; channel < 16; ++channel)
        ExpectConstant(*block, channel, 0.0f);
}

// A source without lines at set-up has empty taps: they output silence, not the input.
TEST_F(MultiChSelectorTest, TapsWithoutLinesAreSilent)
{
    CLumbraMultiChSelector selector(8, 2);
    HandOverLines(selector);
    selector.SetSourceLines(0, nullptr);
    const std::vector<CircularBufferFilter<float>::Ring> oneLine(1);
    selector.SetSourceLines(2, &oneLine); // a line without storage, and fewer lines than channels
    selector.Setup(MakeSetup(kBlock), 48000.0);
    for (const auto& tap : selector.GetSource(0).taps)
        EXPECT_EQ(tap.line, nullptr);
    ASSERT_EQ(selector.GetSource(2).taps.size(), 2u);
    EXPECT_EQ(selector.GetSource(2).taps[1].line, nullptr);

    selector.SetActiveSourcesCount(3);
    FeedSources(0);
    Resync(selector);
    const auto block = RunSelector(selector);
    ExpectConstant(*block, 0, 0.0f);
    ExpectConstant(*block, 1, 0.0f);
    ExpectSource(*block, 2, 1, 0, 0);
    ExpectSource(*block, 3, 1, 1, 0);
    ExpectConstant(*block, 4, 0.0f);
    ExpectConstant(*block, 5, 0.0f);
}

class DelayedMultiChSelectorTest : public MultiChSelectorTest {
protected:
    DelayedMultiChSelectorTest() : MultiChSelectorTest(10.0) {}
};

TEST_F(DelayedMultiChSelectorTest, ASourceDelayReadsOlderBlocks)
{
    CLumbraMultiChSelector selector(8, 2);
    HandOverLines(selector);
    selector.Setup(MakeSetup(kBlock), 48000.0);
    selector.SetActiveSourcesCount(1);
    selector.SetSourceDelay(0, 2 * kBlock);
    for (int b = 0; b < 4; ++b) {
        FeedSources(b);
        Resync(selector);
        const auto block = RunSelector(selector);
        if (b >= 2) {
            ExpectSource(*block, 0, 0, 0, b - 2);
            ExpectSource(*block, 1, 0, 1, b - 2);
        }
    }
    // Positions and delays anywhere in the int range stay inside the ring.
    selector.SetSourceDelay(0, INT_MIN);
    selector.SetTapReadPosition(0, 0, INT_MAX);
    selector.SetTapReadPosition(0, 1, INT_MIN);
    RunSelector(selector);
}

TEST_F(MultiChSelectorTest, ACloneKeepsItsSettingsButReadsNothingUntilItGetsLines)
{
    CLumbraMultiChSelector selector(8, 2);
    HandOverLines(selector);
    selector.Setup(MakeSetup(kBlock), 48000.0);
    selector.SetActiveSourcesCount(2);
    selector.SetSourceEnabled(0, false);
    selector.SetSourceDelay(1, 5);

    std::unique_ptr<IFilter> copy(selector.Clone());
    auto& clone = dynamic_cast<CLumbraMultiChSelector&>(*copy);
    EXPECT_EQ(clone.GetActiveSourcesCount(), 2);
    EXPECT_EQ(clone.GetSource(1).delay, 5);
    for (int k = 0; k < clone.GetSourcesCount(); ++k)
        for (const auto& tap : clone.GetSource(k).taps)
            EXPECT_EQ(tap.line, nullptr);

    FeedSources(0);
    // Not set up: nothing is processed.
    auto block = RunSelector(clone);
    ExpectConstant(*block, 0, Block::kUntouched);
    // Set up without lines: the taps are silent.
    clone.Setup(MakeSetup(kBlock), 48000.0);
    block = RunSelector(clone);
    ExpectConstant(*block, 0, 0.0f);
    // With lines handed over, source 1 comes out first (source 0 stays disabled).
    HandOverLines(clone);
    clone.Setup(MakeSetup(kBlock), 48000.0);
    clone.SetSourceDelay(1, 0);
    FeedSources(1);
    Resync(clone);
    block = RunSelector(clone);
    ExpectSource(*block, 0, 1, 0, 1);
    ExpectSource(*block, 1, 1, 1, 1);
}

// Bypassed, the selector hands its input on in the first channels and silences the others, over
// outputs that held something else; its skipped blocks still count as time without input. The
// taps come back once it is engaged again. No block allocates.
TEST_F(MultiChSelectorTest, BypassedItHandsItsInputOnAndSilencesTheOtherOutputs)
{
    CLumbraMultiChSelector selector(8, 2);
    HandOverLines(selector);
    selector.Setup(MakeSetup(kBlock), 48000.0);
    selector.SetActiveSourcesCount(2);
    CFilterBypassManager manager;
    manager.Setup(&selector, kBlock, 48000.0);
    manager.SetFadeTime(0.5); // a switch is over within a block
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(b);
        if (b == 1 || b == 6)
            manager.SetBypassed(b == 1);
        FeedSources(b);
        Resync(selector);
        Block block(2, 16, kBlock);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < kBlock; ++s)
                block.in[static_cast<size_t>(c)][static_cast<size_t>(s)] = SourceValue(7, c, b, s);
        const bool silentInput = b == 4;
        {
            Vesk::TestSupport::CAllocationCounter counter;
            if (silentInput)
                manager.ProcessIfNeeded(block.data);
            else
                manager.Process(block.data);
            EXPECT_EQ(counter.GetCount(), 0u);
        }
        if (b >= 2 && b <= 5) {
            ASSERT_TRUE(manager.IsSteady());
            for (int c = 0; c < 2; ++c) {
                if (silentInput)
                    ExpectConstant(block, c, 0.0f);
                else
                    ExpectSource(block, c, 7, c, b);
            }
            for (int channel = 2; channel < 16; ++channel)
                ExpectConstant(block, channel, 0.0f);
            EXPECT_EQ(selector.GetSamplesSinceInput(), (b - 1) * kBlock);
            EXPECT_TRUE(selector.IsInputSilent());
        }
        if (b == 0 || b == 7) {
            for (int channel = 0; channel < 4; ++channel)
                ExpectSource(block, channel, channel / 2, channel % 2, b);
        }
    }
}

} // namespace
