#include "audio/dsp/filters/CFaderGain.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/filters/CFaderGainParamValueToText.h"
#include "audio/dsp/filters/CFaderGainPositionMapper.h"
#include "audio/dsp/filters/DenormalGuard.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"

namespace Vesk::Audio::DSP::Filters {

CFaderGain::CFaderGain(const Create& create)
    : m_Work(create.channels, create.channels), m_ProcessInfo(CProcessInfo::CreateForChannels(create.channels))
{
    auto& params = m_InputParams.GetVector();
    params.SetCount(1, true);
    params[0] = DataModel::Objects::CParamInfo(
        DataModel::Objects::kParamContinuous, "Gain", "dB", nullptr, new CFaderGainParamValueToText(), 0.0,
        std::pow(10.0, create.maxGain / 20.0), 1.0,
        new CFaderGainPositionMapper(create.maxGain - create.kneeGain, create.kneeGain, create.kneePosition));
}

CFaderGain::CFaderGain(const CFaderGain& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_Work(other.m_Work), m_ProcessInfo(other.m_ProcessInfo)
{
    m_Ramp[0] = other.m_Ramp[0];
}

const IConstFilterProductInfo& CFaderGain::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Fader Gain", "1.0", kFilterCopyright, nullptr);
    return info;
}

void CFaderGain::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_Work, m_InputsCount, m_OutputsCount);
}

void CFaderGain::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_SampleRate == 0.0 || values.GetCount() != 1)
        return;
    m_Ramp[0] = FlushTinyDouble(values.GetAt(0));
}

void CFaderGain::ProcessAudio(const CProcessData& data)
{
    const int32_t n = data.samplesCount;
    if (data.variations == nullptr && m_Ramp[0] == 1.0) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_InputsCount, m_OutputsCount))
        return;

    const int32_t orders =
        BeginParamRamps(*this, data, m_Ramp, false, [](double rate) { return FlushTinyDouble(rate); });

    // A steady gain on plain buffers: channel by channel, vectorised.
    if (orders == 0 && CanRunByChannel(data, m_InputsCount, m_OutputsCount)) {
        ScaleChannels(data, m_OutputsCount, m_Ramp[0]);
        EndParamRamps(*this, data);
        return;
    }
    BindChannelCursors(m_Work, data, m_InputsCount, m_OutputsCount);
    // Local copies of the ramp stay in registers while the outputs are written.
    const int32_t outputs = m_OutputsCount;
    double gain = m_Ramp[0];
    double increment = m_Ramp[1];
    const double incrementStep = m_Ramp[2];
    RunFrames(m_Work, m_InputsCount, outputs, n, [&](float* frame, auto channels) {
        for (int32_t c = 0; c < channels; ++c)
            frame[c] = FlushSubnormalFloat(static_cast<float>(static_cast<double>(frame[c]) * gain));
        if (orders > 1)
            increment += incrementStep;
        if (orders > 0)
            gain += increment;
    });
    m_Ramp[0] = gain;
    m_Ramp[1] = increment;

    EndParamRamps(*this, data);
}

} // namespace Vesk::Audio::DSP::Filters
