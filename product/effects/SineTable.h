#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Vesk::Audio::DSP::Filters {

// Sine and cosine of a phase in radians from one shared cycle of 4096 doubles with linear
// interpolation: the error stays below 3e-7, far under what the modulation effects can hear or
// what their image rejection needs, at a fraction of the cost of std::sin and std::cos. The
// table is built once on first use and never changes.
class SineTable {
public:
    static constexpr int32_t kSize = 4096;
    static constexpr int32_t kMask = kSize - 1;

    // Audio thread: no allocation, no lock. Any finite phase, negative ones included.
    static void SinCos(double phase, double& sine, double& cosine) noexcept
    {
        const double* table = Table();
        const double x = phase * (kSize / (2.0 * std::numbers::pi));
        const double whole = std::floor(x);
        const double fraction = x - whole;
        const auto index = static_cast<int32_t>(static_cast<int64_t>(whole) & kMask);
        const double s0 = table[index];
        const double s1 = table[(index + 1) & kMask];
        const double c0 = table[(index + kSize / 4) & kMask];
        const double c1 = table[(index + kSize / 4 + 1) & kMask];
        sine = s0 + (s1 - s0) * fraction;
        cosine = c0 + (c1 - c0) * fraction;
    }

private:
    static const double* Table() noexcept
    {
        static const struct Cycle {
            double values[kSize];
            Cycle()
            {
                for (int32_t i = 0; i < kSize; ++i)
                    values[i] = std::sin(2.0 * std::numbers::pi * i / kSize);
            }
        } cycle;
        return cycle.values;
    }
};

} // namespace Vesk::Audio::DSP::Filters
