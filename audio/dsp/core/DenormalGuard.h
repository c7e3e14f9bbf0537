#pragma once

#include <bit>
#include <cstdint>

namespace Vesk::Audio::DSP::Filters {

// The denormal guard of the per-sample filters. Subnormal values make the FPU slow by orders of
// magnitude, so values that would become subnormal are replaced by +0 before they are stored.

// A double whose biased exponent is 0 or 1 (zero, subnormal, or magnitude below 2^-1021).
inline bool IsTinyDouble(double value)
{
    const uint64_t exponent = (std::bit_cast<uint64_t>(value) >> 52) & 0x7FF;
    return exponent <= 1;
}

inline double FlushTinyDouble(double value)
{
    return IsTinyDouble(value) ? 0.0 : value;
}

// A float whose exponent bits are all zero (zero or subnormal) becomes +0; infinities and NaN
// pass.
inline float FlushSubnormalFloat(float value)
{
    return (std::bit_cast<uint32_t>(value) & 0x7F800000u) == 0 ? 0.0f : value;
}

} // namespace Vesk::Audio::DSP::Filters
