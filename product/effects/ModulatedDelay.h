#pragma once

#include <cmath>
#include <cstdint>

#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Filters::ModulatedDelay {

// What the chorus and the flanger share: a delay line of at least 60 ms, its interpolated read
// and the glided centre delay. A line that could not be sized (longest delay 0) is not used: the effects pass their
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

// The centre delay the LFO swings around, in samples: a changed target glides (nine tenths of the
// gap in 50 ms); the first block after a reset or a skipped block starts on the target. Owned by
// one effect and used on the thread that processes it.
struct CGlidedDelay {
    double target = 0.0;
    double smoothed = 0.0;
    double smoothing = 1.0;
    // The longest delay every line can read; 0 when a line could not be sized.
    double longest = 0.0;
    bool started = false;

    // Set-up only (not while processing). shortest: the least of the lines' longest delays
    // (negative without lines).
    void Setup(double shortest, double sampleRate)
    {
        longest = shortest > 0.0 ? shortest : 0.0;
        smoothing = sampleRate > 0.0 ? 1.0 - std::exp(kGlideLog / (-0.05 * sampleRate)) : 1.0;
    }
    // Audio thread: no allocation, no lock. On the target at once.
    void Reset() noexcept
    {
        started = false;
        smoothed = target;
    }
    // Audio thread: no allocation, no lock. A block starts.
    void Start() noexcept
    {
        if (!started) {
            smoothed = target;
            started = true;
        }
    }
    // Audio thread: no allocation, no lock. One frame of the glide; the new centre delay.
    double Glide() noexcept
    {
        smoothed = FlushTinyDouble(smoothed + (target - smoothed) * smoothing);
        return smoothed;
    }
    // The glided delay times the factor, rounded; 0 when not positive or not below 1e9.
    int32_t TailSamples(double factor) const
    {
        const double tail = std::floor(factor * smoothed + 0.5);
        return tail > 0.0 && tail < 1e9 ? static_cast<int32_t>(tail) : 0;
    }

private:
    // ln 10 in single precision.
    static constexpr double kGlideLog = 2.3025851249694824;
};

} // namespace Vesk::Audio::DSP::Filters::ModulatedDelay
