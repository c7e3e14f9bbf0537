#include "audio/dsp/functions/CBiquadPhaseShift.h"

#include <cmath>
#include <numbers>

namespace Vesk::Audio::DSP::Functions {

double CBiquadPhaseShift::AngleInTurns(double re, double im)
{
    const double r = std::sqrt(re * re + im * im);
    if (r == 0.0)
        return 0.0;
    const double turns = std::acos(re / r) / (2.0 * std::numbers::pi);
    return im < 0.0 ? 1.0 - turns : turns;
}

double CBiquadPhaseShift::Evaluate(double f) const
{
    const double x = f * invSampleRate;
    if (x > 0.5)
        return 0.0;
    double nr = 0.0;
    double ni = 0.0;
    double dr = 0.0;
    double di = 0.0;
    Terms(2.0 * std::numbers::pi * x, nr, ni, dr, di);
    // P and Q are the conjugates of numerator and denominator: P = nr + j ni, Q = dr - j di.
    return AngleInTurns(nr, ni) - AngleInTurns(dr, -di);
}

} // namespace Vesk::Audio::DSP::Functions
