#include "audio/dsp/algorithm/ButterworthFilterProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

using namespace Vesk::Audio::DSP::Algorithm;

namespace {

using Proc = ButterworthFilterProc<double>;
constexpr double kRate = 48000.0;

double Omega(double f)
{
    return 2 * std::numbers::pi * f / kRate;
}

// Gain in dB at f of the impulse response of channel 0 (the memory is cleared first).
double MeasureDb(Proc& proc, double f, int length = 1 << 15)
{
    proc.ClearStates();
    std::complex<double> sum = 0;
    const double w = Omega(f);
    for (int n = 0; n < length; ++n) {
        double x = n == 0 ? 1.0 : 0.0;
        proc.ProcessSample(proc.GetChannel(0), x);
        sum += x * std::polar(1.0, -w * n);
    }
    return 20 * std::log10(std::abs(sum));
}

} // namespace

TEST(ButterworthFilterProcTest, ConstructionAndOrderPreparation)
{
    Proc proc(2, 7);
    EXPECT_EQ(proc.GetStagesCount(), 3);
    EXPECT_TRUE(proc.IsOdd());
    EXPECT_DOUBLE_EQ(proc.GetAngleStep(), std::numbers::pi / 7);
    EXPECT_EQ(proc.GetChannel(1).GetStatesCount(), 3);
    EXPECT_EQ(proc.GetChannel(1).GetOrder(), 7);

    struct Case {
        double order;
        int stages;
        bool odd;
        double m2;
        double m1;
    };
    const Case cases[] = {
        {0.0, 0, false, 1.0, 0.0}, // no stage: the m2 path has nothing to run
        {0.4, 0, true, 0.0, 0.4},  {2.5, 1, true, 0.0, 0.5}, {3.5, 2, false, 0.5, 0.5},
        {4.0, 2, false, 1.0, 0.0}, {3.0, 1, true, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        proc.PrepareOrder(c.order);
        EXPECT_EQ(proc.GetStagesCount(), c.stages) << c.order;
        EXPECT_EQ(proc.IsOdd(), c.odd) << c.order;
        EXPECT_DOUBLE_EQ(proc.GetLastStageMix(), c.m2) << c.order;
        EXPECT_DOUBLE_EQ(proc.GetFirstOrderMix(), c.m1) << c.order;
    }
    // Designs stay inside the reserved storage.
    EXPECT_EQ(proc.GetStagesCapacity(), 3);
    EXPECT_EQ(proc.GetChannel(0).GetStatesCapacity(), 3);
}

TEST(ButterworthFilterProcTest, HighPassResponses)
{
    Proc proc(1, 20);
    // Order 0 passes the input unchanged.
    proc.Design<ButterworthHighPassNumerators>(Omega(1000), 0.0);
    double x = 0.7;
    proc.ProcessSample(proc.GetChannel(0), x);
    EXPECT_EQ(x, 0.7);

    // Every integer order is 3 dB down at the cut-off and falls 6 dB per octave per order.
    for (int order : {1, 2, 3, 4, 7, 20}) {
        proc.Design<ButterworthHighPassNumerators>(Omega(1000), order);
        EXPECT_NEAR(MeasureDb(proc, 1000), -3.0103, 0.01) << order;
        EXPECT_NEAR(MeasureDb(proc, 12000), 0.0, 0.05) << order;
    }
    // Order 2 at 500 Hz: 1 / sqrt(1 + (tan(pi fc / fs) / tan(pi f / fs))^4).
    proc.Design<ButterworthHighPassNumerators>(Omega(1000), 2.0);
    const double r = std::tan(std::numbers::pi * 1000 / kRate) / std::tan(std::numbers::pi * 500 / kRate);
    EXPECT_NEAR(MeasureDb(proc, 500), -10 * std::log10(1 + std::pow(r, 4)), 0.01);
    EXPECT_NEAR(MeasureDb(proc, 500), -12.3, 0.05);

    // Low-pass and all-pass types share the denominators.
    proc.Design<ButterworthLowPassNumerators>(Omega(1000), 5.0);
    EXPECT_NEAR(MeasureDb(proc, 1000), -3.0103, 0.01);
    EXPECT_NEAR(MeasureDb(proc, 50), 0.0, 0.01);
    proc.Design<ButterworthAllPassNumerators>(Omega(1000), 5.0);
    for (double f : {50.0, 1000.0, 9000.0})
        EXPECT_NEAR(MeasureDb(proc, f), 0.0, 0.01) << f;
}

// Fractional orders between two integers must not dip in the pass band, in either direction and
// whatever order was designed before (the first-order section is designed whenever it is heard).
TEST(ButterworthFilterProcTest, FractionalOrdersHaveNoPassBandDip)
{
    for (double start : {4.0, 2.0, 0.0}) {
        Proc proc(1, 20);
        proc.Design<ButterworthHighPassNumerators>(Omega(100), start);
        for (double order : {3.9, 3.5, 3.1, 2.5, 1.5, 0.5}) {
            proc.Design<ButterworthHighPassNumerators>(Omega(100), order);
            EXPECT_NEAR(MeasureDb(proc, 8000), 0.0, 0.1) << start << " -> " << order;
        }
    }
}

TEST(ButterworthFilterProcTest, OrderChangesKeepContinuingMemoryAndFlushTinyValues)
{
    Proc proc(1, 8);
    proc.Design<ButterworthHighPassNumerators>(Omega(1000), 2.0);
    double x = 0.5;
    proc.ProcessSample(proc.GetChannel(0), x);
    const double kept = proc.GetChannel(0).GetState(0).y1;
    ASSERT_NE(kept, 0.0);
    proc.Design<ButterworthHighPassNumerators>(Omega(1000), 4.0);
    EXPECT_EQ(proc.GetChannel(0).GetStatesCount(), 2);
    EXPECT_EQ(proc.GetChannel(0).GetState(0).y1, kept);
    EXPECT_EQ(proc.GetChannel(0).GetState(1).y1, 0.0);
    proc.Design<ButterworthHighPassNumerators>(Omega(1000), 2.0);
    EXPECT_EQ(proc.GetChannel(0).GetState(0).y1, kept);

    // Tiny memories decay to exact zeros, never subnormals.
    proc.Design<ButterworthHighPassNumerators>(Omega(1000), 3.0);
    Proc::Channel& channel = proc.GetChannel(0);
    channel.GetState(0).y1 = 1e-310;
    channel.GetState(0).x1 = 1e-309;
    channel.o1 = 1e-320;
    for (int n = 0; n < 4; ++n) {
        double zero = 0.0;
        proc.ProcessSample(channel, zero);
        EXPECT_EQ(std::fpclassify(zero), FP_ZERO);
        EXPECT_FALSE(std::signbit(zero));
    }
    EXPECT_EQ(channel.GetState(0).y1, 0.0);
    EXPECT_EQ(channel.o1, 0.0);

    // A copy owns its memory.
    Proc copy(proc);
    copy.GetChannel(0).GetState(0).y1 = 5.0;
    EXPECT_EQ(proc.GetChannel(0).GetState(0).y1, 0.0);
    EXPECT_EQ(copy.GetStagesCount(), proc.GetStagesCount());
}
