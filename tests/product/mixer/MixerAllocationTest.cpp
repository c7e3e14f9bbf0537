// The summers' and the selector's per-block paths (parameter changes, blocks of every size, the
// summing protocol of a parallel section, delay lines read and written) run without touching the
// heap or taking a lock once set up. So do the sub-mixer's strips with solo switching on every
// block, the bus chain's send logic with the multi-channel mode and its inputs changing, and a
// parallel section summing into the block's outputs or, for a block they do not take, into its
// own sums.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CMIDIRouter.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraLatencyFilter.h"
#include "product/mixer/CLumbraMultiChSelector.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CMultiBusSummer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using Vesk::TestSupport::CAllocationCounter;

namespace {

constexpr int kMaxBlock = 256;
// Every strip's recorder takes its hand-over buffer's short lock for the block's push and, when
// "Arm" changes, for the property hand-over at the start and the end of the block.
constexpr const char* kRecorderHandOverLock = "the strips' recorders' hand-over lock";
constexpr int kLocksPerStripBlock = 3;

// The set-up the plug-in core gives: its property changes come with room for two ramp orders.
CProcessSetup CoreSetup()
{
    CProcessSetup setup = StripFilterTest::MakeSetup(kMaxBlock);
    setup.reserveCount = 2;
    return setup;
}

// A filter set up for the test, with what it reads kept alive beside it; block runs one block
// the way the filter's owner does.
struct Subject {
    // The sub-mixer's recordings folder lies in a private documents folder.
    std::unique_ptr<Vesk::TestSupport::CTempFolder> documents;
    std::unique_ptr<Vesk::TestSupport::CScopedEnvironment> documentsVariable;
    // Outlives the filter whose strips route MIDI through it.
    std::unique_ptr<Vesk::Audio::MIDI::CMIDIRouter> router;
    std::unique_ptr<IFilter> filter;
    std::unique_ptr<CircularBufferFilter<float>> source;
    std::function<void(const CProcessData&)> block;
};

Subject Summer()
{
    Subject subject;
    auto* summer = new CMultiBusSummer(2, 8, 2, 1, true);
    subject.filter.reset(summer);
    summer->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    subject.block = [summer](const CProcessData& data) {
        CProcessData start;
        start.samplesCount = -1;
        summer->Process(start);
        for (int i = 0; i < 8; ++i) {
            CProcessData child = data;
            child.variations = i == 0 ? data.variations : nullptr;
            if (i % 2 == 0)
                summer->ProcessIfNeeded(child);
            else
                summer->Process(child);
        }
    };
    return subject;
}

Subject LatencySummer()
{
    Subject subject;
    auto* filter = new CLumbraLatencyFilter(2, 2);
    subject.filter.reset(filter);
    filter->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    filter->SetLatency(1500);
    subject.block = [filter](const CProcessData& data) { filter->Process(data); };
    return subject;
}

Subject Selector()
{
    Subject subject;
    subject.source = std::make_unique<CircularBufferFilter<float>>(2, 10.0);
    subject.source->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    auto* selector = new CLumbraMultiChSelector(8, 2);
    subject.filter.reset(selector);
    for (int k = 0; k < 8; ++k)
        selector->SetSourceLines(k, k == 5 ? nullptr : &subject.source->GetRings());
    selector->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    selector->SetActiveSourcesCount(8);
    selector->SetSourceEnabled(3, false);
    CircularBufferFilter<float>* source = subject.source.get();
    subject.block = [selector, source](const CProcessData& data) {
        CProcessData feed = data;
        feed.outputs = data.inputs;
        feed.variations = nullptr;
        source->Process(feed);
        for (int k = 0; k < 8; ++k) {
            selector->SetSourceDelay(k, 100 * k);
            for (int c = 0; c < 2; ++c)
                selector->SetTapReadPosition(k, c, source->GetRings()[0].GetWritePosition() - data.samplesCount);
        }
        selector->Process(data);
    };
    return subject;
}

// A section as the mixer builds one, its children run on this thread. The shorter block's outputs
// are longer than it, so that block is summed apart and copied.
Subject SummedSection()
{
    Subject subject;
    auto* section = new CMultiCoreFilterParallelizer(4, Vesk::System::CWorkerThreadsPool::GetSharedPool());
    subject.filter.reset(section);
    section->multiCore = false;
    for (int i = 0; i < 3; ++i)
        section->AddFilter(new CLumbraLatencyFilter(2, 2), true);
    section->AddSummingFilter(new CMultiBusSummer(2, 3, 2, 0, true), true);
    section->Setup(CoreSetup(), 48000.0);
    subject.block = [section](const CProcessData& data) { section->Process(data); };
    return subject;
}

void UsePrivateDocuments(Subject& subject)
{
    subject.documents = std::make_unique<Vesk::TestSupport::CTempFolder>();
    subject.documentsVariable =
        std::make_unique<Vesk::TestSupport::CScopedEnvironment>("XDG_DOCUMENTS_DIR", subject.documents->GetPath().c_str());
}

// The strips run on this thread: the worker hand-over of the multi-core run has its own
// allocation test with the parallelizers.
Subject SubMixer()
{
    Subject subject;
    UsePrivateDocuments(subject);
    subject.router = std::make_unique<Vesk::Audio::MIDI::CMIDIRouter>(18, false);
    auto* mixer = new CLumbraSubMixer(subject.router.get(), 2, 73, "B1");
    subject.filter.reset(mixer);
    mixer->multiCore = false;
    mixer->Setup(CoreSetup(), 48000.0);
    mixer->SetActiveCount(8);
    subject.block = [mixer](const CProcessData& data) {
        mixer->Process(data);
        mixer->UpdateOutputParams();
    };
    return subject;
}

Subject BusChain()
{
    Subject subject;
    UsePrivateDocuments(subject);
    subject.router = std::make_unique<Vesk::Audio::MIDI::CMIDIRouter>(18, false);
    auto* chain = new CCustomLumbraFilterChain(13, 2);
    subject.filter.reset(chain);
    subject.source = std::make_unique<CircularBufferFilter<float>>(2, 10.0);
    subject.source->Setup(StripFilterTest::MakeSetup(kMaxBlock), 48000.0);
    auto* summer = new CLumbraLatencyFilter(2, 4);
    chain->SetSummer(summer, chain->AddFilter(summer, true));
    auto* selector = new CLumbraMultiChSelector(8, 2);
    for (int k = 0; k < 8; ++k)
        selector->SetSourceLines(k, &subject.source->GetRings());
    chain->SetSelector(selector, chain->AddFilter(selector, true));
    auto* mixer = new CLumbraSubMixer(subject.router.get(), 2, 73, "B1");
    mixer->multiCore = false;
    chain->AddSubMixer(mixer, true);
    chain->AddSendParams(nullptr, "B1 ");
    chain->Setup(CoreSetup(), 48000.0);
    for (int k = 0; k < 8; ++k)
        chain->SetSourceDelay(k, 10 * k);
    chain->SetCompensation(64);
    subject.block = [chain](const CProcessData& data) { chain->Process(data); };
    return subject;
}

struct Row {
    const char* label;
    std::function<Subject()> make;
    // Null: no lock at all; otherwise the one lock allowed, at most locksPerBlock a block.
    const char* allowedLock = nullptr;
    int locksPerBlock = 0;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.label;
}

class MixerAllocationTest : public testing::TestWithParam<Row> {};

TEST_P(MixerAllocationTest, BlocksAfterSetupAllocateNothing)
{
    Subject subject = GetParam().make();
    IFilter& filter = *subject.filter;
    const int inputs = filter.GetProcessInfo().GetInputs().GetCount();
    const int outputs = filter.GetProcessInfo().GetOutputs().GetCount();
    const int params = filter.GetInputParamsInfo().GetCount();
    Block block(inputs, outputs, kMaxBlock);
    block.FillSines();
    CFilterProperties properties;
    properties.InitFromFilterDefaults(filter);
    // Strings and slot contents are set from the main thread (a file name, a plug-in loaded).
    for (int kind : {kStringsKind, kCustomPropertiesKind})
        for (int i = 0; i < properties.GetDirtyFlags(kind).GetCount(); ++i)
            properties.GetDirtyFlags(kind).GetAt(i).ClearDirty();
    CFilterPropertiesVariations variations;
    variations.SetupForFilter(filter, 2);

    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t locks = 0;
    {
        CAllocationCounter counter;
        filter.SetInputProperties(properties);
        for (int b = 0; b < 6; ++b) {
            for (int i = 0; i < params; ++i) {
                const auto& info = filter.GetInputParamsInfo().GetAt(i);
                variations.GetEnd().GetParamsValues().SetAt(i, (b + i) % 2 == 0 ? info.GetMin() : info.GetMax());
                variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
            }
            const int samples = b == 3 ? kMaxBlock / 3 : kMaxBlock;
            variations.ComputeRamps(samples, nullptr, nullptr);
            CProcessData data = block.data;
            data.samplesCount = samples;
            data.variations = &variations;
            subject.block(data);
            variations.Commit(true);
        }
        allocations = counter.GetCount();
        frees = counter.GetFreeCount();
        locks = counter.GetLockCount() + counter.GetWaitCount();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    const Row& row = GetParam();
    if (row.allowedLock != nullptr)
        // Six blocks and the first full set of properties.
        EXPECT_LE(locks, static_cast<std::size_t>(row.locksPerBlock * 7)) << row.allowedLock;
    else
        EXPECT_EQ(locks, 0u);
}

INSTANTIATE_TEST_SUITE_P(Filters, MixerAllocationTest,
                         testing::Values(Row{"MultiBusSummer", Summer}, Row{"LatencySummer", LatencySummer},
                                         Row{"MultiChSelector", Selector},
                                         Row{"SubMixer", SubMixer, kRecorderHandOverLock, 8 * kLocksPerStripBlock},
                                         Row{"BusChain", BusChain}, Row{"SummedSection", SummedSection}),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.label); });

} // namespace
