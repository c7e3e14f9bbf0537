#pragma once

#include <cmath>
#include <cstdint>

#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Filters::ModulatedDelay {

// What the chorus and the flanger share: a delay line of at least 60 ms and its interpolated
// read. A line that could not be sized (longest delay 0) is not used: the effects pass their
// input then.

// Set-up only (not while processing). Sizes the line for the rate (the smallest power of two
// not below 0.06 s in samples, rounded, plus 1), cleared when it is reallocated; returns the
// longest delay it can read with interpolation.
inline double SizeLine(Core::TCircularBuffer<double>& line, double sampleRate)
{
    const double wanted = std::floor(static_cast<double>(0.06f) * sampleRate + 0.5);
    const int32_t before = line.GetSize();
    // A rate beyond what a ring can hold leaves the line empty.
    if (!(wanted >= 0.0 && wanted < Core::TCircularBuffer<double>::kMaxSize) || !line.SetSize(static_cast<int32_t>(wanted) + 1)) {
        line.Release();
        return 0.0;
    }
    if (line.GetSize() != before)
        line.Clear();
    return line.GetSize() > 2 ? static_cast<double>(line.GetSize() - 2) : 0.0;
}

// Audio thread: no allocation, no lock. The line d samples behind the write position w, linearly
// interpolated toward the older neighbour. d is held within 0 .. longest, so that a broken
// parameter (negative, too long or NaN) reads inside the line.
inline double Read(const Core::TCircularBuffer<double>& line, double d, double longest) noexcept
{
    if (!(d > 0.0))
        d = 0.0;
    else if (d > longest)
        d = longest;
    const auto k = static_cast<int32_t>(d);
    const double f = d - static_cast<double>(k);
    const double a = line.Read(k);
    const double b = line.Read(k + 1);
    return a + (b - a) * f;
}

} // namespace Vesk::Audio::DSP::Filters::ModulatedDelay
