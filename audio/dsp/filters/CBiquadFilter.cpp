/*
 * Holds what a biquad filter needs whatever its design: channel memories, work arrays and the
 * published response curves. OnSetup stores the inverse rate, sizes the arrays and then calls
 * OnRateChanged, where a derived type can design its coefficients again. A design raises the
 * response flag, and the next UpdateOutputData copies the coefficients into the gain and phase
 * functions and marks the curves that changed.
 */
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
    // Allocated on the first call and never deleted, so the returned reference stays valid even
    // during static destruction at exit.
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
    : m_work(create.channels, create.channels, 0), m_processInfo(CProcessInfo::CreateForChannels(create.channels))
{
    Algorithm::Detail::ResizeZeroed(m_states, create.channels > 0 ? create.channels : 0);
    AssignCurveInfos(m_outputCurves, GetResponseCurveInfos());
    LinkCurves();
}

CBiquadFilter::CBiquadFilter(const CBiquadFilter& other)
    : CBaseCoreDSPFilter(other), m_work(other.m_work), m_processInfo(other.m_processInfo), m_coefficients(other.m_coefficients),
      m_invSampleRate(other.m_invSampleRate), m_gainFunction(other.m_gainFunction), m_phaseFunction(other.m_phaseFunction),
      m_responseGain(other.m_responseGain)
{
    Algorithm::Detail::CopyArrayItems(m_states, other.m_states);
    for (int i = 0; i < 3; ++i)
        if (other.m_curveFlags.GetAt(i).IsDirty())
            m_curveFlags.GetAt(i).SetDirty();
    // The curve tables hold pointers to this object's own functions, so a copy links its own
    // rather than taking over the other's.
    LinkCurves();
}

void CBiquadFilter::LinkCurves()
{
    // The decibel curve is the gain function followed by TodB. It keeps no coefficients itself,
    // which is why its dirty flag is set together with the gain curve's.
    m_gainDbFunction.SetAt(0, &m_gainFunction);
    m_gainDbFunction.SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
    m_curveValues.Set(0, &m_gainFunction);
    m_curveValues.Set(1, &m_gainDbFunction);
    m_curveValues.Set(2, &m_phaseFunction);
}

void CBiquadFilter::ClearStates()
{
    for (State& state : m_states)
        state = State();
}

void CBiquadFilter::OnProcessSkipped(int32_t samplesCount) noexcept
{
    // After a gap the old memories no longer match the signal; a count of zero or less is no gap
    // and keeps them.
    if (samplesCount > 0)
        ClearStates();
}

void CBiquadFilter::OnReset()
{
    ClearStates();
}

void CBiquadFilter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    m_invSampleRate = newRate != 0.0 ? 1.0 / newRate : 0.0;
    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;
    // With 2 inputs and 1 output there are 2 work values but 1 state, and ProcessFrame filters as
    // many channels as there are states.
    m_work.ResizeChannelValues(inputs > outputs ? inputs : outputs, 0.0);
    m_work.ResizeInputCursors(inputs);
    m_work.ResizeOutputCursors(outputs);
    const int32_t processed = inputs < outputs ? inputs : outputs;
    Algorithm::Detail::ResizeZeroed(m_states, processed);
    m_states.SetCapacity(processed);
    // Comes last because a redesign reads m_invSampleRate.
    OnRateChanged();
}

bool CBiquadFilter::UpdateOutputData()
{
    // True means a design was flagged since the last call, even if it left every curve as it was.
    if (!m_responseChanged)
        return false;
    m_responseChanged = false;
    m_gainFunction.invSampleRate = m_invSampleRate;
    m_phaseFunction.invSampleRate = m_invSampleRate;
    const Coefficients& c = m_coefficients;
    const double g = m_responseGain;
    // The gain scales only the b terms: b0 = 0.5 with g = 2 is compared and stored as 1.0.
    if (m_gainFunction.DiffersFrom(c.b0 * g, c.b1 * g, c.b2 * g, c.f1, c.f2)) {
        m_gainFunction.SetCoefficients(c.b0 * g, c.b1 * g, c.b2 * g, c.f1, c.f2);
        m_curveFlags.GetAt(0).SetDirty();
        m_curveFlags.GetAt(1).SetDirty();
    }
    // Phase takes the unscaled terms, so a change of response gain alone leaves this curve clean.
    if (m_phaseFunction.DiffersFrom(c.b0, c.b1, c.b2, c.f1, c.f2)) {
        m_phaseFunction.SetCoefficients(c.b0, c.b1, c.b2, c.f1, c.f2);
        m_curveFlags.GetAt(2).SetDirty();
    }
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
