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
    : m_work(create.channels, create.channels), m_processInfo(CProcessInfo::CreateForChannels(create.channels))
{
    auto& params = m_inputParams.GetVector();
    params.SetCount(1, true);
    params[0] = DataModel::Objects::CParamInfo(
        DataModel::Objects::kParamContinuous, "Gain", "dB", nullptr, new CFaderGainParamValueToText(), 0.0,
        std::pow(10.0, create.maxGain / 20.0), 1.0,
        new CFaderGainPositionMapper(create.maxGain - create.kneeGain, create.kneeGain, create.kneePosition));
}

CFaderGain::CFaderGain(const CFaderGain& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_work(other.m_work), m_processInfo(other.m_processInfo)
{
    m_ramp[0] = other.m_ramp[0];
}

const IConstFilterProductInfo& CFaderGain::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Fader Gain", "1.0", kFilterCopyright, nullptr);
    return info;
}

void CFaderGain::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
}

void CFaderGain::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() != 1)
        return;
    m_ramp[0] = FlushTinyDouble(values.GetAt(0));
}

void CFaderGain::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    if (data.variations == nullptr && m_ramp[0] == 1.0) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_inputsCount, m_outputsCount))
        return;

    const int32_t orders =
        BeginParamRamps(*this, data, m_ramp, false, [](double rate) { return FlushTinyDouble(rate); });

    // A steady gain on plain buffers: channel by channel, vectorised.
    if (orders == 0 && CanRunByChannel(data, m_inputsCount, m_outputsCount)) {
        ScaleChannels(data, m_outputsCount, m_ramp[0]);
        EndParamRamps(*this, data);
        return;
    }
    BindChannelCursors(m_work, data, m_inputsCount, m_outputsCount);
    // Local copies of the ramp stay in registers while the outputs are written.
    const int32_t outputs = m_outputsCount;
    double gain = m_ramp[0];
    double increment = m_ramp[1];
    const double incrementStep = m_ramp[2];
    RunFrames(m_work, m_inputsCount, outputs, n, [&](float* frame, auto channels) {
        for (int32_t c = 0; c < channels; ++c)
            frame[c] = FlushSubnormalFloat(static_cast<float>(static_cast<double>(frame[c]) * gain));
        if (orders > 1)
            increment += incrementStep;
        if (orders > 0)
            gain += increment;
    });
    m_ramp[0] = gain;
    m_ramp[1] = increment;

    EndParamRamps(*this, data);
}

} // namespace Vesk::Audio::DSP::Filters
