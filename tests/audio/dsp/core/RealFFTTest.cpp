#include "audio/dsp/core/RealFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using Vesk::Audio::DSP::RealFFT;

namespace {

// The packed forward result computed the slow way, in double precision.
std::vector<double> NaiveForward(const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<double> out(n, 0.0);
    for (size_t k = 0; k <= n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (size_t j = 0; j < n; ++j) {
            const double angle = 2.0 * M_PI * static_cast<double>((j * k) % n) / static_cast<double>(n);
            re += x[j] * std::cos(angle);
            im += x[j] * std::sin(angle);
        }
        if (k == 0)
            out[0] = re;
        else if (k == n / 2)
            out[1] = re;
        else {
            out[2 * k] = re;
            out[2 * k + 1] = im;
        }
    }
    return out;
}

std::vector<float> RandomSignal(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x)
        v = dist(rng);
    return x;
}

} // namespace

TEST(RealFFTTest, MatchesNaiveDFTForEveryPowerOfTwo)
{
    for (int32_t n = 2; n <= 4096; n *= 2) {
        const std::vector<float> x = RandomSignal(static_cast<size_t>(n), static_cast<unsigned>(n));
        const std::vector<double> expected = NaiveForward(x);
        std::vector<float> data = x;
        RealFFT(n, 1, data.data());
        // Single-precision rounding grows with log n; the bins of a unit-range signal are ~sqrt(n).
        const double tolerance = 2e-6 * std::sqrt(static_cast<double>(n)) * std::log2(2.0 * n);
        double worst = 0.0;
        for (int32_t i = 0; i < n; ++i)
            worst = std::max(worst, std::fabs(data[i] - expected[i]));
        EXPECT_LT(worst, tolerance) << "n = " << n;

        // The inverse brings back n/2 times the input.
        RealFFT(n, -1, data.data());
        double worstBack = 0.0;
        for (int32_t i = 0; i < n; ++i)
            worstBack = std::max(worstBack, std::fabs(data[i] * (2.0 / n) - x[i]));
        EXPECT_LT(worstBack, 2e-6 * std::log2(2.0 * n)) << "n = " << n;
    }
}

TEST(RealFFTTest, SmallSizesGiveExactValues)
{
    struct Case {
        std::vector<float> in;
        int direction;
        std::vector<float> out;
    };
    const Case cases[] = {
        {{3.0f, 5.0f}, 1, {8.0f, -2.0f}},
        {{8.0f, -2.0f}, -1, {3.0f, 5.0f}},
        {{1.0f, 0.0f, 0.0f, 0.0f}, 1, {1.0f, 1.0f, 1.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f, 0.0f}, 1, {1.0f, -1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        std::vector<float> data = c.in;
        RealFFT(static_cast<int32_t>(data.size()), c.direction, data.data());
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_FLOAT_EQ(data[i], c.out[i]) << "index " << i;
    }
}

TEST(RealFFTTest, ConstantInputHasOnlyTheZeroBin)
{
    const int32_t n = 1024;
    std::vector<float> data(n, 1.0f);
    RealFFT(n, 0, data.data());
    EXPECT_NEAR(data[0], n, 1e-3);
    for (int32_t i = 1; i < n; ++i)
        EXPECT_NEAR(data[i], 0.0f, 1e-3) << i;
}

TEST(RealFFTTest, RejectedSizesLeaveDataUntouched)
{
    for (int32_t n : {0, 1, 3, 6, 12}) {
        std::vector<float> data(16, 7.0f);
        RealFFT(n, 1, data.data());
        for (float v : data)
            EXPECT_EQ(v, 7.0f);
    }
}
