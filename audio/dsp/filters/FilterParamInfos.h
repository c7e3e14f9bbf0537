#pragma once

#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

// The parameter descriptions the equaliser sections share.

// The highest design frequency of the equaliser sections as a fraction of the sample rate:
// 22 kHz at 44.1 kHz (0.4989) stays as it is.
inline constexpr double kMaxDesignFraction = 0.499;

// A frequency in Hz: "%.2f" with the value suffix, 3 significant digits, trailing zeros dropped
// and a blank after the value; logarithmic positions over the range.
DataModel::Objects::CParamInfo MakeFrequencyParamInfo(const char* name, const char* unit, double min, double max,
                                                      double defaultValue);
// A gain in dB from -40 to 40, default 0, "%+.1f", linear positions.
DataModel::Objects::CParamInfo MakeGainParamInfo();
// The angular frequency of f at a sample rate given by its inverse, held just below half the
// rate: at rates below 44.1 kHz the upper parameter limit (22 kHz) would lie beyond Nyquist and
// the sections would turn unstable. maxFraction is the highest design frequency as a fraction of
// the sample rate (below 0.5).
double ClampedOmega(double omega, double maxFraction = kMaxDesignFraction);

} // namespace Vesk::Audio::DSP::Filters
