/*
 * Prepares and reads the wave-table LFOs: MakeSineLFO fills a table, Place sets a channel's speed
 * and offset, and OutputPercent computes a display value without moving the LFO.
 */
#include "product/effects/ModulationLFO.h"

#include <cmath>

namespace Vesk::Audio::DSP::Filters::ModulationLFO {

void Place(Algorithm::CLFO& lfo, int32_t i, int32_t n, double frequency, double sampleRate, double spread, double phase,
           ESpreadPrecision precision) noexcept
{
    constexpr double kLength = kTableLength;
    double h = n > 0 ? spread / static_cast<double>(n) : 0.0;
    if (precision != ESpreadPrecision::kDouble)
        h = static_cast<float>(h);
    const double share = precision == ESpreadPrecision::kSingleProduct
                             ? static_cast<double>(static_cast<float>(i) * static_cast<float>(h))
                             : static_cast<double>(i) * h;
    const double increment = frequency * kLength / sampleRate;
    // With n = 2, spread 0.5 and phase 0, h is 0.25, so the channels sit at -0.125 and +0.125
    // cycles, or -512 and +512 table entries.
    const double offset = (phase + share - h * 0.5) * kLength;
    lfo.SetIncrement(std::isfinite(increment) ? increment : 0.0);
    lfo.SetPhaseOffset(std::isfinite(offset) ? offset : 0.0);
}

double OutputPercent(const Algorithm::CLFO& lfo, double sync, double smoothedOffset, double phase, double sign) noexcept
{
    const double increment = lfo.GetIncrement();
    double s = lfo.GetCycleTime(0.0) + sync * smoothedOffset;
    // Dividing by the increment turns table entries into samples, the unit of s; a standing LFO
    // has no such conversion, so its phase is left out.
    if (increment != 0.0)
        s += kTableLength * sync * phase / increment;
    const double p = s * increment;
    if (!std::isfinite(p))
        return 50.0;
    // The remainder keeps the position within one table length before Interpolate casts it to an
    // integer.
    return 50.0 + sign * 50.0 * static_cast<double>(Interpolate(lfo, std::fmod(p, kTableLength)));
}

Algorithm::CLFO MakeSineLFO()
{
    Algorithm::CLFO lfo(kTableLength);
    lfo.FillSine(-1.0f, 1.0f);
    return lfo;
}

} // namespace Vesk::Audio::DSP::Filters::ModulationLFO
