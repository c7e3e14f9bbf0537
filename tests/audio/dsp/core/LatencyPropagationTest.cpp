// How a child's latency reaches the top of a tree of chains and parallelizers: read once per
// block by the chain that runs the child, right after its run, and cached above it, so that the
// owner's questions between blocks walk nothing, while a latency a child changes inside a block
// (a hosted plug-in reporting a new one) is what the top reports after that block.
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "tests/support/dsp/CTestFilter.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using Vesk::Audio::DSP::CFilterChain;
using Vesk::Audio::DSP::CFilterParallelizer;
using Vesk::Audio::DSP::CMultiCoreFilterParallelizer;
using Vesk::Audio::DSP::CProcessData;
using Vesk::Audio::DSP::CProcessSetup;
using Vesk::Audio::DSP::IFilter;
using Vesk::System::CWorkerThreadsPool;
using Vesk::TestSupport::CTestFilter;
using Vesk::TestSupport::CTestGainFilter;
using Vesk::TestSupport::CTestStreams;

constexpr int kBlock = 32;
constexpr int kBranches = 3;

// A leaf that counts who asks for its latency, and takes a new latency during its next block
// (as a plug-in slot does when the plug-in reports one).
class CCountingLatencyLeaf : public CTestFilter {
public:
    explicit CCountingLatencyLeaf(int32_t latency) : CTestFilter(2, 2) { SetLatencyValue(latency); }
    IFilter* Clone() const override { return new CCountingLatencyLeaf(m_latency); }
    int32_t GetLatency() const override
    {
        reads.fetch_add(1, std::memory_order_relaxed);
        return CTestFilter::GetLatency();
    }
    void Render(const CProcessData& data) override
    {
        CTestFilter::Render(data);
        const int32_t next = nextLatency.exchange(-1, std::memory_order_relaxed);
        if (next >= 0)
            SetLatencyValue(next);
    }

    mutable std::atomic<int> reads{0};
    std::atomic<int32_t> nextLatency{-1};
};

// top chain -> parallelizer -> kBranches chains -> [plain leaf, counting leaf], as the mixer
// nests strips in sub-mixers in its own chain.
struct CTree {
    explicit CTree(bool multiCore) : pool(2, 0.5f)
    {
        auto* parallel = new CMultiCoreFilterParallelizer(kBranches, &pool);
        parallel->multiCore = multiCore;
        for (int b = 0; b < kBranches; ++b) {
            auto* branch = new CFilterChain(2);
            branch->AddFilter(new CTestGainFilter(2, 0.5), true);
            leaves[b] = new CCountingLatencyLeaf(4 * b);
            branch->AddFilter(leaves[b], true);
            parallel->AddFilter(branch, true);
        }
        top.AddFilter(parallel, true);
        CProcessSetup setup;
        setup.maxBlockSize = kBlock;
        top.Setup(setup, 48000.0);
    }

    void RunBlock()
    {
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        top.Process(data);
    }

    int Reads() const
    {
        int total = 0;
        for (const CCountingLatencyLeaf* leaf : leaves)
            total += leaf->reads.load();
        return total;
    }

    CWorkerThreadsPool pool;
    CFilterChain top{1};
    CCountingLatencyLeaf* leaves[kBranches] = {};
    CTestStreams in{2, kBlock};
    CTestStreams out{2, kBlock};
};

class LatencyPropagation : public ::testing::TestWithParam<bool> {};

TEST_P(LatencyPropagation, ALatencyChangedInABlockIsReportedAtTheTopAfterThatBlock)
{
    CTree tree(GetParam());
    tree.RunBlock();
    EXPECT_EQ(tree.top.GetLatency(), 4 * (kBranches - 1));

    tree.leaves[0]->nextLatency = 100;
    tree.RunBlock();
    EXPECT_EQ(tree.top.GetLatency(), 100);

    // And back down: the largest branch decides again.
    tree.leaves[0]->nextLatency = 1;
    tree.RunBlock();
    EXPECT_EQ(tree.top.GetLatency(), 4 * (kBranches - 1));
}

TEST_P(LatencyPropagation, ASteadyBlockReadsEachLeafOnceWhereItRuns)
{
    CTree tree(GetParam());
    tree.RunBlock();
    const int before = tree.Reads();
    constexpr int kBlocks = 10;
    for (int b = 0; b < kBlocks; ++b) {
        tree.RunBlock();
        // The owner asks after every block, as a plug-in host does.
        ASSERT_EQ(tree.top.GetLatency(), 4 * (kBranches - 1));
    }
    // One read per leaf and block: its chain's, right after the leaf ran. No walk from the top,
    // from the parallelizer before it starts the branches, or from the branches' alignment.
    EXPECT_EQ(tree.Reads() - before, kBlocks * kBranches);
}

TEST_P(LatencyPropagation, SetUpWalksTheChildrenAgain)
{
    CTree tree(GetParam());
    tree.RunBlock();
    // Changed outside a block: only a set-up (or a property change) makes it count.
    tree.leaves[1]->SetLatencyValue(50);
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    tree.top.Setup(setup, 48000.0);
    EXPECT_EQ(tree.top.GetLatency(), 50);
}

INSTANTIATE_TEST_SUITE_P(OneThreadAndWorkers, LatencyPropagation, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Workers" : "OneThread"; });

} // namespace
