#include "audio/dsp/filters/CButterworthFilter.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>

#include "audio/dsp/filters/CBiquadFilter.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

// "0;6;12;...;6M".
std::string SlopeLabels(int32_t maxOrder)
{
    std::string labels;
    labels.reserve(sizeof("XXXX db/Oct") * static_cast<std::size_t>(maxOrder + 1));
    for (int32_t n = 0; n <= maxOrder; ++n) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", 6 * n);
        if (n > 0)
            labels += ';';
        labels += text;
    }
    return labels;
}

} // namespace

CButterworthFilter::CButterworthFilter(const Create& create)
    : m_Work(create.channels, create.channels, 0), m_ProcessInfo(CProcessInfo::CreateForChannels(create.channels)),
      m_Proc(create.channels, create.maxOrder > 0 ? create.maxOrder : 0),
      m_MaxOrder(create.maxOrder > 0 ? create.maxOrder : 0)
{
    m_Response.ReserveStages(m_MaxOrder / 2);
    CMTSharedMetadata metadata;
    metadata.AddMaxSlopeMetadata(std::max(10.0 * (m_MaxOrder + 1), 200.0 / 3.0));
    auto& params = m_InputParams.GetVector();
    params.SetCount(2, true);
    params[0] = MakeFrequencyParamInfo("Frequency", "Hz", 20.0, 22000.0, 20.0);
    params[1] = CParamInfo(kParamInteger, "Slope", "dB/oct", "", new CEnumToText(SlopeLabels(m_MaxOrder).c_str(), 0),
                           0.0, static_cast<double>(m_MaxOrder), 0.0, nullptr, &metadata);
    const CurveInfos& curves = CBiquadFilter::GetResponseCurveInfos();
    auto& outputs = m_OutputCurves.GetVector();
    outputs.SetCount(2, true);
    outputs[0].CopyFrom(curves.GetAt(0));
    outputs[1].CopyFrom(curves.GetAt(1));
    LinkCurves();
}

CButterworthFilter::CButterworthFilter(const CButterworthFilter& other)
    : CBaseCoreDSPFilter(other), m_Work(other.m_Work), m_ProcessInfo(other.m_ProcessInfo), m_Proc(other.m_Proc),
      m_AngularStep(other.m_AngularStep), m_MaxOrder(other.m_MaxOrder), m_Response(other.m_Response),
      m_HasParams(other.m_HasParams)
{
    m_Response.ReserveStages(m_MaxOrder / 2);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 2; ++i)
            m_Design[k][i] = other.m_Design[k][i];
    m_LastParams[0] = other.m_LastParams[0];
    m_LastParams[1] = other.m_LastParams[1];
    for (int i = 0; i < 2; ++i)
        if (other.m_CurveFlags.GetAt(i).IsDirty())
            m_CurveFlags.GetAt(i).SetDirty();
    LinkCurves();
}

void CButterworthFilter::LinkCurves()
{
    m_ResponseDb.SetAt(0, &m_Response);
    m_ResponseDb.SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
    m_CurveValues.Set(0, &m_Response);
    m_CurveValues.Set(1, &m_ResponseDb);
}

double CButterworthFilter::DesignOmega() const
{
    return ClampedOmega(m_Design[0][0]);
}

double CButterworthFilter::DesignOrder() const
{
    // Storage is reserved for the maximum order: a larger (or NaN) order would outgrow it.
    const double order = m_Design[0][1];
    if (!(order > 0.0))
        return 0.0;
    return order < m_MaxOrder ? order : static_cast<double>(m_MaxOrder);
}

void CButterworthFilter::OnProcessSkipped(int32_t samplesCount)
{
    if (samplesCount > 0)
        m_Proc.ClearStates();
}

void CButterworthFilter::OnReset()
{
    m_Proc.ClearStates();
}

void CButterworthFilter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    if (newRate != 0.0)
        m_AngularStep = 2.0 * std::numbers::pi / newRate;
    const int32_t inputs = m_InputsCount;
    const int32_t outputs = m_OutputsCount;
    m_Work.ResizeChannelValues(inputs > outputs ? inputs : outputs, 0.0);
    m_Work.ResizeInputCursors(inputs);
    m_Work.ResizeOutputCursors(outputs);
    m_Proc.SetChannelsCount(inputs < outputs ? inputs : outputs);
    m_Proc.TrimChannels();
    m_Proc.SetStagesCount(m_MaxOrder / 2);
    m_Proc.TrimStages();
    const int32_t order = 2 * (m_MaxOrder / 2) + (m_Proc.IsOdd() ? 1 : 0);
    for (int32_t c = 0; c < m_Proc.GetChannelsCount(); ++c)
        m_Proc.GetChannel(c).SetOrder(order);
    if (m_HasParams && newRate != 0.0) {
        m_Design[0][0] = m_LastParams[0] * m_AngularStep;
        m_Design[0][1] = m_LastParams[1];
        DesignSections();
    }
}

void CButterworthFilter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_SampleRate == 0.0 || values.GetCount() < 2)
        return;
    m_LastParams[0] = values.GetAt(0);
    m_LastParams[1] = values.GetAt(1);
    m_HasParams = true;
    m_Design[0][0] = m_LastParams[0] * m_AngularStep;
    m_Design[0][1] = m_LastParams[1];
    DesignSections();
}

void CButterworthFilter::ProcessAudio(const CProcessData& data)
{
    SampleFrameDriver(*this, m_Work, data, m_InputsCount, m_OutputsCount);
}

void CButterworthFilter::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
{
    if (increments.GetCount() < 2)
        return;
    m_Design[order][0] = increments.GetAt(0) * m_AngularStep;
    m_Design[order][1] = increments.GetAt(1);
}

void CButterworthFilter::AdvanceRamp(int orders)
{
    for (int k = orders - 1; k >= 0; --k) {
        m_Design[k][0] += m_Design[k + 1][0];
        m_Design[k][1] += m_Design[k + 1][1];
    }
}

bool CButterworthFilter::UpdateOutputData()
{
    if (!m_DesignChanged)
        return false;
    m_DesignChanged = false;
    const double rate = m_SampleRate;
    const double inverse = rate != 0.0 ? 1.0 / rate : 0.0;
    bool changed = false;
    const int32_t stages = m_Proc.GetStagesCount();
    if (m_Response.biquads.GetCount() != stages) {
        m_Response.SetStagesCount(stages);
        changed = true;
    }
    for (int32_t k = 0; k < stages; ++k) {
        const Proc::Stage& s = m_Proc.GetStage(k);
        Functions::CBiquadGain& gain = m_Response.biquads[k];
        if (gain.DiffersFrom(s.b0, s.b1, s.b2, s.f1, s.f2) || !(gain.invSampleRate == inverse)) {
            gain.SetCoefficients(s.b0, s.b1, s.b2, s.f1, s.f2);
            changed = true;
        }
    }
    const bool odd = m_Proc.IsOdd();
    if (m_Response.useOddStage != odd) {
        m_Response.useOddStage = odd;
        changed = true;
    }
    Functions::CMonoQuadGain& first = m_Response.oddFilter;
    if (odd && !(first.GetInputCoeff0() == m_Proc.g0 && first.GetInputCoeff1() == m_Proc.g1 &&
                 first.GetOutputCoeff1() == m_Proc.h1)) {
        first.SetCoefficients(m_Proc.g0, m_Proc.g1, m_Proc.h1, first.GetInvSampleRate());
        changed = true;
    }
    if (!(first.GetInvSampleRate() == inverse))
        changed = true;
    m_Response.SetSampleRate(rate);
    if (changed) {
        m_CurveFlags.GetAt(0).SetDirty();
        m_CurveFlags.GetAt(1).SetDirty();
    }
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
