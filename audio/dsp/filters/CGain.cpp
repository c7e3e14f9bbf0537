/*
 * Turns decibel gains into linear factors for the shell's ramp and publishes the gain in force as
 * flat curves. The constructor seeds the shell with the default gain, OnInputParamsChanged later
 * overwrites m_ramp[0], and UpdateOutputData copies that entry into the gain curve and marks it
 * dirty. The ramp therefore holds linear values throughout; decibels appear only in the parameter
 * and its range.
 */
#include "audio/dsp/filters/CGain.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/math/FunctionsLibrary.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamContinuous;

// The curve informations of every gain filter, built once per process.
const CBaseCoreDSPFilter::CurveInfos& GainCurveInfos()
{
    static const CBaseCoreDSPFilter::CurveInfos infos = [] {
        const CParamInfo frequency(kParamContinuous, "Frequency", "Hz", nullptr, nullptr, 20.0, 22000.0, 20.0);
        // Linear gains although the axis reads "dB": viewers convert them for display.
        const CParamInfo gain(kParamContinuous, "Gain", "dB", nullptr, nullptr, std::pow(10.0, -40.0 / 20.0),
                              std::pow(10.0, 40.0 / 20.0), 1.0);
        const CParamInfo phase(kParamContinuous, "Phase", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0);
        CBaseCoreDSPFilter::CurveInfos list;
        auto& items = list.GetVector();
        items.SetCount(2, true);
        items[0] = CCurveInfo("Frequency Response (Gain)", nullptr, frequency, gain, nullptr);
        items[1] = CCurveInfo("Frequency Response (Phase)", nullptr, frequency, phase, nullptr);
        return list;
    }();
    return infos;
}

double DefaultGain(const CGain::Create& create)
{
    // 0 dB unless the range excludes it: -60 to -6 gives -6, and 3 to 12 gives 3.
    return std::min(create.maxGain, std::max(create.minGain, 0.0));
}

} // namespace

float CDecibelGainLaw::StepOfRate(double rate)
{
    // Adding decibels is multiplying linear gains, so the rate becomes a factor that Advance can
    // apply once per sample.
    return static_cast<float>(Math::FunctionsLibrary::FromdB(rate));
}

CGain::CGain(const Create& create)
    : TFilterShell(create.channels, static_cast<float>(Math::FunctionsLibrary::FromdB(DefaultGain(create))))
{
    const double defaultGain = DefaultGain(create);
    auto& params = m_inputParams.GetVector();
    params.SetCount(1, true);
    params[0] = CParamInfo(kParamContinuous, "Gain", "dB", nullptr,
                           new DataModel::Objects::CParamValueToText(create.format.GetString(), false, "{value}"), create.minGain,
                           create.maxGain, defaultGain);
    InitOutputCurves();
    DeclareOutputsFromBlocksOnly(); // the curve of the gain its properties set
}

// m_curveValues is left to its own initialiser because it refers to its owner: a copied one would
// read the curves of other.
CGain::CGain(const CGain& other) : IFilter(other), TFilterShell(other), m_gainCurve(other.m_gainCurve) {}

void CGain::InitOutputCurves()
{
    ShareOutputCurveInfos(GainCurveInfos());
}

void CGain::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Values that arrive before a sample rate is known are dropped, and the ramp keeps its earlier
    // gain.
    if (m_sampleRate == 0.0 || values.GetCount() != 1)
        return;
    m_ramp[0] = static_cast<float>(Math::FunctionsLibrary::FromdB(values.GetAt(0)));
}

bool CGain::UpdateOutputData()
{
    const double gain = static_cast<double>(m_ramp[0]);
    const double current = m_gainCurve.GetValue();
    const bool changed = current != gain || std::isnan(current) || std::isnan(gain);
    if (changed) {
        m_gainCurve.SetValue(gain);
        // Only curve 0 is flagged, since the phase written below is 0 each time.
        m_curveFlags.GetAt(0).SetDirty();
    }
    m_phaseCurve.SetValue(0.0);
    return changed;
}

} // namespace Vesk::Audio::DSP::Filters
