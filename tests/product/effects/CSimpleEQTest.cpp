// The parametric equaliser: its published table, the band switching, the total response curve
// against the bands' own curves and the processed signal, the analysis switch and clones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/CSimpleEQ.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// Output curves of the equaliser with three peaks and the analysis stage.
enum ECurve {
    kTotalCurve,
    kLowCutCurve,
    kLowShelfCurve,
    kPeak1Curve,
    kPeak2Curve,
    kPeak3Curve,
    kHighShelfCurve,
    kHighCutCurve,
    kSpectrumCurve
};

// Inner filters: LC, LS, P1 to P3, HS, HC, then the gain and the analyser.
constexpr int kBandsCount = 7;
constexpr int kPeak2Item = 3;

CSimpleEQ::Create Config(int32_t channels = 1, bool analysis = true, bool impulseResponse = false)
{
    return CSimpleEQ::Create{channels, 3, impulseResponse, analysis};
}

int ParamIndex(const IFilter& filter, const std::string& name)
{
    const auto& infos = filter.GetInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i)
        if (name == infos.GetAt(i).GetName())
            return i;
    ADD_FAILURE() << "no param " << name;
    return 0;
}

// Every param at its default, then the named ones changed.
std::vector<double> Params(const IFilter& filter, const std::vector<std::pair<std::string, double>>& changes = {})
{
    const auto& infos = filter.GetInputParamsInfo();
    std::vector<double> values;
    for (int i = 0; i < infos.GetCount(); ++i)
        values.push_back(infos.GetAt(i).GetDefault());
    for (const auto& [name, value] : changes)
        values[static_cast<size_t>(ParamIndex(filter, name))] = value;
    return values;
}

TEST(SimpleEQ, PublishesItsParamsInBandOrder)
{
    struct Row {
        const char* name;
        const char* unit;
        double min, max, defaultValue;
    };
    const Row rows[] = {
        {"LC Frequency", "Hz", 20, 22000, 20},
        {"LC Slope", "dB/oct", 0, 20, 0},
        {"LS Frequency", "Hz", 20, 22000, 100},
        {"LS Gain", "dB", -40, 40, 0},
        {"P1 Frequency", "Hz", 20, 22000, 210},
        {"P1 Bandwidth", "Oct", 0.01, 10, 1},
        {"P1 Gain", "dB", -40, 40, 0},
        {"P2 Frequency", "Hz", 20, 22000, 450},
        {"P2 Bandwidth", "Oct", 0.01, 10, 1},
        {"P2 Gain", "dB", -40, 40, 0},
        {"P3 Frequency", "Hz", 20, 22000, 950},
        {"P3 Bandwidth", "Oct", 0.01, 10, 1},
        {"P3 Gain", "dB", -40, 40, 0},
        {"HS Frequency", "Hz", 20, 22000, 2000},
        {"HS Gain", "dB", -40, 40, 0},
        {"HC Frequency", "Hz", 20, 22000, 22000},
        {"HC Slope", "dB/oct", 0, 20, 0},
        {"Gain", "dB", -40, 40, 0},
        {"Analysis", "", 0, 1, 0},
        {"IR Mix", "%", 0, 100, 100},
        {"IR Shift", "Oct", -2, 2, 0},
    };
    // As the registry builds it.
    CSimpleEQ eq(Config(8, true, true));
    const auto& infos = eq.GetInputParamsInfo();
    ASSERT_EQ(infos.GetCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < infos.GetCount(); ++i) {
        const Row& row = rows[i];
        const auto& info = infos.GetAt(i);
        EXPECT_STREQ(info.GetName(), row.name) << i;
        EXPECT_STREQ(info.GetUnit(), row.unit) << row.name;
        EXPECT_DOUBLE_EQ(info.GetMin(), row.min) << row.name;
        EXPECT_DOUBLE_EQ(info.GetMax(), row.max) << row.name;
        EXPECT_DOUBLE_EQ(info.GetDefault(), row.defaultValue) << row.name;
    }
}

TEST(SimpleEQ, DescribesItselfAndItsCurves)
{
    CSimpleEQ eq(Config(8, true, true));
    const auto& product = eq.GetProductInfo();
    EXPECT_STREQ(product.GetName(), "EQ");
    EXPECT_STREQ(product.GetVendor(), "Tarnwick Audio");
    EXPECT_STREQ(product.GetVersion(), "1.0");
    EXPECT_STREQ(product.GetDescription(), "Parametric Equalizer");
    EXPECT_EQ(product.GetCode(), 13);
    EXPECT_EQ(eq.GetProcessInfo().GetInputs().GetCount(), 8);

    const auto& curves = eq.GetOutputCurvesInfo();
    ASSERT_EQ(curves.GetCount(), 9);
    EXPECT_STREQ(curves.GetAt(kTotalCurve).GetName(), "Input SimpleEQ");
    EXPECT_STREQ(curves.GetAt(kTotalCurve).GetXInfo().GetName(), "Freq");
    EXPECT_STREQ(curves.GetAt(kTotalCurve).GetYInfo().GetUnit(), "dB");
    for (int c = kLowCutCurve; c <= kHighCutCurve; ++c)
        EXPECT_STREQ(curves.GetAt(c).GetName(), "Frequency Response (Gain dB)") << c;
    EXPECT_STREQ(curves.GetAt(kSpectrumCurve).GetName(), "Instant Spectrum");
    // The impulse response is the only custom property.
    EXPECT_EQ(eq.GetInputCustomPropertiesInfo().GetCount(), 1);

    // Without the stages neither their params, nor the analyser's curve, nor the IR exist.
    CSimpleEQ plain(Config(2, false, false));
    EXPECT_EQ(plain.GetInputParamsInfo().GetCount(), 18);
    EXPECT_EQ(plain.GetOutputCurvesInfo().GetCount(), 8);
    EXPECT_EQ(plain.GetInputCustomPropertiesInfo().GetCount(), 0);
}

// Peak 2 at +6 dB: only that band runs, its curve, the total curve and the signal agree on
// +6 dB at 450 Hz, and the total curve is marked dirty by the one change only.
TEST(SimpleEQ, APeakBoostShowsInTheTotalResponseAndTheSignal)
{
    CSimpleEQ eq(Config(1));
    CFilterHarness harness(eq, kRate, kBlock, 1);
    harness.SetParams(Params(eq));
    for (int i = 0; i < kBandsCount; ++i)
        EXPECT_TRUE(eq.GetItem(i).bypassState) << "band " << i << " runs at its neutral setting";
    eq.UpdateOutputData();
    eq.GetOutputCurvesDirtyFlags().GetAt(kTotalCurve).ClearDirty();

    harness.SetParams(Params(eq, {{"P2 Gain", 6.0}}));
    for (int i = 0; i < kBandsCount; ++i)
        EXPECT_EQ(eq.GetItem(i).bypassState, i != kPeak2Item) << "band " << i;
    EXPECT_TRUE(eq.UpdateOutputData());
    auto& dirty = eq.GetOutputCurvesDirtyFlags().GetAt(kTotalCurve);
    EXPECT_TRUE(dirty.IsDirty());
    dirty.ClearDirty();
    const auto& curves = eq.GetOutputCurvesValues();
    EXPECT_NEAR(curves.GetAt(kPeak2Curve)->Evaluate(450.0), 6.0, 1e-6);
    EXPECT_NEAR(curves.GetAt(kTotalCurve)->Evaluate(450.0), 6.0, 1e-6);
    EXPECT_NEAR(curves.GetAt(kTotalCurve)->Evaluate(10000.0), 0.0, 0.01);
    eq.UpdateOutputData();
    EXPECT_FALSE(dirty.IsDirty());

    EXPECT_NEAR(harness.MeasureGainDb(450.0), 6.0, 0.05);
    EXPECT_NEAR(harness.MeasureGainDb(10000.0), 0.0, 0.05);
}

// The total curve is the sum in dB of every band and the output gain, and follows them back.
TEST(SimpleEQ, TotalResponseIsTheProductOfEveryStage)
{
    CSimpleEQ eq(Config(2));
    CFilterHarness harness(eq, kRate, kBlock, 2);
    harness.SetParams(Params(eq, {{"LC Frequency", 100.0},
                                  {"LC Slope", 2.0},
                                  {"LS Gain", 3.0},
                                  {"P1 Gain", -5.0},
                                  {"P3 Gain", 4.0},
                                  {"HS Gain", -2.5},
                                  {"HC Frequency", 8000.0},
                                  {"HC Slope", 1.0},
                                  {"Gain", 1.5}}));
    eq.UpdateOutputData();
    const auto& curves = eq.GetOutputCurvesValues();
    EXPECT_NEAR(curves.GetAt(kLowCutCurve)->Evaluate(100.0), -3.01, 0.02);
    for (const double f : {40.0, 100.0, 210.0, 950.0, 3000.0, 8000.0, 15000.0}) {
        double sum = 1.5;
        for (int c = kLowCutCurve; c <= kHighCutCurve; ++c)
            sum += curves.GetAt(c)->Evaluate(f);
        EXPECT_NEAR(curves.GetAt(kTotalCurve)->Evaluate(f), sum, 1e-5) << f; // the gain runs in float
        EXPECT_NEAR(harness.MeasureGainDb(f), sum, 0.1) << f;
    }

    // Back to neutral: every band sits out and the total response is flat again.
    harness.SetParams(Params(eq));
    eq.UpdateOutputData();
    for (const double f : {40.0, 950.0, 15000.0})
        EXPECT_NEAR(curves.GetAt(kTotalCurve)->Evaluate(f), 0.0, 1e-9) << f;
    EXPECT_NEAR(harness.MeasureGainDb(40.0), 0.0, 0.01);
}

// The impulse response as the EQ's custom property: one channel, a single sample of `value`.
void SetImpulseResponse(CFilterProperties& properties, float value)
{
    auto* data = new Vesk::Audio::CAudioData();
    data->SetSampleRate(kRate);
    data->SetSamplesCount(64);
    data->SetChannelsCount(1);
    ASSERT_TRUE(data->AllocateSeparate());
    float* samples = data->GetStream(0).GetSamplesForWriting();
    std::fill_n(samples, 64, 0.0f);
    samples[0] = value;
    const Vesk::Audio::CAudioDataPropertyValue holder(data, false);
    PropertyValueItem* item = CFilterProperties::NewPropertyValue(holder);
    properties.GetCustomPropertiesValues().SetAt(0, item);
    item->Release();
    properties.GetDirtyFlags(kCustomPropertiesKind).GetAt(0).SetDirty();
}

// The impulse response's spectrum joins the total response once the convolver has prepared it,
// and the signal follows: an IR of one sample at 0.5 (not raised by the energy normalisation)
// with a +3 dB peak gives -6.02 dB, and +3 dB more at the peak; "IR Mix" 0 leaves the dry path.
TEST(SimpleEQ, TheImpulseResponseSpectrumJoinsTheTotalResponse)
{
    CSimpleEQ eq(Config(1, false, true));
    CFilterHarness harness(eq, kRate, kBlock, 1);
    CFilterProperties properties;
    properties.InitFromFilterDefaults(eq);
    properties.GetParamsValues().SetAt(ParamIndex(eq, "P3 Gain"), 3.0);
    for (int i = 0; i < properties.GetParamsValues().GetCount(); ++i)
        properties.GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
    SetImpulseResponse(properties, 0.5f);
    eq.SetInputProperties(properties);

    const double irDb = 20.0 * std::log10(0.5);
    const auto& curves = eq.GetOutputCurvesValues();
    // The IR's level plus the peak band's (its skirt still lifts 5 kHz a little).
    const auto expected = [&](double f) { return irDb + curves.GetAt(kPeak3Curve)->Evaluate(f); };
    const std::vector<float> sine = CFilterHarness::Sine(5000.0, kRate, kBlock);
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        harness.Process(sine);
        eq.UpdateOutputData();
        return std::fabs(curves.GetAt(kTotalCurve)->Evaluate(5000.0) - expected(5000.0)) < 1e-4;
    }));
    EXPECT_TRUE(eq.GetOutputCurvesDirtyFlags().GetAt(kTotalCurve).IsDirty());
    EXPECT_NEAR(curves.GetAt(kTotalCurve)->Evaluate(950.0), irDb + 3.0, 1e-4);
    EXPECT_NEAR(harness.MeasureGainDb(5000.0), expected(5000.0), 0.05);
    EXPECT_NEAR(harness.MeasureGainDb(950.0), irDb + 3.0, 0.05);

    // "IR Mix" reaches the convolver: at 0 the prepared IR is the dry impulse alone.
    properties.ClearDirtyFlags();
    const int mix = ParamIndex(eq, "IR Mix");
    properties.GetParamsValues().SetAt(mix, 0.0);
    properties.GetDirtyFlags(kParamsKind).GetAt(mix).SetDirty();
    eq.SetInputProperties(properties);
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        harness.Process(sine);
        eq.UpdateOutputData();
        return std::fabs(curves.GetAt(kTotalCurve)->Evaluate(950.0) - 3.0) < 1e-4;
    }));
    EXPECT_NEAR(harness.MeasureGainDb(950.0), 3.0, 0.05);
}

double SpectrumAt(CSimpleEQ& eq, double frequency)
{
    eq.UpdateOutputData();
    return eq.GetOutputCurvesValues().GetAt(kSpectrumCurve)->Evaluate(frequency);
}

// "Analysis" off: the analyser hears nothing of the signal; on: its spectrum shows it.
TEST(SimpleEQ, AnalysisOffBypassesTheAnalyser)
{
    CSimpleEQ eq(Config(2));
    CFilterHarness harness(eq, kRate, kBlock, 2);
    harness.SetParams(Params(eq));
    const std::vector<float> sine = CFilterHarness::Sine(1000.0, kRate, 24000);
    harness.Process(sine);
    // Nothing reached the worker, so nothing can arrive late either.
    EXPECT_LT(SpectrumAt(eq, 1000.0), -100.0);

    harness.SetParams(Params(eq, {{"Analysis", 1.0}}));
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] {
        harness.Process(sine);
        return SpectrumAt(eq, 1000.0) > -30.0;
    }));
}

// A clone is an equaliser again: same table, its own total curve, the original's band settings.
TEST(SimpleEQ, CloneKeepsTheBandsAndItsOwnResponseCurve)
{
    CSimpleEQ eq(Config(2));
    CFilterHarness harness(eq, kRate, kBlock, 2);
    harness.SetParams(Params(eq, {{"P2 Gain", 6.0}}));
    std::unique_ptr<IFilter> copy(eq.Clone());
    ASSERT_NE(dynamic_cast<CSimpleEQ*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetInputParamsInfo().GetCount(), eq.GetInputParamsInfo().GetCount());
    EXPECT_EQ(copy->GetProcessInfo().GetInputs().GetCount(), 2);

    CFilterHarness copyRun(*copy, kRate, kBlock, 2);
    copy->UpdateOutputData();
    const auto* total = copy->GetOutputCurvesValues().GetAt(kTotalCurve);
    EXPECT_NE(total, eq.GetOutputCurvesValues().GetAt(kTotalCurve));
    EXPECT_NEAR(total->Evaluate(450.0), 6.0, 1e-6);
    copyRun.SetParams(Params(*copy, {{"P2 Gain", 6.0}}));
    EXPECT_NEAR(copyRun.MeasureGainDb(450.0), 6.0, 0.05);

    // The original keeps its own curves and settings.
    copyRun.SetParams(Params(*copy));
    copy->UpdateOutputData();
    eq.UpdateOutputData();
    EXPECT_NEAR(eq.GetOutputCurvesValues().GetAt(kTotalCurve)->Evaluate(450.0), 6.0, 1e-6);
}

} // namespace
