/*
 * Converts the frequency and boost values into an angular frequency and a linear gain, leaving
 * design untouched when fewer than two values arrive.
 */
#include "product/effects/ResonantParams.h"

#include <cmath>
#include <numbers>

namespace Vesk::Audio::DSP::Filters {

void ComputeResonantPassDesign(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2])
{
    if (values.GetCount() < 2)
        return;
    design[0] = values.GetAt(0) * 2.0 * std::numbers::pi * invSampleRate;
    design[1] = std::pow(10.0, values.GetAt(1) / 20.0);
}

} // namespace Vesk::Audio::DSP::Filters
