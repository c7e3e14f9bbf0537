/*
 * Derives seconds, quarter-note positions and beat counts from the transport's plain fields, with
 * fallbacks where a divisor is unusable.
 */
#include "apps/standalone/engine/CTransportInfo.h"

#include <cmath>

namespace VeskExt::StandAlonePlugin {

double CTransportInfo::GetTimeInSeconds() const
{
    return sampleRate > 0.0 ? static_cast<double>(positionInSamples) / sampleRate : 0.0;
}

double CTransportInfo::GetPPQPosition() const
{
    if (!(tempo > 0.0))
        return 0.0;
    if (denominator <= 0)
        return positionInBeats;
    return positionInBeats * 4.0 / denominator;
}

double CTransportInfo::GetBarStartPPQPosition() const
{
    if (tempo == 0.0 || numerator == 0 || denominator == 0)
        return 0.0;
    // In 7/8 at beat 9.5, the 9 whole beats reach 2 into the bar, so it began at beat 7, which is
    // 3.5 quarter notes.
    const double wholeBeats = std::floor(positionInBeats);
    const double intoBar = std::fmod(wholeBeats, static_cast<double>(numerator));
    return (wholeBeats - intoBar) * 4.0 / denominator;
}

double CTransportInfo::BeatsForSamples(int64_t samples) const
{
    if (sampleRate == 0.0)
        return 0.0;
    return static_cast<double>(samples) * tempo / (sampleRate * 60.0);
}

} // namespace VeskExt::StandAlonePlugin
