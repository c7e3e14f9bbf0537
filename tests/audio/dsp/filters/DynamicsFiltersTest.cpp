#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/CBrickwallLimiter.h"
#include "audio/dsp/filters/CSimpleCompressor.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

namespace {

using namespace StripFilterTest;
using Vesk::Audio::DSP::Filters::CBrickwallLimiter;
using Vesk::Audio::DSP::Filters::CSimpleCompressor;

constexpr double kRate = 48000.0;

// Runs one frame of the given samples (one per channel) and returns the outputs.
std::vector<float> RunFrame(IFilter& filter, const std::vector<float>& frame, int outputs = -1)
{
    const int channels = static_cast<int>(frame.size());
    Block block(channels, outputs < 0 ? channels : outputs, 1);
    for (int c = 0; c < channels; ++c)
        block.in[c][0] = frame[c];
    filter.Process(block.data);
    std::vector<float> out;
    for (const auto& channel : block.out)
        out.push_back(channel[0]);
    return out;
}

CBrickwallLimiter MakeLimiter(double decayMs, double knee, int channels = 2)
{
    CBrickwallLimiter limiter({channels, true});
    limiter.Setup(MakeSetup(512), kRate);
    SetParams(limiter, {decayMs, knee});
    return CBrickwallLimiter(limiter);
}

TEST(BrickwallLimiterTest, DescribesItself)
{
    CBrickwallLimiter limiter({2, true});
    EXPECT_STREQ(limiter.GetProductInfo().GetName(), "Brickwall Limiter");
    EXPECT_STREQ(limiter.GetProductInfo().GetVersion(), "1");
    ASSERT_EQ(limiter.GetInputParamsInfo().GetCount(), 2);
    EXPECT_STREQ(limiter.GetInputParamsInfo().GetAt(0).GetName(), "Decay Time");
    EXPECT_EQ(limiter.GetInputParamsInfo().GetAt(0).GetDefault(), 800.0);
    EXPECT_STREQ(limiter.GetInputParamsInfo().GetAt(1).GetName(), "Knee");
    EXPECT_EQ(limiter.GetPrivateOutputParamsInfo().GetCount(), 1);
    EXPECT_EQ(limiter.GetOutputParamsInfo().GetCount(), 0);
    EXPECT_EQ(limiter.GetPrivateOutputParamsValues().GetCount(), 1);
    EXPECT_EQ(limiter.GetOutputParamsValues().GetCount(), 0);
    CBrickwallLimiter publicOne({2, false});
    EXPECT_EQ(publicOne.GetOutputParamsInfo().GetCount(), 1);
    EXPECT_STREQ(publicOne.GetOutputParamsInfo().GetAt(0).GetName(), "Attenuation");
}

// Decay 0 makes the envelope each frame's loudest magnitude: the gain law in isolation.
TEST(BrickwallLimiterTest, GainLawTable)
{
    struct Case {
        double knee;
        float sample;
        double gain;
    };
    const double t = std::pow(10.0, -0.3);
    const Case cases[] = {
        {0.0, 2.0f, 0.5},
        {0.0, 0.9f, 1.0},
        {0.0, 1.0f, 1.0},
        {6.0, 0.5f, 1.0},
        {6.0, 0.75f, (0.75 + (0.75 - t) * (0.75 - t) / (4 * t - 4)) / 0.75},
        {6.0, 1.5f, 1.0 / 1.5},
        {6.0, 3.0f, 1.0 / 3.0},
    };
    for (const Case& c : cases) {
        CBrickwallLimiter limiter = MakeLimiter(0.0, c.knee);
        const std::vector<float> out = RunFrame(limiter, {c.sample, 0.0f});
        EXPECT_NEAR(limiter.GetGain(), c.gain, 1e-12) << c.knee << " " << c.sample;
        EXPECT_FLOAT_EQ(out[0], static_cast<float>(c.sample * c.gain));
    }
    EXPECT_NEAR((0.75 + (0.75 - t) * (0.75 - t) / (4 * t - 4)), 0.719, 0.001);
}

TEST(BrickwallLimiterTest, AllChannelsAreReducedTogetherAndAttenuationReads)
{
    CBrickwallLimiter limiter = MakeLimiter(0.0, 0.0);
    const std::vector<float> out = RunFrame(limiter, {2.0f, 0.5f});
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.25f);
    limiter.UpdateOutputParams();
    EXPECT_NEAR(limiter.GetPrivateOutputParamsValues().GetAt(0), -6.0206, 0.01);
    EXPECT_DOUBLE_EQ(CBrickwallLimiter::AttenuationDecibels(0.001), -60.0);
    EXPECT_EQ(CBrickwallLimiter::AttenuationDecibels(0.0001), -60.0);
    EXPECT_EQ(CBrickwallLimiter::AttenuationDecibels(1.0), 0.0);
    EXPECT_EQ(CBrickwallLimiter::AttenuationDecibels(std::nan("")), -60.0);
}

TEST(BrickwallLimiterTest, DecayReleasesOverTheDecayTime)
{
    CBrickwallLimiter limiter = MakeLimiter(800.0, 0.0, 1);
    EXPECT_EQ(limiter.GetReleaseLength(), 38400);
    EXPECT_DOUBLE_EQ(limiter.GetReleaseCoefficient(), std::pow(10.0, -1.0 / 38400.0));
    EXPECT_EQ(limiter.GetTailSize(), 153600);
    Block block(1, 1, 12000);
    block.in[0][0] = 2.0f;
    limiter.Process(block.data);
    EXPECT_EQ(block.out[0][0], 1.0f);
    // The gain is 1/envelope until the envelope falls below 1, 800 x log10 2 ms later (~11559).
    EXPECT_NEAR(limiter.GetGain(), 1.0, 0.0);
    for (int k = 1; k < 11000; ++k)
        ASSERT_EQ(block.out[0][k], 0.0f);
    CBrickwallLimiter probe = MakeLimiter(800.0, 0.0, 1);
    Block first(1, 1, 11500);
    first.in[0][0] = 2.0f;
    probe.Process(first.data);
    EXPECT_LT(probe.GetGain(), 1.0);
    EXPECT_NEAR(probe.GetGain(), 1.0 / (2.0 * std::pow(10.0, -11499.0 / 38400.0)), 1e-9);
    Block more(1, 1, 100);
    probe.Process(more.data);
    EXPECT_EQ(probe.GetGain(), 1.0);
}

TEST(BrickwallLimiterTest, MissingStreamsLeaveTheBlockAndExtraOutputsGetZeros)
{
    CBrickwallLimiter limiter({2, true});
    limiter.Setup(MakeSetup(64, 1, 2), kRate);
    SetParams(limiter, {0.0, 0.0});
    Block block(1, 2, 4);
    block.in[0] = {3.0f, 0.5f, -4.0f, 0.25f};
    limiter.Process(block.data);
    EXPECT_EQ(block.out[0], (std::vector<float>{1.0f, 0.5f, -1.0f, 0.25f}));
    EXPECT_EQ(block.out[1], (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    Block tooFew(1, 1, 4);
    limiter.Process(tooFew.data);
    EXPECT_EQ(tooFew.out[0][0], Block::kUntouched);
}

// The property the limiter exists for: whatever the input, no output sample exceeds full scale.
TEST(BrickwallLimiterTest, OutputNeverExceedsFullScaleForRandomLoudInput)
{
    std::mt19937 random(20240501);
    std::normal_distribution<float> loud(0.0f, 8.0f);
    std::uniform_real_distribution<double> decay(0.0, 5000.0);
    std::uniform_real_distribution<double> knee(0.0, 30.0);
    for (int trial = 0; trial < 40; ++trial) {
        CBrickwallLimiter limiter = MakeLimiter(decay(random), knee(random), 3);
        for (int b = 0; b < 8; ++b) {
            Block block(3, 3, 256);
            for (auto& channel : block.in)
                for (float& s : channel)
                    s = (random() % 7 == 0) ? loud(random) * 100.0f : loud(random);
            limiter.Process(block.data);
            for (const auto& channel : block.out)
                for (float s : channel)
                    ASSERT_LE(std::fabs(s), 1.0f) << "trial " << trial;
        }
    }
}

// One block of n samples over two given input and two given output streams.
void ProcessStereo(IFilter& filter, CAudioStream (&in)[2], CAudioStream (&out)[2], int n)
{
    CAudioStreams inputs(in, 2), outputs(out, 2);
    CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = n;
    filter.Process(data);
}

enum class ELayout { apart, inPlace, crossed };

// Runs one block of left and right through reference on interleaved streams (which only the frame
// loop takes) and through limiter on plain streams laid out as layout says, and asserts the same
// bits and the same gain. "crossed" writes each output over the other channel's input: by block
// that would read samples already limited, so it must run frame by frame too.
void ExpectBlockAsFrameLoop(CBrickwallLimiter& reference, CBrickwallLimiter& limiter, std::vector<float> left,
                            std::vector<float> right, ELayout layout, const std::string& what)
{
    const int n = static_cast<int>(left.size());
    std::vector<float> interleaved(static_cast<size_t>(2 * n)), limited(static_cast<size_t>(2 * n));
    for (int k = 0; k < n; ++k) {
        interleaved[2 * k] = left[k];
        interleaved[2 * k + 1] = right[k];
    }
    CAudioStream frameIn[2] = {{interleaved.data(), n, 0, 2}, {interleaved.data(), n, 1, 2}};
    CAudioStream frameOut[2] = {{limited.data(), n, 0, 2}, {limited.data(), n, 1, 2}};
    ProcessStereo(reference, frameIn, frameOut, n);

    std::vector<float> outLeft(static_cast<size_t>(n)), outRight(static_cast<size_t>(n));
    float* inBuffers[2] = {left.data(), right.data()};
    float* outBuffers[2] = {outLeft.data(), outRight.data()};
    if (layout == ELayout::inPlace) {
        outBuffers[0] = left.data();
        outBuffers[1] = right.data();
    } else if (layout == ELayout::crossed) {
        outBuffers[0] = right.data();
        outBuffers[1] = left.data();
    }
    CAudioStream in[2] = {{inBuffers[0], n}, {inBuffers[1], n}};
    CAudioStream out[2] = {{outBuffers[0], n}, {outBuffers[1], n}};
    ProcessStereo(limiter, in, out, n);

    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(std::bit_cast<uint32_t>(outBuffers[c][k]), std::bit_cast<uint32_t>(limited[2 * k + c]))
                << what << " layout " << static_cast<int>(layout) << " block " << n << " sample " << k << " channel " << c;
    ASSERT_EQ(std::bit_cast<uint64_t>(limiter.GetGain()), std::bit_cast<uint64_t>(reference.GetGain())) << what;
}

// The limiter runs a plain block by block and any other frame by frame; both must give the same
// bits and leave the same envelope.
TEST(BrickwallLimiterTest, EveryStreamLayoutGivesTheSamplesOfTheFrameLoop)
{
    const int lengths[] = {1, 63, 64, 65, 200, 7, 129};
    const float specials[] = {-0.0f, 1e-40f, -3.5f, 0.97f, 1.2f, -1e-39f, 6.0f};
    for (const double knee : {0.0, 6.0})
        for (const ELayout layout : {ELayout::apart, ELayout::inPlace, ELayout::crossed}) {
            CBrickwallLimiter reference = MakeLimiter(30.0, knee);
            CBrickwallLimiter limiter = MakeLimiter(30.0, knee);
            std::mt19937 random(7);
            std::normal_distribution<float> level(0.0f, 0.8f);
            for (const int n : lengths) {
                std::vector<float> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
                for (int k = 0; k < n; ++k) {
                    left[k] = k % 11 == 3 ? specials[k % 7] : level(random);
                    right[k] = k % 13 == 5 ? specials[(k + 3) % 7] : level(random) * 0.5f;
                }
                ExpectBlockAsFrameLoop(reference, limiter, left, right, layout, "knee " + std::to_string(knee));
            }
            EXPECT_LT(reference.GetGain(), 1.0);
        }
}

// A stereo block whose envelopes stay below the knee passes its samples on as they are; the
// edges of that path must still give the frame loop's bits: a peak crossing the knee in the
// middle of a run, an envelope falling below it in the middle of one, the run after the peak
// (the envelope still above the knee), and samples a gain of one changes (negative zero,
// subnormals, a signalling NaN) or keeps (a quiet NaN, infinities) among quiet ones.
TEST(BrickwallLimiterTest, QuietStereoBlocksGiveTheSamplesOfTheFrameLoop)
{
    struct CCase {
        const char* name;
        double decayMs;
        double knee;
        int n;
        std::vector<std::pair<int, float>> left; // samples set over a quiet tone
        std::vector<std::pair<int, float>> right;
    };
    const float signalling = std::bit_cast<float>(0x7fa00001u);
    const float quiet = std::bit_cast<float>(0x7fc00002u);
    const float infinity = std::numeric_limits<float>::infinity();
    const CCase cases[] = {
        {"quiet tone", 800.0, 0.0, 64, {}, {}},
        {"quiet tone, longer block", 800.0, 6.0, 200, {}, {}},
        {"peak mid-run", 800.0, 0.0, 64, {{40, 1.5f}}, {}},
        {"peak on the right, last frame", 800.0, 3.0, 64, {}, {{63, -1.01f}}},
        {"envelope falls below mid-block", 0.5, 0.0, 130, {{2, 4.0f}}, {{5, 1.2f}}},
        {"into the soft knee", 800.0, 12.0, 64, {{10, 0.3f}}, {}},
        {"samples a gain of one changes", 800.0, 0.0, 67, {{3, -0.0f}, {17, 1e-40f}}, {{30, -1e-39f}, {66, signalling}}},
        {"samples a gain of one keeps", 800.0, 0.0, 64, {{4, quiet}, {9, infinity}}, {{12, -infinity}, {20, 0.0f}}},
    };
    for (const CCase& c : cases)
        for (const ELayout layout : {ELayout::apart, ELayout::inPlace}) {
            CBrickwallLimiter reference = MakeLimiter(c.decayMs, c.knee);
            CBrickwallLimiter limiter = MakeLimiter(c.decayMs, c.knee);
            // The case's block between two quiet ones: what it leaves in the envelopes is read by
            // the next.
            for (int b = 0; b < 3; ++b) {
                std::vector<float> left(static_cast<size_t>(c.n)), right(static_cast<size_t>(c.n));
                for (int k = 0; k < c.n; ++k) {
                    left[k] = 0.1f * std::sin(0.05f * static_cast<float>(k + b * c.n));
                    right[k] = 0.05f * std::cos(0.07f * static_cast<float>(k + b * c.n));
                }
                if (b == 1) {
                    for (const auto& [k, value] : c.left)
                        left[static_cast<size_t>(k)] = value;
                    for (const auto& [k, value] : c.right)
                        right[static_cast<size_t>(k)] = value;
                }
                ExpectBlockAsFrameLoop(reference, limiter, left, right, layout,
                                       std::string(c.name) + " block " + std::to_string(b));
            }
        }
}

CSimpleCompressor MakeCompressor(double threshold, double ratio, double attack, double release, int channels = 2)
{
    CSimpleCompressor compressor({channels});
    compressor.Setup(MakeSetup(512), kRate);
    SetParams(compressor, {threshold, ratio, attack, release});
    return CSimpleCompressor(compressor);
}

TEST(CompressorTest, DescribesItself)
{
    CSimpleCompressor compressor({2});
    EXPECT_STREQ(compressor.GetProductInfo().GetName(), "Compressor");
    ASSERT_EQ(compressor.GetInputParamsInfo().GetCount(), 4);
    const char* names[] = {"Threshold", "Ratio", "Attack", "Release"};
    const double defaults[] = {0.0, 1.0, 10.0, 400.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(compressor.GetInputParamsInfo().GetAt(i).GetName(), names[i]);
        EXPECT_EQ(compressor.GetInputParamsInfo().GetAt(i).GetDefault(), defaults[i]);
    }
    ASSERT_EQ(compressor.GetPrivateOutputParamsInfo().GetCount(), 1);
    EXPECT_STREQ(compressor.GetPrivateOutputParamsInfo().GetAt(0).GetName(), "GR");
    EXPECT_EQ(compressor.GetOutputParamsInfo().GetCount(), 0);
}

TEST(CompressorTest, GainLawAndGainReductionTable)
{
    struct Case {
        double threshold, ratio;
        float level;
        double gain, gr;
    };
    const Case cases[] = {
        {-20.0, 1.0, 1.0f, 1.0, 0.0},                      // 1:1
        {-20.0, 0.25, 1.0f, std::pow(10.0, -0.75), -15.0}, // 4:1
        {-20.0, 0.0, 1.0f, 0.1, -20.0},                    // oo:1 holds the threshold
        {-20.0, 0.0, 0.05f, 1.0, 0.0},                     // below the threshold
        {-60.0, 0.0, 1000.0f, 1e-6, -60.0},                // never below -60
    };
    for (const Case& c : cases) {
        CSimpleCompressor compressor = MakeCompressor(c.threshold, c.ratio, 0.0, 0.0);
        const std::vector<float> out = RunFrame(compressor, {c.level, 0.0f});
        EXPECT_NEAR(compressor.GetGain(), c.gain, 1e-9) << c.threshold << " " << c.ratio << " " << c.level;
        EXPECT_FLOAT_EQ(out[0], static_cast<float>(c.level * c.gain));
        compressor.UpdateOutputParams();
        EXPECT_NEAR(compressor.GetPrivateOutputParamsValues().GetAt(0), c.gr, 1e-9);
    }
}

TEST(CompressorTest, AttackReachesNinetyPercentInOneAttackTime)
{
    // Threshold -60 dB and oo:1 make the gain T / envelope, so the envelope can be read back.
    CSimpleCompressor compressor = MakeCompressor(-60.0, 0.0, 10.0, 0.0, 1);
    EXPECT_DOUBLE_EQ(compressor.GetAttackCoefficient(), std::pow(10.0, -1.0 / 480.0));
    Block block(1, 1, 480);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    compressor.Process(block.data);
    EXPECT_NEAR(0.001 / compressor.GetGain(), 0.9, 1e-9);
}

TEST(CompressorTest, TailAndReleaseZero)
{
    CSimpleCompressor compressor = MakeCompressor(-20.0, 0.5, 0.0, 400.0);
    EXPECT_EQ(compressor.GetTailSize(), 76800);
    CSimpleCompressor immediate = MakeCompressor(-60.0, 0.0, 0.0, 0.0, 1);
    RunFrame(immediate, {0.5f});
    RunFrame(immediate, {0.01f});
    EXPECT_NEAR(immediate.GetGain(), 0.001 / static_cast<double>(0.01f), 1e-12); // the envelope is the magnitude of each frame
    EXPECT_EQ(immediate.GetTailSize(), 0);
}

TEST(CompressorTest, FollowsAThresholdRampAndEndsOnTheTarget)
{
    CSimpleCompressor compressor = MakeCompressor(0.0, 0.0, 0.0, 0.0, 1);
    auto variations = std::make_unique<CFilterPropertiesVariations>();
    variations->SetupForFilter(compressor, 2);
    const double start[] = {0.0, 0.0, 0.0, 0.0};
    const double end[] = {-20.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        variations->GetStart().GetParamsValues().SetAt(i, start[i]);
        variations->GetStart().GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
        variations->GetEnd().GetParamsValues().SetAt(i, end[i]);
        variations->GetEnd().GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
    }
    auto& items = variations->GetRampRatesCollection(kParamsKind).GetVector();
    items.SetCount(1, false);
    items[0].SetCount(4);
    items[0].SetAt(0, -20.0 / 100.0);
    Block block(1, 1, 100);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    block.data.variations = variations.get();
    compressor.Process(block.data);
    // Frame k runs at threshold -0.2 k dB: oo:1 holds the output there.
    EXPECT_NEAR(block.out[0][50], std::pow(10.0, -10.0 / 20.0), 1e-5);
    EXPECT_NEAR(compressor.GetThreshold(), 0.1, 1e-12);
}

} // namespace
