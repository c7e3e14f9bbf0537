/*
 * Converts both ways between linear gain and fader position, with two branches that meet at the
 * knee so the taper has no jump.
 */
#include "audio/dsp/filters/CFaderGainPositionMapper.h"

#include <cmath>

#include "audio/dsp/core/DenormalGuard.h"

namespace Vesk::Audio::DSP::Filters {

double CFaderGainPositionMapper::ValueToPosition(double value) const
{
    if (value > 0.0) {
        const double dB = 20.0 * std::log10(value);
        // With a knee of -50 dB at 0.125 and a span of 70, 0 dB lands at 0.125 + 0.875 * 50 / 70 =
        // 0.75.
        if (dB >= m_kneeGain)
            return FlushTinyDouble(m_kneePosition + (1.0 - m_kneePosition) * (dB - m_kneeGain) / m_span);
    }
    // Also takes zero, which has no logarithm and maps to position 0.
    return m_kneePosition * value / std::pow(10.0, m_kneeGain / 20.0);
}

double CFaderGainPositionMapper::PositionToValue(double position) const
{
    if (position >= m_kneePosition)
        return FlushTinyDouble(
            std::pow(10.0, (m_kneeGain + (position - m_kneePosition) * m_span / (1.0 - m_kneePosition)) / 20.0));
    return std::pow(10.0, m_kneeGain / 20.0) * position / m_kneePosition;
}

DataModel::Objects::IParamPositionMapper* CFaderGainPositionMapper::Clone() const
{
    return new CFaderGainPositionMapper(*this);
}

} // namespace Vesk::Audio::DSP::Filters
