#include "audio/dsp/core/COversampledTransportInfo.h"

#include <cmath>
#include <limits>

namespace Vesk::Audio::DSP {

int64_t COversampledTransportInfo::GetSamplePosition() const
{
    const double scaled = (static_cast<double>(m_Source->GetSamplePosition()) - m_Offset) * m_Ratio;
    const double rounded = std::trunc(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
    // Saturate instead of relying on an undefined conversion of an out-of-range value.
    if (std::isnan(rounded))
        return 0;
    if (rounded >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (rounded <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

double COversampledTransportInfo::GetTimeInSeconds() const
{
    return m_Source->GetTimeInSeconds() - m_Offset / m_SampleRate;
}

double COversampledTransportInfo::GetPPQPosition() const
{
    const double qps = QuarterNotesPerSecond(m_Source->GetTempo(), m_Source->GetTimeSignatureDenominator());
    return m_Source->GetPPQPosition() - QuarterNotesForSeconds(qps, m_Offset / m_SampleRate);
}

} // namespace Vesk::Audio::DSP
