// Once a filter is set up, its per-block path (property changes, Process, ProcessIfNeeded) must
// not touch the heap nor block: the audio thread cannot afford the allocator's locks, nor waits.
// Every filter here runs a few blocks with moving parameters, silent blocks and skipped blocks
// under a counter of allocations, frees, mutex locks and condition waits. The only blocking
// calls allowed are named where they are allowed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/dsp/algorithm/CPitchDetectorSettings.h"
#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CIOBypassFilter.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CBgFFTConvolver.h"
#include "audio/dsp/filters/CBiquadFilter.h"
#include "audio/dsp/filters/CBrickwallLimiter.h"
#include "audio/dsp/filters/CBusSelector.h"
#include "audio/dsp/filters/CButterworthAllPassFilter.h"
#include "audio/dsp/filters/CButterworthHighPassFilter.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CHighShelfFilter.h"
#include "audio/dsp/filters/CLowShelfFilter.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CPeakFilter.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/dsp/filters/CPhaseShifter.h"
#include "audio/dsp/filters/CSimpleCompressor.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "audio/dsp/filters/CSimpleWaveShaper.h"
#include "audio/dsp/filters/CSpectrumAnalyzer.h"
#include "audio/dsp/filters/CStereoSpread.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CGatedFileRecorder.h"
#include "tests/support/dsp/CMovingParamsBlocks.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/dsp/CTestGeneratorFilter.h"
#include "tests/support/dsp/CTestLatencyFilter.h"
#include "tests/support/dsp/CTestStreams.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using Vesk::TestSupport::CAllocationCounter;
using Vesk::TestSupport::CMovingParamsBlocks;
using Vesk::TestSupport::NewAndDeleteOne;

namespace {

constexpr int kMaxBlock = 256;

// The hand-over buffer of the worker-thread meters: the audio thread takes its one lock for the
// property changes at the start and end of a block and for the push, only for copies into
// preallocated streams.
constexpr const char* kHandOverLock = "the hand-over buffer's short lock";
// When the audio thread runs a pool task itself, the task's completion event takes its mutex to
// wake a waiter. Known and not yet removed: it belongs to the worker pool.
constexpr const char* kPoolCompletionLock = "the worker pool's completion event, set by the audio thread";
// The multi-core join: the audio thread spins for the branches the workers took, and when they
// take longer (a loaded machine) it sleeps on its completion event until the last one is done.
constexpr const char* kMultiCoreJoinWait = "the multi-core join, once the audio thread's spin runs out";

struct Row {
    const char* label;
    std::function<IFilter*()> make;
    // Null: no mutex lock at all; otherwise the one lock allowed, at most kLocksPerBlock a block.
    const char* allowedLock = nullptr;
    // Null: no condition wait at all; otherwise the one wait allowed, at most once a block.
    const char* allowedWait = nullptr;
};

constexpr int kLocksPerBlock = 3;

IFilter* PeakMeter(int channels)
{
    CPeakMeter::Create create;
    create.channels = channels;
    return new CPeakMeter(create);
}

IFilter* Chain()
{
    auto* chain = new CFilterChain(2);
    chain->AddFilter(new CPeakFilter(CBiquadFilter::Create{2}), true);
    chain->ExposeLastFilterParams();
    chain->AddFilter(new CSimpleWaveShaper(2), true);
    chain->ExposeLastFilterParams();
    return chain;
}

// Gains that take the chain's resolved pointers around a mute that goes through the streams.
IFilter* GainsChain()
{
    auto* chain = new CFilterChain(3);
    chain->AddFilter(new CGain(CGain::Create{2, -60.0, 60.0, "%+.2f"}), true);
    chain->ExposeLastFilterParams();
    chain->AddFilter(new CMuteFilter(2), true);
    chain->ExposeLastFilterParams();
    chain->AddFilter(new CFaderGain(CFaderGain::Create{2, 0.125, -50.0, 20.0}), true);
    chain->ExposeLastFilterParams();
    return chain;
}

// Children that take the chain's pointers and need nothing around their block: the direct walk.
IFilter* DirectGainsChain()
{
    auto* chain = new CFilterChain(2);
    chain->AddFilter(new CGain(CGain::Create{2, -60.0, 60.0, "%+.2f"}), true);
    chain->ExposeLastFilterParams();
    chain->AddFilter(new CFaderGain(CFaderGain::Create{2, 0.125, -50.0, 20.0}), true);
    chain->ExposeLastFilterParams();
    return chain;
}

template <class P>
IFilter* Parallel(P* parallelizer)
{
    parallelizer->AddFilter(new CButterworthLowPassFilter(CButterworthFilter::Create{2, 8}), true);
    parallelizer->ExposeLastFilterParams();
    parallelizer->AddFilter(new CircularBufferFilter<float>(2, 3.0), true);
    parallelizer->AddFilter(new CPeakFilter(CBiquadFilter::Create{2}), true);
    parallelizer->ExposeLastFilterParams();
    return parallelizer;
}

Vesk::System::CWorkerThreadsPool& Pool()
{
    static Vesk::System::CWorkerThreadsPool pool(2, 0.5f);
    return pool;
}

std::vector<Row> Rows()
{
    return {
        {"Peak", [] { return new CPeakFilter(CBiquadFilter::Create{2}); }},
        {"LowShelf", [] { return new CLowShelfFilter(CBiquadFilter::Create{2}); }},
        {"HighShelf", [] { return new CHighShelfFilter(CBiquadFilter::Create{2}); }},
        {"LowPass",
         [] {
             return new CButterworthLowPassFilter(CButterworthFilter::Create{2, 20});
         }},
        {"HighPass",
         [] {
             return new CButterworthHighPassFilter(CButterworthFilter::Create{2, 20});
         }},
        {"AllPass",
         [] {
             return new CButterworthAllPassFilter(CButterworthFilter::Create{2, 9});
         }},
        {"PhaseShifter", [] { return new CPhaseShifter(2); }},
        {"WaveShaper", [] { return new CSimpleWaveShaper(2); }},
        {"Gain",
         [] {
             return new CGain(CGain::Create{2, -60.0, 60.0, "%+.2f"});
         }},
        {"FaderGain",
         [] {
             return new CFaderGain(CFaderGain::Create{2, 0.125, -50.0, 20.0});
         }},
        {"Mute", [] { return new CMuteFilter(2); }},
        {"Pan", [] { return new CSimplePan(); }},
        {"StereoSpread", [] { return new CStereoSpread(); }},
        {"ChannelsSelector", [] { return new CChannelsSelector(3, 2, true); }},
        {"BusSelector", [] { return new CBusSelector(2, 2); }},
        {"Bypass", [] { return new CBypassFilter(2); }},
        {"IOBypass", [] { return new CIOBypassFilter(2, 3); }},
        {"Delay", [] { return new CircularBufferFilter<float>(2, 10.0); }},
        {"Chain", Chain},
        {"GainsChain", GainsChain},
        {"DirectGainsChain", DirectGainsChain},
        {"Parallelizer", [] { return Parallel(new CFilterParallelizer(3)); }},
        {"MultiCoreParallelizer", [] { return Parallel(new CMultiCoreFilterParallelizer(3, &Pool())); }, kPoolCompletionLock,
         kMultiCoreJoinWait},
        {"Limiter", [] { return new CBrickwallLimiter(CBrickwallLimiter::Create{}); }},
        {"Compressor", [] { return new CSimpleCompressor(CSimpleCompressor::Create{}); }},
        {"PeakMeter", [] { return PeakMeter(2); }},
        {"PeakMeterOnAWorker", [] { return PeakMeter(4); }, kHandOverLock},
        {"SpectrumAnalyzer", [] { return new CSpectrumAnalyzer(CSpectrumAnalyzer::Create{}); }, kHandOverLock},
    };
}

class ProcessAllocationTest : public testing::TestWithParam<Row> {};

TEST_P(ProcessAllocationTest, BlocksAfterSetupAllocateNothing)
{
    std::unique_ptr<IFilter> filter(GetParam().make());
    CProcessSetup setup = StripFilterTest::MakeSetup(kMaxBlock);
    setup.reserveCount = 2;
    filter->Setup(setup, 48000.0);

    const int inputs = filter->GetProcessInfo().GetInputs().GetCount();
    const int outputs = filter->GetProcessInfo().GetOutputs().GetCount();
    Block block(inputs, outputs, kMaxBlock);
    block.FillSines();
    CMovingParamsBlocks blocks(*filter, setup.reserveCount);

    constexpr int kBlocks = 6;
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t locks = 0;
    std::size_t waits = 0;
    {
        CAllocationCounter counter;
        // Block 3 is shorter than the others.
        blocks.Run(
            block.data, kBlocks, [](int b) { return b == 3 ? kMaxBlock / 3 : kMaxBlock; }, [] {});
        allocations = counter.GetCount();
        frees = counter.GetFreeCount();
        locks = counter.GetLockCount();
        waits = counter.GetWaitCount();
    }
    const Row& row = GetParam();
    EXPECT_EQ(allocations, 0u) << row.label;
    EXPECT_EQ(frees, 0u) << row.label;
    if (row.allowedWait != nullptr)
        EXPECT_LE(waits, static_cast<std::size_t>(kBlocks)) << row.label << ": " << row.allowedWait;
    else
        EXPECT_EQ(waits, 0u) << row.label;
    if (row.allowedLock != nullptr)
        EXPECT_LE(locks, static_cast<std::size_t>(kLocksPerBlock * kBlocks + 1)) << row.label << ": " << row.allowedLock;
    else
        EXPECT_EQ(locks, 0u) << row.label;
}

INSTANTIATE_TEST_SUITE_P(Filters, ProcessAllocationTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.label); });

// Gains held between blocks (no property change in the block) run their plain blocks in the
// chain's direct walk: a steady gain and one of exactly one, on views and on the collection of
// owned streams most callers keep (which the chain reaches without the stream interfaces).
TEST(ProcessAllocation, HeldGainsOnTheirPlainBlocksAllocateNothing)
{
    using COwnedStreams = Vesk::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    std::unique_ptr<IFilter> chain(DirectGainsChain());
    chain->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    CFilterProperties properties;
    properties.InitFromFilterDefaults(*chain);
    for (const bool owned : {false, true}) {
        for (const double gain : {-6.0, 0.0}) {
            properties.GetParamsValues().SetAt(0, gain);
            properties.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
            chain->SetInputProperties(properties);
            properties.ClearDirtyFlags();
            Block block(2, 2, kMaxBlock);
            block.FillSines();
            COwnedStreams ownedIn;
            COwnedStreams ownedOut;
            CProcessData data = block.data;
            if (owned) {
                for (COwnedStreams* streams : {&ownedIn, &ownedOut}) {
                    streams->GetVector().SetCount(2, false);
                    for (int32_t c = 0; c < 2; ++c)
                        streams->GetVector()[c].Resize(kMaxBlock);
                }
                for (int32_t c = 0; c < 2; ++c)
                    std::copy(block.in[static_cast<size_t>(c)].begin(), block.in[static_cast<size_t>(c)].end(),
                              ownedIn.GetVector()[c].GetSamplesForWriting());
                data.inputs = &ownedIn;
                data.outputs = &ownedOut;
            }
            std::size_t events = 0;
            {
                CAllocationCounter counter;
                for (int b = 0; b < 4; ++b)
                    chain->Process(data);
                events = counter.GetCount() + counter.GetFreeCount() + counter.GetLockCount() + counter.GetWaitCount();
            }
            EXPECT_EQ(events, 0u) << gain << " dB" << (owned ? ", owned" : "");
            EXPECT_NE(data.outputs->GetAt(0).GetSamples()[10], 0.0f) << gain << " dB" << (owned ? ", owned" : "");
        }
    }
}

// A branch whose latency exceeds what the latency delays reserve by default: the other branches'
// delays must already be long enough when the first block comes.
TEST(ProcessAllocation, ParallelBranchesWithLongLatencyAllocateNothing)
{
    using Vesk::TestSupport::CTestLatencyFilter;
    CFilterParallelizer single(2);
    CMultiCoreFilterParallelizer multi(2, &Pool());
    for (CFilterParallelizer* parallelizer : {&single, static_cast<CFilterParallelizer*>(&multi)}) {
        parallelizer->AddFilter(new CTestLatencyFilter(2, 2000), true);
        parallelizer->AddFilter(new CTestLatencyFilter(2, 0), true);
        parallelizer->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
        Block block(2, 2, kMaxBlock);
        block.in[0].assign(kMaxBlock, 0.0f);
        block.in[0][0] = 1.0f;
        // Sample 2000 lies in block 7 at 2000 - 7 x 256 = 208.
        constexpr std::size_t kAt = 2000 - 7 * kMaxBlock;
        float atLatency = 0.0f;
        float after = 1.0f;
        std::size_t allocations = 0;
        {
            CAllocationCounter counter;
            for (int b = 0; b < 10; ++b) {
                parallelizer->Process(block.data);
                block.in[0][0] = 0.0f;
                if (b == 7) {
                    atLatency = block.out[0][kAt];
                    after = block.out[0][kAt + 1];
                }
            }
            allocations = counter.GetCount();
        }
        EXPECT_EQ(allocations, 0u) << (parallelizer == &single ? "one thread" : "multi-core");
        // The branches stay aligned: the impulse comes out of both after 2000 samples, summed.
        EXPECT_EQ(parallelizer->GetLatency(), 2000);
        EXPECT_FLOAT_EQ(atLatency, 2.0f);
        EXPECT_FLOAT_EQ(after, 0.0f);
    }
}

// A branch whose latency grows while the parallelizer runs, beyond what the set-up gave its
// neighbour's alignment rings for: the blocks allocate nothing and keep the alignment they had
// (the neighbour stays undelayed, as before the change) while the agent, told once, has the rings
// made off the audio thread; the next block takes them over and the branches are aligned again.
TEST(ProcessAllocation, ALatencyGrowingWhileRunningIsAlignedOnceItsRingsAreMadeOffTheAudioThread)
{
    struct CAgent : Vesk::Core::ICommand {
        void Execute() override { ++calls; }
        std::atomic<int> calls{0};
    } agent;
    CFilterParallelizer single(2);
    CMultiCoreFilterParallelizer multi(2, &Pool());
    for (CFilterParallelizer* parallelizer : {&single, static_cast<CFilterParallelizer*>(&multi)}) {
        SCOPED_TRACE(parallelizer == &single ? "one thread" : "multi-core");
        agent.calls = 0;
        auto* growing = new Vesk::TestSupport::CTestGainFilter(2);
        parallelizer->AddFilter(new Vesk::TestSupport::CTestGainFilter(2), true);
        parallelizer->AddFilter(growing, true);
        parallelizer->SetLatencyRoomAgent(&agent);
        parallelizer->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
        Block block(2, 2, kMaxBlock);
        block.in[0].assign(kMaxBlock, 0.0f);
        parallelizer->Process(block.data);
        // The test filter reports the latency without delaying: its impulse leaves at once.
        growing->SetLatencyValue(2000);

        std::vector<float> waiting;
        waiting.reserve(4 * kMaxBlock);
        std::size_t allocations = 0;
        {
            CAllocationCounter counter;
            for (int b = 0; b < 4; ++b) {
                block.in[0][0] = b == 1 ? 1.0f : 0.0f;
                parallelizer->Process(block.data);
                waiting.insert(waiting.end(), block.out[0].begin(), block.out[0].end());
            }
            allocations = counter.GetCount();
        }
        EXPECT_EQ(allocations, 0u);
        EXPECT_EQ(agent.calls.load(), 1);
        EXPECT_TRUE(parallelizer->WantsLatencyRoom());
        EXPECT_EQ(parallelizer->GetLatency(), 2000);
        // Both branches as before the change: the impulse leaves both at once.
        EXPECT_FLOAT_EQ(waiting[kMaxBlock], 2.0f);
        EXPECT_EQ(std::count(waiting.begin(), waiting.end(), 0.0f), static_cast<long>(waiting.size()) - 1);

        std::thread([parallelizer] { parallelizer->PrepareLatencyRoom(); }).join();
        EXPECT_FALSE(parallelizer->WantsLatencyRoom());
        std::vector<float> aligned;
        aligned.reserve(10 * kMaxBlock);
        {
            CAllocationCounter counter;
            for (int b = 0; b < 10; ++b) {
                block.in[0][0] = b == 0 ? 1.0f : 0.0f;
                parallelizer->Process(block.data);
                aligned.insert(aligned.end(), block.out[0].begin(), block.out[0].end());
            }
            allocations = counter.GetCount();
        }
        EXPECT_EQ(allocations, 0u);
        EXPECT_EQ(agent.calls.load(), 1);
        // The steady branch now leaves 2000 samples after the growing one.
        EXPECT_FLOAT_EQ(aligned[0], 1.0f);
        EXPECT_FLOAT_EQ(aligned[2000], 1.0f);
        EXPECT_EQ(std::count(aligned.begin(), aligned.end(), 0.0f), static_cast<long>(aligned.size()) - 2);
    }
}

// Sections of chains that sleep through silent blocks, asking only a generator below them, and
// wake when it is switched on, when its owner is woken and after a property change: none of those
// blocks allocates, and the generator is heard in the block it was switched on.
TEST(ProcessAllocation, SleepingSectionsAllocateNothing)
{
    CFilterParallelizer single(2);
    CMultiCoreFilterParallelizer multi(2, &Pool());
    for (CFilterParallelizer* section : {&single, static_cast<CFilterParallelizer*>(&multi)}) {
        const char* label = section == &single ? "one thread" : "multi-core";
        auto* generator = new Vesk::TestSupport::CTestGeneratorFilter(2, 0.5f);
        generator->generating = false;
        auto* quiet = new CFilterChain(2);
        quiet->AddFilter(new CPeakFilter(CBiquadFilter::Create{2}), true);
        quiet->ExposeLastFilterParams();
        auto* waking = new CFilterChain(2);
        waking->AddFilter(new CGain(CGain::Create{2, -60.0, 60.0, "%+.2f"}), true);
        waking->AddFilter(generator, true);
        section->AddFilter(quiet, true);
        section->ExposeLastFilterParams();
        section->AddFilter(waking, true);
        section->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
        CFilterProperties values;
        values.InitFromFilterDefaults(*section);
        // The first transfer reaches every child (the test generator records what it is given).
        section->SetInputProperties(values);
        values.ClearDirtyFlags();
        Block block(2, 2, kMaxBlock);
        block.data.inputs = nullptr;
        std::vector<bool> ran;
        ran.reserve(12);
        std::size_t allocations = 0;
        {
            CAllocationCounter counter;
            for (int b = 0; b < 12; ++b) {
                if (b == 4) {
                    values.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
                    section->SetInputProperties(values);
                    values.ClearDirtyFlags();
                }
                if (b == 6)
                    section->Wake();
                if (b == 9)
                    generator->generating = true;
                block.ResetOutputs();
                ran.push_back(section->ProcessIfNeeded(block.data));
            }
            allocations = counter.GetCount();
        }
        EXPECT_EQ(allocations, 0u) << label;
        const std::vector<bool> expected = {false, false, false, false, false, false, false, false, false, true, true, true};
        EXPECT_EQ(ran, expected) << label;
        EXPECT_FALSE(block.OutStream(0).IsSilent()) << label;
        EXPECT_FLOAT_EQ(block.out[0][0], 0.5f) << label;
    }
}

// A multi-core parallelizer set up with multiCore off holds no room for workers: its children run
// on the calling thread until a room made on another thread is taken over. Neither those blocks,
// nor the take-over, nor the multi-core blocks after it allocate, and the output stays the
// single-thread parallelizer's.
TEST(ProcessAllocation, AMultiCoreRoomMadeOnAnotherThreadIsTakenOverWithoutAllocating)
{
    std::unique_ptr<IFilter> reference(Parallel(new CFilterParallelizer(3)));
    auto* multi = new CMultiCoreFilterParallelizer(3, &Pool());
    multi->multiCore = false;
    std::unique_ptr<IFilter> owned(Parallel(multi));
    for (IFilter* filter : {reference.get(), owned.get()})
        filter->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    EXPECT_FALSE(multi->HasMultiCoreRoom());
    Block want(2, 2, kMaxBlock);
    Block got(2, 2, kMaxBlock);
    std::size_t allocations = 0;
    for (int b = 0; b < 8; ++b) {
        want.FillSines(b * kMaxBlock);
        got.FillSines(b * kMaxBlock);
        reference->Process(want.data);
        if (b == 3)
            std::thread([multi] { multi->PrepareMultiCoreRoom(); }).join();
        {
            CAllocationCounter counter;
            if (b == 3) {
                EXPECT_TRUE(multi->AdoptMultiCoreRoom());
                multi->multiCore = true;
            }
            multi->Process(got.data);
            allocations += counter.GetCount() + counter.GetFreeCount();
        }
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(0, std::memcmp(want.out[c].data(), got.out[c].data(), sizeof(float) * kMaxBlock)) << "block " << b;
    }
    EXPECT_TRUE(multi->HasMultiCoreRoom());
    EXPECT_EQ(allocations, 0u);
}

// Switching a filter in and out crossfades against the dry signal: delayed for a filter with
// latency, none kept of a mute's output, only the outputs' channels faded for a pass-through of
// sixteen inputs (a parallelizer's, silent when bypassed). Neither the switches nor the fades
// may allocate.
TEST(ProcessAllocation, BypassSwitchesAndFadesAllocateNothing)
{
    Vesk::TestSupport::CTestLatencyFilter latency(2, 300);
    CMuteFilter mute(2);
    CIOBypassFilter passThrough(16, 2);
    const struct {
        const char* label;
        IFilter* filter;
        int32_t inputs;
        bool silentWhenBypassed;
    } kCases[] = {{"latency", &latency, 2, false}, {"mute", &mute, 2, false}, {"pass-through", &passThrough, 16, true}};
    for (const auto& c : kCases) {
        c.filter->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
        CFilterBypassManager manager;
        manager.SetSilentWhenBypassed(c.silentWhenBypassed);
        manager.Setup(c.filter, kMaxBlock, 48000.0);
        manager.SetFadeTime(10.0);
        Block block(c.inputs, 2, kMaxBlock);
        block.FillSines();
        std::size_t allocations = 0;
        {
            CAllocationCounter counter;
            for (int b = 0; b < 24; ++b) {
                if (b % 6 == 1)
                    manager.SetBypassed(b % 12 == 1);
                CProcessData data = block.data;
                data.samplesCount = b % 5 == 4 ? kMaxBlock / 2 : kMaxBlock;
                if (b % 7 == 3) {
                    data.inputs = nullptr;
                    manager.ProcessIfNeeded(data);
                } else {
                    manager.Process(data);
                }
            }
            allocations = counter.GetCount();
        }
        EXPECT_EQ(allocations, 0u) << c.label;
    }
}

// The convolver's tail runs on a worker; before the audio thread uses a tail result it waits
// for a job a worker has taken. That wait, and the pool's locks around it, are the background
// convolver's tail wait: allowed, once per tail step at most. Nothing allocates or frees.
TEST(ProcessAllocation, BackgroundConvolverOnlyWaitsForItsTail)
{
    constexpr const char* kTailWait = "the background convolver's tail wait";
    Vesk::System::CWorkerThreadsPool workers(2, 0.5f);
    CBgFFTConvolver convolver(&workers);
    std::vector<float> response(1500, 0.0f);
    for (std::size_t i = 0; i < response.size(); i += 7)
        response[i] = 1.0f / static_cast<float>(i + 1);
    ASSERT_TRUE(convolver.Init(16, 64, response.data(), response.size()));
    ASSERT_TRUE(convolver.HasTailStage());
    std::vector<float> in(kMaxBlock, 0.25f);
    std::vector<float> out(kMaxBlock);
    constexpr int kBlocks = 40;
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t blocking = 0;
    {
        CAllocationCounter counter;
        for (int b = 0; b < kBlocks; ++b)
            convolver.Process(in.data(), out.data(), kMaxBlock);
        allocations = counter.GetCount();
        frees = counter.GetFreeCount();
        blocking = counter.GetLockCount() + counter.GetWaitCount();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    // Each block of 256 samples completes at most 256 / 64 tail steps, each with one wait and a
    // few locks of the pool's task.
    EXPECT_LE(blocking, static_cast<std::size_t>(kBlocks * (kMaxBlock / 64) * 4)) << kTailWait;
}

// The plug-in core's processor around a gain, as a host drives it: the host moves a parameter
// between blocks, and the blocks bring MIDI (passed through), silent or missing inputs, fewer outputs than
// announced and varying lengths. Each block takes the processing lock, and the notifications of
// changed parameters and refreshed outputs take their event providers' short locks.
constexpr const char* kPluginBlockLocks = "the processing lock and the parameters' event-provider locks";

TEST(ProcessAllocation, PluginCoreProcessorBlocksAllocateNothing)
{
    using namespace Vesk::Audio::Plugin;
    PluginTest::CUserFoldersFixture folders;
    CPackageInfo package{"Tarnwick Audio", "Tests", "Allocation"};
    TAudioPluginConfig<CSharedAudioPluginFilePathsNoCreate> config{&package};
    Vesk::TestSupport::CFakeTimerProvider timers;
    Vesk::TestSupport::CQueueInvoker modelThread;
    CAudioPluginCreationRecord record;
    record.dspCore = new CGain(CGain::Create{2, -60.0, 60.0, "%+.2f"});
    CAudioPluginInternalsServices services;
    services.timers = &timers;
    services.modelThread = &modelThread;
    CAudioPluginFromCore face(new CAudioPluginInternalsBase(record, config, "App", services));
    face.GetInternals().SetConnected(true);
    IAudioProcessor& processor = *face.GetProcessor();
    // As in the plug-in formats: the MIDI that MIDI control does not take goes on.
    face.GetCoreProcessor().SetMIDIThrough(true);
    ProcessSetup setup;
    setup.maxBlockSize = kMaxBlock;
    setup.mode = 2;
    setup.inputsCount = -1;
    setup.outputsCount = 2;
    processor.Prepare(setup, 48000.0);

    Block block(2, 2, kMaxBlock);
    block.FillSines();
    Block oneOutput(2, 1, kMaxBlock);
    Vesk::Audio::MIDI::CBufferMIDITarget midi(4);
    Vesk::Audio::MIDI::CMIDIEvent note;
    note.GetMutableData()[0] = 0x90;
    note.GetMutableData()[1] = 60;
    note.GetMutableData()[2] = 100;
    note.SetSize(3);
    (void)midi.ReceiveEvent(note);
    Vesk::Audio::MIDI::CBufferMIDITarget midiOut(8);

    constexpr int kBlocks = 40;
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t locks = 0;
    std::size_t waits = 0;
    for (int b = 0; b < kBlocks; ++b) {
        processor.SetParamValue(1, (b % 10) / 10.0);
        CProcessData data = b % 4 == 2 ? oneOutput.data : block.data;
        data.samplesCount = b % 5 == 4 ? kMaxBlock / 3 : kMaxBlock;
        data.midiInput = b % 3 == 0 ? &midi.GetEvents() : nullptr;
        midiOut.Clear();
        data.midiOutput = &midiOut;
        if (b % 7 == 3)
            data.inputs = nullptr;
        CAllocationCounter counter;
        processor.Process(data);
        allocations += counter.GetCount();
        frees += counter.GetFreeCount();
        locks += counter.GetLockCount();
        waits += counter.GetWaitCount();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    EXPECT_EQ(waits, 0u);
    EXPECT_LE(locks, static_cast<std::size_t>(kLocksPerBlock * kBlocks)) << kPluginBlockLocks;
}

// The pitch detector runs per sample on the audio thread, and its range may change there (with a
// parameter change): neither allocates, locks nor waits.
TEST(ProcessAllocation, PitchDetectorPushesAndRangeChangesAllocateNothing)
{
    CPitchDetectorSettings settings;
    CDecimationChain chains[2];
    CRunningAutocorrelation correlations[2];
    settings.Setup(48000.0, chains, correlations, 2);
    std::size_t allocations = 0;
    std::size_t blocking = 0;
    int readings = 0;
    {
        CAllocationCounter counter;
        for (int n = 0; n < 48000; ++n) {
            if (n % 6000 == 0)
                settings.ConfigureRange(48000.0, n / 6000 % 4, chains, 2);
            const double x = 0.5 * std::sin(0.05 * n);
            CPitchDetection detection;
            for (int c = 0; c < 2; ++c)
                readings += settings.Push(chains[c], correlations[c], c == 0 ? x : -x, detection) ? 1 : 0;
        }
        allocations = counter.GetCount() + counter.GetFreeCount();
        blocking = counter.GetLockCount() + counter.GetWaitCount();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(blocking, 0u);
    EXPECT_GT(readings, 0);
}

// The recorder's worker, held back until the counted blocks, opens its take and reports the
// audio it had to drop while they run: the path and the status reach the output texts without
// the heap, and without waiting for the lock the worker sets them under.
TEST(ProcessAllocation, RecorderTextsChangingDuringTheBlocksAllocateNothing)
{
    char folder[] = "/tmp/lumbra-rec-alloc-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    constexpr int kRecordBlock = 4096;
    {
        CFileRecorder::Create create;
        create.directory = folder;
        Vesk::TestSupport::CGatedFileRecorder recorder(create);
        CProcessSetup setup;
        setup.maxBlockSize = kRecordBlock;
        recorder.Setup(setup, 48000.0);
        CFilterProperties properties;
        properties.SetCountsFromFilter(recorder);
        properties.GetParamsValues().SetAt(0, 2.0); // "Record": "On"
        properties.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
        recorder.SetInputProperties(properties);
        Vesk::TestSupport::CTestStreams inputs(2, kRecordBlock);
        CProcessData data;
        data.inputs = &inputs;
        data.samplesCount = kRecordBlock;
        // More blocks than the hand-over keeps: the worker will drop some.
        for (int b = 0; b < 10; ++b)
            recorder.Process(data);
        (void)recorder.UpdateOutputData();
        ASSERT_STREQ(recorder.GetOutputStringsValues().GetAt(0), "");
        recorder.Open();

        std::size_t allocations = 0;
        std::size_t processLocks = 0;
        std::size_t textLocks = 0;
        std::size_t waits = 0;
        int blocks = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool reported = false;
        while (!reported && std::chrono::steady_clock::now() < deadline) {
            {
                CAllocationCounter counter;
                recorder.Process(data);
                allocations += counter.GetCount() + counter.GetFreeCount();
                processLocks += counter.GetLockCount();
                waits += counter.GetWaitCount();
            }
            {
                CAllocationCounter counter;
                (void)recorder.UpdateOutputData();
                allocations += counter.GetCount() + counter.GetFreeCount();
                textLocks += counter.GetLockCount();
                waits += counter.GetWaitCount();
            }
            ++blocks;
            const auto& texts = recorder.GetOutputStringsValues();
            reported = texts.GetAt(0)[0] != '\0' && std::strncmp(texts.GetAt(1), "Dropped ", 8) == 0;
            std::this_thread::yield();
        }
        ASSERT_TRUE(reported) << recorder.GetOutputStringsValues().GetAt(1);
        // The take is open: once the worker took what was buffered, its silence is counted on the
        // audio thread instead of handed over.
        for (int b = 0; b < 50; ++b, ++blocks) {
            CAllocationCounter counter;
            recorder.Process(data);
            allocations += counter.GetCount() + counter.GetFreeCount();
            processLocks += counter.GetLockCount();
            waits += counter.GetWaitCount();
            std::this_thread::yield();
        }
        EXPECT_EQ(allocations, 0u);
        EXPECT_EQ(waits, 0u);
        EXPECT_LE(processLocks, static_cast<std::size_t>(kLocksPerBlock * blocks)) << kHandOverLock;
        EXPECT_EQ(textLocks, 0u) << "the texts only try the worker's lock";
    }
    std::filesystem::remove_all(folder);
}

// A recorder that is off has no hand-over room: arming it and the blocks that follow, while its
// worker gives the room and opens the take, allocate nothing on the audio thread.
TEST(ProcessAllocation, ArmingARecorderThatHasNoRoomYetAllocatesNothing)
{
    char folder[] = "/tmp/lumbra-rec-arm-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    {
        CFileRecorder::Create create;
        create.directory = folder;
        CFileRecorder recorder(create);
        CProcessSetup setup;
        setup.maxBlockSize = 256;
        recorder.Setup(setup, 48000.0);
        CFilterProperties properties;
        properties.SetCountsFromFilter(recorder);
        properties.GetParamsValues().SetAt(0, 2.0); // "Record": "On"
        properties.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
        Vesk::TestSupport::CTestStreams inputs(2, 256);
        CProcessData data;
        data.inputs = &inputs;
        data.samplesCount = 256;
        std::size_t allocations = 0;
        std::size_t waits = 0;
        {
            CAllocationCounter counter;
            recorder.SetInputProperties(properties);
            allocations += counter.GetCount() + counter.GetFreeCount();
            waits += counter.GetWaitCount();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int blocks = 0;
        while ((!recorder.IsFileOpen() || blocks < 8) && std::chrono::steady_clock::now() < deadline) {
            CAllocationCounter counter;
            recorder.Process(data);
            allocations += counter.GetCount() + counter.GetFreeCount();
            waits += counter.GetWaitCount();
            ++blocks;
        }
        EXPECT_TRUE(recorder.IsFileOpen());
        EXPECT_EQ(allocations, 0u);
        EXPECT_EQ(waits, 0u);
    }
    std::filesystem::remove_all(folder);
}

TEST(ProcessAllocationCounter, SeesAllocationsOfThisThreadOnly)
{
    CAllocationCounter counter;
    NewAndDeleteOne();
    EXPECT_EQ(counter.GetCount(), 1u);
    EXPECT_EQ(counter.GetFreeCount(), 1u);
}

// malloc, calloc, realloc and free are seen, whoever calls them; so are the blocking calls.
TEST(ProcessAllocationCounter, SeesTheCLibraryAndBlockingCalls)
{
    std::mutex mutex;
    std::condition_variable condition;
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t locks = 0;
    std::size_t waits = 0;
    {
        CAllocationCounter counter;
        void* volatile block = std::malloc(16);
        block = std::realloc(block, 64);
        std::free(block);
        void* volatile zeroed = std::calloc(4, 4);
        std::free(zeroed);
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait_for(lock, std::chrono::milliseconds(1));
        allocations = counter.GetCount();
        frees = counter.GetFreeCount();
        locks = counter.GetLockCount();
        waits = counter.GetWaitCount();
    }
    EXPECT_GE(allocations, 3u);
    EXPECT_GE(frees, 2u);
    EXPECT_GE(locks, 1u);
    EXPECT_EQ(waits, 1u);

    // Another thread's work is not counted: it runs while this thread's counter is armed.
    std::atomic<int> stage{0};
    std::thread other([&] {
        while (stage.load() == 0)
            std::this_thread::yield();
        void* volatile block = std::malloc(8);
        std::free(block);
        std::lock_guard<std::mutex> lock(mutex);
        stage.store(2);
    });
    {
        CAllocationCounter counter;
        stage.store(1);
        while (stage.load() != 2)
            std::this_thread::yield();
        allocations = counter.GetCount();
        locks = counter.GetLockCount();
    }
    other.join();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(locks, 0u);
}

} // namespace
