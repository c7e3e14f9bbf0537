/*
 * Checks how a filter base class decides whether a block has to be processed or can be skipped.
 * Process takes a block with audio; ProcessIfNeeded treats its block as silent, whatever samples
 * it holds, and either runs the filter on silent inputs or clears the outputs. RecordingFilter
 * notes which hooks the base calls and in what order, and its flags steer the decision. A filter
 * is set up before any block goes through it.
 */
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/midi/CBufferMIDITarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vesk::Audio::DSP;

namespace {

// A leaf filter that records what the base asks of it.
class RecordingFilter : public CBaseCoreDSPFilter {
public:
    explicit RecordingFilter(int32_t tail = 0) : m_info(CProcessInfo::CreateForChannels(2))
    {
        // The tail is counted in samples after the last input; -1 stands for an endless one.
        m_tailSize = tail;
        m_inputParams.GetVector().SetCount(2, false);
        // The last value is the default that a reset brings back, here 0.25.
        m_inputParams.GetVector()[0] = Vesk::DataModel::Objects::CParamInfo(2, "Gain", "", "", nullptr, 0, 1, 0.25);
        m_inputParams.GetVector()[1] = Vesk::DataModel::Objects::CParamInfo(2, "Mix", "", "", nullptr, 0, 1, 0.75);
    }
    IFilter* Clone() const override { return new RecordingFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        // The object is static because the caller gets a reference that must outlast this call.
        static const CFilterProductInfo info("Test", "Recording");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override { return m_info; }

    void OnInputParamsChanged(const Vesk::Containers::IConstValueVector<double>& values) override
    {
        // Only the first parameter is logged, with the six decimals of std::to_string: 0.1 becomes
        // "params 0.100000".
        log.push_back("params " + std::to_string(values.GetAt(0)));
    }
    void OnProcessSkipped(int32_t n) noexcept override { log.push_back("skipped " + std::to_string(n)); }
    void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override
    {
        lastChanged = changed;
        // The call goes on to the base so that its own part of the set-up still takes place.
        CBaseCoreDSPFilter::OnSetupChanged(setup, changed, newRate, oldRate);
    }
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        ++processed;
        // -1 tells missing inputs apart from a set with no streams.
        lastInputsCount = data.inputs ? data.inputs->GetCount() : -1;
        lastInputsSilent = data.inputs && data.inputs->GetCount() > 0 && data.inputs->GetAt(0).IsSilent();
    }
    bool IsGenerating() const override { return generating; }
    bool AcceptsMIDI() const override { return acceptsMIDI; }

    CProcessInfo m_info;
    std::vector<std::string> log;
    bool lastChanged = false;
    int processed = 0;
    int lastInputsCount = 0;
    bool lastInputsSilent = false;
    bool generating = false;
    bool acceptsMIDI = false;
};

struct Block {
    std::vector<float> buffer;
    CAudioStream views[2];
    CAudioStreams streams{views, 2};
    CProcessData data;
    // Both channels lie one after the other in a single buffer, and the same streams serve as
    // input and output. The samples start at 1, so a cleared output can be told from an untouched
    // one. data points into this object, so a copy would still refer to the first.
    explicit Block(int n) : buffer(static_cast<size_t>(2 * n), 1.0f)
    {
        views[0].SetSamples(buffer.data(), n);
        views[1].SetSamples(buffer.data() + n, n);
        data.inputs = &streams;
        data.outputs = &streams;
        data.samplesCount = n;
    }
};

void SetUpFilter(RecordingFilter& f)
{
    CProcessSetup setup;
    setup.maxBlockSize = 256;
    f.Setup(setup, 48000.0);
}

// How many silent blocks in a row the filter runs before the first skip (capped at limit).
int SilentBlocksRun(RecordingFilter& f, int blockSize, int limit)
{
    Block block(blockSize);
    for (int i = 0; i < limit; ++i)
        if (!f.ProcessIfNeeded(block.data))
            return i;
    // No block was skipped, which is how an endless tail shows.
    return limit;
}

} // namespace

TEST(BaseCoreDSPFilterTest, TailDecidesHowLongSilenceIsProcessed)
{
    struct Case {
        int32_t tail;
        bool fedAudio;
        int expectedRuns;
    };
    // A block runs while the samples since the last input are below the tail. With a tail of 1024
    // the counter passes at 0, 256, 512 and 768 and stops at 1024, so 4 blocks run; 1025 lets a
    // fifth through.
    const Case cases[] = {
        {0, true, 0},                                      // no tail: the first silent block is skipped
        {1000, true, 4},                                   // counter 0, 256, 512, 768 are below 1000
        {1024, true, 4},  {1025, true, 5}, {-1, true, 50}, // endless
        {1000, false, 0},                                  // never received audio
    };
    for (const Case& c : cases) {
        // The counter lives in the filter, so each case needs a new one.
        RecordingFilter f(c.tail);
        SetUpFilter(f);
        if (c.fedAudio)
            f.Process(Block(256).data);
        EXPECT_EQ(SilentBlocksRun(f, 256, 50), c.expectedRuns) << "tail " << c.tail;
    }
}

TEST(BaseCoreDSPFilterTest, GeneratorsAndMIDIConsumersRunOnSilence)
{
    RecordingFilter generator;
    generator.generating = true;
    SetUpFilter(generator);
    Block block(64);
    EXPECT_TRUE(generator.ProcessIfNeeded(block.data));
    EXPECT_EQ(generator.lastInputsCount, 2); // the current configuration's inputs
    // The block itself is full of ones, so these silent inputs come from the base and not from the
    // caller.
    EXPECT_TRUE(generator.lastInputsSilent);

    RecordingFilter synth;
    synth.acceptsMIDI = true;
    SetUpFilter(synth);
    Vesk::Audio::MIDI::CBufferMIDITarget midi(4);
    block.data.midiInput = &midi.GetEvents();
    // An event list that is present but empty does not wake the filter. The block keeps pointing
    // to the same list, so the event added next is seen without setting it again.
    EXPECT_FALSE(synth.ProcessIfNeeded(block.data));
    midi.ReceiveEvent(Vesk::Audio::MIDI::CMIDIEvent());
    EXPECT_TRUE(synth.ProcessIfNeeded(block.data));
}

TEST(BaseCoreDSPFilterTest, SkippedBlocksClearOutputsAndStillTakeChanges)
{
    RecordingFilter f;
    SetUpFilter(f);
    // Whatever the set-up logged would otherwise stand in front of the expected entries.
    f.log.clear();
    CFilterPropertiesVariations variations;
    variations.SetupForFilter(f, 1);
    variations.GetStart().GetParamsValues().SetAt(0, 0.1);
    variations.GetStart().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    variations.GetEnd().GetParamsValues().SetAt(0, 0.2);
    variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    Block block(32);
    block.data.variations = &variations;
    EXPECT_FALSE(f.ProcessIfNeeded(block.data));
    // The start values arrive before the skip and the end values after it, so a skipped block
    // still leaves the filter at 0.2.
    EXPECT_EQ(f.log, (std::vector<std::string>{"params 0.100000", "skipped 32", "params 0.200000"}));
    EXPECT_TRUE(block.views[0].IsSilent());
    // The samples are really zeroed, not just flagged silent: they were 1 before.
    EXPECT_EQ(block.buffer[5], 0.0f);
    EXPECT_EQ(f.GetSamplesSinceInput(), 32);

    // Without outputs nothing runs and nothing is counted.
    block.data.outputs = nullptr;
    EXPECT_FALSE(f.ProcessIfNeeded(block.data));
    // The count stays at the 32 of the block before.
    EXPECT_EQ(f.GetSamplesSinceInput(), 32);
    EXPECT_TRUE(f.IsInputSilent());
}

TEST(BaseCoreDSPFilterTest, SetupReportsChangesAndResetsToDefaults)
{
    RecordingFilter f;
    SetUpFilter(f);
    EXPECT_TRUE(f.lastChanged);
    SetUpFilter(f);
    // The second set-up has the same values, so nothing is reported as changed.
    EXPECT_FALSE(f.lastChanged);
    EXPECT_EQ(f.GetInputsCount(), 2);

    CProcessSetup setup;
    setup.maxBlockSize = 256;
    setup.ioConfigurationIndex = 0; // 1 x 1
    setup.connectedInputs = 5;      // cut to the configuration's count
    f.Setup(setup, 48000.0);
    EXPECT_TRUE(f.lastChanged);
    // 5 connected inputs are cut to the single one that configuration 0 has.
    EXPECT_EQ(f.GetInputsCount(), 1);
    EXPECT_EQ(f.GetCurrentIOConfiguration().GetInputs().GetCount(), 1);
    setup.ioConfigurationIndex = 7; // beyond the list: the main configuration
    f.Setup(setup, 48000.0);
    EXPECT_EQ(f.GetCurrentIOConfiguration().GetInputs().GetCount(), 2);

    f.log.clear();
    setup.resetToDefaults = true;
    f.Setup(setup, 48000.0);
    // One call brings the default of Gain; Mix goes unseen, as the log holds only the first value.
    EXPECT_EQ(f.log, (std::vector<std::string>{"params 0.250000"}));

    RecordingFilter* clone = dynamic_cast<RecordingFilter*>(f.Clone());
    ASSERT_NE(clone, nullptr);
    // The clone has its parameter descriptions too, names included, and belongs to the caller.
    EXPECT_EQ(clone->GetInputParamsInfo().GetCount(), 2);
    EXPECT_STREQ(clone->GetInputParamsInfo().GetAt(1).GetName(), "Mix");
    delete clone;
    // The filter declares no outputs of this kind, and the base answers with empty collections.
    EXPECT_EQ(f.GetOutputParamsValues().GetCount(), 0);
    EXPECT_EQ(f.GetOutputCurvesValues().GetCount(), 0);
    EXPECT_EQ(f.GetReservedIndex(), -1);
}
