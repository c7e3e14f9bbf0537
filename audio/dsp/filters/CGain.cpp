#include "audio/dsp/filters/CGain.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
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

} // namespace

CGain::CGain(const Create& create)
    : m_work(create.channels, create.channels), m_processInfo(CProcessInfo::CreateForChannels(create.channels))
{
    const double defaultGain = std::min(create.maxGain, std::max(create.minGain, 0.0));
    auto& params = m_inputParams.GetVector();
    params.SetCount(1, true);
    params[0] = CParamInfo(kParamContinuous, "Gain", "dB", nullptr,
                           new DataModel::Objects::CParamValueToText(create.format.GetString(), false, "{value}"),
                           create.minGain, create.maxGain, defaultGain);
    m_ramp[0] = static_cast<float>(Math::FunctionsLibrary::FromdB(defaultGain));
    InitOutputCurves();
}

CGain::CGain(const CGain& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_work(other.m_work), m_gainCurve(other.m_gainCurve),
      m_processInfo(other.m_processInfo)
{
    m_ramp[0] = other.m_ramp[0];
}

void CGain::InitOutputCurves()
{
    AssignCurveInfos(m_outputCurves, GainCurveInfos());
}

const IConstFilterProductInfo& CGain::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Gain", "2.0", kFilterCopyright, nullptr);
    return info;
}

void CGain::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
}

void CGain::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() != 1)
        return;
    m_ramp[0] = static_cast<float>(Math::FunctionsLibrary::FromdB(values.GetAt(0)));
}

void CGain::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    // Exactly unity and no ramp: the samples need no touching.
    if (data.variations == nullptr && m_ramp[0] == 1.0f) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_inputsCount, m_outputsCount))
        return;

    // An increment in dB per sample becomes a factor per sample.
    const int32_t orders = BeginParamRamps(*this, data, m_ramp, false, [](double rate) {
        return static_cast<float>(Math::FunctionsLibrary::FromdB(rate));
    });

    // A steady gain on plain buffers: channel by channel, vectorised.
    if (orders == 0 && CanRunByChannel(data, m_inputsCount, m_outputsCount)) {
        ScaleChannels(data, m_outputsCount, m_ramp[0]);
        EndParamRamps(*this, data);
        return;
    }
    BindChannelCursors(m_work, data, m_inputsCount, m_outputsCount);
    // The ramp runs on local copies, which stay in registers (stores to the outputs could
    // otherwise alias the members and force reloads).
    const int32_t outputs = m_outputsCount;
    float gain = m_ramp[0];
    float factor = m_ramp[1];
    const float factorStep = m_ramp[2];
    RunFrames(m_work, m_inputsCount, outputs, n, [&](float* frame, auto channels) {
        for (int32_t c = 0; c < channels; ++c)
            frame[c] = FlushSubnormalFloat(frame[c] * gain);
        // The highest order first: the second changes the factor, which then moves the gain.
        if (orders > 1)
            factor *= factorStep;
        if (orders > 0)
            gain *= factor;
    });
    m_ramp[0] = gain;
    m_ramp[1] = factor;

    // The end value replaces the ramped gain, so rounding does not accumulate across blocks.
    EndParamRamps(*this, data);
}

bool CGain::UpdateOutputData()
{
    const double gain = static_cast<double>(m_ramp[0]);
    const double current = m_gainCurve.GetValue();
    const bool changed = current != gain || std::isnan(current) || std::isnan(gain);
    if (changed) {
        m_gainCurve.SetValue(gain);
        m_curveFlags.GetAt(0).SetDirty();
    }
    m_phaseCurve.SetValue(0.0);
    return changed;
}

} // namespace Vesk::Audio::DSP::Filters
