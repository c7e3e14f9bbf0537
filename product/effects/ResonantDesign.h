#pragma once

#include "audio/dsp/algorithm/BiquadFiltersCascadeProc.h"

namespace Vesk::Audio::DSP::Filters::ResonantDesign {

// The second-order sections of the resonant, band-pass and multi-mode filters,
// in the added- feedback form y = c0 x + c1 x[n-1] + c2 x[n-2] + d1 y[n-1] + d2
// y[n-2], all divided by a0.
using Coefficients = Algorithm::TBiquadCoefficients<double>;

// The highest design frequency as a fraction of the sample rate. A section
// whose angular frequency passes pi turns unstable (or divides by nearly 0),
// and the parameters reach 22 kHz, so every design holds its frequency here: 22
// kHz at 44.1 kHz is designed at 21.6 kHz.
inline constexpr double kMaxCutoffFraction = 0.49;

// The angular frequency w (radians per sample) held within 0 .. 2 pi
// kMaxCutoffFraction.
[[nodiscard]] double ClampOmega(double w);

// Low-pass and high-pass with quality g (the gain at w): alpha = sin w / (2g).
void DesignLowPass(double w, double g, Coefficients& c);
void DesignHighPass(double w, double g, Coefficients& c);
// Band-pass of peak gain 1 at w and notch of zero gain at w, with alpha = sin w
// * k.
void DesignBandPass(double w, double k, Coefficients& c);
void DesignNotch(double w, double k, Coefficients& c);

} // namespace Vesk::Audio::DSP::Filters::ResonantDesign
