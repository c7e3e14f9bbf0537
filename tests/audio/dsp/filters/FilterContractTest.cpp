// One contract table for the strip building blocks: product information, parameter
// descriptions, clones, a sine through each at a setting away from neutral, silence, and set-up
// changes between blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CIOBypassFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CBusSelector.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "audio/dsp/filters/CStereoSpread.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace StripFilterTest;
namespace DM = Vesk::DataModel::Objects;

namespace {

// Numbers are compared with exact equality, so a row must spell a limit or default just as the
// filter computes it.
struct ParamRow {
    const char* name;
    const char* unit;
    uint32_t type;
    double min;
    double max;
    double defaultValue;
};

using Expectation = std::function<float(const Block&, int channel, size_t sample)>;

// One row drives all the tests below. A new filter needs only a new row, provided that setting and
// expect agree with each other.
struct Contract {
    const char* label;
    // Returns a new object that the caller owns. The tests call it more than once per row, so it
    // must not hand out a shared instance.
    std::function<IFilter*()> make;
    const char* productName;
    const char* version;
    int inputs;
    int outputs;
    std::vector<ParamRow> params;
    bool routingOnly;
    // One value per entry of params, in the same order. When empty, the tests skip SetParams
    // altogether.
    std::vector<double> setting;
    // Gets the whole block rather than one sample, because an output may depend on another
    // channel, as in Spread50 and the selector rows.
    Expectation expect;
};

// There is no range check, so c must be below the row's input count. The IOBypassFilter row, with
// two inputs and three outputs, therefore maps its third output back to channel 1.
float In(const Block& b, int c, size_t k)
{
    return b.in[static_cast<size_t>(c)][k];
}

// The single-precision 0.01 widened to double is about 0.00999999978, not 0.01. Writing 0.01 here
// would shift the last digits, and the samples are compared exactly.
const double kC = static_cast<double>(0.01f);

// Output of the spread at 50 %, the double formula rounded to single precision.
float Spread50(const Block& b, int c, size_t k)
{
    // At 50 % this is about -0.5, and at 100 %, the default, it is 0, which leaves the input
    // unchanged.
    const double spread = 50.0 * kC - 100.0 * kC;
    // With spread at -0.5 the factor is 1 / 1.5. An own sample of 0.6 and an other sample of 0.3
    // then give (0.6 + 0.15) / 1.5 = 0.5.
    const double g = 1.0 / (1.0 + std::fabs(spread));
    const double own = In(b, c, k);
    // 1 - c swaps channels 0 and 1, so this formula holds for a stereo block only.
    const double other = In(b, 1 - c, k);
    // The sum is formed in double and rounded once at the end. Rounding earlier could change the
    // last bit and fail the exact comparison.
    return static_cast<float>((own - spread * other) * g);
}

// Each expectation follows from its row's setting. For ChannelsSelector {2, 2, 0} means two
// channels, output 0 from input 2 and output 1 from input 0. Without the Channels parameter, {1,
// -1, 0} starts at output 0, and -1 silences output 1. Bus 1 of a two-channel BusSelector begins
// at input 2, hence c + 2.
std::vector<Contract> Contracts()
{
    // Decibels times 0.05 is the exponent of ten, so -6 dB gives 10^-0.3, about 0.501. It is
    // rounded to float first because the Gain row multiplies in single precision.
    const float minus6dB = static_cast<float>(std::pow(10.0, -6.0 * 0.05));
    return {
        {"Gain",
         [] {
             return new CGain(CGain::Create{2, -60.0, 60.0, "%+.2f"});
         },
         "Gain",
         "2.0",
         2,
         2,
         {{"Gain", "dB", DM::kParamContinuous, -60.0, 60.0, 0.0}},
         false,
         {-6.0},
         [minus6dB](const Block& b, int c, size_t k) { return In(b, c, k) * minus6dB; }},
        {"GainRange10To40",
         [] {
             // This range leaves out 0 dB, so the expected default is the lower limit, 10. The
             // setting of 20 dB is a factor of 10.
             return new CGain(CGain::Create{1, 10.0, 40.0, "%+.1f"});
         },
         "Gain",
         "2.0",
         1,
         1,
         {{"Gain", "dB", DM::kParamContinuous, 10.0, 40.0, 10.0}},
         false,
         {20.0},
         [](const Block& b, int c, size_t k) { return In(b, c, k) * static_cast<float>(std::pow(10.0, 20.0 * 0.05)); }},
        {"FaderGain",
         [] {
             // The parameter is a linear factor although its unit reads dB: the setting 0.5 halves
             // the samples, and the maximum of 10 corresponds to +20 dB.
             return new CFaderGain(CFaderGain::Create{2, 0.125, -50.0, 20.0});
         },
         "Fader Gain",
         "1.0",
         2,
         2,
         {{"Gain", "dB", DM::kParamContinuous, 0.0, 10.0, 1.0}},
         false,
         {0.5},
         [](const Block& b, int c, size_t k) { return static_cast<float>(static_cast<double>(In(b, c, k)) * 0.5); }},
        {"Mute",
         [] { return new CMuteFilter(2); },
         "Mute",
         "1.0",
         2,
         2,
         {},
         false,
         {},
         [](const Block&, int, size_t) { return 0.0f; }},
        {"Pan",
         [] { return new CSimplePan(); },
         "Pan",
         "1.0",
         2,
         2,
         {{"Pan", "%", DM::kParamContinuous, -100.0, 100.0, 0.0}},
         false,
         {50.0},
         [](const Block& b, int c, size_t k) { return c == 0 ? In(b, 0, k) * 0.3333333432674408f : In(b, 1, k); }},
        {"StereoSpread",
         [] { return new CStereoSpread(); },
         "Stereo Spread",
         "1",
         2,
         2,
         {{"Spread", "%", DM::kParamContinuous, 0.0, 100.0, 100.0}},
         false,
         {50.0},
         Spread50},
        {"ChannelsSelector",
         [] { return new CChannelsSelector(3, 2, true); },
         "Channels selector",
         "1.0",
         3,
         2,
         {{"Channels", "", DM::kParamInteger, 1.0, 2.0, 2.0},
          {"Input 0", "", DM::kParamInteger, -1.0, 2.0, 0.0},
          {"Input 1", "", DM::kParamInteger, -1.0, 2.0, 1.0}},
         true,
         {2.0, 2.0, 0.0},
         [](const Block& b, int c, size_t k) { return In(b, c == 0 ? 2 : 0, k); }},
        {"ChannelsSelectorWithoutChannels",
         [] { return new CChannelsSelector(2, 3, false); },
         "Channels selector",
         "1.0",
         2,
         3,
         {{"Input 0", "", DM::kParamInteger, -1.0, 1.0, 0.0},
          {"Input 1", "", DM::kParamInteger, -1.0, 1.0, 1.0},
          {"Input 2", "", DM::kParamInteger, -1.0, 1.0, 2.0}},
         true,
         {1.0, -1.0, 0.0},
         [](const Block& b, int c, size_t k) { return c == 1 ? 0.0f : In(b, c == 0 ? 1 : 0, k); }},
        {"BusSelector",
         [] { return new CBusSelector(2, 2); },
         "Bus selector",
         "1.0",
         4,
         2,
         {{"Bus", "", DM::kParamInteger, 0.0, 2.0, 0.0}},
         true,
         {1.0},
         [](const Block& b, int c, size_t k) { return In(b, c + 2, k); }},
        {"BypassFilter",
         [] { return new CBypassFilter(2); },
         "Bypass Filter",
         "1.0",
         2,
         2,
         {},
         false,
         {},
         [](const Block& b, int c, size_t k) { return In(b, c, k); }},
        {"IOBypassFilter",
         [] { return new CIOBypassFilter(2, 3); },
         "Bypass Filter",
         "1.0",
         2,
         3,
         {},
         false,
         {},
         [](const Block& b, int c, size_t k) { return In(b, c < 2 ? c : 1, k); }},
        {"Delay",
         [] { return new CircularBufferFilter<float>(2, 10.0); },
         "Delay",
         "1.0",
         2,
         2,
         {{"Flush", "", DM::kParamTrigger, 0.0, 1.0, 0.0}},
         true,
         {1.0},
         [](const Block& b, int c, size_t k) { return In(b, c, k); }},
    };
}

// A std::string must not be built from a null pointer. Null becomes empty here, so a getter may
// return either where a row expects "".
std::string Text(const char* text)
{
    return text ? text : "";
}

// The fixture keeps no state of its own. Each test builds its filters anew from the row, so the
// tests can run in any order.
class FilterContractTest : public ::testing::TestWithParam<Contract> {
protected:
    // A failed ASSERT in this helper leaves the helper only. The calling test goes on, so it can
    // still check the clone after the original has failed.
    static void ExpectDescription(const IFilter& filter, const Contract& row)
    {
        const IConstFilterProductInfo& product = filter.GetProductInfo();
        EXPECT_EQ(Text(product.GetVendor()), "Tarnwick Audio");
        EXPECT_EQ(Text(product.GetName()), row.productName);
        EXPECT_EQ(Text(product.GetShortName()), row.productName);
        EXPECT_EQ(Text(product.GetVersion()), row.version);
        EXPECT_EQ(Text(product.GetDescription()), "");
        EXPECT_FALSE(Text(product.GetCopyright()).empty());
        EXPECT_EQ(product.GetCode(), 13);

        const IProcessInfo& info = filter.GetProcessInfo();
        EXPECT_EQ(info.GetInputs().GetCount(), row.inputs);
        EXPECT_EQ(info.GetOutputs().GetCount(), row.outputs);
        EXPECT_EQ(filter.IsRoutingOnly(), row.routingOnly);
        // Zero is demanded of the Delay row too, whose expected output is the input at the same
        // sample.
        EXPECT_EQ(filter.GetLatency(), 0);

        const auto& params = filter.GetInputParamsInfo();
        // The counts must agree before the loop, because its index runs over the row and is used
        // for GetAt on the filter's list.
        ASSERT_EQ(params.GetCount(), static_cast<int>(row.params.size()));
        for (size_t i = 0; i < row.params.size(); ++i) {
            const DM::IConstParamInfo& p = params.GetAt(static_cast<int>(i));
            const ParamRow& e = row.params[i];
            EXPECT_EQ(Text(p.GetName()), e.name) << i;
            EXPECT_EQ(Text(p.GetUnit()), e.unit) << i;
            EXPECT_EQ(p.GetValueType(), e.type) << i;
            EXPECT_EQ(p.GetMin(), e.min) << i;
            EXPECT_EQ(p.GetMax(), e.max) << i;
            EXPECT_EQ(p.GetDefault(), e.defaultValue) << i;
            EXPECT_NE(p.GetValueToText(), nullptr) << i;
        }
        EXPECT_EQ(filter.GetOutputParamsInfo().GetCount(), 0);
        EXPECT_EQ(filter.GetInputStringsInfo().GetCount(), 0);
        EXPECT_EQ(filter.GetInputCurvesInfo().GetCount(), 0);
    }

    // The expected value is computed from the block's inputs after processing, so this works only
    // when the filter wrote to separate outputs. The comparison is exact, though it takes +0 and
    // -0 as equal.
    void ExpectBlock(const Block& block, const Contract& row, const char* stage)
    {
        for (int c = 0; c < row.outputs; ++c)
            for (size_t k = 0; k < block.out[static_cast<size_t>(c)].size(); ++k)
                ASSERT_EQ(block.out[static_cast<size_t>(c)][k], row.expect(block, c, k))
                    << stage << " channel " << c << " sample " << k;
    }
};

TEST_P(FilterContractTest, DescriptionsParametersAndClone)
{
    const Contract& row = GetParam();
    std::unique_ptr<IFilter> filter(row.make());
    // Runs before any Setup, so names, channel counts and parameters must be in place from
    // construction on.
    ExpectDescription(*filter, row);

    std::unique_ptr<IFilter> clone(filter->Clone());
    // Both unique_ptrs delete what they hold, so Clone has to return an object of its own.
    ASSERT_NE(clone.get(), filter.get());
    ExpectDescription(*clone, row);
    EXPECT_EQ(&clone->GetProductInfo(), &filter->GetProductInfo()); // one record per class
}

TEST_P(FilterContractTest, SineThroughTheSettingAndThroughAClone)
{
    const Contract& row = GetParam();
    std::unique_ptr<IFilter> filter(row.make());
    // Setup comes before SetParams because CGain, for one, drops changes that arrive while its
    // rate is still 0.
    filter->Setup(MakeSetup(512), 48000.0);
    if (!row.setting.empty())
        SetParams(*filter, row.setting);

    Block block(row.inputs, row.outputs, 512);
    block.FillSines();
    filter->Process(block.data);
    ExpectBlock(block, row, "original");

    // The clone carries the current values: set up again without defaults, it sounds the same.
    std::unique_ptr<IFilter> clone(filter->Clone());
    clone->Setup(MakeSetup(512, -1, -1, false), 48000.0);
    // Without the reset, the original's correct samples would still be in the outputs and a clone
    // that wrote nothing would pass.
    block.ResetOutputs();
    clone->Process(block.data);
    ExpectBlock(block, row, "clone");
}

TEST_P(FilterContractTest, SilenceInSilenceOut)
{
    const Contract& row = GetParam();
    std::unique_ptr<IFilter> filter(row.make());
    filter->Setup(MakeSetup(256), 48000.0);
    if (!row.setting.empty())
        SetParams(*filter, row.setting);

    Block block(row.inputs, row.outputs, 256);
    for (int c = 0; c < row.inputs; ++c)
        block.InStream(c).SetSilent(true);
    // Process is called directly, so the samples themselves must come out as zero.
    filter->Process(block.data);
    for (int c = 0; c < row.outputs; ++c)
        for (float v : block.out[static_cast<size_t>(c)])
            ASSERT_EQ(v, 0.0f) << c;

    // The skip path: outputs cleared (flagged silent, which zeroes them) whether run or skipped.
    block.ResetOutputs();
    filter->ProcessIfNeeded(block.data);
    for (int c = 0; c < row.outputs; ++c) {
        for (float v : block.out[static_cast<size_t>(c)])
            ASSERT_EQ(v, 0.0f) << c;
    }
}

TEST_P(FilterContractTest, SetupChangesBetweenBlocks)
{
    const Contract& row = GetParam();
    std::unique_ptr<IFilter> filter(row.make());
    filter->Setup(MakeSetup(512), 48000.0);
    if (!row.setting.empty())
        SetParams(*filter, row.setting);

    Block first(row.inputs, row.outputs, 512);
    first.FillSines();
    // This pass gives the filter a history at the old rate and block size before the set-up
    // changes under it.
    filter->Process(first.data);
    ExpectBlock(first, row, "before");

    // A new rate and a smaller block size; the values stay.
    filter->Setup(MakeSetup(64, -1, -1, false), 44100.0);
    Block second(row.inputs, row.outputs, 64);
    second.FillSines(512);
    filter->Process(second.data);
    ExpectBlock(second, row, "after");

    // A set-up for one channel each way must neither read nor write beyond it.
    filter->Setup(MakeSetup(64, 1, 1, false), 44100.0);
    second.ResetOutputs();
    filter->Process(second.data);
    // The row's expectation describes the full width, so with one channel each way the sample is
    // only required to be finite.
    EXPECT_TRUE(std::isfinite(second.out[0][10]));

    // And back to the full width.
    filter->Setup(MakeSetup(512, -1, -1, false), 48000.0);
    // The inputs are still those of the first pass, so the same expectation applies. The outputs
    // are reset because they already hold the right answer.
    first.ResetOutputs();
    filter->Process(first.data);
    ExpectBlock(first, row, "restored");
}

// Strips run their stages in place: the result must be the one of separate buffers, with and
// without a ramp, and with the channels of one interleaved buffer.
TEST_P(FilterContractTest, InPlaceAndInterleavedMatchSeparateBuffers)
{
    const Contract& row = GetParam();
    // In-place work needs an output for each input. The two ChannelsSelector rows, BusSelector and
    // IOBypassFilter have unequal counts and end here.
    if (row.inputs != row.outputs)
        return;
    const int n = 96;
    for (bool ramp : {false, true}) {
        // Three instances are needed because a ramp leaves a filter at its end value. A reused one
        // would start the next run from a different state.
        std::unique_ptr<IFilter> reference(row.make());
        std::unique_ptr<IFilter> inPlace(row.make());
        std::unique_ptr<IFilter> interleaved(row.make());
        std::unique_ptr<CFilterPropertiesVariations> variations;
        for (IFilter* f : {reference.get(), inPlace.get(), interleaved.get()}) {
            f->Setup(MakeSetup(n), 48000.0);
            if (!row.setting.empty())
                SetParams(*f, row.setting);
        }
        // A ramp needs a single continuous parameter. Mute, BypassFilter and Delay have none, so
        // their second pass repeats the steady case with null variations.
        if (ramp && row.params.size() == 1 && row.params[0].type == DM::kParamContinuous) {
            const double from = row.setting[0];
            // A tenth of the range keeps the target within the limits for the settings in the
            // table. Gain goes from -6 to 6 dB, which over 96 samples is 0.125 dB per sample.
            const double to = from + (row.params[0].max - row.params[0].min) * 0.1;
            variations = MakeVariations(*reference, from, to, {(to - from) / n});
        }

        Block block(row.inputs, row.outputs, n);
        block.FillSines();
        // data holds a plain pointer, so variations must outlive the three Process calls that
        // share it. It is null when there is no ramp.
        block.data.variations = variations.get();
        reference->Process(block.data);

        // In place: the outputs are the input streams.
        Block same(row.inputs, row.outputs, n);
        same.FillSines();
        same.data.outputs = same.data.inputs;
        same.data.variations = variations.get();
        inPlace->Process(same.data);
        // The result is read from same.in, because the filter has written over its own inputs.
        // same.out takes no part.
        for (int c = 0; c < row.outputs; ++c)
            EXPECT_EQ(same.in[static_cast<size_t>(c)], block.out[static_cast<size_t>(c)]) << "in place " << c << ramp;

        // Interleaved: channel c at offset c with a stride of the channel count, in place.
        std::vector<float> frames(static_cast<size_t>(n * row.inputs));
        // Sample k of channel c goes to k * inputs + c, so with two channels sample 3 of channel 1
        // lies at index 7. block.in can serve as the source because the reference wrote elsewhere.
        for (int c = 0; c < row.inputs; ++c)
            for (int k = 0; k < n; ++k)
                frames[static_cast<size_t>(k * row.inputs + c)] = block.in[static_cast<size_t>(c)][static_cast<size_t>(k)];
        std::vector<CAudioStream> views;
        for (int c = 0; c < row.inputs; ++c)
            views.emplace_back(frames.data(), n, c, row.inputs);
        // The streams are built on the vector's storage, so views must be complete by now: a later
        // emplace_back could move the elements.
        CAudioStreams streams(views.data(), row.inputs);
        // The copy keeps the sample count and the variations of the reference run, and only the
        // streams are replaced.
        CProcessData data = block.data;
        data.inputs = &streams;
        data.outputs = &streams;
        interleaved->Process(data);
        for (int c = 0; c < row.outputs; ++c)
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(frames[static_cast<size_t>(k * row.inputs + c)],
                          block.out[static_cast<size_t>(c)][static_cast<size_t>(k)])
                    << "interleaved " << c << " " << k << " " << ramp;
    }
}

// The labels become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(StripFilters, FilterContractTest, ::testing::ValuesIn(Contracts()),
                         [](const ::testing::TestParamInfo<Contract>& info) { return std::string(info.param.label); });

} // namespace
