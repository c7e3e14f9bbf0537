#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/RealFFT.h"
#include "audio/dsp/filters/CButterworthAllPassFilter.h"
#include "audio/dsp/filters/CButterworthHighPassFilter.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "audio/dsp/filters/CHighShelfFilter.h"
#include "audio/dsp/filters/CLowShelfFilter.h"
#include "audio/dsp/filters/CPeakFilter.h"
#include "audio/dsp/filters/CPhaseShifter.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IParamValueToText.h"
#include "tests/audio/dsp/filters/FilterTestBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using LumbraTest::CFilterTestBlock;

namespace {

void SetUpFilter(IFilter& filter, double rate, int inputs = 1, int outputs = 1)
{
    CProcessSetup setup;
    setup.maxBlockSize = 1 << 14;
    setup.connectedInputs = inputs;
    setup.connectedOutputs = outputs;
    filter.Setup(setup, rate);
}

void Apply(IFilter& filter, const std::vector<double>& values)
{
    CFilterProperties properties;
    properties.InitFromFilterDefaults(filter);
    for (std::size_t i = 0; i < values.size(); ++i)
        properties.GetParamsValues().SetAt(static_cast<int>(i), values[i]);
    filter.SetInputProperties(properties);
}

std::vector<float> ImpulseResponse(IFilter& filter, int length)
{
    filter.Reset();
    CFilterTestBlock block(1, 1, length);
    block.in[0][0] = 1.0f;
    filter.Process(block.data);
    return block.out[0];
}

struct Section {
    const char* name;
    std::function<IFilter*()> make;
    std::vector<double> params;
    double rate;
};

} // namespace

// The measured response (impulse, FFT) of every section matches its published gain curve.
TEST(EqualiserSectionsTest, MeasuredResponseMatchesThePublishedCurve)
{
    const auto peak = [] { return new CPeakFilter(CBiquadFilter::Create{1}); };
    const auto low = [] { return new CLowShelfFilter(CBiquadFilter::Create{1}); };
    const auto high = [] { return new CHighShelfFilter(CBiquadFilter::Create{1}); };
    const auto hp = [] { return new CButterworthHighPassFilter(CButterworthFilter::Create{1, 20}); };
    const auto lp = [] { return new CButterworthLowPassFilter(CButterworthFilter::Create{1, 20}); };
    const Section sections[] = {
        {"peak +12", peak, {1000, 1, 12}, 48000},
        {"peak -40 narrow", peak, {3000, 0.1, -40}, 48000},
        {"peak wide", peak, {200, 5, 9}, 44100},
        {"peak at 22 kHz, 32 kHz", peak, {22000, 1, 6}, 32000},
        {"low shelf", low, {300, -12}, 48000},
        {"low shelf 10 Hz", low, {10, 20}, 44100},
        {"high shelf", high, {1000, 12}, 48000},
        {"high shelf 22 kHz, 32 kHz", high, {22000, -9}, 32000},
        {"hp 6 dB", hp, {1000, 1}, 48000},
        {"hp 12 dB", hp, {1000, 2}, 48000},
        {"hp 42 dB", hp, {250, 7}, 48000},
        {"hp 120 dB", hp, {2000, 20}, 96000},
        {"hp 22 kHz, 32 kHz", hp, {22000, 4}, 32000},
        {"lp 30 dB", lp, {5000, 5}, 48000},
    };
    constexpr int kLength = 1 << 14;
    for (const Section& s : sections) {
        std::unique_ptr<IFilter> filter(s.make());
        SetUpFilter(*filter, s.rate);
        Apply(*filter, s.params);
        std::vector<float> response = ImpulseResponse(*filter, kLength);
        for (float v : response)
            ASSERT_TRUE(std::isfinite(v)) << s.name; // stable at every rate
        ASSERT_TRUE(filter->UpdateOutputData());
        EXPECT_FALSE(filter->UpdateOutputData());
        const auto& curves = filter->GetOutputCurvesValues();
        RealFFT(kLength, 1, response.data());
        for (int k = 1; k < kLength / 2; k += 7) {
            const double f = k * s.rate / kLength;
            const double expected = curves.GetAt(0)->Evaluate(f);
            if (expected < 1e-3) // below -60 dB the float response carries rounding noise
                continue;
            const double measured = std::hypot(response[2 * k], response[2 * k + 1]);
            ASSERT_NEAR(20 * std::log10(measured), 20 * std::log10(expected), 0.1) << s.name << " at " << f;
            EXPECT_NEAR(curves.GetAt(1)->Evaluate(f), 20 * std::log10(expected), 1e-9);
        }
    }
}

TEST(EqualiserSectionsTest, PublishedLevels)
{
    CPeakFilter peak(CBiquadFilter::Create{1});
    SetUpFilter(peak, 48000);
    Apply(peak, {1000, 1, 40});
    peak.UpdateOutputData();
    EXPECT_NEAR(peak.GetOutputCurvesValues().GetAt(0)->Evaluate(1000), 100.0, 1e-9);
    EXPECT_NEAR(peak.GetOutputCurvesValues().GetAt(2)->Evaluate(1000), 0.0, 1e-9);

    CHighShelfFilter high(CBiquadFilter::Create{1});
    CLowShelfFilter low(CBiquadFilter::Create{1});
    SetUpFilter(high, 48000);
    SetUpFilter(low, 48000);
    Apply(high, {1000, 12});
    Apply(low, {1000, 12});
    high.UpdateOutputData();
    low.UpdateOutputData();
    const auto& h = *high.GetOutputCurvesValues().GetAt(1);
    const auto& l = *low.GetOutputCurvesValues().GetAt(1);
    EXPECT_NEAR(h.Evaluate(23999), 12.0, 0.05);
    EXPECT_NEAR(h.Evaluate(20), 0.0, 0.05);
    EXPECT_NEAR(h.Evaluate(1000), 6.0, 0.05);
    EXPECT_NEAR(l.Evaluate(5), 12.0, 0.05);
    EXPECT_NEAR(l.Evaluate(1000), 6.0, 0.05);
    EXPECT_NEAR(l.Evaluate(23999), 0.0, 0.05);

    // Gain 0 is the identity for both shelves and the peak.
    Apply(high, {700, 0.0});
    Apply(low, {700, 0.0});
    Apply(peak, {700, 2.0, 0.0});
    for (IFilter* f : std::initializer_list<IFilter*>{&peak, &high, &low}) {
        CFilterTestBlock block(1, 1, 64);
        for (int n = 0; n < 64; ++n)
            block.in[0][n] = static_cast<float>(std::sin(0.3 * n));
        f->Process(block.data);
        for (int n = 0; n < 64; ++n)
            EXPECT_NEAR(block.out[0][n], block.in[0][n], 1e-6);
    }
}

TEST(EqualiserSectionsTest, ChannelsStreamsAndSampleRateZero)
{
    CPeakFilter peak(CBiquadFilter::Create{2});
    EXPECT_FALSE(peak.UpdateOutputData()); // nothing designed yet
    Apply(peak, {1000, 1, 12});            // sample rate 0: ignored
    EXPECT_EQ(peak.GetCoefficients().b0, 0.0);
    EXPECT_FALSE(peak.UpdateOutputData());

    // One input, two outputs: the second output is silent.
    SetUpFilter(peak, 48000, 1, 2);
    EXPECT_EQ(peak.GetStatesCount(), 1);
    Apply(peak, {1000, 1, 12});
    CFilterTestBlock wide(1, 2, 32);
    wide.in[0][0] = 1.0f;
    peak.Process(wide.data);
    EXPECT_NE(wide.out[0][0], 0.0f);
    for (float v : wide.out[1])
        EXPECT_EQ(v, 0.0f);

    // Fewer output streams than outputs: nothing is written, the end properties are not applied.
    CFilterTestBlock narrow(1, 1, 32);
    narrow.in[0][0] = 1.0f;
    peak.Process(narrow.data);
    EXPECT_EQ(narrow.out[0][0], -7.0f);

    // After a loud passage silence decays to exact +0, in the memory too.
    SetUpFilter(peak, 48000, 1, 1);
    Apply(peak, {5000, 1, -40});
    CFilterTestBlock loud(1, 1, 256);
    loud.in[0][0] = 1.0f;
    peak.Process(loud.data);
    CFilterTestBlock quiet(1, 1, 1 << 16);
    for (int i = 0; i < 8; ++i)
        peak.Process(quiet.data);
    EXPECT_EQ(peak.GetState(0).y1, 0.0);
    EXPECT_EQ(quiet.out[0].back(), 0.0f);
    EXPECT_FALSE(std::signbit(quiet.out[0].back()));
}

TEST(EqualiserSectionsTest, RampsEndOnTargetsAndClonesContinue)
{
    CPeakFilter peak(CBiquadFilter::Create{1});
    SetUpFilter(peak, 48000);
    CFilterPropertiesVariations variations;
    variations.InitForFilter(peak, 2);
    variations.GetStart().GetParamsValues().SetAt(0, 100);
    variations.GetStart().GetParamsValues().SetAt(2, 0);
    variations.GetEnd().GetParamsValues().SetAt(0, 10000);
    variations.GetEnd().GetParamsValues().SetAt(2, 12);
    variations.GetEnd().GetParamsValues().SetAt(1, 1);
    variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(2).SetDirty();
    variations.ComputeRamps(256, nullptr, nullptr);
    CFilterTestBlock block(1, 1, 256);
    block.in[0][0] = 1.0f;
    block.data.variations = &variations;
    peak.Process(block.data);
    // The gain glides geometrically: A moved by its per-sample factor 256 times before the end set.
    CPeakFilter target(CBiquadFilter::Create{1});
    SetUpFilter(target, 48000);
    Apply(target, {10000, 1, 12});
    EXPECT_EQ(peak.GetCoefficients().b0, target.GetCoefficients().b0);
    EXPECT_EQ(peak.GetCoefficients().f2, target.GetCoefficients().f2);

    // Zero increments behave as no ramp at all.
    CPeakFilter a(CBiquadFilter::Create{1});
    SetUpFilter(a, 48000);
    Apply(a, {500, 1, 6});
    std::unique_ptr<IFilter> b(a.Clone());
    CFilterPropertiesVariations flat;
    flat.InitForFilter(a, 2);
    flat.GetStart().GetParamsValues().SetAt(0, 500);
    flat.GetStart().GetParamsValues().SetAt(2, 6);
    flat.GetEnd().GetParamsValues().SetAt(0, 500);
    flat.GetEnd().GetParamsValues().SetAt(2, 6);
    flat.GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    flat.ComputeRamps(64, nullptr, nullptr);
    ASSERT_EQ(flat.GetRampRates(kParamsKind).GetCount(), 1);
    CFilterTestBlock one(1, 1, 64);
    CFilterTestBlock two(1, 1, 64);
    for (int n = 0; n < 64; ++n)
        one.in[0][n] = two.in[0][n] = static_cast<float>(std::cos(0.1 * n));
    one.data.variations = &flat;
    a.Process(one.data);
    b->Process(two.data);
    EXPECT_EQ(one.out[0], two.out[0]);

    // A clone in mid-signal continues from the same memory.
    std::unique_ptr<IFilter> c(a.Clone());
    CFilterTestBlock next1(1, 1, 32);
    CFilterTestBlock next2(1, 1, 32);
    a.Process(next1.data);
    c->Process(next2.data);
    EXPECT_EQ(next1.out[0], next2.out[0]);
    EXPECT_NE(next1.out[0][0], 0.0f);
}

// A slope glide from 2 to 3 and on to 4 (and back) keeps the pass band level: no dip, no click.
TEST(EqualiserSectionsTest, ButterworthSlopeGlidesWithoutDip)
{
    for (auto [from, to] : {std::pair{2.0, 4.0}, std::pair{4.0, 2.0}}) {
        CButterworthHighPassFilter hp(CButterworthFilter::Create{1, 20});
        SetUpFilter(hp, 48000);
        Apply(hp, {100, from});
        CFilterPropertiesVariations glide;
        glide.InitForFilter(hp, 2);
        glide.GetStart().GetParamsValues().SetAt(0, 100);
        glide.GetStart().GetParamsValues().SetAt(1, from);
        glide.GetEnd().GetParamsValues().SetAt(0, 100);
        glide.GetEnd().GetParamsValues().SetAt(1, to);
        glide.GetEnd().GetDirtyFlags(kParamsKind).GetAt(1).SetDirty();
        constexpr int kLength = 9600;
        glide.ComputeRamps(kLength, nullptr, nullptr);
        CFilterTestBlock warm(1, 1, kLength);
        CFilterTestBlock block(1, 1, kLength);
        const double w = 2 * std::numbers::pi * 6000.0 / 48000;
        for (int n = 0; n < kLength; ++n) {
            warm.in[0][n] = static_cast<float>(std::sin(w * n));
            block.in[0][n] = static_cast<float>(std::sin(w * (n + kLength)));
        }
        hp.Process(warm.data);
        block.data.variations = &glide;
        hp.Process(block.data);
        EXPECT_DOUBLE_EQ(hp.GetDesignValues(0)[1], to);
        // The envelope over every 8-sample period (6 kHz at 48 kHz) stays at 0 dB.
        for (int n = 0; n + 8 <= kLength; n += 8) {
            float peak = 0;
            for (int i = n; i < n + 8; ++i)
                peak = std::max(peak, std::fabs(block.out[0][i]));
            ASSERT_NEAR(20 * std::log10(peak), 0.0, 0.1) << from << " -> " << to << " at " << n;
        }
    }
}

TEST(EqualiserSectionsTest, ButterworthParametersAndProductInfos)
{
    CButterworthHighPassFilter hp(CButterworthFilter::Create{2, 20});
    const auto& slope = hp.GetInputParamsInfo().GetAt(1);
    EXPECT_STREQ(slope.GetName(), "Slope");
    EXPECT_STREQ(slope.GetUnit(), "dB/oct");
    EXPECT_EQ(slope.GetMax(), 20.0);
    std::unique_ptr<char[]> text(slope.GetValueToText()->ValueToText(20.0));
    EXPECT_STREQ(text.get(), "120");
    std::unique_ptr<Vesk::DataModel::IConstCaptureParam> maxSlope(
        static_cast<Vesk::DataModel::IConstCaptureParam*>(slope.GetFactory()->CreateNamedObject(
            "max_slope", Vesk::Runtime::TTypeInfo<Vesk::DataModel::IConstCaptureParam>::Id(), nullptr)));
    ASSERT_NE(maxSlope, nullptr);
    EXPECT_EQ(maxSlope->GetValue(), 210.0);
    EXPECT_STREQ(hp.GetProductInfo().GetName(), "Butterworth HP Filter");
    EXPECT_STREQ(hp.GetProductInfo().GetVersion(), "1.1");
    EXPECT_EQ(hp.GetOutputCurvesInfo().GetCount(), 2);

    CButterworthLowPassFilter lp(CButterworthFilter::Create{1, 20});
    EXPECT_EQ(lp.GetInputParamsInfo().GetAt(0).GetDefault(), 22000.0);
    CPhaseShifter shifter(2);
    EXPECT_STREQ(shifter.GetInputParamsInfo().GetAt(1).GetName(), "Amount");
    EXPECT_EQ(shifter.GetInputParamsInfo().GetAt(1).GetMax(), 100.0);
    EXPECT_STREQ(shifter.GetProductInfo().GetName(), "Phase Shifter");
    std::unique_ptr<IFilter> clone(shifter.Clone());
    EXPECT_STREQ(clone->GetProductInfo().GetName(), "Butterworth AP Filter");

    CPeakFilter peak(CBiquadFilter::Create{1});
    EXPECT_STREQ(peak.GetProductInfo().GetVendor(), "Tarnwick Audio");
    EXPECT_EQ(peak.GetProductInfo().GetCode(), 13);
    EXPECT_STREQ(peak.GetInputParamsInfo().GetAt(1).GetUnit(), "Oct");
    EXPECT_EQ(peak.GetOutputCurvesInfo().GetCount(), 3);
    EXPECT_STREQ(peak.GetOutputCurvesInfo().GetAt(2).GetName(), "Frequency Response (Phase)");
    EXPECT_STREQ(CLowShelfFilter(CBiquadFilter::Create{1}).GetProductInfo().GetName(), "Low Shelf Filter");

    // An all-pass of any order is flat; an order above the maximum is held at the maximum.
    CButterworthAllPassFilter ap(CButterworthFilter::Create{1, 9});
    SetUpFilter(ap, 48000);
    Apply(ap, {800, 7});
    ap.UpdateOutputData();
    for (double f : {50.0, 800.0, 12000.0})
        EXPECT_NEAR(ap.GetOutputCurvesValues().GetAt(0)->Evaluate(f), 1.0, 1e-9);
    Apply(ap, {800, 40});
    EXPECT_EQ(ap.GetProc().GetStagesCount(), 4);
    EXPECT_TRUE(ap.GetProc().IsOdd());
}
