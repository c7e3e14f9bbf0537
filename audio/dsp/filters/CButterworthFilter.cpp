/*
 * Turns a frequency and an order into filter sections, runs them on each channel and publishes the
 * resulting gain curves. Parameter values become level 0 of m_design, the derived type's
 * DesignSections turns that into coefficients in m_proc, and the frame driver filters with them.
 * For ramps, SetStepRecord fills the step levels and AdvanceRamp moves level 0 along. Each design
 * raises m_designChanged, which UpdateOutputData consumes to refresh the response. A sample rate
 * must be set before parameters have any effect.
 */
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
    // Twelve bytes per entry hold any 32-bit number and its separator, so appending does not
    // reallocate.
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

// A negative maximum order counts as 0. The clamp is repeated for m_proc because that member is
// declared, and so initialised, before m_maxOrder.
CButterworthFilter::CButterworthFilter(const Create& create)
    : m_work(create.channels, create.channels, 0), m_processInfo(CProcessInfo::CreateForChannels(create.channels)),
      m_proc(create.channels, create.maxOrder > 0 ? create.maxOrder : 0), m_maxOrder(create.maxOrder > 0 ? create.maxOrder : 0)
{
    // One biquad covers two orders: a maximum order of 5 reserves 2, and the remaining first-order
    // section is held apart in oddFilter.
    m_response.ReserveStages(m_maxOrder / 2);
    CMTSharedMetadata metadata;
    // The floor of about 66.7 applies up to a maximum order of 5; order 6 already gives 70.
    metadata.AddMaxSlopeMetadata(std::max(10.0 * (m_maxOrder + 1), 200.0 / 3.0));
    auto& params = m_inputParams.GetVector();
    params.SetCount(2, true);
    params[0] = MakeFrequencyParamInfo("Frequency", "Hz", 20.0, 22000.0, 20.0);
    params[1] = CParamInfo(kParamInteger, "Slope", "dB/oct", "", new CEnumToText(SlopeLabels(m_maxOrder).c_str(), 0), 0.0,
                           static_cast<double>(m_maxOrder), 0.0, nullptr, &metadata);
    const CurveInfos& curves = CBiquadFilter::GetResponseCurveInfos();
    auto& outputs = m_outputCurves.GetVector();
    outputs.SetCount(2, true);
    outputs[0].CopyFrom(curves.GetAt(0));
    outputs[1].CopyFrom(curves.GetAt(1));
    LinkCurves();
}

CButterworthFilter::CButterworthFilter(const CButterworthFilter& other)
    : CBaseCoreDSPFilter(other), m_work(other.m_work), m_processInfo(other.m_processInfo), m_proc(other.m_proc),
      m_angularStep(other.m_angularStep), m_maxOrder(other.m_maxOrder), m_response(other.m_response),
      m_hasParams(other.m_hasParams)
{
    m_response.ReserveStages(m_maxOrder / 2);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 2; ++i)
            m_design[k][i] = other.m_design[k][i];
    m_lastParams[0] = other.m_lastParams[0];
    m_lastParams[1] = other.m_lastParams[1];
    for (int i = 0; i < 2; ++i)
        if (other.m_curveFlags.GetAt(i).IsDirty())
            m_curveFlags.GetAt(i).SetDirty();
    // The curve links are pointers into the object itself, so they are made anew here instead of
    // copied; copied ones would lead to the other filter's response.
    LinkCurves();
}

// Curve 0 is the linear gain, and curve 1 passes that same response through TodB. Both therefore
// follow m_response without further updates.
void CButterworthFilter::LinkCurves()
{
    m_responseDb.SetAt(0, &m_response);
    m_responseDb.SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
    m_curveValues.Set(0, &m_response);
    m_curveValues.Set(1, &m_responseDb);
}

double CButterworthFilter::DesignOmega() const
{
    return ClampedOmega(m_design[0][0]);
}

double CButterworthFilter::DesignOrder() const
{
    // Storage is reserved for the maximum order: a larger (or NaN) order would outgrow it.
    const double order = m_design[0][1];
    // Written as a negation so that NaN ends here too, along with zero and negative orders.
    // Fractions above 0 are kept: 2.5 stays 2.5 when the maximum is 4.
    if (!(order > 0.0))
        return 0.0;
    return order < m_maxOrder ? order : static_cast<double>(m_maxOrder);
}

void CButterworthFilter::OnProcessSkipped(int32_t samplesCount) noexcept
{
    // Samples were missed, so the filter memory no longer fits what comes next; an empty skip
    // leaves it alone.
    if (samplesCount > 0)
        m_proc.ClearStates();
}

void CButterworthFilter::OnReset()
{
    m_proc.ClearStates();
}

void CButterworthFilter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    if (newRate != 0.0)
        m_angularStep = 2.0 * std::numbers::pi / newRate;
    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;
    // The frame has room for the larger of the two counts, while filter state exists only for
    // channels present on both sides, which are the ones ProcessFrame walks.
    m_work.ResizeChannelValues(inputs > outputs ? inputs : outputs, 0.0);
    m_work.ResizeInputCursors(inputs);
    m_work.ResizeOutputCursors(outputs);
    m_proc.SetChannelsCount(inputs < outputs ? inputs : outputs);
    m_proc.TrimChannels();
    m_proc.SetStagesCount(m_maxOrder / 2);
    m_proc.TrimStages();
    // With a maximum order of 5 there are 2 stages, so this is 5 while the odd section is in use
    // and 4 otherwise.
    const int32_t order = 2 * (m_maxOrder / 2) + (m_proc.IsOdd() ? 1 : 0);
    for (int32_t c = 0; c < m_proc.GetChannelsCount(); ++c)
        m_proc.GetChannel(c).SetOrder(order);
    // The angular frequency depends on the rate, so the stored hertz value is converted again:
    // 1000 Hz is about 0.131 rad per sample at 48000 Hz and 0.065 at 96000 Hz.
    if (m_hasParams && newRate != 0.0) {
        m_design[0][0] = m_lastParams[0] * m_angularStep;
        m_design[0][1] = m_lastParams[1];
        DesignSections();
    }
}

void CButterworthFilter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Values that arrive without a sample rate are not stored either, so OnSetup has nothing to
    // design from them later.
    if (m_sampleRate == 0.0 || values.GetCount() < 2)
        return;
    m_lastParams[0] = values.GetAt(0);
    m_lastParams[1] = values.GetAt(1);
    m_hasParams = true;
    m_design[0][0] = m_lastParams[0] * m_angularStep;
    m_design[0][1] = m_lastParams[1];
    DesignSections();
}

void CButterworthFilter::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

void CButterworthFilter::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
{
    if (increments.GetCount() < 2)
        return;
    // The frequency step arrives in hertz and needs the same scaling as level 0. The order step
    // has no unit to convert.
    m_design[order][0] = increments.GetAt(0) * m_angularStep;
    m_design[order][1] = increments.GetAt(1);
}

void CButterworthFilter::AdvanceRamp(int orders)
{
    // Runs from the highest level down, so each level adds a step that has already moved. Value
    // 100 with step 10 and second step 2 becomes step 12, then value 112. At most 2 orders fit the
    // three rows.
    for (int k = orders - 1; k >= 0; --k) {
        m_design[k][0] += m_design[k + 1][0];
        m_design[k][1] += m_design[k + 1][1];
    }
}

// Returns true after any new design, but marks the curves dirty only when the response really
// differs.
bool CButterworthFilter::UpdateOutputData()
{
    if (!m_designChanged)
        return false;
    m_designChanged = false;
    const double rate = m_sampleRate;
    const double inverse = rate != 0.0 ? 1.0 / rate : 0.0;
    bool changed = false;
    const int32_t stages = m_proc.GetStagesCount();
    if (m_response.biquads.GetCount() != stages) {
        m_response.SetStagesCount(stages);
        changed = true;
    }
    for (int32_t k = 0; k < stages; ++k) {
        const Proc::Stage& s = m_proc.GetStage(k);
        Functions::CBiquadGain& gain = m_response.biquads[k];
        // The negated equality also counts a NaN as a difference.
        if (gain.DiffersFrom(s.b0, s.b1, s.b2, s.f1, s.f2) || !(gain.invSampleRate == inverse)) {
            gain.SetCoefficients(s.b0, s.b1, s.b2, s.f1, s.f2);
            changed = true;
        }
    }
    const bool odd = m_proc.IsOdd();
    if (m_response.useOddStage != odd) {
        m_response.useOddStage = odd;
        changed = true;
    }
    Functions::CMonoQuadGain& first = m_response.oddFilter;
    if (odd &&
        !(first.GetInputCoeff0() == m_proc.g0 && first.GetInputCoeff1() == m_proc.g1 && first.GetOutputCoeff1() == m_proc.h1)) {
        // Hands the old inverse rate back in, so that the comparison below can still notice a
        // changed sample rate.
        first.SetCoefficients(m_proc.g0, m_proc.g1, m_proc.h1, first.GetInvSampleRate());
        changed = true;
    }
    if (!(first.GetInvSampleRate() == inverse))
        changed = true;
    m_response.SetSampleRate(rate);
    if (changed) {
        m_curveFlags.GetAt(0).SetDirty();
        m_curveFlags.GetAt(1).SetDirty();
    }
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
