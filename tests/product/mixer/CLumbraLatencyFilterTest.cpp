// The latency-compensating bus summer: sums, clicks through the delay, ring sizes across delay
// changes and set-ups, silent busses, clones.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "product/mixer/CLumbraLatencyFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using StripFilterTest::MakeSetup;

namespace {

constexpr int kBlock = 64;

// Runs the filter over samples, block by block, with a click of 1 on input channel clickChannel
// at sample 0; returns every output channel.
std::vector<std::vector<float>> RunClick(CLumbraLatencyFilter& filter, int clickChannel, int samples)
{
    std::vector<std::vector<float>> out(2);
    Block block(4, 2, kBlock);
    for (int start = 0; start < samples; start += kBlock) {
        for (auto& channel : block.in)
            std::fill(channel.begin(), channel.end(), 0.0f);
        if (start == 0 && clickChannel >= 0)
            block.in[static_cast<size_t>(clickChannel)][0] = 1.0f;
        filter.Process(block.data);
        for (size_t c = 0; c < 2; ++c)
            out[c].insert(out[c].end(), block.out[c].begin(), block.out[c].end());
    }
    return out;
}

// Where the single non-zero sample of a channel is, -1 when there is none or more than one.
int ClickAt(const std::vector<float>& channel)
{
    int at = -1;
    for (size_t k = 0; k < channel.size(); ++k) {
        if (channel[k] != 0.0f) {
            if (at >= 0 || channel[k] != 1.0f)
                return -1;
            at = static_cast<int>(k);
        }
    }
    return at;
}

std::unique_ptr<CLumbraLatencyFilter> SetUpFilter()
{
    auto filter = std::make_unique<CLumbraLatencyFilter>(2, 2);
    filter->Setup(MakeSetup(kBlock), 48000.0);
    return filter;
}

TEST(LumbraLatencyFilter, DescribesItselfAndReportsTheDelayAsTail)
{
    auto filter = SetUpFilter();
    EXPECT_STREQ(filter->GetProductInfo().GetName(), "Multi-In Busses Summing Box with latency compensation");
    EXPECT_EQ(filter->GetProductInfo().GetCode(), 13);
    EXPECT_EQ(filter->GetProcessInfo().GetInputs().GetCount(), 4);
    EXPECT_EQ(filter->GetProcessInfo().GetOutputs().GetCount(), 2);
    EXPECT_EQ(filter->GetInputParamsInfo().GetCount(), 0);
    ASSERT_EQ(filter->GetRings().size(), 2u);
    EXPECT_EQ(filter->GetRings()[0].GetSize(), 1024);
    filter->SetLatency(300);
    EXPECT_EQ(filter->GetTailSize(), 300);
    EXPECT_EQ(filter->GetLatency(), 0);
}

TEST(LumbraLatencyFilter, WithoutDelayTheBussesAreSummedSampleBySample)
{
    auto filter = SetUpFilter();
    Block block(4, 2, kBlock);
    block.FillSines();
    filter->Process(block.data);
    for (int k = 0; k < kBlock; ++k) {
        ASSERT_EQ(block.out[0][k], block.in[0][k] + block.in[2][k]) << k;
        ASSERT_EQ(block.out[1][k], block.in[1][k] + block.in[3][k]) << k;
    }
}

TEST(LumbraLatencyFilter, AClickOnTheSecondBusArrivesAfterExactlyTheDelay)
{
    auto filter = SetUpFilter();
    filter->SetLatency(100);
    EXPECT_EQ(ClickAt(RunClick(*filter, 2, 256)[0]), 100);
    EXPECT_EQ(ClickAt(RunClick(*filter, 3, 256)[1]), 100);
    EXPECT_EQ(ClickAt(RunClick(*filter, 0, 256)[0]), 0) << "the first bus is never delayed";
}

TEST(LumbraLatencyFilter, ADelayWithinTheRingKeepsTheContent)
{
    auto filter = SetUpFilter();
    filter->SetLatency(100);
    // The click enters at sample 0; after 64 samples the delay becomes 200.
    std::vector<float> out = RunClick(*filter, 2, kBlock)[0];
    filter->SetLatency(200);
    EXPECT_EQ(filter->GetRings()[0].GetSize(), 1024);
    const std::vector<float> rest = RunClick(*filter, -1, 256)[0];
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(ClickAt(out), 200);

    // The same delay again changes nothing either.
    filter->SetLatency(200);
    RunClick(*filter, 2, kBlock);
    filter->SetLatency(200);
    EXPECT_EQ(ClickAt(RunClick(*filter, -1, 256)[0]), 200 - kBlock);
}

TEST(LumbraLatencyFilter, ALongDelayGrowsEveryRingToAPowerOfTwoAndClearsIt)
{
    auto filter = SetUpFilter();
    filter->SetLatency(100);
    RunClick(*filter, 2, kBlock);
    filter->SetLatency(5000);
    for (const auto& ring : filter->GetRings()) {
        EXPECT_EQ(ring.GetSize(), 8192);
        EXPECT_EQ(ring.GetWritePosition(), 0);
        for (int k = 0; k < ring.GetSize(); ++k)
            ASSERT_EQ(ring.GetData()[k], 0.0f) << "new storage starts silent";
    }
    EXPECT_EQ(ClickAt(RunClick(*filter, 2, 5120)[0]), 5000);
}

TEST(LumbraLatencyFilter, RingSizesFollowTheDelay)
{
    const std::vector<std::pair<int, int>> cases = {{0, 1024},    {1023, 1024}, {1024, 2048},
                                                    {1500, 2048}, {2047, 2048}, {5000, 8192}};
    for (const auto& [delay, size] : cases)
        EXPECT_EQ(CLumbraLatencyFilter::RequiredRingSize(delay), size) << delay;
}

// A set-up after a long delay keeps rings that hold the delay, so the click still arrives on time.
TEST(LumbraLatencyFilter, ASetupKeepsTheRingsSizedForTheCurrentDelay)
{
    auto filter = SetUpFilter();
    filter->SetLatency(5000);
    filter->Setup(MakeSetup(kBlock * 2), 44100.0);
    for (const auto& ring : filter->GetRings())
        EXPECT_EQ(ring.GetSize(), 8192);
    EXPECT_EQ(ClickAt(RunClick(*filter, 2, 5120)[0]), 5000);
}

// The outputs on their own buffers, in place on the first bus's inputs, and the first output on
// a delayed input's buffer (which the filter reads frame by frame): the same delayed sums, block
// after block, for a short delay, one whose blocks wrap around the ring and one too long to
// share the ring with a block.
TEST(LumbraLatencyFilter, EveryBufferLayoutGivesTheSameDelayedSums)
{
    enum class ELayout { kApart, kInPlace, kOnADelayedInput };
    constexpr int kBlocks = 40;
    for (int delay : {37, 937, 1000}) {
        std::vector<std::vector<float>> results;
        for (ELayout layout : {ELayout::kApart, ELayout::kInPlace, ELayout::kOnADelayedInput}) {
            auto filter = SetUpFilter();
            filter->SetLatency(delay);
            Block block(4, 2, kBlock);
            if (layout == ELayout::kInPlace) {
                block.OutStream(0).SetSamples(block.in[0].data(), kBlock);
                block.OutStream(1).SetSamples(block.in[1].data(), kBlock);
            } else if (layout == ELayout::kOnADelayedInput) {
                block.OutStream(0).SetSamples(block.in[2].data(), kBlock);
            }
            std::vector<float> result;
            for (int b = 0; b < kBlocks; ++b) {
                block.FillSines(b * kBlock);
                filter->Process(block.data);
                const float* out = block.OutStream(0).GetSamples();
                result.insert(result.end(), out, out + kBlock);
            }
            results.push_back(result);
        }
        EXPECT_EQ(results[1], results[0]) << delay;
        EXPECT_EQ(results[2], results[0]) << delay;
        // The first output is the first bus plus the second bus delay samples late.
        Block sines(4, 2, kBlocks * kBlock);
        sines.FillSines();
        for (int k = delay; k < kBlocks * kBlock; ++k)
            ASSERT_EQ(results[0][k], sines.in[0][k] + sines.in[2][k - delay]) << delay << " " << k;
    }
}

// The second bus flagged silent gives, bit for bit, what the same zeros unflagged give: through a
// click still in the rings, a delay change that reads older content, rings that have been all
// zeros for longer than they are, and a first bus with -0 samples (which the sum makes +0). No
// block allocates.
TEST(LumbraLatencyFilter, ASilentSecondBusSumsAsItsZerosDo)
{
    constexpr int kBlocks = 48;
    std::vector<std::vector<uint32_t>> results;
    for (bool flagged : {false, true}) {
        auto filter = SetUpFilter();
        filter->SetLatency(100);
        Block block(4, 2, kBlock);
        std::vector<uint32_t> result;
        for (int b = 0; b < kBlocks; ++b) {
            block.FillSines(b * kBlock);
            for (int s = 0; s < kBlock; s += 5)
                block.in[0][static_cast<size_t>(s)] = -0.0f;
            // Sines on the second bus in blocks 0-1 and 30-31, a click at the start of block 2.
            const bool sounding = b < 2 || (b >= 30 && b < 32);
            for (size_t c = 2; c < 4; ++c) {
                block.InStream(static_cast<int>(c)).SetSilent(false);
                if (!sounding)
                    std::fill(block.in[c].begin(), block.in[c].end(), 0.0f);
                if (b == 2)
                    block.in[c][0] = 1.0f;
                else if (!sounding && flagged)
                    block.InStream(static_cast<int>(c)).SetSilent(true);
            }
            if (b == 4)
                filter->SetLatency(300);
            Vesk::TestSupport::CAllocationCounter counter;
            filter->Process(block.data);
            ASSERT_EQ(counter.GetCount(), 0u) << "block " << b;
            for (size_t c = 0; c < 2; ++c)
                for (float sample : block.out[c])
                    result.push_back(std::bit_cast<uint32_t>(sample));
        }
        results.push_back(result);
    }
    ASSERT_EQ(results[1].size(), results[0].size());
    for (size_t k = 0; k < results[0].size(); ++k)
        ASSERT_EQ(results[1][k], results[0][k]) << "sample " << k;
}

TEST(LumbraLatencyFilter, ACloneStartsWithoutRingsOrDelayUntilSetUp)
{
    auto filter = SetUpFilter();
    filter->SetLatency(700);
    std::unique_ptr<IFilter> copy(filter->Clone());
    auto& clone = dynamic_cast<CLumbraLatencyFilter&>(*copy);
    EXPECT_TRUE(clone.GetRings().empty());
    EXPECT_EQ(clone.GetDelay(), 0);
    EXPECT_EQ(clone.GetProcessInfo().GetInputs().GetCount(), 4);
    EXPECT_EQ(clone.GetSampleRate(), 48000.0);
    // Processing before the clone's own set-up touches nothing it does not have.
    Block block(4, 2, kBlock);
    block.FillSines();
    clone.Process(block.data);
    clone.Setup(MakeSetup(kBlock), 48000.0);
    clone.SetLatency(100);
    EXPECT_EQ(ClickAt(RunClick(clone, 2, 256)[0]), 100);
}

} // namespace
