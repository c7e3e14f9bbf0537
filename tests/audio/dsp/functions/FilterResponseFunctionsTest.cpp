#include "audio/dsp/functions/CBiquadGain.h"
#include "audio/dsp/functions/CBiquadPhaseShift.h"
#include "audio/dsp/functions/CCombFilterGain.h"
#include "audio/dsp/functions/CFilterCascadeGainResponse.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "tests/support/allocation/CAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace Vesk::Audio::DSP::Functions;
using Vesk::Math::IFunction;
using Vesk::Serialization::CMemDataObject;

namespace {

std::unique_ptr<IFunction> Create(const char* classId)
{
    return std::unique_ptr<IFunction>(Vesk::Runtime::CreateObjectAs<IFunction>(classId));
}

// A peak section (gain 6 dB at 1 kHz, one octave, 48 kHz) in the added-feedback form.
void SetPeak(CBiquadFrequencyResponse& f, double gainDb)
{
    const double w = 2 * std::numbers::pi * 1000 / 48000;
    const double a = std::pow(10, gainDb / 40);
    const double alpha = std::sin(w) * 0.5;
    const double a0 = 1 + alpha / a;
    f.SetCoefficients((1 + alpha * a) / a0, -2 * std::cos(w) / a0, (1 - alpha * a) / a0, 2 * std::cos(w) / a0,
                      (alpha / a - 1) / a0);
    f.invSampleRate = 1.0 / 48000;
}

// A "biquads" object that announces count stages but holds only the first one (when given).
struct CStageList : Vesk::Serialization::ISerialize {
    CStageList(int count, const CBiquadGain* first) : count(count), first(first) {}
    bool Serialize(Vesk::Serialization::IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteInt("filterCount", count);
        if (first != nullptr)
            ok = stream.WriteObject("filter0", *first) && ok;
        return ok;
    }
    int count;
    const CBiquadGain* first;
};

} // namespace

TEST(FilterResponseFunctionsTest, CreatedByClassIdOnlyForTheFunctionInterface)
{
    const char* ids[] = {CBiquadGain::ClassId, CBiquadPhaseShift::ClassId, CCombFilterGain::ClassId,
                         CFilterCascadeGainResponse::ClassId};
    for (const char* id : ids) {
        auto f = Create(id);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_STREQ(f->GetTypeId(), id);
        // Defaults: flat biquad, phase 0, comb with dry 1 only, empty cascade.
        const double expected = std::string(id) == CBiquadPhaseShift::ClassId ? 0.0 : 1.0;
        EXPECT_DOUBLE_EQ(f->Evaluate(1234.0), expected) << id;
        EXPECT_EQ(Vesk::Runtime::CreateObject(id, id), nullptr);
    }
    // Class identifiers are compared as exact strings.
    EXPECT_EQ(Vesk::Runtime::CreateObject("{f5a5c4cc-51d6-49ec-a269-a3b2b1e8037e}", IFunction::InterfaceId), nullptr);
}

TEST(FilterResponseFunctionsTest, BiquadGainAndPhase)
{
    CBiquadGain gain;
    CBiquadPhaseShift phase;
    SetPeak(gain, 6.0);
    SetPeak(phase, 6.0);
    EXPECT_NEAR(20 * std::log10(gain.Evaluate(1000.0)), 6.0, 1e-9);
    EXPECT_NEAR(gain.Evaluate(20.0), 1.0, 1e-3);
    EXPECT_NEAR(phase.Evaluate(1000.0), 0.0, 1e-12); // a peak is zero-phase at its centre
    // Above half the rate: the gain holds the Nyquist value, the phase is 0.
    EXPECT_DOUBLE_EQ(gain.Evaluate(30000.0), gain.Evaluate(24000.0));
    EXPECT_EQ(phase.Evaluate(30000.0), 0.0);
    EXPECT_NE(phase.Evaluate(700.0), 0.0);

    // 0 dB is the identity: gain 1 and phase 0 everywhere.
    SetPeak(gain, 0.0);
    SetPeak(phase, 0.0);
    for (double f : {20.0, 500.0, 1000.0, 9000.0, 23999.0}) {
        EXPECT_NEAR(gain.Evaluate(f), 1.0, 1e-12) << f;
        EXPECT_NEAR(std::remainder(phase.Evaluate(f), 1.0), 0.0, 1e-12) << f;
    }
    // A one-sample delay (b1 = 1) lags by f / fs turns: angle(P) - angle(Q) = 1 - f/fs.
    CBiquadPhaseShift delay;
    delay.SetCoefficients(0, 1, 0, 0, 0);
    delay.invSampleRate = 1.0 / 48000;
    EXPECT_NEAR(delay.Evaluate(6000.0), 0.125, 1e-12);
    // invSampleRate 0 evaluates every frequency as 0 Hz.
    SetPeak(gain, 6.0);
    const double dc = gain.Evaluate(0.0);
    gain.invSampleRate = 0.0;
    EXPECT_DOUBLE_EQ(gain.Evaluate(5000.0), dc);
}

TEST(FilterResponseFunctionsTest, CombAndCascade)
{
    CCombFilterGain comb;
    comb.wet = 1.0;
    comb.delay = 10.0;
    comb.invSampleRate = 1.0 / 48000;
    EXPECT_NEAR(comb.Evaluate(0.0), 2.0, 1e-12);
    EXPECT_NEAR(comb.Evaluate(48000.0 / 20.0), 0.0, 1e-7);

    CFilterCascadeGainResponse cascade;
    EXPECT_EQ(cascade.Evaluate(100.0), 1.0);
    cascade.SetStagesCount(2);
    SetPeak(cascade.biquads[0], 6.0);
    SetPeak(cascade.biquads[1], 6.0);
    cascade.useOddStage = true;
    cascade.oddFilter.SetCoefficients(0.5, 0.0, 0.0, 0.0); // a flat gain of 0.5
    cascade.SetSampleRate(48000.0);
    EXPECT_NEAR(20 * std::log10(cascade.Evaluate(1000.0)), 12.0 - 6.0206, 1e-3);
    cascade.SetSampleRate(0.0);
    EXPECT_EQ(cascade.biquads[1].invSampleRate, 0.0);
}

// A moving slope changes the stage count often: once sized for the highest order, the cascade
// neither frees nor allocates, and stages coming back into use start flat.
TEST(FilterResponseFunctionsTest, CascadeStageChangesWithinTheReserveAllocateNothing)
{
    CFilterCascadeGainResponse cascade;
    cascade.ReserveStages(10);
    EXPECT_EQ(cascade.biquads.GetCount(), 0);
    cascade.SetSampleRate(48000.0);
    std::size_t allocations = 0;
    {
        Vesk::TestSupport::CAllocationCounter counter;
        for (int count : {10, 1, 7, 0, 10, 3}) {
            cascade.SetStagesCount(count);
            ASSERT_EQ(cascade.biquads.GetCount(), count);
            if (count > 0)
                SetPeak(cascade.biquads[count - 1], 6.0);
        }
        cascade.SetStagesCount(10);
        allocations = counter.GetCount();
    }
    EXPECT_EQ(allocations, 0u);
    // Stage 2 was set last while the count was 3; stages 3..9 came back flat.
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(cascade.biquads[i].Evaluate(1000.0), CBiquadGain().Evaluate(1000.0)) << i;
}

TEST(FilterResponseFunctionsTest, SerializationRoundTripsAndMissingKeys)
{
    CFilterCascadeGainResponse cascade;
    cascade.SetStagesCount(3);
    for (int i = 0; i < 3; ++i)
        SetPeak(cascade.biquads[i], 2.0 * (i + 1));
    cascade.useOddStage = true;
    cascade.oddFilter.SetCoefficients(0.3, 0.3, 0.4, 1.0 / 48000);
    CMemDataObject stored;
    ASSERT_TRUE(cascade.Serialize(stored));
    auto copy = Create(CFilterCascadeGainResponse::ClassId);
    ASSERT_TRUE(copy->DeSerialize(stored));
    for (double f : {50.0, 1000.0, 7000.0})
        EXPECT_DOUBLE_EQ(copy->Evaluate(f), cascade.Evaluate(f)) << f;
    std::unique_ptr<IFunction> clone(cascade.Clone());
    EXPECT_DOUBLE_EQ(clone->Evaluate(900.0), cascade.Evaluate(900.0));

    // A count larger than the stage objects present: the read fails, extra stages stay default.
    CMemDataObject shortList;
    ASSERT_TRUE(shortList.WriteObject("biquads", CStageList(2, &cascade.biquads[0])));
    EXPECT_TRUE(shortList.WriteBool("useOddStage", false));
    EXPECT_TRUE(shortList.WriteObject("oddFilter", cascade.oddFilter));
    CFilterCascadeGainResponse partial;
    EXPECT_FALSE(partial.DeSerialize(shortList));
    ASSERT_EQ(partial.biquads.GetCount(), 2);
    EXPECT_DOUBLE_EQ(partial.biquads[0].inputCoeff0, cascade.biquads[0].inputCoeff0);
    EXPECT_EQ(partial.biquads[1].inputCoeff0, 1.0);

    // A count no preset may ask for is refused without sizing anything.
    CMemDataObject huge;
    ASSERT_TRUE(huge.WriteObject("biquads", CStageList(1 << 30, nullptr)));
    CFilterCascadeGainResponse refused;
    EXPECT_FALSE(refused.DeSerialize(huge));
    EXPECT_EQ(refused.biquads.GetCount(), 0);

    // A biquad read without "inputCoeff0" resets b0 to 1 (complete stream) or keeps it.
    CMemDataObject noB0;
    EXPECT_TRUE(noB0.WriteDouble("inputCoeff1", 0.25));
    CBiquadGain gain;
    gain.inputCoeff0 = 3.0;
    EXPECT_FALSE(gain.DeSerialize(noB0));
    EXPECT_EQ(gain.inputCoeff0, 1.0);
    EXPECT_EQ(gain.inputCoeff1, 0.25);
    gain.inputCoeff0 = 3.0;
    noB0.m_incremental = true;
    EXPECT_TRUE(gain.DeSerialize(noB0));
    EXPECT_EQ(gain.inputCoeff0, 3.0);

    // The comb's read fails on a missing key whatever the stream's flag.
    CMemDataObject noDelay;
    noDelay.m_incremental = true;
    EXPECT_TRUE(noDelay.WriteDouble("dry", 0.5));
    EXPECT_TRUE(noDelay.WriteDouble("wet", 0.5));
    EXPECT_TRUE(noDelay.WriteDouble("invSampleRate", 0.5));
    CCombFilterGain comb;
    comb.delay = 7.0;
    EXPECT_FALSE(comb.DeSerialize(noDelay));
    EXPECT_EQ(comb.delay, 7.0);
}
