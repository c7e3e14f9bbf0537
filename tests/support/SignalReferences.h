#pragma once

#include <cstddef>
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

} // namespace Vesk::TestSupport
