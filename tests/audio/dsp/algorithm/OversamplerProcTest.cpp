#include "audio/dsp/algorithm/OversamplerProc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace Vesk::Audio::DSP::Algorithm;

namespace {

// The normalised half-band response 0.5 (A(z^2) + z^-1 B(z^2)) of a table row at angle w.
std::complex<double> Response(const std::vector<double>& a, const std::vector<double>& b, double w)
{
    const std::complex<double> z2 = std::polar(1.0, -2 * w);
    std::complex<double> pa = 1.0;
    std::complex<double> pb = 1.0;
    for (double c : a)
        pa *= (c + z2) / (1.0 + c * z2);
    for (double c : b)
        pb *= (c + z2) / (1.0 + c * z2);
    return 0.5 * (pa + std::polar(1.0, -w) * pb);
}

// Worst stop-band gain in dB from 0.6 pi to pi.
double StopBandDb(const CHalfBandFilter& f)
{
    double worst = 0.0;
    for (int i = 0; i <= 400; ++i) {
        const double w = std::numbers::pi * (0.6 + 0.4 * i / 400.0);
        worst = std::max(worst, std::abs(Response(f.GetBranchA(), f.GetBranchB(), w)));
    }
    return 20 * std::log10(worst);
}

} // namespace

// Properties every coefficient row must have; the stop-band figures are printed for the record.
TEST(HalfBandOversamplerTest, EveryRowIsAPowerComplementaryHalfBand)
{
    for (bool steep : {false, true}) {
        for (int order = 1; order <= CHalfBandFilter::kMaxOrder; ++order) {
            CHalfBandFilter f(0.5);
            f.SetOrder(order, steep);
            ASSERT_EQ(f.GetOrder(), order);
            const auto& a = f.GetBranchA();
            const auto& b = f.GetBranchB();
            // -3 dB at half the Nyquist frequency, unity at DC, zero at Nyquist.
            EXPECT_NEAR(std::abs(Response(a, b, std::numbers::pi / 2)), std::sqrt(0.5), 1e-9);
            EXPECT_NEAR(std::abs(Response(a, b, 0.0)), 1.0, 1e-12);
            EXPECT_NEAR(std::abs(Response(a, b, std::numbers::pi)), 0.0, 1e-12);
            // Power complementary: |H(w)|^2 + |H(pi - w)|^2 = 1.
            for (double w : {0.1, 0.7, 1.2, 1.5}) {
                const double p = std::norm(Response(a, b, w)) + std::norm(Response(a, b, std::numbers::pi - w));
                EXPECT_NEAR(p, 1.0, 1e-9) << order << (steep ? " steep" : " normal") << " w " << w;
            }
            // Sorted ascending the coefficients alternate A, B, A, B ..., starting with A.
            for (int i = 0; i < order; ++i) {
                EXPECT_LT(a[i], b[i]) << order << " " << i;
                if (i + 1 < order) {
                    EXPECT_LT(b[i], a[i + 1]) << order << " " << i;
                }
            }
            RecordProperty((std::string(steep ? "steep" : "normal") + std::to_string(order)).c_str(),
                           std::to_string(StopBandDb(f)));
        }
    }
}

TEST(HalfBandOversamplerTest, OrderFallbacks)
{
    CHalfBandFilter normal4;
    normal4.SetOrder(4, false);
    for (int bad : {7, 0, -1}) {
        CHalfBandFilter f;
        f.SetOrder(bad, false);
        EXPECT_EQ(f.GetBranchA(), normal4.GetBranchA()) << bad;
        EXPECT_EQ(f.GetBranchB(), normal4.GetBranchB()) << bad;
    }
    CHalfBandFilter empty;
    empty.SetOrder(0, true);
    EXPECT_EQ(empty.GetOrder(), 0);
    CHalfBandFilter n1;
    CHalfBandFilter s1;
    n1.SetOrder(1, false);
    s1.SetOrder(1, true);
    EXPECT_EQ(n1.GetBranchA(), s1.GetBranchA());
    EXPECT_EQ(n1.GetBranchB(), s1.GetBranchB());

    // Steep order 0: gain (x[n] + x[n-1]).
    empty.GetStates().resize(1);
    double x = 1.0;
    empty.ProcessSample(empty.GetStates()[0], x);
    EXPECT_EQ(x, 1.0);
    x = 2.0;
    empty.ProcessSample(empty.GetStates()[0], x);
    EXPECT_EQ(x, 3.0);
}

TEST(HalfBandOversamplerTest, InnerProcessRunsTwoToTheLevelTimesInOrder)
{
    for (int stages : {0, 1, 2}) {
        OversamplerProc oversampler(2, stages);
        oversampler.SetStages(stages, 3, true);
        int calls = 0;
        for (int n = 0; n < 10; ++n)
            oversampler.ProcessOversampled(1.0, 1, stages, [&](double&) { ++calls; });
        EXPECT_EQ(calls, 10 << stages);
    }
    // Zero stages: the sample passes the inner process once, unfiltered.
    OversamplerProc none(1, 0);
    EXPECT_EQ(none.ProcessOversampled(0.25, 0, 0, [](double& s) { s *= 2; }), 0.5);
}

TEST(HalfBandOversamplerTest, DcSettlesSilenceStaysExactAndResetReproduces)
{
    OversamplerProc oversampler(1, 2);
    oversampler.SetStages(2, 3, false);
    const auto identity = [](double&) {};
    double y = 0.0;
    for (int n = 0; n < 2000; ++n)
        y = oversampler.ProcessOversampled(1.0, 0, 2, identity);
    EXPECT_NEAR(y, 1.0, 1e-9);
    for (int n = 0; n < 20000; ++n)
        y = oversampler.ProcessOversampled(0.0, 0, 2, identity);
    EXPECT_EQ(y, 0.0);
    EXPECT_FALSE(std::signbit(y));
    EXPECT_EQ(oversampler.GetStage(0).GetDecimator().GetStates()[0].branchA[0].y0, 0.0);

    // Reset then the same input gives the output of a fresh oversampler.
    OversamplerProc fresh(1, 2);
    fresh.SetStages(2, 3, false);
    for (int n = 0; n < 5; ++n)
        oversampler.ProcessOversampled(0.3 * n, 0, 2, identity);
    oversampler.Reset();
    for (int n = 0; n < 50; ++n) {
        const double in = std::sin(0.1 * n);
        EXPECT_EQ(oversampler.ProcessOversampled(in, 0, 2, identity), fresh.ProcessOversampled(in, 0, 2, identity));
    }

    // A copy carries the memories; lowering and raising the count reuses (and resets) a stage.
    OversamplerProc copy(oversampler);
    EXPECT_EQ(copy.ProcessOversampled(0.5, 0, 2, identity), oversampler.ProcessOversampled(0.5, 0, 2, identity));
    oversampler.SetStages(1, 3, false);
    EXPECT_EQ(oversampler.GetStagesCount(), 1);
    oversampler.SetStages(2, 3, true);
    EXPECT_EQ(oversampler.GetStage(1).GetInterpolator().GetStates()[0].delayedB, 0.0);
    EXPECT_TRUE(oversampler.GetStage(1).GetDecimator().IsSteep());
}

// The frame-wide form gives the same result as running each channel on its own.
TEST(HalfBandOversamplerTest, FrameFormMatchesPerChannelForm)
{
    OversamplerProc frameWise(2, 2);
    OversamplerProc channelWise(2, 2);
    frameWise.SetStages(2, 3, true);
    channelWise.SetStages(2, 3, true);
    const auto square = [](double& s) { s = s * s; };
    for (int n = 0; n < 64; ++n) {
        double frame[2] = {std::sin(0.3 * n), std::cos(0.2 * n)};
        const double expected0 = channelWise.ProcessOversampled(frame[0], 0, 2, square);
        const double expected1 = channelWise.ProcessOversampled(frame[1], 1, 2, square);
        frameWise.ProcessOversampledFrame(frame, 2, 2, [&](double* values, int count) {
            for (int c = 0; c < count; ++c)
                square(values[c]);
        });
        EXPECT_DOUBLE_EQ(frame[0], expected0);
        EXPECT_DOUBLE_EQ(frame[1], expected1);
    }
}
