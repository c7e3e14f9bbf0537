#include "product/effects/CSimplePhaser.h"

#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

enum EParam {
    kIntensityParam,
    kDepthParam,
    kRateParam,
    kSyncRateParam,
    kSpreadParam,
    kFeedbackParam,
    kMixParam,
    kSyncParam,
    kDephaseParam,
    kGainParam,
    kParamsCount
};

const CBaseCoreDSPFilter::ParamInfos& PhaserParams()
{
    static const CBaseCoreDSPFilter::ParamInfos table = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(kParamsCount, true);
        items[kIntensityParam] = MakePercentParamInfo("Intensity", 0.0, 100.0, 50.0, "%.0f");
        items[kDepthParam] = MakePercentParamInfo("Depth", 0.0, 100.0, 50.0, "%.0f");
        items[kRateParam] = ModulationLFO::MakeRateParamInfo(5.0);
        items[kSyncRateParam] = MakeSyncRateParamInfo();
        items[kSpreadParam] = MakePercentParamInfo("Spread", 0.0, 100.0, 0.0, "%.0f");
        items[kFeedbackParam] = MakePercentParamInfo("Feedback", 0.0, 100.0, 0.0, "%.0f");
        items[kMixParam] = MakePercentParamInfo("Dry-Wet", 0.0, 100.0, 50.0, "%.0f");
        items[kSyncParam] = MakeSwitchParamInfo("Sync", kParamBoolean, false);
        items[kDephaseParam] = MakePercentParamInfo("Dephase", 0.0, 100.0, 0.0, "%.0f");
        items[kGainParam] = MakeOutputGainParamInfo();
        return list;
    }();
    return table;
}

// One all-pass stage on input s; a tiny result is stored as 0.
inline double RunStage(double& inputMemory, double& outputMemory, double a, double s)
{
    const double out = FlushTinyDouble(inputMemory + a * (outputMemory - s));
    outputMemory = out;
    inputMemory = s;
    return out;
}

} // namespace

CSimplePhaser::CSimplePhaser(const Config& config) : TModulationEffect(config.channels)
{
    AssignParamInfos(m_inputParams, PhaserParams());
}

const IConstFilterProductInfo& CSimplePhaser::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Phaser", "1.1", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

void CSimplePhaser::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    m_channels.resize(static_cast<size_t>(processed));
    for (auto& channel : m_channels)
        channel.lfo.FillSine(-1.0f, 1.0f);
}

void CSimplePhaser::ClearChains() noexcept
{
    for (auto& channel : m_channels) {
        channel.feedbackMemory = 0.0;
        for (int j = 0; j < kMaxStages; ++j) {
            channel.inputs[j] = 0.0;
            channel.outputs[j] = 0.0;
        }
    }
}

void CSimplePhaser::OnReset()
{
    ClearChains();
    for (auto& channel : m_channels)
        channel.lfo.SetPhaseFromSamples(0);
    m_sync.Reset();
}

void CSimplePhaser::OnProcessSkipped(int32_t samplesCount) noexcept
{
    ClearChains();
    for (auto& channel : m_channels)
        channel.lfo.Advance(samplesCount);
}

void CSimplePhaser::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    set[kStagesSlot] = ValueAt(values, kIntensityParam) * 0.32;
    set[kDepthSlot] = ValueAt(values, kDepthParam) * 0.01;
    set[kRateSlot] = ValueAt(values, kRateParam);
    set[kSyncRateSlot] = ValueAt(values, kSyncRateParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kFeedbackSlot] = ValueAt(values, kFeedbackParam) * 0.01;
    set[kMixSlot] = ValueAt(values, kMixParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    set[kDephaseSlot] = ValueAt(values, kDephaseParam) * -0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CSimplePhaser::Recompute() noexcept
{
    const double* set = m_sets[0];
    const double frequency = LFOFrequency();
    // Held below 1: every stage passes DC at gain 1, so a loop gain of 1 would integrate.
    m_feedback = std::fmax(-kMaxLoopGain, std::fmin(kMaxLoopGain, set[kFeedbackSlot]));
    if (std::isnan(m_feedback))
        m_feedback = 0.0;
    const double stages = set[kStagesSlot];
    int whole = 0;
    double fraction = 0.0;
    if (stages >= kMaxStages) {
        whole = kMaxStages;
    } else if (stages > 0.0) {
        whole = static_cast<int>(stages);
        fraction = stages - whole;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i) {
        CChannelState& channel = m_channels[static_cast<size_t>(i)];
        if (m_sampleRate != 0.0)
            PlaceLFO(channel.lfo, i, frequency, ModulationLFO::ESpreadPrecision::kSingleProduct);
        channel.wholeStages = whole;
        channel.fraction = fraction;
    }
}

void CSimplePhaser::ProcessFrame(double* frame) noexcept
{
    const double shift = SyncShift();
    const double* set = m_sets[0];
    const double depth = set[kDepthSlot];
    const double mix = set[kMixSlot];
    const double gain = set[kGainSlot];
    for (int32_t c = 0; c < m_processed; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(c)];
        const double a = depth * ModulationLFO::Read(channel.lfo, shift);
        const double x = frame[c];
        double s = FlushTinyDouble(x + m_feedback * channel.feedbackMemory);
        for (int j = 0; j < channel.wholeStages; ++j)
            s = RunStage(channel.inputs[j], channel.outputs[j], a, s);
        double r = s;
        if (channel.fraction != 0.0) {
            const int j = channel.wholeStages;
            r = s + channel.fraction * (RunStage(channel.inputs[j], channel.outputs[j], a, s) - s);
        }
        channel.feedbackMemory = r;
        frame[c] = ((r - x) * mix + x) * gain;
    }
    m_sync.Tick();
}

void CSimplePhaser::WrapLFOs() noexcept
{
    for (auto& channel : m_channels)
        channel.lfo.WrapPhase();
}

} // namespace Vesk::Audio::DSP::Filters
