/*
 * Compares the transform with a directly summed one in double precision at four sizes, then sends
 * the spectrum through the inverse and expects the samples back. The second test initialises with
 * sizes that cannot be used, 1 among them, and expects the object to report size 0 and a transform
 * call to leave the zeroed output as it was.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "platform/fft/AudioFFT.h"

namespace {

using audiofft::AudioFFT;

TEST(AudioFFT, MatchesDirectTransformAndRoundTrips)
{
    for (size_t n : {2u, 8u, 64u, 1024u}) {
        AudioFFT fft;
        fft.init(n);
        ASSERT_EQ(fft.size(), n);
        std::vector<float> x(n);
        for (size_t i = 0; i < n; ++i)
            x[i] = static_cast<float>(std::sin(0.37 * i) + 0.25 * std::cos(1.3 * i * i));
        const size_t cs = AudioFFT::ComplexSize(n);
        ASSERT_EQ(cs, n / 2 + 1);
        // Odd offsets into larger vectors: arrays the plans were not made on.
        std::vector<float> re(cs + 1), im(cs + 1);
        fft.fft(x.data(), re.data() + 1, im.data() + 1);
        for (size_t k = 0; k < cs; ++k) {
            double sr = 0, si = 0;
            for (size_t i = 0; i < n; ++i) {
                // k * i is an exact integer product, at most 512 x 1023 for n = 1024, before it
                // becomes a double.
                const double a = -2.0 * std::numbers::pi * double(k * i) / double(n);
                sr += x[i] * std::cos(a);
                si += x[i] * std::sin(a);
            }
            EXPECT_NEAR(re[k + 1], sr, 1e-3) << "n=" << n << " k=" << k;
            EXPECT_NEAR(im[k + 1], si, 1e-3) << "n=" << n << " k=" << k;
        }
        const std::vector<float> reCopy(re), imCopy(im);
        std::vector<float> back(n + 1);
        // The samples are compared without a scale factor, so ifft itself must apply the 1 / n
        // that undoes fft.
        fft.ifft(back.data() + 1, re.data() + 1, im.data() + 1);
        for (size_t i = 0; i < n; ++i)
            EXPECT_NEAR(back[i + 1], x[i], 1e-5);
        EXPECT_EQ(re, reCopy) << "the spectrum handed to ifft is left unchanged";
        EXPECT_EQ(im, imCopy);
    }
}

TEST(AudioFFT, RefusesSizesThatAreNotPowersOfTwo)
{
    for (size_t n : {0u, 1u, 3u, 12u}) {
        AudioFFT fft;
        fft.init(n);
        EXPECT_EQ(fft.size(), 0u) << n;
        float x[4] = {1, 2, 3, 4}, re[4] = {}, im[4] = {};
        fft.fft(x, re, im); // does nothing
        EXPECT_EQ(re[0], 0.0f);
    }
}

} // namespace
