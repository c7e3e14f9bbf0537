/*
 * Pins the wavetable oscillator CLFO down by its numbers: the table length it makes for a
 * requested size, what each fill writes, and how the phase moves through the table. Phases are
 * counted in table entries, so one cycle equals the table length and the increment is entries per
 * sample. Size 0 recurs as the case with no table.
 */
#include "audio/dsp/filters/CLFO.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/math/IBaseFunction.h"

using Vesk::Audio::DSP::Algorithm::CLFO;

namespace {

struct Square : Vesk::Math::IBaseFunction {
    double Evaluate(double x) const override { return x * x; }
};

} // namespace

TEST(CLFOTest, TableLengthIsRoundedToAPowerOfTwo)
{
    struct Case {
        int size;
        int length;
    };
    for (const Case c : {Case{4096, 4096}, Case{3000, 4096}, Case{256, 256}, Case{1, 2}, Case{0, 0}}) {
        CLFO lfo(c.size);
        EXPECT_EQ(lfo.GetLength(), c.length) << c.size;
        if (c.length > 0) {
            // A power-of-two length is what lets length - 1 serve as a bit mask: for 4096, index &
            // 4095 equals index modulo 4096.
            EXPECT_EQ(lfo.GetMask(), c.length - 1);
            for (int i = 0; i < c.length; ++i)
                ASSERT_EQ(lfo.GetTable()[i], 0.0f);
        } else {
            EXPECT_EQ(lfo.GetTable(), nullptr);
        }
    }
}

TEST(CLFOTest, FillSine)
{
    CLFO lfo(4096);
    lfo.FillSine(-1.0f, 1.0f);
    const float* e = lfo.GetTable();
    EXPECT_EQ(e[0], 0.0f);
    EXPECT_EQ(e[1024], 1.0f);
    // The sine of the double nearest pi is not exactly zero, so the half-way entry gets a
    // tolerance where the quarter points compare exactly.
    EXPECT_NEAR(e[2048], 0.0f, 1e-6f);
    EXPECT_EQ(e[3072], -1.0f);
    // The exact formula, entry by entry.
    for (int i = 0; i < 4096; i += 97)
        EXPECT_EQ(e[i], static_cast<float>((std::sin(2.0 * M_PI * i / 4096.0) + 1.0) * 1.0) + -1.0f) << i;

    lfo.FillSine(0.0f, 1.0f);
    // The sine is scaled by half the range and lifted to its middle: (0 + 1) * 0.5 + 0 = 0.5 at
    // phase 0.
    EXPECT_EQ(e[0], 0.5f);
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 4096; ++i) {
        low = std::min(low, e[i]);
        high = std::max(high, e[i]);
    }
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 1.0f);
}

TEST(CLFOTest, FillTriangle)
{
    CLFO lfo(4096);
    lfo.FillTriangle();
    const float* e = lfo.GetTable();
    EXPECT_EQ(e[0], 0.0f);
    EXPECT_EQ(e[512], 0.5f);
    EXPECT_EQ(e[1024], 1.0f);
    EXPECT_EQ(e[2048], 0.0f);
    EXPECT_EQ(e[3072], -1.0f);
    // A quarter is 1024 entries, so the wave moves 1/1024 per entry and ends one step below zero.
    EXPECT_EQ(e[4095], -1.0f / 1024.0f);

    CLFO tiny(2);
    // Two entries hold no whole quarter (2 / 4 is 0); the sentinel 7 shows that the fill leaves
    // entry 0 untouched.
    tiny.GetTable()[0] = 7.0f;
    tiny.FillTriangle();
    EXPECT_EQ(tiny.GetTable()[0], 7.0f);
    EXPECT_EQ(tiny.GetTable()[1], 0.0f);

    CLFO four(4);
    four.FillTriangle();
    EXPECT_EQ(four.GetTable()[0], 0.0f);
    EXPECT_EQ(four.GetTable()[1], 1.0f);
    EXPECT_EQ(four.GetTable()[2], 0.0f);
    EXPECT_EQ(four.GetTable()[3], -1.0f);
}

TEST(CLFOTest, FillFromFunctionGetsTheNormalisedPhase)
{
    CLFO lfo(8);
    Square square;
    lfo.FillFromFunction(&square);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lfo.GetTable()[i], static_cast<float>((i / 8.0) * (i / 8.0)));
    lfo.FillFromFunction(nullptr); // ignored
    EXPECT_EQ(lfo.GetTable()[4], 0.25f);

    CLFO empty(0);
    empty.FillFromFunction(&square);
    empty.FillSine(-1.0f, 1.0f);
    empty.FillTriangle();
    EXPECT_EQ(empty.GetTable(), nullptr);
}

TEST(CLFOTest, PhaseArithmetic)
{
    CLFO lfo(4096);
    lfo.SetIncrement(4096.0 * 2.0 / 48000.0); // 2 Hz at 48 kHz
    // 6000 samples at 0.17067 entries each make 1024, a quarter of the table; a cycle lasts 24000
    // samples, so 30000 leaves 6000.
    EXPECT_DOUBLE_EQ(lfo.GetNormalizedPhase(6000.0), 0.25);
    EXPECT_DOUBLE_EQ(lfo.GetCycleTime(30000.0), 6000.0);
    EXPECT_EQ(lfo.GetPhase(), 0.0); // the queries leave the phase alone

    lfo.SetPhase(8200.5);
    lfo.WrapPhase();
    EXPECT_EQ(lfo.GetPhase(), 8.5);

    lfo.SetPhase(-10.0);
    lfo.WrapPhase();
    EXPECT_EQ(lfo.GetPhase(), -10.0); // fmod keeps the sign of the dividend

    lfo.SetPhaseFromSamples(1200);
    EXPECT_DOUBLE_EQ(lfo.GetPhase(), 204.8);
    lfo.Advance(24000); // one cycle on
    EXPECT_NEAR(lfo.GetPhase(), 204.8, 1e-9);
    lfo.SetNormalizedPhase(0.5);
    EXPECT_EQ(lfo.GetPhase(), 2048.0);

    lfo.SetIncrement(0.0);
    EXPECT_EQ(lfo.GetCycleTime(100.0), 0.0);
    lfo.SetIncrement(-1.0);
    EXPECT_EQ(lfo.GetCycleTime(100.0), 0.0);

    // Without a table nothing turns into NaN.
    CLFO empty(0);
    empty.SetIncrement(1.0);
    empty.SetPhase(3.0);
    EXPECT_EQ(empty.GetNormalizedPhase(5.0), 0.0);
    empty.WrapPhase();
    empty.Advance(2);
    EXPECT_FALSE(std::isnan(empty.GetPhase()));
    EXPECT_FALSE(std::isnan(empty.GetCycleTime(1.0)));
}

TEST(CLFOTest, CopyIsIndependent)
{
    CLFO lfo(16);
    lfo.FillTriangle();
    lfo.SetIncrement(0.5);
    lfo.SetPhaseOffset(4.0);
    CLFO copy(lfo);
    // Overwrites the crest of the source, entry 4 of 16, after the copy was taken; a shared table
    // would show 9 in the copy.
    lfo.GetTable()[4] = 9.0f;
    EXPECT_EQ(copy.GetTable()[4], 1.0f);
    EXPECT_EQ(copy.GetIncrement(), 0.5);
    EXPECT_EQ(copy.GetPhaseOffset(), 4.0);
}
