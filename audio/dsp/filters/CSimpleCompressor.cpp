/*
 * Turns four settings into a gain that depends on the envelope and applies it frame by frame.
 * OnInputParamsChanged and SetStepRecord convert dB and milliseconds into the linear factors and
 * sample counts of m_ramp, and Recompute derives from entry 0 the coefficients, threshold and
 * exponent. While a setting ramps, AdvanceRamp moves entry 0, but ProcessFrame uses the new
 * threshold and slope only after another Recompute. ComputeOutputParams reports the resulting gain
 * in dB.
 */
#include "audio/dsp/filters/CSimpleCompressor.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CLinearPositionMapper.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CRatioToText.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CFunctionPositionMapper;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::kParamContinuous;
using Math::FunctionsLibrary;

// exp(kMinusLn10 / n) multiplied by itself n times gives 0.1, so a time of n samples stands for a
// change by a factor of ten, or 20 dB.
constexpr double kMinusLn10 = -2.302585092994046;

CParamValueToText* OneDecimal()
{
    return new CParamValueToText("%.1f", false, "{value}");
}

// Times feel logarithmic: position p shows 1001^p - 1 ms.
CFunctionPositionMapper* TimeMapper()
{
    return new CFunctionPositionMapper(kParamContinuous, new Math::TFunction<&FunctionsLibrary::NormExp3>(),
                                       new Math::TFunction<&FunctionsLibrary::NormLog3>(), 0.0, 1000.0);
}

const CBaseCoreDSPFilter::ParamInfos& CompressorParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(4, true);
        items[0] = CParamInfo(kParamContinuous, "Threshold", "dB", nullptr, OneDecimal(), -60.0, 0.0, 0.0);
        // Position 0 is 1:1 (value 1), position 1 is oo:1 (value 0).
        items[1] = CParamInfo(kParamContinuous, "Ratio", nullptr, nullptr, new DataModel::Objects::CRatioToText("%.2f", true),
                              0.0, 1.0, 1.0, new DataModel::Objects::CLinearPositionMapper(kParamContinuous, 1.0, 0.0));
        items[2] = CParamInfo(kParamContinuous, "Attack", "ms", nullptr, OneDecimal(), 0.0, 1000.0, 10.0, TimeMapper());
        items[3] = CParamInfo(kParamContinuous, "Release", "ms", nullptr, OneDecimal(), 0.0, 1000.0, 400.0, TimeMapper());
        return list;
    }();
    return infos;
}

const CBaseCoreDSPFilter::ParamInfos& CompressorOutputInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = CParamInfo(kParamContinuous, "GR", "dB", nullptr, nullptr, -60.0, 0.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

CSimpleCompressor::CSimpleCompressor(const Create& create) : TFilterShell(create.channels)
{
    AssignParamInfos(m_inputParams, CompressorParamInfos());
    AssignParamInfos(m_outputPrivateParams, CompressorOutputInfos());
}

CSimpleCompressor::CSimpleCompressor(const CSimpleCompressor& other)
    : IFilter(other), TFilterShell(other), m_exponent(other.m_exponent)
{
    std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), std::begin(m_ramp));
}

void CSimpleCompressor::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Times cannot be turned into samples without a rate, so until one is set the ramp keeps what
    // it held. At 48000 Hz an attack of 10 ms becomes 480 samples.
    const double r = m_sampleRate;
    if (r == 0.0 || values.GetCount() < 4)
        return;
    m_ramp[0].threshold = FunctionsLibrary::FromdB(values.GetAt(0));
    m_ramp[0].slope = values.GetAt(1);
    m_ramp[0].attack = values.GetAt(2) * r * 0.001;
    m_ramp[0].release = values.GetAt(3) * r * 0.001;
    Recompute();
}

void CSimpleCompressor::Recompute()
{
    const CRampEntry& e = m_ramp[0];
    m_holdLength = 0;
    m_releaseLength = static_cast<int32_t>(e.release);
    // A time of zero would divide by zero, so it gets the coefficient 0 directly.
    m_releaseCoefficient = e.release != 0.0 ? std::exp(kMinusLn10 / e.release) : 0.0;
    m_attackCoefficient = e.attack != 0.0 ? std::exp(kMinusLn10 / e.attack) : 0.0;
    // Slope 1 gives exponent 0 and thus a gain of 1 at any level; slope 0 gives -1, which holds
    // the level at the threshold.
    m_exponent = e.slope - 1.0;
    m_threshold = e.threshold;
}

void CSimpleCompressor::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
{
    if (increments.GetCount() < 4)
        return;
    const double r = m_sampleRate;
    // Adding dB means multiplying linear values, so the threshold's step is stored as a factor,
    // while the other three steps are plain addends.
    m_ramp[order].threshold = FunctionsLibrary::FromdB(increments.GetAt(0));
    m_ramp[order].slope = increments.GetAt(1);
    m_ramp[order].attack = increments.GetAt(2) * r * 0.001;
    m_ramp[order].release = increments.GetAt(3) * r * 0.001;
}

void CSimpleCompressor::AdvanceRamp(int orders)
{
    // The highest order goes first: with two orders, entry 1 takes its step from entry 2 before
    // entry 0 takes its own from entry 1. More than two orders would read past the three entries.
    for (int i = orders - 1; i >= 0; --i) {
        m_ramp[i].threshold *= m_ramp[i + 1].threshold;
        m_ramp[i].slope += m_ramp[i + 1].slope;
        m_ramp[i].attack += m_ramp[i + 1].attack;
        m_ramp[i].release += m_ramp[i + 1].release;
    }
}

// With slope 0.25 the exponent is -0.75: an envelope at four times the threshold (12 dB above)
// gets the gain 4^-0.75, about 0.354 or -9 dB, which leaves 3 dB above.
void CSimpleCompressor::ProcessFrame(double* frame)
{
    const double t = m_threshold;
    const double exponent = m_exponent;
    // A power only while the envelope is above the threshold.
    ApplyEnvelopeGain(frame, [t, exponent](double f) { return f > t ? std::pow(f / t, exponent) : 1.0; });
}

void CSimpleCompressor::ComputeOutputParams()
{
    double gr = 0.0;
    if (m_exponent != 0.0) {
        // The logarithm needs a gain above zero, so zero reports the floor of -60 dB. A gain of
        // 0.5 reports about -6 dB.
        const double g = m_gain > 0.0 ? std::max(-60.0, 20.0 * std::log10(m_gain)) : -60.0;
        gr = std::min(0.0, g);
    }
    PublishOutputValue(gr);
}

} // namespace Vesk::Audio::DSP::Filters
