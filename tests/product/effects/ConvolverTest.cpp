// The convolver effect: accuracy against a direct convolution, the IR shaping params, the
// hand-over of prepared convolvers (crossfades, offline preparation, a pool without threads),
// its outputs and curves, and a threaded run for the thread sanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/math/IFunction.h"
#include "product/effects/CConvolver.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/WaitFor.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Signal = std::vector<std::vector<float>>;

namespace {

// Sample positions expected in the tests below follow from this rate: 30 ms is 0.03 * 48000 = 1440
// samples, and reported IR lengths in seconds are sample counts divided by it.
constexpr double kRate = 48000.0;

// A convolver set up on a block size, with a property set the tests edit and apply.
class ConvolverRig {
public:
    // With a null filter the rig creates and owns a convolver. Otherwise it only refers to the one
    // passed in, which must outlive the rig, and channels goes unused. In both cases the
    // constructor runs Setup, so a filter handed over needs no set-up of its own.
    explicit ConvolverRig(int channels, int block = 64, bool offline = true, CConvolver* filter = nullptr)
        : m_owned(filter == nullptr ? new CConvolver(channels) : nullptr), filter(filter ? *filter : *m_owned), m_block(block),
          m_offline(offline)
    {
        CProcessSetup setup = StripFilterTest::MakeSetup(block);
        // The offline choice goes in twice, here in the set-up and again with each block in Run,
        // and both come from the same constructor argument so they cannot disagree.
        setup.offline = offline;
        // The parameter hides the member of the same name and may be null, so the body has to go
        // through this->.
        this->filter.Setup(setup, kRate);
        properties.InitFromFilterDefaults(this->filter);
        // From here on only the tests' own edits are marked as changed when Apply hands the set
        // over.
        properties.ClearDirtyFlags();
    }

    // Writes the value and marks it as changed, and both are needed for an edit. The filter sees
    // nothing until Apply, so several edits can reach it as one change.
    void SetParam(int index, double value)
    {
        properties.GetParamsValues().SetAt(index, value);
        properties.GetDirtyFlags(kParamsKind).GetAt(index).SetDirty();
    }
    // Builds separate-channel audio data from the vectors and stores it as custom property 0, the
    // slot of the IR. Like SetParam it only edits the property set, so Apply has to follow.
    void SetIR(const Signal& channels, double rate = kRate)
    {
        auto* data = new Vesk::Audio::CAudioData();
        data->SetSampleRate(rate);
        // The first channel sets the sample count for all of them, so no other channel may be
        // longer or the copy below would write past its stream.
        data->SetSamplesCount(channels.empty() ? 0 : channels[0].size());
        data->SetChannelsCount(static_cast<int32_t>(channels.size()));
        // A failed assertion returns from this helper only. The calling test is marked as failed
        // but carries on without the new IR.
        ASSERT_TRUE(data->AllocateSeparate());
        for (size_t c = 0; c < channels.size(); ++c)
            std::copy(channels[c].begin(), channels[c].end(), data->GetStream(static_cast<int32_t>(c)).GetSamplesForWriting());
        const Vesk::Audio::CAudioDataPropertyValue value(data, false);
        PropertyValueItem* item = CFilterProperties::NewPropertyValue(value);
        properties.GetCustomPropertiesValues().SetAt(0, item);
        item->Release();
        properties.GetDirtyFlags(kCustomPropertiesKind).GetAt(0).SetDirty();
    }
    // Passes the whole property set together with its change marks, then clears the marks. The
    // values stay in the set, so a later Apply after a single SetParam still carries the IR set
    // earlier.
    void Apply()
    {
        filter.SetInputProperties(properties);
        properties.ClearDirtyFlags();
    }
    // Runs the input through in blocks; one output per input channel.
    Signal Run(const Signal& input)
    {
        // The input needs at least one channel, and every channel must be as long as the first,
        // since that length drives the loop.
        const size_t channels = input.size();
        const size_t length = input[0].size();
        Signal output(channels, std::vector<float>(length));
        for (size_t at = 0; at < length; at += static_cast<size_t>(m_block)) {
            // The last block may be shorter: 300 samples at a block size of 64 run as four blocks
            // of 64 and one of 44. This also exercises the filter with a block below its set-up
            // size.
            const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(m_block), length - at));
            // Each round gets a fresh block with as many outputs as inputs. State that lasts from
            // one round to the next is therefore the filter's own, which lets consecutive Run
            // calls continue one stream.
            StripFilterTest::Block block(static_cast<int>(channels), static_cast<int>(channels), n);
            for (size_t c = 0; c < channels; ++c)
                std::copy_n(input[c].begin() + static_cast<ptrdiff_t>(at), n, block.in[c].begin());
            block.data.offline = m_offline;
            filter.Process(block.data);
            for (size_t c = 0; c < channels; ++c)
                std::copy_n(block.out[c].begin(), n, output[c].begin() + static_cast<ptrdiff_t>(at));
        }
        return output;
    }

    // Has to be declared before the reference below. Members are initialised in declaration order,
    // and the reference is bound to *m_owned when no filter is passed in.
    std::unique_ptr<CConvolver> m_owned;
    CConvolver& filter;
    CFilterProperties properties;

private:
    // Both the size announced in Setup and the step of Run, so no block is larger than the filter
    // was told to expect.
    int m_block;
    bool m_offline;
};

// A fixed seed repeats the same samples on each run, and one generator fills the channels in turn,
// so they differ from each other. The envelope falls from 1 to about e^-decay at the end: with
// decay 4 the last samples are scaled by roughly 0.018, and with decay 0 the noise stays level.
Signal Noise(size_t channels, size_t length, unsigned seed, float decay = 0.0f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    Signal s(channels, std::vector<float>(length));
    for (auto& channel : s)
        for (size_t i = 0; i < length; ++i)
            channel[i] = d(rng) * std::exp(-decay * static_cast<float>(i) / static_cast<float>(length));
    return s;
}

// The length must be at least 1, because the first sample is written without a check.
std::vector<float> Impulse(size_t length, float value = 1.0f)
{
    std::vector<float> x(length, 0.0f);
    x[0] = value;
    return x;
}

// One output sample of the convolution by its definition, the reference for the filter. It costs
// up to one multiplication per IR sample, so callers compare selected ranges instead of whole
// signals.
double DirectSample(const std::vector<float>& x, const std::vector<float>& h, size_t n)
{
    double sum = 0.0;
    // The bound j <= n treats the input before sample 0 as silence and keeps the unsigned n - j
    // from wrapping round.
    for (size_t j = 0; j < h.size() && j <= n; ++j)
        sum += static_cast<double>(h[j]) * x[n - j];
    return sum;
}

// Error energy over signal energy, in dB, over the given output samples.
double ErrorDb(const std::vector<float>& y, const std::vector<float>& x, const std::vector<float>& h,
               const std::vector<std::pair<size_t, size_t>>& ranges)
{
    double error = 0.0;
    double energy = 0.0;
    for (const auto& [from, to] : ranges)
        for (size_t n = from; n < to; ++n) {
            const double ref = DirectSample(x, h, n);
            error += (y[n] - ref) * (y[n] - ref);
            energy += ref * ref;
        }
    // The limit of -90 dB used below means an error energy of 1e-9 of the signal's, or about
    // 3.2e-5 in amplitude. A perfect match gives minus infinity and passes. If the reference is
    // silent the result is infinity or not a number, which fails the comparison.
    return 10.0 * std::log10(error / energy);
}

// ---------------------------------------------------------------------------------------------

struct AccuracyCase {
    // In samples. The test runs this many plus 4096, so that the end of the output has the whole
    // IR behind it.
    size_t irLength;
    int block;
};

// Empty because the rig depends on the block size of the case and is therefore built in the test
// body.
class ConvolverAccuracyTest : public testing::TestWithParam<AccuracyCase> {};

// Filters two channels of noise with a different IR in each, so that mixed-up channels would show
// as a large error. The output is compared at its start and at its end only.
TEST_P(ConvolverAccuracyTest, MatchesDirectConvolution)
{
    const AccuracyCase c = GetParam();
    ConvolverRig rig(2, c.block);
    const Signal ir = Noise(2, c.irLength, 3, 4.0f);
    rig.SetIR(ir);
    // Any normalisation would scale the IR, while the reference convolves with the samples exactly
    // as generated.
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    rig.Apply();
    const size_t length = c.irLength + 4096;
    const Signal x = Noise(2, length, 11);
    const Signal y = rig.Run(x);
    // The first range covers the onset, where a late or missing first partition would show. The
    // second begins at irLength + 1096, past the length of the IR, so each IR sample contributes
    // to each output there. For an IR of 37 the ranges overlap (1133 to 1500), which merely counts
    // those samples twice in both sums.
    const std::vector<std::pair<size_t, size_t>> ranges = {{0, 1500}, {length - 3000, length}};
    for (size_t ch = 0; ch < 2; ++ch)
        EXPECT_LT(ErrorDb(y[ch], x[ch], ir[ch], ranges), -90.0) << "channel " << ch;
    EXPECT_EQ(rig.filter.GetTailSize(), static_cast<int32_t>(c.irLength));
}

// 40000 samples at 64-sample blocks run the tail on background tasks; 1024-sample blocks run the
// channels in parallel on the pool.
INSTANTIATE_TEST_SUITE_P(IRLengths, ConvolverAccuracyTest,
                         testing::Values(AccuracyCase{37, 64}, AccuracyCase{3000, 64}, AccuracyCase{5000, 100},
                                         AccuracyCase{40000, 64}, AccuracyCase{70000, 1024}));

// ---------------------------------------------------------------------------------------------

struct ShapeCase {
    // Also becomes the test's name, so labels have to be unique once spaces are replaced.
    const char* label;
    // Param index and value, applied in order on top of the defaults and of normalisation switched
    // off.
    std::vector<std::pair<int, double>> params;
    // Output for a unit impulse through an IR of 0.5 followed by 0.25.
    std::vector<float> expected;
};

class ConvolverShapeTest : public testing::TestWithParam<ShapeCase> {};

// With a unit impulse as input, the output is the effect's own impulse response, so each param can
// be checked against numbers worked out by hand.
TEST_P(ConvolverShapeTest, ImpulseResponseOfTheEffect)
{
    const ShapeCase& c = GetParam();
    ConvolverRig rig(1);
    rig.SetIR({{0.5f, 0.25f}});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    // Runs after normalisation was switched off, so a case that names the normalise param
    // overrides that setting.
    for (const auto& [index, value] : c.params)
        rig.SetParam(index, value);
    rig.Apply();
    const Signal y = rig.Run({Impulse(64)});
    // Reads four entries of the expectation, so each case has to list four even where the tail is
    // zero.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(y[0][i], c.expected[i], 1e-6) << c.label << " sample " << i;
}

// Half mix gives 0.5 * 1 + 0.5 * 0.5 = 0.75, then 0.5 * 0.25 = 0.125. A gain of 20 dB is a factor
// of 10, amplitude normalisation divides by the peak of 0.5, and a start of 50 % drops the first
// of the two samples. The IR's energy is 0.25 + 0.0625 = 0.3125, so energy normalisation leaves it
// alone.
INSTANTIATE_TEST_SUITE_P(
    Params, ConvolverShapeTest,
    testing::Values(ShapeCase{"wet", {}, {0.5f, 0.25f, 0, 0}}, ShapeCase{"dry", {{CConvolver::kMixParam, 0.0}}, {1, 0, 0, 0}},
                    ShapeCase{"half", {{CConvolver::kMixParam, 50.0}}, {0.75f, 0.125f, 0, 0}},
                    ShapeCase{"reverse", {{CConvolver::kReverseParam, 1.0}}, {0.25f, 0.5f, 0, 0}},
                    ShapeCase{"gain", {{CConvolver::kGainParam, 20.0}}, {5.0f, 2.5f, 0, 0}},
                    ShapeCase{"amplitude", {{CConvolver::kNormalizeParam, 2.0}}, {1.0f, 0.5f, 0, 0}},
                    // Energy normalisation never amplifies an IR of energy below 1.
                    ShapeCase{"energy", {{CConvolver::kNormalizeParam, 1.0}}, {0.5f, 0.25f, 0, 0}},
                    ShapeCase{"start", {{CConvolver::kStartParam, 50.0}}, {0.25f, 0, 0, 0}},
                    // An IR trimmed to nothing keeps the dry path; the wet part is silent.
                    ShapeCase{"empty dry", {{CConvolver::kLengthParam, 0.0}, {CConvolver::kMixParam, 0.0}}, {1, 0, 0, 0}},
                    ShapeCase{"start end dry", {{CConvolver::kStartParam, 100.0}, {CConvolver::kMixParam, 0.0}}, {1, 0, 0, 0}},
                    ShapeCase{"empty half", {{CConvolver::kLengthParam, 0.0}, {CConvolver::kMixParam, 50.0}}, {0.5f, 0, 0, 0}},
                    ShapeCase{"empty wet", {{CConvolver::kLengthParam, 0.0}}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ShapeCase>& info) {
        std::string name = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in these names, so "start end
        // dry" becomes start_end_dry.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Start is a share of the whole IR and length a share of what remains: 50 % of 1000 skips 500
// samples, and 50 % of the other 500 keeps 250. The output is therefore ramp[500] to ramp[749].
TEST(Convolver, StartAndLengthTrimTheIRAndReportItsLength)
{
    ConvolverRig rig(1);
    // On a ramp each sample has its own value, so a trim that is off by one sample differs by
    // 0.001 and fails the tolerance of 1e-6.
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.001f * static_cast<float>(i + 1);
    rig.SetIR({ramp});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    rig.SetParam(CConvolver::kStartParam, 50.0);
    rig.SetParam(CConvolver::kLengthParam, 50.0);
    rig.Apply();
    const Signal y = rig.Run({Impulse(512)});
    for (size_t i = 0; i < 250; ++i)
        ASSERT_NEAR(y[0][i], ramp[500 + i], 1e-6) << i;
    // The first sample past the trimmed IR. Without the length trim it would be about 0.751.
    EXPECT_NEAR(y[0][250], 0.0f, 1e-6);
    // The output params are read only after this refresh, which brings in the values of the IR in
    // use.
    EXPECT_TRUE(rig.filter.UpdateOutputParams());
    EXPECT_DOUBLE_EQ(rig.filter.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRLengthOutput), 250.0 / kRate);
    // The maximum is that of the full ramp, whose last sample is 1.0. The trimmed part ends at
    // 0.75, so this value is not affected by start and length.
    EXPECT_DOUBLE_EQ(rig.filter.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRMaxValueOutput), 1.0);
    EXPECT_EQ(rig.filter.GetTailSize(), 250);
}

TEST(Convolver, AmplitudeNormalizationReportsMaxValueOne)
{
    ConvolverRig rig(1);
    // The sample of largest magnitude is negative. Normalising by the signed maximum but reporting
    // magnitudes would give 2, and the reverse would give 0.5, so 1 requires both sides to measure
    // alike.
    rig.SetIR({{0.1f, -0.4f, 0.2f}});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeAmplitude);
    rig.Apply();
    (void)rig.Run({Impulse(64)});
    ASSERT_TRUE(rig.filter.UpdateOutputParams());
    EXPECT_NEAR(rig.filter.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRMaxValueOutput), 1.0, 1e-7);
}

TEST(Convolver, ShiftResamplesTheIR)
{
    ConvolverRig rig(1);
    rig.SetIR({std::vector<float>(960, 0.01f)});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    rig.SetParam(CConvolver::kShiftParam, 1.0);
    rig.Apply();
    (void)rig.Run({Impulse(64)});
    ASSERT_TRUE(rig.filter.UpdateOutputParams());
    // An octave up: the IR is played at half the rate, so it holds half as many samples.
    EXPECT_NEAR(rig.filter.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRLengthOutput), 480.0 / kRate, 4.0 / kRate);
}

// The first two channels have an IR channel each and are scaled by it. The other two are compared
// with exact equality, so they have to be copied through unprocessed and without delay.
TEST(Convolver, ChannelsBeyondTheIRPassThrough)
{
    ConvolverRig stereo(4);
    stereo.SetIR({{0.5f}, {0.25f}});
    stereo.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    stereo.Apply();
    const Signal x = Noise(4, 256, 5);
    const Signal y = stereo.Run(x);
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_NEAR(y[0][i], 0.5f * x[0][i], 1e-6);
        ASSERT_NEAR(y[1][i], 0.25f * x[1][i], 1e-6);
        ASSERT_EQ(y[2][i], x[2][i]);
        ASSERT_EQ(y[3][i], x[3][i]);
    }
}

TEST(Convolver, MonoIRFeedsEveryChannel)
{
    // Long enough for background tail work, which the copy for channel 1 keeps.
    const Signal ir = Noise(1, 40000, 6, 4.0f);
    ConvolverRig mono(2);
    mono.SetIR(ir);
    mono.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    mono.Apply();
    // The channels get different noise, so the two convolutions must keep separate signal
    // histories although they share one IR. The range from 43000 on lies past the 40000 IR samples
    // and therefore includes the background tail.
    const Signal x = Noise(2, 44096, 12);
    const Signal y = mono.Run(x);
    for (size_t ch = 0; ch < 2; ++ch)
        EXPECT_LT(ErrorDb(y[ch], x[ch], ir[0], {{0, 500}, {43000, 44096}}), -90.0) << ch;
}

// Nothing is applied, so the filter runs as Setup left it. The comparison is exact and includes a
// last block of 44 samples.
TEST(Convolver, WithoutIREveryChannelPassesThrough)
{
    ConvolverRig rig(2);
    const Signal x = Noise(2, 300, 9);
    EXPECT_EQ(rig.Run(x), x);
    EXPECT_EQ(rig.filter.GetTailSize(), 0);
}

TEST(Convolver, OfflineChangesAreHeardFromTheNextBlock)
{
    ConvolverRig rig(1);
    rig.SetIR({{1.0f}});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    // Without a crossfade a block is either wholly old or wholly new, so a single sample from it
    // is enough to tell which IR was used.
    rig.SetParam(CConvolver::kCrossfadeParam, 0.0);
    rig.Apply();
    const Signal ones = {std::vector<float>(64, 1.0f)};
    EXPECT_NEAR(rig.Run(ones)[0][10], 1.0f, 1e-6);
    // A change of a param alone prepares the IR held from before again.
    rig.SetParam(CConvolver::kGainParam, -20.0);
    rig.Apply();
    EXPECT_NEAR(rig.Run(ones)[0][10], 0.1f, 1e-6);
    // The gain set before still applies to the new IR: 0.5 at -20 dB is 0.05.
    rig.SetIR({{0.5f}});
    rig.Apply();
    EXPECT_NEAR(rig.Run(ones)[0][10], 0.05f, 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Crossfades between IRs

class ConvolverCrossfadeTest : public testing::Test {
protected:
    // Leaves an IR of gain 1 applied but no audio processed. The tests that want a fade run a
    // block first, since an IR that arrives before any audio is taken at once. The crossfade time
    // stays at its default.
    void SetUp() override
    {
        rig.SetIR({{1.0f}});
        rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
        rig.Apply();
    }
    // With a constant input and one-sample IRs, each output sample equals the gain at that moment,
    // so the output traces the fade directly.
    Signal Ones(size_t n) const { return {std::vector<float>(n, 1.0f)}; }

    ConvolverRig rig{1};
};

TEST_F(ConvolverCrossfadeTest, NewIRFadesOverTheCrossfadeTime)
{
    (void)rig.Run(Ones(64)); // audio was processed: the next IR fades in
    rig.SetIR({{0.0f}});
    rig.Apply();
    const Signal y = rig.Run(Ones(2048));
    // 30 ms at 48 kHz: 1440 samples from the old IR (1) to the new one (0).
    EXPECT_NEAR(y[0][0], 1.0f, 1e-3);
    // Halfway through the 1440 samples the gain is 0.5, as a linear fade gives.
    EXPECT_NEAR(y[0][720], 0.5f, 2e-3);
    EXPECT_NEAR(y[0][1439], 0.0f, 2e-3);
    // Exact zero, unlike the tolerances above: once the fade is over the old IR no longer adds
    // anything.
    EXPECT_EQ(y[0][1500], 0.0f);
    EXPECT_EQ(rig.filter.GetCrossfadePosition(), 1.0f);
}

TEST_F(ConvolverCrossfadeTest, SwitchesAtOnceBeforeAudioAfterResetAndWithoutCrossfadeTime)
{
    // Before any audio.
    rig.SetIR({{0.5f}});
    rig.Apply();
    EXPECT_NEAR(rig.Run(Ones(64))[0][0], 0.5f, 1e-6);
    // An IR prepared before a reset is taken without a fade after it.
    rig.SetIR({{0.25f}});
    rig.Apply();
    rig.filter.Reset();
    EXPECT_EQ(rig.filter.GetCrossfadeStep(), 0.0f);
    EXPECT_NEAR(rig.Run(Ones(64))[0][0], 0.25f, 1e-6);
    // IR Crossfade 0 switches at the block boundary.
    rig.SetParam(CConvolver::kCrossfadeParam, 0.0);
    // Blocks have run since the reset, so the crossfade time of 0 is all that keeps the next IR
    // from fading in.
    rig.Apply();
    (void)rig.Run(Ones(64));
    rig.SetIR({{0.125f}});
    rig.Apply();
    EXPECT_NEAR(rig.Run(Ones(64))[0][0], 0.125f, 1e-6);
}

// The first fade has run 64 samples when the second IR arrives, so y[1300] is 1364 samples into
// it, at a gain of about 0.05. The fade ends within a block, as 1440 / 64 = 22.5, and the next one
// starts at the following boundary, 23 * 64 - 64 = 1408 in y. Its midpoint between 0 and 2 is 1.
TEST_F(ConvolverCrossfadeTest, ASecondChangeWaitsForTheRunningCrossfade)
{
    (void)rig.Run(Ones(64));
    rig.SetIR({{0.0f}});
    rig.Apply();
    (void)rig.Run(Ones(64));
    rig.SetIR({{2.0f}});
    rig.Apply();
    const Signal y = rig.Run(Ones(3072));
    // Still fading towards 0 until sample 1440 - 64, then a new fade towards 2.
    EXPECT_LT(y[0][1300], 0.2f);
    EXPECT_NEAR(y[0][1408 + 1440 / 2], 1.0f, 0.01f);
}

TEST_F(ConvolverCrossfadeTest, ChangingOnlyTheCrossfadeTimePreparesNothing)
{
    (void)rig.Run(Ones(64));
    rig.SetParam(CConvolver::kCrossfadeParam, 100.0);
    rig.Apply();
    (void)rig.Run(Ones(64));
    // Fading between two equal IRs would not be audible, so the position shows that no fade began.
    // The step does follow the new time: 100 ms are 4800 samples, hence 1 / 4800 per sample.
    EXPECT_EQ(rig.filter.GetCrossfadePosition(), 1.0f);
    EXPECT_FLOAT_EQ(rig.filter.GetCrossfadeStep(), static_cast<float>(1000.0 / (100.0 * kRate)));
}

// ---------------------------------------------------------------------------------------------
// Outputs, curves, pools

TEST(Convolver, CurvesShowTheWaveformAndSpectrum)
{
    ConvolverRig rig(1);
    // Before the first IR the curves are constants that match a filter passing its input through:
    // a waveform of 0 and a spectrum of 1.
    EXPECT_EQ(rig.filter.GetOutputCurvesValues().GetAt(CConvolver::kWaveformCurve)->Evaluate(0.3), 0.0);
    EXPECT_EQ(rig.filter.GetOutputCurvesValues().GetAt(CConvolver::kSpectrumCurve)->Evaluate(1000.0), 1.0);
    std::vector<float> ir(100, 0.0f);
    ir[0] = 0.5f;
    ir[50] = -0.25f;
    rig.SetIR({ir});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    rig.Apply();
    // No block has run. Offline, the displays are ready as soon as the properties are applied.
    ASSERT_TRUE(rig.filter.UpdateOutputData());
    EXPECT_TRUE(rig.filter.GetOutputCurvesDirtyFlags().GetAt(CConvolver::kWaveformCurve).IsDirty());
    EXPECT_TRUE(rig.filter.GetOutputCurvesDirtyFlags().GetAt(CConvolver::kSpectrumCurve).IsDirty());
    // Fetched after the refresh, because the refresh replaces the functions and a pointer taken
    // earlier would refer to the old ones.
    const Vesk::Math::IFunction* waveform = rig.filter.GetOutputCurvesValues().GetAt(CConvolver::kWaveformCurve);
    EXPECT_FLOAT_EQ(static_cast<float>(waveform->Evaluate(0.0)), 0.5f);
    // The waveform's argument runs from 0 to 1 over the 100 samples, so 0.5 reads sample 50 and
    // 0.9 a zero sample near the end.
    EXPECT_FLOAT_EQ(static_cast<float>(waveform->Evaluate(0.5)), -0.25f);
    EXPECT_EQ(waveform->Evaluate(0.9), 0.0);
    // The effective 51 samples in a 64-point transform: |0.5 - 0.25 e^(-2 pi i k 50 / 64)| at bin k,
    // 30 values spread over 0 to 22000 Hz.
    const Vesk::Math::IFunction* spectrum = rig.filter.GetOutputCurvesValues().GetAt(CConvolver::kSpectrumCurve);
    // Value k of the 30 sits at 22000 * k / 29 Hz, for example bin 7 at about 5310 Hz. Bin 0 is
    // the plain sum of the IR, 0.5 - 0.25 = 0.25.
    for (int k : {0, 1, 7}) {
        const double expected = std::abs(0.5 - 0.25 * std::polar(1.0, -2.0 * std::numbers::pi * k * 50.0 / 64.0));
        EXPECT_NEAR(spectrum->Evaluate(22000.0 * k / 29.0), expected, 1e-5) << k;
    }
    EXPECT_FALSE(rig.filter.UpdateOutputData());
}

// The refresh takes a new IR's length and displays once; refreshes in between report no change.
TEST(Convolver, EachNewIRReachesTheOutputRefreshOnce)
{
    ConvolverRig rig(1);
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    // The two lengths differ, so a value left over from the first IR would fail in the second
    // round.
    for (const size_t length : {250u, 500u}) {
        rig.SetIR({std::vector<float>(length, 0.01f)});
        rig.Apply();
        (void)rig.Run({Impulse(64)});
        ASSERT_TRUE(rig.filter.UpdateOutputParams()) << length;
        EXPECT_DOUBLE_EQ(rig.filter.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRLengthOutput),
                         static_cast<double>(length) / kRate);
        // The first IR's displays replace the constants at once; the second's once the worker
        // deleted the ones they replace.
        ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return rig.filter.UpdateOutputData(); })) << length;
        EXPECT_FALSE(rig.filter.UpdateOutputParams());
        EXPECT_FALSE(rig.filter.UpdateOutputData());
        EXPECT_DOUBLE_EQ(rig.filter.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRLengthOutput),
                         static_cast<double>(length) / kRate);
    }
}

TEST(Convolver, OfflinePreparationNeedsNoPoolThread)
{
    // A pool without threads stands for a pool that is gone at shutdown: nothing waits on it.
    Vesk::System::CWorkerThreadsPool empty(0, 0.5f);
    // Declared between the pool and the rig. Locals are destroyed in reverse order, so the rig
    // that refers to the filter goes first and the pool the filter points to goes last.
    CConvolver filter(2);
    filter.SetWorkerPools(&empty, &empty);
    ConvolverRig rig(2, 64, true, &filter);
    // Long enough to use background tail tasks, which therefore also have to complete without a
    // pool thread.
    const Signal ir = Noise(2, 40000, 4, 4.0f);
    rig.SetIR(ir);
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    rig.Apply();
    const Signal x = Noise(2, 44096, 8);
    const Signal y = rig.Run(x);
    EXPECT_LT(ErrorDb(y[1], x[1], ir[1], {{43000, 44096}}), -90.0);
}

TEST(Convolver, ClonePreparesItsOwnIRWhenApplied)
{
    ConvolverRig rig(1);
    rig.SetIR({{0.5f}});
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    rig.Apply();
    std::unique_ptr<CConvolver> clone(dynamic_cast<CConvolver*>(rig.filter.Clone()));
    ASSERT_NE(clone, nullptr);
    ConvolverRig copy(1, 64, true, clone.get());
    const Signal ones = {std::vector<float>(64, 1.0f)};
    // The copy starts without an IR and passes its input through exactly, although the original
    // already had one applied.
    EXPECT_EQ(copy.Run(ones), ones);
    copy.SetIR({{0.25f}});
    copy.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    // Audio has already run through the copy, so with a crossfade time sample 5 could still lie
    // inside a fade.
    copy.SetParam(CConvolver::kCrossfadeParam, 0.0);
    copy.Apply();
    EXPECT_NEAR(copy.Run(ones)[0][5], 0.25f, 1e-6);
    // The original still gives 0.5, so applying an IR to the clone did not reach it.
    EXPECT_NEAR(rig.Run(ones)[0][5], 0.5f, 1e-6);
}

// Real time: the worker prepares while blocks run, and new IRs arrive while the audio thread
// takes them.
TEST(ConvolverThreads, WorkerHandsOverWhileBlocksRun)
{
    ConvolverRig rig(2, 64, false);
    rig.SetParam(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
    // 1 ms is 48 samples, so a fade that starts with a block of 64 is over before the block's last
    // sample.
    rig.SetParam(CConvolver::kCrossfadeParam, 1.0);
    std::atomic<float> heard{0.0f};
    std::atomic<bool> done{false};
    std::thread applier([&] {
        for (int k = 1; k <= 6; ++k) {
            const float gain = 0.1f * static_cast<float>(k);
            rig.SetIR({std::vector<float>(20000, 0.0f), Impulse(5000, gain)});
            rig.Apply();
            // Waits until the new gain has come out of the filter before sending the next IR. If
            // that takes too long the loop ends early, done still stops the other thread, and the
            // final check on 0.6 fails instead of the test hanging.
            if (!Vesk::TestSupport::WaitFor([&] { return std::fabs(heard.load() - gain) < 1e-5f; }))
                break;
        }
        done = true;
    });
    const Signal ones = {std::vector<float>(64, 1.0f), std::vector<float>(64, 1.0f)};
    Signal y;
    while (!done) {
        y = rig.Run(ones);
        (void)rig.filter.UpdateOutputData();
        (void)rig.filter.UpdateOutputParams();
        // The last sample of the block is published because an earlier one may still be inside a
        // fade and match no gain.
        heard = y[1][63];
    }
    // Required before the thread object goes out of scope, since destroying a joinable std::thread
    // terminates the program.
    applier.join();
    EXPECT_NEAR(heard.load(), 0.6f, 1e-5f);
    EXPECT_EQ(y[0][10], 0.0f); // an all-zero IR convolves to silence
}

} // namespace
