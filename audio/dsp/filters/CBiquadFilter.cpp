#include "audio/dsp/filters/CBiquadFilter.h"

#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

CParamInfo FrequencyAxis()
{
    return CParamInfo(kParamContinuous, "Frequency", "Hz", "", nullptr, 20.0, 22000.0, 20.0);
}

} // namespace

const CBaseCoreDSPFilter::CurveInfos& CBiquadFilter::GetResponseCurveInfos()
{
    static const CurveInfos* const infos = [] {
        auto* table = new CurveInfos(3);
        auto& items = table->GetVector();
        items[0] = CCurveInfo("Frequency Response (Gain)", "", FrequencyAxis(),
                              CParamInfo(kParamContinuous, "Gain", "dB", "", nullptr, 0.01, 100.0, 1.0), nullptr);
        items[1] = CCurveInfo("Frequency Response (Gain dB)", "", FrequencyAxis(),
                              CParamInfo(kParamContinuous, "Gain", "dB", "", nullptr, -40.0, 40.0, 0.0), nullptr);
        items[2] = CCurveInfo("Frequency Response (Phase)", "", FrequencyAxis(),
                              CParamInfo(kParamContinuous, "Phase", "", "", nullptr, 0.0, 1.0, 0.0), nullptr);
        return table;
    }();
    return *infos;
}

CBiquadFilter::CBiquadFilter(const Create& create)
    : m_Work(create.channels, create.channels, 0), m_ProcessInfo(CProcessInfo::CreateForChannels(create.channels))
{
    Algorithm::Detail::ResizeZeroed(m_States, create.channels > 0 ? create.channels : 0);
    AssignCurveInfos(m_OutputCurves, GetResponseCurveInfos());
    LinkCurves();
}

CBiquadFilter::CBiquadFilter(const CBiquadFilter& other)
    : CBaseCoreDSPFilter(other), m_Work(other.m_Work), m_ProcessInfo(other.m_ProcessInfo),
      m_Coefficients(other.m_Coefficients), m_InvSampleRate(other.m_InvSampleRate),
      m_GainFunction(other.m_GainFunction), m_PhaseFunction(other.m_PhaseFunction),
      m_ResponseGain(other.m_ResponseGain)
{
    Algorithm::Detail::CopyArrayItems(m_States, other.m_States);
    for (int i = 0; i < 3; ++i)
        if (other.m_CurveFlags.GetAt(i).IsDirty())
            m_CurveFlags.GetAt(i).SetDirty();
    LinkCurves();
}

void CBiquadFilter::LinkCurves()
{
    m_GainDbFunction.SetAt(0, &m_GainFunction);
    m_GainDbFunction.SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
    m_CurveValues.Set(0, &m_GainFunction);
    m_CurveValues.Set(1, &m_GainDbFunction);
    m_CurveValues.Set(2, &m_PhaseFunction);
}

void CBiquadFilter::ClearStates()
{
    for (State& state : m_States)
        state = State();
}

void CBiquadFilter::OnProcessSkipped(int32_t samplesCount)
{
    if (samplesCount > 0)
        ClearStates();
}

void CBiquadFilter::OnReset()
{
    ClearStates();
}

void CBiquadFilter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    m_InvSampleRate = newRate != 0.0 ? 1.0 / newRate : 0.0;
    const int32_t inputs = m_InputsCount;
    const int32_t outputs = m_OutputsCount;
    m_Work.ResizeChannelValues(inputs > outputs ? inputs : outputs, 0.0);
    m_Work.ResizeInputCursors(inputs);
    m_Work.ResizeOutputCursors(outputs);
    const int32_t processed = inputs < outputs ? inputs : outputs;
    Algorithm::Detail::ResizeZeroed(m_States, processed);
    m_States.SetCapacity(processed);
    OnRateChanged();
}

bool CBiquadFilter::UpdateOutputData()
{
    if (!m_ResponseChanged)
        return false;
    m_ResponseChanged = false;
    m_GainFunction.invSampleRate = m_InvSampleRate;
    m_PhaseFunction.invSampleRate = m_InvSampleRate;
    const Coefficients& c = m_Coefficients;
    const double g = m_ResponseGain;
    if (m_GainFunction.DiffersFrom(c.b0 * g, c.b1 * g, c.b2 * g, c.f1, c.f2)) {
        m_GainFunction.SetCoefficients(c.b0 * g, c.b1 * g, c.b2 * g, c.f1, c.f2);
        m_CurveFlags.GetAt(0).SetDirty();
        m_CurveFlags.GetAt(1).SetDirty();
    }
    if (m_PhaseFunction.DiffersFrom(c.b0, c.b1, c.b2, c.f1, c.f2)) {
        m_PhaseFunction.SetCoefficients(c.b0, c.b1, c.b2, c.f1, c.f2);
        m_CurveFlags.GetAt(2).SetDirty();
    }
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
