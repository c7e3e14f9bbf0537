#include "audio/dsp/core/RealFFT.h"
#include "tests/support/SignalReferences.h"
#include "tests/support/allocation/CAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

using Vesk::Audio::DSP::IsRealFFTVariantAvailable;
using Vesk::Audio::DSP::RealFFT;
using Vesk::Audio::DSP::RealFFTVariant;
using Vesk::Audio::DSP::RealFFTWith;
using Vesk::TestSupport::CAllocationCounter;

namespace {

using Vesk::TestSupport::DirectPackedRealDFT;

std::vector<float> RandomSignal(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x)
        v = dist(rng);
    return x;
}

// Bin k of the packed forward result, in double precision: R[k] and I[k] by a rotating phasor
// (its drift over a few million steps stays far below what the float transform can resolve).
std::pair<double, double> NaiveBin(const std::vector<float>& x, size_t k)
{
    const size_t n = x.size();
    const double step = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n);
    const double dc = std::cos(step), ds = std::sin(step);
    double c = 1.0, s = 0.0, re = 0.0, im = 0.0;
    for (size_t j = 0; j < n; ++j) {
        re += x[j] * c;
        im += x[j] * s;
        const double nc = c * dc - s * ds;
        s = c * ds + s * dc;
        c = nc;
        if ((j & 1023) == 1023) {
            // Re-anchor the phasor so that the rounding cannot accumulate.
            const double angle = 2.0 * M_PI * static_cast<double>(((j + 1) * k) % n) / static_cast<double>(n);
            c = std::cos(angle);
            s = std::sin(angle);
        }
    }
    return {re, im};
}

// Every instruction-set variant of the transform this machine can run: the one RealFFT picks and
// the narrower ones other processors get.
std::vector<RealFFTVariant> AvailableVariants()
{
    std::vector<RealFFTVariant> variants;
    for (RealFFTVariant v : {RealFFTVariant::Baseline, RealFFTVariant::Avx2, RealFFTVariant::Avx512})
        if (IsRealFFTVariantAvailable(v))
            variants.push_back(v);
    return variants;
}

} // namespace

// Forward against the direct sum and back at every size whose twiddles come from the tables, in
// every variant.
TEST(RealFFTTest, MatchesNaiveDFTForEveryPowerOfTwo)
{
    for (int32_t n = 2; n <= 8192; n *= 2) {
        const std::vector<float> x = RandomSignal(static_cast<size_t>(n), static_cast<unsigned>(n));
        const std::vector<double> expected = DirectPackedRealDFT(x);
        for (RealFFTVariant variant : AvailableVariants()) {
            std::vector<float> data = x;
            RealFFTWith(variant, n, 1, data.data());
            // Single-precision rounding grows with log n; the bins of a unit-range signal are ~sqrt(n).
            const double tolerance = 2e-6 * std::sqrt(static_cast<double>(n)) * std::log2(2.0 * n);
            double worst = 0.0;
            for (int32_t i = 0; i < n; ++i)
                worst = std::max(worst, std::fabs(data[i] - expected[i]));
            EXPECT_LT(worst, tolerance) << "n = " << n << ", variant " << static_cast<int>(variant);

            // The inverse brings back n/2 times the input.
            RealFFTWith(variant, n, -1, data.data());
            double worstBack = 0.0;
            for (int32_t i = 0; i < n; ++i)
                worstBack = std::max(worstBack, std::fabs(data[i] * (2.0 / n) - x[i]));
            EXPECT_LT(worstBack, 2e-6 * std::log2(2.0 * n)) << "n = " << n << ", variant " << static_cast<int>(variant);
        }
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

// Long transforms take the paths short ones never reach: twiddles made over many chunks instead of
// read from the tables (from 2^14 on) and the last pass paired with blocks elsewhere in the array
// during the bit reversal (2^19 ends in a radix-4 pass, 2^20 in a radix-8 pass). Sampled bins are
// checked against the direct sum, in every variant.
TEST(RealFFTTest, LongTransformsMatchSampledBins)
{
    for (int32_t n : {8192, 16384, 1 << 19, 1 << 20}) {
        const std::vector<float> x = RandomSignal(static_cast<size_t>(n), static_cast<unsigned>(n));
        const size_t half = static_cast<size_t>(n / 2);
        const size_t bins[] = {0, 1, 1000, half / 2 - 1, half / 2 + 1, half - 1, half};
        std::vector<std::pair<double, double>> expected;
        for (size_t k : bins)
            expected.push_back(NaiveBin(x, k));
        const double tolerance = 2e-6 * std::sqrt(static_cast<double>(n)) * std::log2(2.0 * n);
        for (RealFFTVariant variant : AvailableVariants()) {
            std::vector<float> data = x;
            RealFFTWith(variant, n, 1, data.data());
            for (size_t b = 0; b < std::size(bins); ++b) {
                const size_t k = bins[b];
                // Bins 0 and n/2 are real and packed into the first two values.
                const float re = k == 0 ? data[0] : k == half ? data[1] : data[2 * k];
                const float im = k == 0 || k == half ? 0.0f : data[2 * k + 1];
                EXPECT_NEAR(re, expected[b].first, tolerance) << "n = " << n << ", bin " << k;
                EXPECT_NEAR(im, k == 0 || k == half ? 0.0 : expected[b].second, tolerance) << "n = " << n << ", bin " << k;
            }

            RealFFTWith(variant, n, -1, data.data());
            double worstBack = 0.0;
            for (int32_t i = 0; i < n; ++i)
                worstBack = std::max(worstBack, std::fabs(data[i] * (2.0 / n) - x[i]));
            EXPECT_LT(worstBack, 2e-6 * std::log2(2.0 * n)) << "n = " << n << ", variant " << static_cast<int>(variant);
        }
    }
}

// The transform runs on the audio thread: no heap allocation in either direction, at any size.
TEST(RealFFTTest, AllocatesNothing)
{
    std::vector<float> data = RandomSignal(1 << 16, 5);
    CAllocationCounter counter;
    for (int32_t n = 2; n <= (1 << 16); n *= 2) {
        RealFFT(n, 1, data.data());
        RealFFT(n, -1, data.data());
    }
    EXPECT_EQ(counter.GetCount(), 0u);
}
