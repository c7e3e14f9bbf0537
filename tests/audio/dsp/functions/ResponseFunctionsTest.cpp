/*
 * Checks the wave-shaping curves and the first-order and comb frequency responses through
 * closed-form values, with no reference data. Objects come either from the runtime factory by
 * class identifier, and are then used through IFunction, or from direct construction when a test
 * needs the setters. The serialization test writes to an in-memory object and reads it back, then
 * drops keys to tell a complete stream from an incremental one. Each test builds its own objects,
 * so the tests can run in any order.
 */
#include "audio/dsp/functions/CAsymWaveShapingFunction.h"
#include "audio/dsp/functions/CCombFilterIIRGain.h"
#include "audio/dsp/functions/CMonoQuadGain.h"
#include "audio/dsp/functions/CMonoQuadPhaseShift.h"
#include "audio/dsp/functions/CWaveShapingFunction.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Vesk::Audio::DSP::Functions;
using Vesk::Math::IFunction;
using Vesk::Serialization::CMemDataObject;

namespace {

// The caller owns the result. It can be null, so tests assert on it before the first call.
std::unique_ptr<IFunction> Create(const char* classId)
{
    return std::unique_ptr<IFunction>(Vesk::Runtime::CreateObjectAs<IFunction>(classId));
}

} // namespace

TEST(ResponseFunctionsTest, CreatedByClassIdWithDefaults)
{
    struct Case {
        const char* classId;
        double x;
        double expected;
    };
    const Case cases[] = {
        {CWaveShapingFunction::ClassId, 0.3, 0.3}, // identity
        {CWaveShapingFunction::ClassId, -2.0, -2.0}, {CAsymWaveShapingFunction::ClassId, -0.7, -0.7},
        {CMonoQuadGain::ClassId, 1000.0, 0.0},                                                   // all coefficients 0
        {CMonoQuadPhaseShift::ClassId, 1000.0, 0.0}, {CCombFilterIIRGain::ClassId, 1000.0, 1.0}, // dry 1
    };
    for (const Case& c : cases) {
        auto f = Create(c.classId);
        ASSERT_NE(f, nullptr) << c.classId;
        EXPECT_STREQ(f->GetTypeId(), c.classId);
        EXPECT_NEAR(f->Evaluate(c.x), c.expected, 1e-12) << c.classId;
    }
    // The wave-shaping classes are also made as themselves; no other pair is answered.
    void* self = Vesk::Runtime::CreateObject(CWaveShapingFunction::ClassId, CWaveShapingFunction::ClassId);
    ASSERT_NE(self, nullptr);
    // CreateObject hands back a void pointer to the type named by its second argument. It must be
    // cast back to that type, since deleting through void is undefined.
    delete static_cast<CWaveShapingFunction*>(self);
    EXPECT_EQ(Vesk::Runtime::CreateObject(CMonoQuadGain::ClassId, CMonoQuadGain::ClassId), nullptr);
    EXPECT_EQ(Vesk::Runtime::CreateObject("{6b11ef2e-a2fc-461f-8775-5caa554b2f35}", IFunction::InterfaceId), nullptr);
}

TEST(ResponseFunctionsTest, SetShapeComputesSegmentsAndKnees)
{
    CWaveShapingFunction f;
    f.SetShape(0, 0, 0.75, 0.8, 0.1, 1, 1);
    // The middle segment runs from (0, 0) to (0.75, 0.8) and the upper one on to (1, 1), so the
    // upper slope is 0.2 / 0.25 = 0.8. The upper knee's half-width of 0.025 is 0.1 of that
    // segment's 0.25.
    EXPECT_DOUBLE_EQ(f.GetMidRatio(), 0.8 / 0.75);
    EXPECT_DOUBLE_EQ(f.GetUpRatio(), 0.8);
    EXPECT_DOUBLE_EQ(f.GetUpKnee(), 0.025);
    EXPECT_DOUBLE_EQ(f.GetDownKnee(), 0.0);
    // Continuous, with continuous slope, at both ends of the knee.
    for (double edge : {0.75 - 0.025, 0.75 + 0.025}) {
        // One-sided slopes need a small step: the slope changes by about 0.27 across the 0.05-wide
        // knee, so 1e-7 shifts each estimate by well under the 1e-5 tolerance, while rounding
        // stays smaller still.
        const double h = 1e-7;
        EXPECT_NEAR(f.Evaluate(edge - h), f.Evaluate(edge + h), 1e-6);
        const double left = (f.Evaluate(edge) - f.Evaluate(edge - h)) / h;
        const double right = (f.Evaluate(edge + h) - f.Evaluate(edge)) / h;
        EXPECT_NEAR(left, right, 1e-5);
    }
    EXPECT_NEAR(f.Evaluate(1.0), 1.0, 1e-12);
    EXPECT_NEAR(f.Evaluate(0.5), 0.5 * 0.8 / 0.75, 1e-12);

    CWaveShapingFunction swapped;
    // The last two arguments scale the second point: (0.75 x 0.5, 0.8 x 1) = (0.375, 0.8). That
    // lies left of (0.5, 0.5), so the points trade places and the lower x becomes the down point.
    swapped.SetShape(0.5, 0.5, 0.75, 0.8, 0, 0.5, 1);
    EXPECT_DOUBLE_EQ(swapped.GetXDown(), 0.375);
    EXPECT_DOUBLE_EQ(swapped.GetYDown(), 0.8);
    EXPECT_DOUBLE_EQ(swapped.GetXUp(), 0.5);
    EXPECT_DOUBLE_EQ(swapped.GetYUp(), 0.5);
}

TEST(ResponseFunctionsTest, AsymmetricCurveIsOddOnlyWithEqualHalves)
{
    CAsymWaveShapingFunction f;
    f.GetPositiveFunction().SetShape(0, 0, 0.5, 0.7, 0.2, 1, 1);
    f.GetNegativeFunction().SetShape(0, 0, 0.5, 0.7, 0.2, 1, 1);
    EXPECT_DOUBLE_EQ(f.Evaluate(-0.6), -f.Evaluate(0.6));
    f.GetNegativeFunction().SetShape(0, 0, 0.3, 0.2, 0.2, 1, 1);
    EXPECT_NE(f.Evaluate(-0.6), -f.Evaluate(0.6));
    EXPECT_TRUE(std::isnan(f.Evaluate(NAN)));
}

TEST(ResponseFunctionsTest, FrequencyResponses)
{
    CMonoQuadGain unity;
    unity.SetCoefficients(1, 0, 0, 1.0 / 48000);
    EXPECT_DOUBLE_EQ(unity.Evaluate(100.0), 1.0);
    EXPECT_DOUBLE_EQ(unity.Evaluate(30000.0), 1.0);

    CMonoQuadGain lowpass; // one-pole smoother: DC gain b0 / (1 - a1)
    lowpass.SetCoefficients(0.1, 0, 0.9, 1.0 / 48000);
    EXPECT_NEAR(lowpass.Evaluate(0.0), 1.0, 1e-12);
    // 96000 Hz is twice the rate, where an unclamped response would wrap round to the DC gain of
    // 1. The held value is 0.1 / 1.9, about 0.053.
    EXPECT_DOUBLE_EQ(lowpass.Evaluate(96000.0), lowpass.Evaluate(24000.0)); // held at Nyquist

    CMonoQuadPhaseShift phase;
    phase.SetCoefficients(0.5, 0.5, 0, 1.0 / 48000);
    EXPECT_EQ(phase.Evaluate(30000.0), 0.0);
    // 12000 Hz is a quarter of the rate, so the two equal coefficients sit a quarter turn apart.
    EXPECT_NEAR(phase.Evaluate(12000.0), 0.125, 1e-12); // angle of (0.5, 0.5): an eighth of a turn
    EXPECT_EQ(CMonoQuadPhaseShift::AngleInTurns(0, 0), 0.0);
    // Angles are counted from 0 up to one turn, so straight down is 0.75 and not -0.25.
    EXPECT_DOUBLE_EQ(CMonoQuadPhaseShift::AngleInTurns(0, -1), 0.75);

    CCombFilterIIRGain comb;
    comb.SetParameters(1, 1, 0.9, 10, 1.0 / 48000);
    EXPECT_NEAR(comb.Evaluate(0.0), 2.0, 1e-12);
    // Ten samples at 2400 Hz are 10 x 2400 / 48000 = half a turn, so the delayed path cancels the
    // dry 1; at 0 Hz the two add up to 2.
    EXPECT_NEAR(comb.Evaluate(2400.0), 0.0, 1e-6);
}

TEST(ResponseFunctionsTest, SerializeRoundTripAndMissingKeys)
{
    CAsymWaveShapingFunction shaper;
    shaper.GetPositiveFunction().SetShape(0.1, 0.2, 0.6, 0.7, 0.3, 1.2, 0.9);
    CMemDataObject stored;
    ASSERT_TRUE(shaper.Serialize(stored));
    auto copy = Create(CAsymWaveShapingFunction::ClassId);
    ASSERT_TRUE(copy->DeSerialize(stored));
    for (double x : {-0.9, -0.2, 0.05, 0.4, 0.62, 0.95})
        EXPECT_DOUBLE_EQ(copy->Evaluate(x), shaper.Evaluate(x)) << x;

    // A complete stream without "outputCoeff1": a1 becomes 0 and the read fails.
    CMemDataObject partial;
    EXPECT_TRUE(partial.WriteDouble("inputCoeff0", 2.0));
    EXPECT_TRUE(partial.WriteDouble("inputCoeff1", 0.0));
    EXPECT_TRUE(partial.WriteDouble("invSampleRate", 1.0 / 48000));
    CMonoQuadGain gain;
    // Starting a1 at 0.5 separates the two outcomes: a reset gives 0, a kept value stays 0.5. The
    // keys that are present are applied even though the read reports failure.
    gain.SetCoefficients(1, 1, 0.5, 1);
    EXPECT_FALSE(gain.DeSerialize(partial));
    EXPECT_EQ(gain.GetOutputCoeff1(), 0.0);
    EXPECT_EQ(gain.GetInputCoeff0(), 2.0);
    partial.m_incremental = true; // an incremental snapshot keeps what is missing
    gain.SetCoefficients(1, 1, 0.5, 1);
    EXPECT_TRUE(gain.DeSerialize(partial));
    EXPECT_EQ(gain.GetOutputCoeff1(), 0.5);

    // A complete stream without "dry": dry becomes 1.
    CMemDataObject noDry;
    EXPECT_TRUE(noDry.WriteDouble("wet", 0.5));
    CCombFilterIIRGain comb;
    // No value here equals its default, so a field left untouched would show. The delay is missing
    // from the stream too and goes from 3 to 0.
    comb.SetParameters(0.2, 0.2, 0.2, 3, 0.1);
    EXPECT_FALSE(comb.DeSerialize(noDry));
    EXPECT_EQ(comb.GetDry(), 1.0);
    EXPECT_EQ(comb.GetWet(), 0.5);
    EXPECT_EQ(comb.GetDelay(), 0.0);

    // Clones keep every field, derived coefficients included.
    std::unique_ptr<IFunction> clone(shaper.GetPositiveFunction().Clone());
    // For a positive input the asymmetric curve is its positive half, so the clone of that half
    // can be compared with the whole shaper.
    EXPECT_DOUBLE_EQ(clone->Evaluate(0.58), shaper.Evaluate(0.58));
}
