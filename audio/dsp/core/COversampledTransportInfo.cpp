/*
 * Shifts the host's sample, seconds and quarter-note positions back by the same lag, so that the
 * three stay in step; only the sample position is also scaled by the ratio.
 */
#include "audio/dsp/core/COversampledTransportInfo.h"

#include <cmath>
#include <limits>

namespace Vesk::Audio::DSP {

int64_t COversampledTransportInfo::GetSamplePosition() const
{
    // Host position 1000, offset 10 and ratio 4 give 3960.
    const double scaled = (static_cast<double>(m_source->GetSamplePosition()) - m_offset) * m_ratio;
    const double rounded = std::trunc(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
    // Saturate instead of relying on an undefined conversion of an out-of-range value.
    if (std::isnan(rounded))
        return 0;
    // As a double this literal is 2^63, the first value that no longer fits.
    if (rounded >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (rounded <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

double COversampledTransportInfo::GetTimeInSeconds() const
{
    return m_source->GetTimeInSeconds() - m_offset / m_sampleRate;
}

double COversampledTransportInfo::GetPPQPosition() const
{
    // The current tempo converts the whole lag, even if it changed within it.
    const double qps = QuarterNotesPerSecond(m_source->GetTempo(), m_source->GetTimeSignatureDenominator());
    return m_source->GetPPQPosition() - QuarterNotesForSeconds(qps, m_offset / m_sampleRate);
}

} // namespace Vesk::Audio::DSP
