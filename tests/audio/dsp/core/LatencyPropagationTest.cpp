// How a child's latency reaches the top of a tree of chains and parallelizers: read once per
// block by the chain that runs the child, right after its run, and cached above it, so that the
// owner's questions between blocks walk nothing, while a latency a child changes inside a block
// (a hosted plug-in reporting a new one) is what the top reports after that block. At rest, a
// chain that asks only children that tell of a new latency keeps its reading; over a child that
// does not, it reads again at every question.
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

void SetUpForBlocks(IFilter& filter)
{
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    filter.Setup(setup, 48000.0);
}

CProcessData Block(CTestStreams& in, CTestStreams& out)
{
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    return data;
}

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
        SetUpForBlocks(top);
    }

    void RunBlock() { top.Process(Block(in, out)); }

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
    SetUpForBlocks(tree.top);
    EXPECT_EQ(tree.top.GetLatency(), 50);
}

// A leaf that may wake on its own, as a slot chain with a plug-in does: a latency the next block
// is to take makes it need that block (it tells of the change) or, for a kind that does not tell,
// changes nothing else.
class CWakingLatencyLeaf : public CCountingLatencyLeaf {
public:
    CWakingLatencyLeaf(int32_t latency, bool tells) : CCountingLatencyLeaf(latency), m_tells(tells)
    {
        if (tells)
            DeclareTellsLatencyChanges();
    }
    IFilter* Clone() const override { return new CWakingLatencyLeaf(m_latency, m_tells); }
    bool MayWakeOnItsOwn() const noexcept override { return true; }
    bool NeedsProcessing(const CProcessData& data) const noexcept override
    {
        return (m_tells && nextLatency.load(std::memory_order_relaxed) >= 0) || CTestFilter::NeedsProcessing(data);
    }

private:
    bool m_tells;
};

// A strip chain that counts who asks for its latency.
class CCountingChain : public CFilterChain {
public:
    CCountingChain() : CFilterChain(2) {}
    int32_t GetLatency() const override
    {
        reads.fetch_add(1, std::memory_order_relaxed);
        return CFilterChain::GetLatency();
    }

    mutable std::atomic<int> reads{0};
};

// top chain -> strip chain -> [gain, waking leaf] (or the leaf right in the top chain), driven
// with silence as the plug-in core drives a resting mixer.
struct CRestingTree {
    CRestingTree(bool tells, bool nested) : leaf(new CWakingLatencyLeaf(8, tells))
    {
        CFilterChain* strip = nested ? (counted = new CCountingChain()) : &top;
        strip->AddFilter(new CTestGainFilter(2, 0.5), true);
        strip->AddFilter(leaf, true);
        if (nested)
            top.AddFilter(strip, true);
        SetUpForBlocks(top);
    }
    // A silent block, then the host's question; answers whether anything ran.
    bool RunSilentBlock()
    {
        const bool ran = top.ProcessIfNeeded(Block(in, out));
        (void)top.GetLatency();
        return ran;
    }
    // The questions the top chain's own child was asked.
    int ChildReads() const { return counted != nullptr ? counted->reads.load() : leaf->reads.load(); }

    CFilterChain top{2};
    CWakingLatencyLeaf* leaf;
    CCountingChain* counted = nullptr;
    CTestStreams in{2, kBlock};
    CTestStreams out{2, kBlock};
};

class LatencyAtRest : public ::testing::TestWithParam<bool> {};

TEST_P(LatencyAtRest, AChainAsleepOverChildrenThatTellAsksTheirLatencyOfNoOne)
{
    CRestingTree tree(true, GetParam());
    for (int b = 0; b < 3; ++b)
        (void)tree.RunSilentBlock();
    const int before = tree.ChildReads();
    for (int b = 0; b < 20; ++b)
        ASSERT_FALSE(tree.RunSilentBlock()) << "block " << b;
    EXPECT_EQ(tree.ChildReads(), before);
    EXPECT_EQ(tree.top.GetLatency(), 8);

    // The change wakes the chain: the block that takes it runs the leaf, and the host hears of
    // the new latency right after that block.
    tree.leaf->nextLatency = 300;
    EXPECT_TRUE(tree.RunSilentBlock());
    EXPECT_EQ(tree.top.GetLatency(), 300);
    EXPECT_FALSE(tree.RunSilentBlock());
    EXPECT_EQ(tree.top.GetLatency(), 300);
}

INSTANTIATE_TEST_SUITE_P(LeafAndStrip, LatencyAtRest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "InAStrip" : "Direct"; });

TEST(UntoldLatencyAtRest, AChainAsleepOverAChildThatDoesNotTellAsksItAfterEachBlock)
{
    // Its owner, asleep, asks it every block; a latency it took silently is what the owner
    // reports after the next block, as after any block.
    CRestingTree tree(false, false);
    for (int b = 0; b < 3; ++b)
        (void)tree.RunSilentBlock();
    tree.leaf->SetLatencyValue(70);
    EXPECT_FALSE(tree.RunSilentBlock());
    EXPECT_EQ(tree.top.GetLatency(), 70);
}

INSTANTIATE_TEST_SUITE_P(OneThreadAndWorkers, LatencyPropagation, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Workers" : "OneThread"; });

} // namespace
