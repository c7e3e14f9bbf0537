#pragma once

#include <cmath>
#include <numbers>

#include "audio/dsp/algorithm/BiquadFiltersCascadeProc.h"

namespace Vesk::Audio::DSP::Filters {

// The slope-1 shelf shared by the high and the low shelf filters, from the design values w
// (angular corner frequency) and s = 10^(gain / 80). The low shelf is the high shelf mirrored
// in frequency (z -> -z): cos w and the odd coefficients b1 and f1 change sign. Sign changes are
// exact, so both shelves get the very values of their own textbook forms.
inline void DesignShelfCoefficients(double w, double s, bool high, Algorithm::TBiquadCoefficients<double>& out)
{
    const double mirror = high ? 1.0 : -1.0;
    const double a = s * s;
    const double beta = std::numbers::sqrt2 * std::sin(w) * s;
    const double c = mirror * std::cos(w);
    const double a0 = beta + (a + 1.0) - (a - 1.0) * c;
    out.b0 = a * ((a + 1.0) + (a - 1.0) * c + beta) / a0;
    out.b1 = mirror * (-2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0);
    out.b2 = a * ((a + 1.0) + (a - 1.0) * c - beta) / a0;
    out.f1 = mirror * (-2.0 * ((a - 1.0) - (a + 1.0) * c) / a0);
    out.f2 = (beta - ((a + 1.0) - (a - 1.0) * c)) / a0;
}

} // namespace Vesk::Audio::DSP::Filters
