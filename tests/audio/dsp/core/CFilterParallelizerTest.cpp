#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "tests/support/SignalReferences.h"
#include "tests/support/allocation/CHeapPeak.h"
#include "tests/support/dsp/CTestFilter.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/dsp/CTestLatencyFilter.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using Vesk::Audio::DSP::CFilterParallelizer;
using Vesk::Audio::DSP::CMultiCoreFilterParallelizer;
using Vesk::Audio::DSP::CProcessData;
using Vesk::Audio::DSP::CProcessSetup;
using Vesk::Audio::DSP::IFilter;
using Vesk::System::CWorkerThreadsPool;
using Vesk::TestSupport::CTestFilter;
using Vesk::TestSupport::CTestGainFilter;
using Vesk::TestSupport::CTestLatencyFilter;
using Vesk::TestSupport::CTestStreams;

constexpr int kBlock = 64;

// A child with some work in it: a one-pole filter with its own coefficient, so that children
// differ and the float sum depends on the order of addition. It sends one MIDI event a block
// carrying its id, and notes when it ran among all children.
class CWorkChild : public CTestFilter {
public:
    CWorkChild(int id, std::atomic<int>* clock) : CTestFilter(2, 2), m_id(id), m_clock(clock) {}
    IFilter* Clone() const override { return new CWorkChild(*this); }
    void Render(const CProcessData& data) override
    {
        if (m_clock != nullptr)
            ranAt = m_clock->fetch_add(1);
        const float a = 0.5f + 0.01f * float(m_id);
        for (int c = 0; c < data.outputs->GetCount(); ++c) {
            const auto& in = data.inputs->GetAt(c < data.inputs->GetCount() ? c : 0);
            float* out = data.outputs->GetAt(c).GetSamplesForWriting();
            for (int k = 0; k < data.samplesCount; ++k) {
                m_state[c] = a * m_state[c] + (1 - a) * Read(in, k) * float(m_id + 1) * 0.37f;
                out[k] = m_state[c];
            }
        }
        if (data.midiOutput != nullptr) {
            Vesk::Audio::MIDI::CMIDIEvent e;
            e.GetMutableData()[0] = 0x90;
            e.GetMutableData()[1] = static_cast<unsigned char>(m_id);
            data.midiOutput->ReceiveEvent(e);
        }
    }
    int ranAt = -1;

private:
    int m_id;
    std::atomic<int>* m_clock;
    float m_state[2] = {0, 0};
};

// Routes each child into the sum with weight (n + 1) for the n-th child of the block, and
// counts its calls.
class CSummingChild : public CTestFilter {
public:
    CSummingChild() : CTestFilter(2, 2) {}
    IFilter* Clone() const override { return new CSummingChild(*this); }
    void Process(const CProcessData& data) noexcept override
    {
        if (data.samplesCount < 0) {
            ++starts;
            m_call = 0;
            return;
        }
        ++childCalls;
        const float w = float(++m_call);
        for (int c = 0; c < data.outputs->GetCount(); ++c) {
            float* out = data.outputs->GetAt(c).GetSamplesForWriting();
            for (int k = 0; k < data.samplesCount; ++k)
                out[k] += w * Read(data.inputs->GetAt(c), k);
        }
    }
    int starts = 0;
    int childCalls = 0;

private:
    int m_call = 0;
};

using Vesk::TestSupport::Noise;

CProcessSetup MakeSetup(int block = kBlock)
{
    CProcessSetup setup;
    setup.maxBlockSize = block;
    return setup;
}

// Runs blocks of noise through a filter with 2 inputs and 2 outputs; returns every output sample.
std::vector<float> RunBlocks(IFilter& filter, int blocks, Vesk::Audio::MIDI::IMIDITarget* midi = nullptr)
{
    const std::vector<float> noise = Noise(size_t(blocks) * kBlock * 2, 99);
    std::vector<float> result;
    CTestStreams in(2, kBlock), out(2, kBlock);
    for (int b = 0; b < blocks; ++b) {
        for (int c = 0; c < 2; ++c)
            std::memcpy(in.Channel(c), noise.data() + (size_t(b) * 2 + c) * kBlock, kBlock * sizeof(float));
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        data.midiOutput = midi;
        filter.Process(data);
        for (int c = 0; c < 2; ++c)
            result.insert(result.end(), out.Read(c), out.Read(c) + kBlock);
    }
    return result;
}

template <class P>
void AddWorkChildren(P& p, int count, std::atomic<int>* clock = nullptr)
{
    for (int i = 0; i < count; ++i)
        p.AddFilter(new CWorkChild(i, clock), true);
}

TEST(FilterParallelizer, SumsChildrenAlignedOnTheLargestLatency)
{
    CFilterParallelizer p(2);
    p.AddFilter(new CTestLatencyFilter(2, 0), true);
    p.AddFilter(new CTestLatencyFilter(2, 10), true);
    p.Setup(MakeSetup(), 48000);
    EXPECT_EQ(p.GetLatency(), 10);
    EXPECT_EQ(p.GetChildLatency(1), 10);
    EXPECT_EQ(p.GetChildLatency(5), 0);
    const std::vector<float> y = RunBlocks(p, 4);
    const std::vector<float> x = Noise(4 * kBlock * 2, 99);
    // Both paths delayed by 10: the output is twice the input, 10 samples late.
    for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < kBlock; ++k) {
                const int t = b * kBlock + k - 10;
                const float want = t < 0 ? 0.0f : 2.0f * x[size_t((t / kBlock) * 2 + c) * kBlock + t % kBlock];
                ASSERT_FLOAT_EQ(y[size_t(b * 2 + c) * kBlock + k], want) << b << " " << c << " " << k;
            }
}

// A child's inputs follow the block: other streams, fewer channels (the missing one is silence
// of the block's length) and back again, on one thread and on workers.
TEST(FilterParallelizer, ChildInputsFollowTheBlockStreams)
{
    struct Block {
        int channels;
        int length;
        float value;
    };
    const Block blocks[] = {{2, kBlock, 1.0f}, {2, kBlock, 2.0f}, {1, 32, 3.0f}, {1, kBlock, 4.0f}, {2, kBlock, 1.0f}};
    CWorkerThreadsPool pool(2, 0.5f);
    CFilterParallelizer single(1);
    CMultiCoreFilterParallelizer multi(1, &pool);
    for (CFilterParallelizer* p : {&single, static_cast<CFilterParallelizer*>(&multi)}) {
        p->AddFilter(new CTestGainFilter(2), true);
        p->Setup(MakeSetup(), 48000);
        // Every block's streams stay alive to the end, so a stale mapping reads old values.
        std::vector<std::unique_ptr<CTestStreams>> inputs;
        for (const Block& block : blocks) {
            inputs.push_back(std::make_unique<CTestStreams>(block.channels, block.length));
            inputs.back()->FillAll(block.value);
            CTestStreams out(2, block.length);
            CProcessData data;
            data.inputs = inputs.back().get();
            data.outputs = &out;
            data.samplesCount = block.length;
            p->Process(data);
            for (int c = 0; c < 2; ++c) {
                const float want = c < block.channels ? block.value : 0.0f;
                for (int k = 0; k < block.length; ++k)
                    ASSERT_EQ(out.Read(c)[k], want) << block.value << " " << c << " " << k;
            }
        }
    }
}

namespace {

// Passes its inputs on and notes how many streams it was handed on each side.
class CHandedCountsChild : public CTestFilter {
public:
    CHandedCountsChild(int32_t inputs, int32_t outputs) : CTestFilter(inputs, outputs) {}
    IFilter* Clone() const override { return new CHandedCountsChild(*this); }
    void Render(const CProcessData& data) override
    {
        handedInputs = data.inputs != nullptr ? data.inputs->GetCount() : -1;
        handedOutputs = data.outputs != nullptr ? data.outputs->GetCount() : -1;
        CTestFilter::Render(data);
    }
    int32_t handedInputs = -2;
    int32_t handedOutputs = -2;
};

} // namespace

// The channel counts Setup read of each child hold for that child only: one put in since is
// handed its own, and the one before it its own again once it is back.
TEST(FilterParallelizer, AChildPutInSinceSetupIsHandedItsOwnChannels)
{
    CHandedCountsChild stereo(2, 2);
    CFilterParallelizer parallelizer(1);
    parallelizer.AddFilter(&stereo, false);
    parallelizer.Setup(MakeSetup(), 48000);
    CHandedCountsChild mono(1, 1);
    mono.Setup(MakeSetup(), 48000);
    CTestStreams in(2, kBlock), out(2, kBlock);
    in.FillAll(0.5f);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    for (CHandedCountsChild* child : {&mono, &stereo}) {
        parallelizer.GetItem(0).SetFilter(child, false);
        parallelizer.Process(data);
        EXPECT_EQ(child->handedInputs, child == &stereo ? 2 : 1);
        EXPECT_EQ(child->handedOutputs, child == &stereo ? 2 : 1);
        EXPECT_EQ(out.Read(1)[kBlock - 1], 0.5f);
    }
}

// The summing child is handed each child's outputs as they are in the block, then silence: a
// child put in since with fewer outputs, and the one before it back again.
TEST(FilterParallelizer, TheSummingChildReadsEachChildsOutputsOfTheBlock)
{
    CHandedCountsChild stereo(2, 2);
    CFilterParallelizer parallelizer(2);
    parallelizer.AddFilter(&stereo, false);
    parallelizer.AddSummingFilter(new CSummingChild, true);
    parallelizer.Setup(MakeSetup(), 48000);
    CHandedCountsChild mono(1, 1);
    mono.Setup(MakeSetup(), 48000);
    CTestStreams in(2, kBlock), out(2, kBlock);
    in.Fill(0, 0.5f);
    in.Fill(1, 0.25f);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    for (CHandedCountsChild* child : {&stereo, &mono, &mono, &stereo}) {
        if (parallelizer.GetChildFilter(0) != child)
            parallelizer.GetItem(0).SetFilter(child, false);
        parallelizer.Process(data);
        EXPECT_EQ(out.Read(0)[kBlock - 1], 0.5f);
        EXPECT_EQ(out.Read(1)[0], child == &stereo ? 0.25f : 0.0f);
    }
}

// A bypassed branch adds silence to the sum, so its bypass manager keeps no dry path: the
// managers are told before they are set up (each delay line would hold 8192 samples of room).
TEST(FilterParallelizer, BranchesWithABypassKeepNoDryPath)
{
    CFilterParallelizer p(8);
    for (int i = 0; i < 8; ++i) {
        p.AddFilter(new CTestGainFilter(2, 1.0), true);
        p.AddBypassParam(("Branch " + std::to_string(i)).c_str(), true);
    }
    Vesk::TestSupport::CHeapPeak heap;
    p.Setup(MakeSetup(), 48000);
    EXPECT_LT(heap.GetRise(), 8 * 2 * 8192 * int64_t{sizeof(float)} / 4);
}

// The sum must not depend on where the children ran: one thread, the pool, a pool without
// workers, and the multi-core class switched off all give the same bits.
TEST(FilterParallelizer, SameBitsOnOneThreadOnWorkersAndWithoutWorkers)
{
    constexpr int kChildren = 16;
    CFilterParallelizer single(kChildren);
    AddWorkChildren(single, kChildren);
    single.Setup(MakeSetup(), 48000);
    const std::vector<float> want = RunBlocks(single, 20);

    CWorkerThreadsPool workers(4, 0.5f);
    CWorkerThreadsPool none(0, 0.5f);
    for (CWorkerThreadsPool* pool : {&workers, &none}) {
        for (bool multiCore : {true, false}) {
            CMultiCoreFilterParallelizer p(kChildren, pool);
            AddWorkChildren(p, kChildren);
            p.multiCore = multiCore;
            p.Setup(MakeSetup(), 48000);
            const std::vector<float> got = RunBlocks(p, 20);
            ASSERT_EQ(got.size(), want.size());
            EXPECT_EQ(0, std::memcmp(got.data(), want.data(), want.size() * sizeof(float)))
                << (pool == &none ? "no workers" : "4 workers") << (multiCore ? ", multi-core" : ", off");
        }
    }
}

// A child's output map and stream lengths are set again only when they change: blocks of
// changing length, with "Multicore" switched between blocks (each child then writes to its own
// streams or to the shared scratch streams), give the bits of one thread.
TEST(MultiCoreFilterParallelizer, ChangingBlockLengthsAndMulticoreGiveTheBitsOfOneThread)
{
    constexpr int kChildren = 6;
    const int lengths[] = {kBlock, 17, kBlock, 1, 40, kBlock, kBlock, 3};
    const std::vector<float> noise = Noise(size_t(std::size(lengths)) * kBlock * 2, 7);
    const auto run = [&](IFilter& filter, CMultiCoreFilterParallelizer* toggled) {
        std::vector<float> result;
        for (size_t b = 0; b < std::size(lengths); ++b) {
            const int n = lengths[b];
            CTestStreams in(2, n), out(2, n);
            for (int c = 0; c < 2; ++c)
                std::memcpy(in.Channel(c), noise.data() + (b * 2 + size_t(c)) * kBlock, size_t(n) * sizeof(float));
            if (toggled != nullptr)
                toggled->multiCore = b % 3 != 1;
            CProcessData data;
            data.inputs = &in;
            data.outputs = &out;
            data.samplesCount = n;
            filter.Process(data);
            for (int c = 0; c < 2; ++c)
                result.insert(result.end(), out.Read(c), out.Read(c) + n);
        }
        return result;
    };
    CFilterParallelizer single(kChildren);
    AddWorkChildren(single, kChildren);
    single.Setup(MakeSetup(), 48000);
    const std::vector<float> want = run(single, nullptr);

    CWorkerThreadsPool pool(3, 0.5f);
    CMultiCoreFilterParallelizer p(kChildren, &pool);
    AddWorkChildren(p, kChildren);
    p.Setup(MakeSetup(), 48000);
    const std::vector<float> got = run(p, &p);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(0, std::memcmp(got.data(), want.data(), want.size() * sizeof(float)));
}

// On one thread and on workers (where each child is summed as soon as it and those before it
// are done): the summing child sees the active children once each, in child order.
TEST(FilterParallelizer, SummingChildSeesEveryActiveChildOnce)
{
    CWorkerThreadsPool workers(4, 0.5f);
    for (const bool multiCore : {false, true}) {
        SCOPED_TRACE(multiCore ? "on workers" : "one thread");
        std::unique_ptr<CFilterParallelizer> p;
        if (multiCore)
            p = std::make_unique<CMultiCoreFilterParallelizer>(4, &workers);
        else
            p = std::make_unique<CFilterParallelizer>(4);
        // The first child also gains 1, the second -1: summed out of order, the weights swap.
        p->AddFilter(new CTestGainFilter(2, 1.0), true);
        p->AddFilter(new CTestGainFilter(2, -1.0), true);
        p->AddFilter(new CTestGainFilter(2, 1.0), true);
        auto* summing = new CSummingChild;
        EXPECT_EQ(p->AddSummingFilter(summing, true), 3);
        p->Setup(MakeSetup(), 48000);
        p->SetActiveCount(2);
        const std::vector<float> y = RunBlocks(*p, 3);
        EXPECT_EQ(summing->starts, 3);
        EXPECT_EQ(summing->childCalls, 6) << "two active children, three blocks";
        // Children weighted 1 and 2 by the summing child: 1 x 1 + 2 x (-1).
        const std::vector<float> x = Noise(3 * kBlock * 2, 99);
        for (size_t i = 0; i < y.size(); ++i)
            ASSERT_FLOAT_EQ(y[i], -1.0f * x[i]);
    }
}

// The caller's outputs as a block hands them over: streams apart from the inputs, the inputs'
// own streams, streams longer than the block, one stream twice, and one stream more than the
// sums.
enum class EOutputs { Apart, InPlace, Longer, Twice, OneMore };

// Blocks of noise through a parallelizer, its outputs holding other samples before each block;
// returns every output sample and then every output's silent flag.
std::vector<float> RunIntoOutputs(IFilter& filter, EOutputs outputs, bool ifNeeded)
{
    constexpr int kBlocks = 5;
    const std::vector<float> noise = Noise(size_t(kBlocks) * kBlock * 2, 5);
    std::vector<float> result;
    for (int b = 0; b < kBlocks; ++b) {
        CTestStreams in(2, kBlock);
        for (int c = 0; c < 2; ++c)
            std::memcpy(in.Channel(c), noise.data() + (size_t(b) * 2 + c) * kBlock, kBlock * sizeof(float));
        CTestStreams out(outputs == EOutputs::OneMore ? 3 : 2, outputs == EOutputs::Longer ? 2 * kBlock : kBlock);
        out.FillAll(0.75f);
        CFilterParallelizer::StreamMap twice;
        twice.SetCount(2);
        twice.SetItem(0, &out, 0);
        twice.SetItem(1, &out, 0);
        CProcessData data;
        data.inputs = &in;
        data.outputs = outputs == EOutputs::InPlace ? static_cast<Vesk::Audio::DSP::IAudioStreams*>(&in)
                       : outputs == EOutputs::Twice ? static_cast<Vesk::Audio::DSP::IAudioStreams*>(&twice)
                                                    : &out;
        data.samplesCount = kBlock;
        if (ifNeeded)
            filter.ProcessIfNeeded(data);
        else
            filter.Process(data);
        const CTestStreams& written = outputs == EOutputs::InPlace ? in : out;
        for (int c = 0; c < written.GetCount(); ++c)
            result.insert(result.end(), written.Read(c), written.Read(c) + written.GetVector()[c].GetSamplesCount());
        for (int c = 0; c < written.GetCount(); ++c)
            result.push_back(written.GetVector()[c].IsSilent() ? 1.0f : 0.0f);
    }
    return result;
}

template <class P>
void AddSummedChildren(P& p)
{
    AddWorkChildren(p, 3);
    p.AddSummingFilter(new CSummingChild, true);
    p.Setup(MakeSetup(), 48000);
}

// On one thread the summing child adds the children straight into the caller's outputs where
// those take the sums, after every child has read the inputs; elsewhere it adds them into sums
// of the parallelizer's own that are copied there. Either way the outputs end as the copied sums
// of a run on workers leave them, bits and flags.
TEST(FilterParallelizer, SumsInTheCallersOutputsEndAsTheCopiedSums)
{
    const std::pair<EOutputs, const char*> cases[] = {{EOutputs::Apart, "apart"},
                                                      {EOutputs::InPlace, "in place"},
                                                      {EOutputs::Longer, "longer"},
                                                      {EOutputs::Twice, "one stream twice"},
                                                      {EOutputs::OneMore, "one more"}};
    CWorkerThreadsPool workers(3, 0.5f);
    for (const auto& [outputs, name] : cases) {
        for (const bool ifNeeded : {false, true}) {
            SCOPED_TRACE(std::string(name) + (ifNeeded ? ", if needed" : ""));
            CMultiCoreFilterParallelizer reference(4, &workers);
            AddSummedChildren(reference);
            const std::vector<float> want = RunIntoOutputs(reference, outputs, ifNeeded);
            CFilterParallelizer single(4);
            AddSummedChildren(single);
            CMultiCoreFilterParallelizer off(4, &workers);
            off.multiCore = false;
            AddSummedChildren(off);
            for (IFilter* filter : {static_cast<IFilter*>(&single), static_cast<IFilter*>(&off)}) {
                const std::vector<float> got = RunIntoOutputs(*filter, outputs, ifNeeded);
                ASSERT_EQ(got.size(), want.size());
                EXPECT_EQ(0, std::memcmp(got.data(), want.data(), want.size() * sizeof(float)))
                    << (filter == &off ? "multi-core off" : "single");
            }
        }
    }
}

TEST(FilterParallelizer, ActiveLimitZeroIsSilentUnlessIdlePassThrough)
{
    for (bool passThrough : {false, true}) {
        CFilterParallelizer p(2);
        p.AddFilter(new CTestGainFilter(2, 1.0), true);
        p.AddFilter(new CTestGainFilter(2, 1.0), true);
        p.SetIdlePassThrough(passThrough);
        p.Setup(MakeSetup(), 48000);
        p.SetActiveCount(0);
        EXPECT_EQ(p.GetActiveCount(), 0);
        EXPECT_EQ(p.GetTailSize(), 0);
        const std::vector<float> y = RunBlocks(p, 200); // well past the crossfade
        const std::vector<float> x = Noise(200 * kBlock * 2, 99);
        const size_t last = y.size() - kBlock;
        if (passThrough)
            EXPECT_FLOAT_EQ(y[last + 5], x[last + 5]) << "the input passes once the crossfade is over";
        else
            EXPECT_EQ(y[last + 5], 0.0f);
    }
}

TEST(FilterParallelizer, SetActiveCountResetsLeavingChildrenOnly)
{
    CFilterParallelizer p(3);
    auto* a = new CTestGainFilter(2, 1.0);
    auto* b = new CTestGainFilter(2, 1.0);
    auto* c = new CTestGainFilter(2, 1.0);
    p.AddFilter(a, true);
    p.AddFilter(b, true);
    p.AddFilter(c, true);
    p.Setup(MakeSetup(), 48000);
    const int before[] = {a->calls.reset, b->calls.reset, c->calls.reset};
    p.SetActiveCount(1);
    EXPECT_EQ(a->calls.reset, before[0]);
    EXPECT_EQ(b->calls.reset, before[1] + 1);
    EXPECT_EQ(c->calls.reset, before[2] + 1);
    p.SetActiveCount(3);
    EXPECT_EQ(b->calls.reset, before[1] + 1) << "coming back is no second reset";
    p.SetActiveCount(10);
    EXPECT_EQ(p.GetActiveCount(), 3);
}

// A child that leaves the active range between two blocks of one record runs no more blocks, but
// still follows the parameters a block changes.
TEST(FilterParallelizer, ChildrenBeyondTheActiveLimitOnlyFollowTheirParameters)
{
    CFilterParallelizer p(2);
    auto* resting = new CTestGainFilter(2, 1.0);
    p.AddFilter(new CTestGainFilter(2, 1.0), true);
    ASSERT_EQ(p.MapParam(0, 0), 0);
    p.AddFilter(resting, true);
    ASSERT_EQ(p.MapParam(1, 0), 1);
    CProcessSetup setup = MakeSetup();
    setup.reserveCount = 1;
    p.Setup(setup, 48000);

    Vesk::Audio::DSP::CFilterPropertiesVariations variations;
    variations.InitForFilter(p, 1);
    CTestStreams in(2, kBlock), out(2, kBlock);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    p.Process(data);
    p.SetActiveCount(1);
    const int restingBlocks = resting->calls.process;
    data.variations = &variations;
    for (int block = 1; block <= 2; ++block) {
        const double gain = 0.25 * block;
        for (auto* set : {&variations.GetStart(), &variations.GetEnd()}) {
            for (int param = 0; param < 2; ++param) {
                set->GetParamsValues().SetAt(param, gain);
                set->GetDirtyFlags(Vesk::Audio::DSP::kParamsKind).GetAt(param).SetDirty();
            }
        }
        variations.ComputeRamps(kBlock, nullptr, nullptr);
        p.Process(data);
        variations.Commit(true);
        EXPECT_DOUBLE_EQ(resting->GetGain(), gain) << "block " << block;
    }
    data.variations = nullptr;
    p.Process(data);
    EXPECT_EQ(resting->calls.process, restingBlocks);
}

// A child added between two set-ups gets commands of its own: the next block, of the same record
// and the same active limit as the last one before, runs them as it runs those of a fresh section.
TEST(FilterParallelizer, ASetUpWithAnAddedChildPreparesEveryCommandAgain)
{
    CFilterParallelizer p(3);
    p.AddFilter(new CTestGainFilter(2, 0.5), true);
    p.SetActiveCount(1);
    p.Setup(MakeSetup(), 48000);
    CTestStreams in(2, kBlock), out(2, kBlock);
    in.FillAll(1.0f);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    p.Process(data);
    ASSERT_FLOAT_EQ(out.Read(1)[kBlock - 1], 0.5f);

    auto* added = new CTestGainFilter(2, 0.25);
    p.AddFilter(added, true);
    p.Setup(MakeSetup(), 48000);
    out.FillAll(-1.0f);
    p.Process(data);
    for (int c = 0; c < 2; ++c)
        EXPECT_FLOAT_EQ(out.Read(c)[kBlock - 1], 0.5f) << "channel " << c;
    EXPECT_EQ(added->calls.process, 0) << "the added child, beyond the active limit, ran";
}

TEST(MultiCoreFilterParallelizer, DependenciesOrderChildrenAndCyclesAreRefused)
{
    constexpr int kChildren = 6;
    CWorkerThreadsPool workers(4, 0.5f);
    std::atomic<int> clock{0};
    CMultiCoreFilterParallelizer p(kChildren, &workers);
    AddWorkChildren(p, kChildren, &clock);
    EXPECT_FALSE(p.AddChildDependency(0, 1)) << "no tasks before the first set-up";
    p.Setup(MakeSetup(), 48000);
    EXPECT_TRUE(p.AddChildDependency(0, 1));
    EXPECT_TRUE(p.AddChildDependency(1, 2));
    EXPECT_FALSE(p.AddChildDependency(2, 0)) << "would close a cycle";
    EXPECT_FALSE(p.AddChildDependency(3, 3));
    EXPECT_FALSE(p.AddChildDependency(0, kChildren));
    EXPECT_TRUE(p.AddChildDependency(0, 1)) << "an existing dependency";
    for (int round = 0; round < 20; ++round) {
        RunBlocks(p, 1);
        auto* c0 = dynamic_cast<CWorkChild*>(p.GetChildFilter(0));
        auto* c1 = dynamic_cast<CWorkChild*>(p.GetChildFilter(1));
        auto* c2 = dynamic_cast<CWorkChild*>(p.GetChildFilter(2));
        ASSERT_LT(c0->ranAt, c1->ranAt);
        ASSERT_LT(c1->ranAt, c2->ranAt);
    }
    p.ClearChildDependencies();
    EXPECT_TRUE(p.AddChildDependency(2, 0)) << "allowed once the others are gone";
    RunBlocks(p, 2);
}

// A parallelizer that runs on workers has a worker for each child before its first block (the
// pool grew only as workers took runs, and a caller that took them all kept it at one); one that
// runs on one thread starts none.
TEST(MultiCoreFilterParallelizer, MultiCoreRoomComesWithAWorkerForEachChild)
{
    constexpr int kChildren = 5;
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "room prepared after the set-up" : "multi-core at set-up");
        CWorkerThreadsPool workers(8, 0.5f);
        CMultiCoreFilterParallelizer p(kChildren, &workers);
        AddWorkChildren(p, kChildren);
        p.multiCore = !prepared;
        p.Setup(MakeSetup(), 48000);
        if (prepared) {
            EXPECT_EQ(workers.GetThreadCount(), 1) << "the first task's worker only";
            p.PrepareMultiCoreRoom();
            ASSERT_TRUE(p.AdoptMultiCoreRoom());
            p.multiCore = true;
        }
        EXPECT_EQ(workers.GetThreadCount(), kChildren);
        RunBlocks(p, 2);
    }
}

// Notes the cache lines of the outputs it wrote in its last block.
class CLineProbeChild : public CWorkChild {
public:
    static constexpr int kStreams = 2;
    struct SLines {
        uintptr_t first = 0;
        uintptr_t last = 0;
    };

    using CWorkChild::CWorkChild;
    IFilter* Clone() const override { return new CLineProbeChild(*this); }
    void Render(const CProcessData& data) override
    {
        CWorkChild::Render(data);
        for (int c = 0; c < kStreams && c < data.outputs->GetCount(); ++c) {
            const auto& stream = data.outputs->GetAt(c);
            const auto begin = reinterpret_cast<uintptr_t>(stream.GetSamples());
            const auto end = begin + static_cast<uintptr_t>(stream.GetSamplesCount()) * sizeof(float);
            lines[c] = SLines{begin / 64, (end - 1) / 64};
        }
    }
    SLines lines[kStreams];
};

// Each child's worker writes its outputs at every block: no line of them may hold another
// child's outputs (nor another output of the same child), whether the room came with the set-up
// or was prepared after it.
TEST(MultiCoreFilterParallelizer, ChildrenOnWorkersWriteOutputsOnLinesOfTheirOwn)
{
    constexpr int kChildren = 6;
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "room prepared after the set-up" : "multi-core at set-up");
        CWorkerThreadsPool workers(kChildren, 0.5f);
        CMultiCoreFilterParallelizer p(kChildren, &workers);
        std::vector<CLineProbeChild*> children;
        for (int i = 0; i < kChildren; ++i) {
            children.push_back(new CLineProbeChild(i, nullptr));
            p.AddFilter(children.back(), true);
        }
        p.multiCore = !prepared;
        p.Setup(MakeSetup(), 48000);
        if (prepared) {
            p.PrepareMultiCoreRoom();
            ASSERT_TRUE(p.AdoptMultiCoreRoom());
            p.multiCore = true;
        }
        RunBlocks(p, 1);
        std::vector<CLineProbeChild::SLines> written;
        for (const CLineProbeChild* child : children)
            written.insert(written.end(), std::begin(child->lines), std::end(child->lines));
        for (size_t a = 0; a < written.size(); ++a) {
            ASSERT_NE(written[a].first, 0u) << "output " << a << " not written";
            for (size_t b = a + 1; b < written.size(); ++b)
                EXPECT_TRUE(written[a].last < written[b].first || written[b].last < written[a].first)
                    << "outputs " << a << " and " << b << " share a line";
        }
    }
}

// Children send MIDI from worker threads into a target that takes no lock; the parallelizer
// collects it per child and delivers it in child order on the calling thread.
TEST(MultiCoreFilterParallelizer, ChildMIDIArrivesInChildOrder)
{
    constexpr int kChildren = 8;
    CWorkerThreadsPool workers(4, 0.5f);
    CMultiCoreFilterParallelizer p(kChildren, &workers);
    AddWorkChildren(p, kChildren);
    p.Setup(MakeSetup(), 48000);
    p.SetActiveCount(6);
    Vesk::Audio::MIDI::CBufferMIDITarget target(64);
    for (int round = 0; round < 10; ++round) {
        target.Clear();
        RunBlocks(p, 1, &target);
        ASSERT_EQ(target.GetCount(), 6);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(target.GetAt(i).GetData()[1], i);
    }
}

// The order in which a block's children end: child i renders only in its turn rank[i] of the
// block, and renders its whole block then (so a mix taken before its end finds last block's
// samples). A turn not reached within the deadline is noted and let go, so a broken run fails
// instead of hanging.
struct SEndOrder {
    std::vector<int> rank;
    std::atomic<int> turn{0};
    std::atomic<bool> overdue{false};
};

class COrderedChild : public CWorkChild {
public:
    COrderedChild(int id, SEndOrder* order, bool silent) : CWorkChild(id, nullptr), m_order(order), m_silent(silent), m_id(id) {}
    IFilter* Clone() const override { return new COrderedChild(*this); }
    void Render(const CProcessData& data) override
    {
        const int turn = m_order != nullptr ? m_blocks * int(m_order->rank.size()) + m_order->rank[size_t(m_id)] : 0;
        ++m_blocks;
        if (m_order != nullptr)
            WaitForTurn(turn);
        CWorkChild::Render(data);
        if (m_silent) {
            for (int c = 0; c < data.outputs->GetCount(); ++c)
                std::memset(data.outputs->GetAt(c).GetSamplesForWriting(), 0, size_t(data.samplesCount) * sizeof(float));
        }
        if (m_order != nullptr)
            m_order->turn.fetch_add(1, std::memory_order_acq_rel);
    }

private:
    void WaitForTurn(int turn) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_order->turn.load(std::memory_order_acquire) != turn) {
            if (std::chrono::steady_clock::now() > deadline) {
                m_order->overdue.store(true);
                return;
            }
            std::this_thread::yield();
        }
    }

    SEndOrder* m_order;
    bool m_silent;
    int m_id;
    int m_blocks = 0;
};

// Each child is mixed as soon as it and those before it have ended, while later ones still run:
// whatever order the children end in (the calling thread's own child, the last, first or last of
// all; the first child ending before the calling thread has triggered the others), and with a
// silent child, the sums keep the bits of one thread.
TEST(MultiCoreFilterParallelizer, ChildrenEndingInAnyOrderGiveTheBitsOfOneThread)
{
    constexpr int kChildren = 6;
    constexpr int kSilent = 3;
    const auto addChildren = [](CFilterParallelizer& p, SEndOrder* order) {
        for (int i = 0; i < kChildren; ++i)
            p.AddFilter(new COrderedChild(i, order, i == kSilent), true);
    };
    CFilterParallelizer single(kChildren);
    addChildren(single, nullptr);
    single.Setup(MakeSetup(), 48000);
    const std::vector<float> want = RunBlocks(single, 6);

    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {5, 0, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 0}, {2, 4, 0, 5, 1, 3}};
    CWorkerThreadsPool workers(kChildren, 0.5f);
    for (const std::vector<int>& rank : orders) {
        SCOPED_TRACE(::testing::PrintToString(rank));
        SEndOrder order;
        order.rank = rank;
        CMultiCoreFilterParallelizer p(kChildren, &workers);
        addChildren(p, &order);
        p.Setup(MakeSetup(), 48000);
        const std::vector<float> got = RunBlocks(p, 6);
        ASSERT_FALSE(order.overdue.load()) << "a child waited for a turn that never came";
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(0, std::memcmp(got.data(), want.data(), want.size() * sizeof(float)));
    }
}

TEST(FilterParallelizer, CloneKeepsSettingsButNotBuffers)
{
    CWorkerThreadsPool none(0, 0.5f);
    CMultiCoreFilterParallelizer p(3, &none);
    AddWorkChildren(p, 2);
    p.AddSummingFilter(new CSummingChild, true);
    p.SetActiveCount(1);
    p.multiCore = false;
    std::unique_ptr<IFilter> copy(p.Clone());
    auto& clone = dynamic_cast<CMultiCoreFilterParallelizer&>(*copy);
    EXPECT_EQ(clone.GetActiveCount(), 1);
    EXPECT_EQ(clone.GetSummingIndex(), 2);
    EXPECT_FALSE(clone.multiCore);
    clone.Setup(MakeSetup(), 48000);
    p.Setup(MakeSetup(), 48000);
    EXPECT_EQ(RunBlocks(clone, 3), RunBlocks(p, 3));
}

} // namespace
