#include "audio/dsp/filters/CBrickwallLimiter.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/SampleFrameDriver.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TLookupTable.h"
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

using DecibelTable = Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>;

const DecibelTable& Decibels()
{
    static const DecibelTable table(2048, &FunctionsLibrary::TodB, FunctionsLibrary::FromdB(-60.0),
                                    FunctionsLibrary::FromdB(0.0));
    return table;
}

} // namespace

CBrickwallLimiter::CBrickwallLimiter(const Create& create)
    : m_Work(create.channels, create.channels), m_ProcessInfo(CProcessInfo::CreateForChannels(create.channels)),
      m_Envelopes(static_cast<size_t>(std::max(0, create.channels)))
{
    AssignParamInfos(m_InputParams, LimiterParamInfos());
    AssignParamInfos(create.privateOutput ? m_OutputPrivateParams : m_OutputParams, LimiterOutputInfos());
}

CBrickwallLimiter::CBrickwallLimiter(const CBrickwallLimiter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_Work(other.m_Work), m_ProcessInfo(other.m_ProcessInfo),
      m_ReleaseCoefficient(other.m_ReleaseCoefficient), m_AttackCoefficient(other.m_AttackCoefficient),
      m_HoldLength(other.m_HoldLength), m_ReleaseLength(other.m_ReleaseLength), m_Envelopes(other.m_Envelopes),
      m_Threshold(other.m_Threshold), m_Gain(other.m_Gain), m_OutputValues(other.m_OutputValues)
{
    std::copy(std::begin(other.m_Ramp), std::end(other.m_Ramp), std::begin(m_Ramp));
}

const IConstFilterProductInfo& CBrickwallLimiter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Brickwall Limiter", "1", kFilterCopyright, nullptr);
    return info;
}

double CBrickwallLimiter::AttenuationDecibels(double gain)
{
    return Decibels().Lookup(gain);
}

void CBrickwallLimiter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_SampleRate == 0.0 || values.GetCount() < 2)
        return;
    m_Ramp[0].decay = values.GetAt(0) * m_SampleRate * 0.001;
    m_Ramp[0].threshold = FunctionsLibrary::FromdB(-values.GetAt(1));
    Recompute();
}

void CBrickwallLimiter::Recompute()
{
    const double d = m_Ramp[0].decay;
    m_Threshold = m_Ramp[0].threshold;
    m_HoldLength = 0;
    m_ReleaseLength = static_cast<int32_t>(d);
    m_ReleaseCoefficient = d != 0.0 ? std::exp(kMinusLn10 / d) : 0.0;
    m_AttackCoefficient = 0.0;
}

void CBrickwallLimiter::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
{
    if (increments.GetCount() < 2)
        return;
    m_Ramp[order].decay = increments.GetAt(0) * m_SampleRate * 0.001;
    m_Ramp[order].threshold = FunctionsLibrary::FromdB(-increments.GetAt(1));
}

void CBrickwallLimiter::AdvanceRamp(int orders)
{
    for (int i = orders - 1; i >= 0; --i) {
        m_Ramp[i].decay += m_Ramp[i + 1].decay;
        m_Ramp[i].threshold *= m_Ramp[i + 1].threshold;
    }
}

void CBrickwallLimiter::OnSetup(const CProcessSetup&, bool, double, double)
{
    SetupPeakEnvelopes(m_Work, m_Envelopes, m_InputsCount, m_OutputsCount);
}

void CBrickwallLimiter::OnReset()
{
    ResetPeakEnvelopes(m_Envelopes);
    m_Gain = 1.0;
}

void CBrickwallLimiter::ProcessFrame(double* frame)
{
    const double f = FollowPeakEnvelopes(m_Envelopes, frame, m_AttackCoefficient, m_ReleaseCoefficient, m_HoldLength);
    const size_t channels = m_Envelopes.size();
    const double t = m_Threshold;
    double gain = 1.0;
    if (f > 2.0 - t)
        gain = 1.0 / f;
    else if (f > t)
        gain = (f + (f - t) * (f - t) / (4.0 * t - 4.0)) / f;
    m_Gain = gain;
    for (size_t j = 0; j < channels; ++j)
        frame[j] = FlushTinyDouble(frame[j] * gain);
}

void CBrickwallLimiter::ProcessAudio(const CProcessData& data)
{
    SampleFrameDriver(*this, m_Work, data, m_InputsCount, m_OutputsCount);
}

void CBrickwallLimiter::ComputeOutputParams()
{
    const double a = AttenuationDecibels(m_Gain);
    const double current = m_OutputValues.GetValue(0);
    if (a != current || std::isnan(a) || std::isnan(current))
        m_OutputValues.SetValue(0, a);
}

const FilterValues::Params& CBrickwallLimiter::GetOutputParamsValues() const
{
    return m_OutputParams.GetCount() > 0 ? m_OutputValues : CBaseCoreDSPFilter::GetOutputParamsValues();
}

const FilterValues::Params& CBrickwallLimiter::GetPrivateOutputParamsValues() const
{
    return m_OutputPrivateParams.GetCount() > 0 ? m_OutputValues : CBaseCoreDSPFilter::GetPrivateOutputParamsValues();
}

} // namespace Vesk::Audio::DSP::Filters
