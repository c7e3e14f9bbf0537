/*
 * Sets up the single "Gain" parameter, with its text and fader taper, and passes its linear value
 * on to the ramped gain stage.
 */
#include "audio/dsp/filters/CFaderGain.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/CFaderGainParamValueToText.h"
#include "audio/dsp/filters/CFaderGainPositionMapper.h"

namespace Vesk::Audio::DSP::Filters {

CFaderGain::CFaderGain(const Create& create) : TFilterShell(create.channels, 1.0)
{
    auto& params = m_inputParams.GetVector();
    params.SetCount(1, true);
    // With the defaults the value runs from 0 to 10^(20/20) = 10 and starts at 1 (0 dB); the
    // mapper's span is 20 - (-50) = 70 dB.
    params[0] = DataModel::Objects::CParamInfo(
        DataModel::Objects::kParamContinuous, "Gain", "dB", nullptr, new CFaderGainParamValueToText(), 0.0,
        std::pow(10.0, create.maxGain / 20.0), 1.0,
        new CFaderGainPositionMapper(create.maxGain - create.kneeGain, create.kneeGain, create.kneePosition));
}

CFaderGain::CFaderGain(const CFaderGain& other) : IFilter(other), TFilterShell(other) {}

void CFaderGain::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Values are ignored while the sample rate is still 0.
    if (m_sampleRate == 0.0 || values.GetCount() != 1)
        return;
    m_ramp[0] = FlushTinyDouble(values.GetAt(0));
}

} // namespace Vesk::Audio::DSP::Filters
