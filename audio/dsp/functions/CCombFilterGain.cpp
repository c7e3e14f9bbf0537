#include "audio/dsp/functions/CCombFilterGain.h"

#include <cmath>
#include <numbers>

namespace Vesk::Audio::DSP::Functions {

double CCombFilterGain::Evaluate(double f) const
{
    const double c = std::cos(2.0 * std::numbers::pi * f * invSampleRate * delay);
    const double squared = dry * dry + wet * wet + 2.0 * dry * wet * c;
    // Rounding can take an exact notch a hair below zero.
    return std::sqrt(squared > 0.0 ? squared : 0.0);
}

} // namespace Vesk::Audio::DSP::Functions
