#include "audio/dsp/filters/CFaderGainPositionMapper.h"

#include <cmath>

#include "audio/dsp/filters/DenormalGuard.h"

namespace Vesk::Audio::DSP::Filters {

double CFaderGainPositionMapper::ValueToPosition(double value) const
{
    if (value > 0.0) {
        const double dB = 20.0 * std::log10(value);
        if (dB >= m_KneeGain)
            return FlushTinyDouble(m_KneePosition + (1.0 - m_KneePosition) * (dB - m_KneeGain) / m_Span);
    }
    return m_KneePosition * value / std::pow(10.0, m_KneeGain / 20.0);
}

double CFaderGainPositionMapper::PositionToValue(double position) const
{
    if (position >= m_KneePosition)
        return FlushTinyDouble(
            std::pow(10.0, (m_KneeGain + (position - m_KneePosition) * m_Span / (1.0 - m_KneePosition)) / 20.0));
    return std::pow(10.0, m_KneeGain / 20.0) * position / m_KneePosition;
}

DataModel::Objects::IParamPositionMapper* CFaderGainPositionMapper::Clone() const
{
    return new CFaderGainPositionMapper(*this);
}

} // namespace Vesk::Audio::DSP::Filters
