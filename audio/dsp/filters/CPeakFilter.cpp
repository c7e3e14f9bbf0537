/*
 * Designs a peaking biquad in two steps: ComputeDesignValues maps the three parameters to design
 * values, and DesignCoefficients computes normalised coefficients from those in m_design. The
 * parameter order in PeakParams is the index order that ComputeDesignValues reads.
 */
#include "audio/dsp/filters/CPeakFilter.h"

#include <cmath>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

const CBaseCoreDSPFilter::ParamInfos& PeakParams()
{
    static const CBaseCoreDSPFilter::ParamInfos* const table = [] {
        auto* infos = new CBaseCoreDSPFilter::ParamInfos(3);
        auto& items = infos->GetVector();
        items[0] = MakeFrequencyParamInfo("Frequency", "Hz", 20.0, 22000.0, 650.0);
        items[1] = MakeFrequencyParamInfo("Bandwidth", "Oct", 0.01, 5.0, 1.0);
        items[2] = MakeGainParamInfo();
        return infos;
    }();
    return *table;
}

} // namespace

CPeakFilter::CPeakFilter(const Create& create) : TFilterShell(create)
{
    AssignParamInfos(m_inputParams, PeakParams());
}

void CPeakFilter::ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[3])
{
    if (values.GetCount() < 3)
        return;
    // Radians per sample: 12000 Hz at a rate of 48000 gives pi / 2.
    design[0] = values.GetAt(0) * 2.0 * std::numbers::pi * invSampleRate;
    design[1] = values.GetAt(1) * 0.5;
    // Half the gain, because it multiplies in the numerator and divides in the denominator: 12 dB
    // gives about 2, and 2 squared is 12 dB at the centre.
    design[2] = std::pow(10.0, values.GetAt(2) * 0.5 / 20.0);
}

void CPeakFilter::DesignCoefficients()
{
    const double w = ClampedOmega(m_design[0][0]);
    const double h = m_design[0][1];
    const double a = m_design[0][2];
    const double alpha = std::sin(w) * h;
    const double cw = std::cos(w);
    const double a0 = 1.0 + alpha / a;
    m_coefficients.b0 = (1.0 + alpha * a) / a0;
    m_coefficients.b1 = -2.0 * cw / a0;
    m_coefficients.b2 = (1.0 - alpha * a) / a0;
    // The feedback terms carry the opposite sign to the usual denominator, so they are to be
    // added. At 0 dB, a is 1 and they cancel b1 and b2.
    m_coefficients.f1 = 2.0 * cw / a0;
    m_coefficients.f2 = (alpha / a - 1.0) / a0;
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
