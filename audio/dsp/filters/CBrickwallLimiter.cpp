#include "audio/dsp/filters/CBrickwallLimiter.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/math/FunctionsLibrary.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamContinuous;
using Math::FunctionsLibrary;

constexpr double kMinusLn10 = -2.302585092994046;

const CBaseCoreDSPFilter::ParamInfos& LimiterParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(2, true);
        items[0] = CParamInfo(kParamContinuous, "Decay Time", "ms", nullptr, nullptr, 0.0, 5000.0, 800.0);
        items[1] = CParamInfo(kParamContinuous, "Knee", "dB", nullptr, nullptr, 0.0, 30.0, 0.0);
        return list;
    }();
    return infos;
}

const CBaseCoreDSPFilter::ParamInfos& LimiterOutputInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = CParamInfo(kParamContinuous, "Attenuation", "dB", nullptr, nullptr, -60.0, 0.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

CBrickwallLimiter::CBrickwallLimiter(const Create& create) : TFilterShell(create.channels)
{
    AssignParamInfos(m_inputParams, LimiterParamInfos());
    AssignParamInfos(create.privateOutput ? m_outputPrivateParams : m_outputParams, LimiterOutputInfos());
    DeclareSetUpOnlyLatency();      // none, ever: it limits without looking ahead
    DeclareOutputsFromBlocksOnly(); // the attenuation its blocks reached
}

CBrickwallLimiter::CBrickwallLimiter(const CBrickwallLimiter& other) : IFilter(other), TFilterShell(other)
{
    std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), std::begin(m_ramp));
}

double CBrickwallLimiter::AttenuationDecibels(double gain)
{
    // Computed rather than read from a function-local static table: a plug-in module's idle timer
    // may still publish this while a host's exit destroys the module's statics.
    static constexpr double kFloor = -60.0;
    if (!(gain > FunctionsLibrary::FromdB(kFloor)))
        return kFloor;
    if (gain >= 1.0)
        return 0.0;
    return std::max(kFloor, FunctionsLibrary::TodB(gain));
}

void CBrickwallLimiter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < 2)
        return;
    m_ramp[0].decay = values.GetAt(0) * m_sampleRate * 0.001;
    m_ramp[0].threshold = FunctionsLibrary::FromdB(-values.GetAt(1));
    Recompute();
}

void CBrickwallLimiter::Recompute()
{
    const double d = m_ramp[0].decay;
    m_threshold = m_ramp[0].threshold;
    m_holdLength = 0;
    m_releaseLength = static_cast<int32_t>(d);
    m_releaseCoefficient = d != 0.0 ? std::exp(kMinusLn10 / d) : 0.0;
    m_attackCoefficient = 0.0;
}

void CBrickwallLimiter::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
{
    if (increments.GetCount() < 2)
        return;
    m_ramp[order].decay = increments.GetAt(0) * m_sampleRate * 0.001;
    m_ramp[order].threshold = FunctionsLibrary::FromdB(-increments.GetAt(1));
}

void CBrickwallLimiter::AdvanceRamp(int orders)
{
    for (int i = orders - 1; i >= 0; --i) {
        m_ramp[i].decay += m_ramp[i + 1].decay;
        m_ramp[i].threshold *= m_ramp[i + 1].threshold;
    }
}

void CBrickwallLimiter::ProcessFrame(double* frame)
{
    const double t = m_threshold;
    ApplyEnvelopeGain(frame, [t](double f) {
        if (f > 2.0 - t)
            return 1.0 / f;
        if (f > t)
            return (f + (f - t) * (f - t) / (4.0 * t - 4.0)) / f;
        return 1.0;
    });
}

void CBrickwallLimiter::ComputeOutputParams()
{
    PublishOutputValue(AttenuationDecibels(m_gain));
}

const FilterValues::Params& CBrickwallLimiter::GetOutputParamsValues() const
{
    return m_outputParams.GetCount() > 0 ? m_outputValues : CBaseCoreDSPFilter::GetOutputParamsValues();
}

const FilterValues::Params& CBrickwallLimiter::GetPrivateOutputParamsValues() const
{
    return m_outputPrivateParams.GetCount() > 0 ? m_outputValues : CBaseCoreDSPFilter::GetPrivateOutputParamsValues();
}

} // namespace Vesk::Audio::DSP::Filters
