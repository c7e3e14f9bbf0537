/*
 * Divides the magnitude of the numerator by that of the denominator, both filled in by Terms for a
 * frequency held at Nyquist.
 */
#include "audio/dsp/functions/CBiquadGain.h"

#include <cmath>
#include <numbers>

namespace Vesk::Audio::DSP::Functions {

double CBiquadGain::Evaluate(double f) const
{
    double x = f * invSampleRate;
    if (x > 0.5)
        x = 0.5;
    double nr = 0.0;
    double ni = 0.0;
    double dr = 0.0;
    double di = 0.0;
    Terms(2.0 * std::numbers::pi * x, nr, ni, dr, di);
    return std::sqrt(nr * nr + ni * ni) / std::sqrt(dr * dr + di * di);
}

} // namespace Vesk::Audio::DSP::Functions
