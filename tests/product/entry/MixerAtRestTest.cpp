// The program's own mixer core at rest: built and prepared as the standalone program builds it,
// fed a tone and then silence. Once the tails are over, a silent block runs only the filters
// that must run on silence (the active bus's sender and receiver, and the summing of their
// section); everything else is asked and skipped, and the meters read their floor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CAggregateFilter.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/ProcessSetup.h"
#include "product/entry/ProductEntry.h"
#include "product/mixer/CMultiBusSummer.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using Vesk::Audio::DSP::CAggregateFilter;
using Vesk::Audio::DSP::CBaseCoreDSPFilter;
using Vesk::Audio::DSP::CProcessData;
using Vesk::Audio::DSP::IFilter;
using Vesk::Audio::DSP::Filters::CPeakMeter;

constexpr int kChannels = 16;
constexpr int kBlock = 256;
constexpr double kRate = 48000.0;
// Longer than any tail of the default mixer (a meter's fall is capped at 10 s).
constexpr int kRestBlocks = static_cast<int>(12.0 * kRate / kBlock);

void ForEachLeaf(IFilter& filter, const std::function<void(CBaseCoreDSPFilter&)>& visit)
{
    if (auto* aggregate = dynamic_cast<CAggregateFilter*>(&filter)) {
        for (int32_t i = 0; i < aggregate->GetChildrenCount(); ++i)
            if (IFilter* child = aggregate->GetChildFilter(i))
                ForEachLeaf(*child, visit);
    } else if (auto* leaf = dynamic_cast<CBaseCoreDSPFilter*>(&filter)) {
        visit(*leaf);
    }
}

class MixerAtRest : public testing::Test {
protected:
    MixerAtRest()
        : m_documents("XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str()),
          m_config("XDG_CONFIG_HOME", m_folder.Sub("config").c_str())
    {
        (void)ProductEntry::RegisterProductFactory();
        Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
        mixer = ProductEntry::CreateDSPFilter();
        record.dspCore = mixer;
        record.outputRefreshRate = ProductEntry::GetDefaultOutputRefreshRate();
        record.productInfo = &ProductEntry::GetProductInfo();
        record.packageInfo = &m_packageInfo;
        ProductEntry::InitIOFeatures(record.features);
        core = std::make_unique<Vesk::Audio::Plugin::CAudioPluginFromCore>(
            new Vesk::Audio::Plugin::CAudioPluginInternals(record, "Lumbra"));
        Vesk::Audio::Plugin::ProcessSetup setup;
        setup.leading = false;
        setup.maxBlockSize = kBlock;
        setup.mode = 0;
        setup.inputsCount = kChannels;
        setup.outputsCount = kChannels;
        core->GetProcessor()->Prepare(setup, kRate);
        core->GetProcessor()->Start();
        block.inputs = &inputs;
        block.outputs = &outputs;
        block.samplesCount = kBlock;
    }
    ~MixerAtRest() override { core->GetProcessor()->Stop(); }

    // A -12 dBFS tone on every input.
    void RunTone(int blocks)
    {
        for (int b = 0; b < blocks; ++b) {
            for (int c = 0; c < kChannels; ++c)
                for (int i = 0; i < kBlock; ++i)
                    inputs.Channel(c)[i] = 0.25f * static_cast<float>(std::sin(0.05 * (b * kBlock + i)));
            core->GetProcessor()->Process(block);
        }
    }
    void RunSilence(int blocks)
    {
        for (int c = 0; c < kChannels; ++c)
            inputs.GetVector()[c].SetSilent(true);
        for (int b = 0; b < blocks; ++b)
            core->GetProcessor()->Process(block);
    }
    // The leaves the last block ran: through Process (whose last call was one), or on silence
    // because they asked to. Leaves of inactive strips and busses are never called.
    std::vector<CBaseCoreDSPFilter*> LeavesThatRan()
    {
        CProcessData silent;
        silent.samplesCount = kBlock;
        std::vector<CBaseCoreDSPFilter*> ran;
        ForEachLeaf(*mixer, [&](CBaseCoreDSPFilter& leaf) {
            if (leaf.IsInputSilent() ? leaf.NeedsProcessing(silent) : leaf.HasProcessedInput())
                ran.push_back(&leaf);
        });
        return ran;
    }

    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents;
    Vesk::TestSupport::CScopedEnvironment m_config;
    Vesk::Audio::Plugin::CPackageInfo m_packageInfo = ProductEntry::GetPackageInfo();
    IFilter* mixer = nullptr;
    std::unique_ptr<Vesk::Audio::Plugin::CAudioPluginFromCore> core;
    Vesk::TestSupport::CTestStreams inputs{kChannels, kBlock};
    Vesk::TestSupport::CTestStreams outputs{kChannels, kBlock};
    CProcessData block;
};

// Headless, and with an editor connected (its meters then measure rather than reset).
class MixerAtRestShownOrNot : public MixerAtRest, public testing::WithParamInterface<bool> {};

TEST_P(MixerAtRestShownOrNot, AfterTheTailsOnlyWhatMustRunOnSilenceRuns)
{
    core->GetInternals().SetConnected(GetParam());
    RunTone(40);
    EXPECT_GT(LeavesThatRan().size(), 20u);
    RunSilence(kRestBlocks);
    {
        // The blocks at rest allocate nothing either.
        Vesk::TestSupport::CAllocationCounter counter;
        RunSilence(8);
        EXPECT_EQ(counter.GetCount() + counter.GetFreeCount(), 0u);
    }
    const std::vector<CBaseCoreDSPFilter*> ran = LeavesThatRan();
    for (CBaseCoreDSPFilter* leaf : ran)
        EXPECT_TRUE(leaf->IsGenerating() || dynamic_cast<Vesk::Audio::DSP::Filters::CMultiBusSummer*>(leaf) != nullptr)
            << leaf->GetProductInfo().GetName() << " ran on silence";
    for (int c = 0; c < kChannels; ++c)
        EXPECT_TRUE(std::fabs(outputs.Read(c)[kBlock - 1]) < 1e-10f || outputs.GetAt(c).IsSilent()) << c;
}

INSTANTIATE_TEST_SUITE_P(Editor, MixerAtRestShownOrNot, testing::Bool());

TEST_F(MixerAtRest, MetersFallToTheirFloorWhileTheMixerSkips)
{
    core->GetInternals().SetConnected(true);
    RunTone(40);
    std::vector<CPeakMeter*> meters;
    ForEachLeaf(*mixer, [&](CBaseCoreDSPFilter& leaf) {
        if (auto* meter = dynamic_cast<CPeakMeter*>(&leaf))
            meters.push_back(meter);
    });
    ASSERT_FALSE(meters.empty());
    // "Peak" of the first channel of each meter, and its floor.
    auto peak = [](CPeakMeter& meter, double& floor) {
        (void)meter.UpdateOutputParams();
        const bool own = meter.GetOutputParamsInfo().GetCount() > 0;
        floor = own ? meter.GetOutputParamsInfo().GetAt(0).GetMin() : meter.GetPrivateOutputParamsInfo().GetAt(0).GetMin();
        return own ? meter.GetOutputParamsValues().GetAt(0) : meter.GetPrivateOutputParamsValues().GetAt(0);
    };
    int lit = 0;
    for (CPeakMeter* meter : meters) {
        double floor = 0.0;
        lit += peak(*meter, floor) > floor + 1.0 ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
    RunSilence(kRestBlocks);
    for (CPeakMeter* meter : meters) {
        double floor = 0.0;
        EXPECT_EQ(peak(*meter, floor), floor);
        EXPECT_FALSE(meter->HasProcessedInput() && !meter->IsInputSilent());
    }
}

} // namespace
