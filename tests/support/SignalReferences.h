#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace Vesk::TestSupport {

// n samples of uniform white noise in [-1, 1), the same for the same seed.
inline std::vector<float> Noise(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = d(rng);
    return v;
}

// The reference convolution of x by h, computed directly in double precision: the first
// x.size() output samples.
inline std::vector<double> DirectConvolution(const std::vector<float>& x, const std::vector<float>& h)
{
    std::vector<double> y(x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
        for (size_t k = 0; k < h.size() && k <= n; ++k)
            y[n] += double(h[k]) * double(x[n - k]);
    return y;
}

// The real DFT of x computed directly in double precision, in the packed layout of the real
// FFTs: R[0], R[n/2], then R[k], I[k] for 0 < k < n/2, with I[k] = +sum x[j] sin(2 pi j k / n).
template <class T>
std::vector<double> DirectPackedRealDFT(const std::vector<T>& x)
{
    const size_t n = x.size();
    std::vector<double> out(n, 0.0);
    for (size_t k = 0; k <= n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (size_t j = 0; j < n; ++j) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>((j * k) % n) / static_cast<double>(n);
            re += static_cast<double>(x[j]) * std::cos(angle);
            im += static_cast<double>(x[j]) * std::sin(angle);
        }
        if (k == 0) {
            out[0] = re;
        } else if (k == n / 2) {
            out[1] = re;
        } else {
            out[2 * k] = re;
            out[2 * k + 1] = im;
        }
    }
    return out;
}

// The frequency between lo and hi (in steps of step Hz) at which samples from..end of the signal
// have the largest DFT magnitude: the pitch of a steady tone.
template <class T>
double DominantFrequency(const std::vector<T>& signal, std::size_t from, double rate, double lo, double hi, double step = 1.0)
{
    double best = -1.0;
    double bestFrequency = lo;
    for (double f = lo; f <= hi; f += step) {
        const double w = 2.0 * std::numbers::pi * f / rate;
        double re = 0.0;
        double im = 0.0;
        for (std::size_t n = from; n < signal.size(); ++n) {
            const double phase = w * static_cast<double>(n - from);
            re += static_cast<double>(signal[n]) * std::cos(phase);
            im -= static_cast<double>(signal[n]) * std::sin(phase);
        }
        const double magnitude = re * re + im * im;
        if (magnitude > best) {
            best = magnitude;
            bestFrequency = f;
        }
    }
    return bestFrequency;
}

} // namespace Vesk::TestSupport
