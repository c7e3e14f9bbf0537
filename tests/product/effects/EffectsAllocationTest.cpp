// The effects' per-block paths (parameter sets, ramped blocks, skipped blocks, the delay lines
// and the tempo sync) run without touching the heap once set up.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "audio/dsp/algorithm/FeedForwardDelayProc.h"
#include "audio/dsp/algorithm/FeedbackDelayProc.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/CAudioPlayer.h"
#include "product/effects/CBandFilter.h"
#include "product/effects/CCombFilter.h"
#include "product/effects/CCombFilterIIR.h"
#include "product/effects/CCompressorWithMakeUp.h"
#include "product/effects/CConvolver.h"
#include "product/effects/CEcho.h"
#include "product/effects/CLFOTempoSync.h"
#include "product/effects/CLevel.h"
#include "product/effects/CMIDIThruFilter.h"
#include "product/effects/CMSDecoder.h"
#include "product/effects/CMSEncoder.h"
#include "product/effects/CMicroEQ.h"
#include "product/effects/CMultiTapDelay.h"
#include "product/effects/CPhaseFlipFilter.h"
#include "product/effects/CPitchBender.h"
#include "product/effects/CResonantHighPassFilter.h"
#include "product/effects/CResonantLowPassFilter.h"
#include "product/effects/CRotator.h"
#include "product/effects/CSimpleAutoFilter.h"
#include "product/effects/CSimpleBitCrusher.h"
#include "product/effects/CSimpleChorus.h"
#include "product/effects/CSimpleDucker.h"
#include "product/effects/CSimpleEQ.h"
#include "product/effects/CSimpleFDNReverb.h"
#include "product/effects/CSimpleFlanger.h"
#include "product/effects/CSimpleFrequencyShifter.h"
#include "product/effects/CSimpleGate.h"
#include "product/effects/CSimpleHarmonizer.h"
#include "product/effects/CSimpleHarmonizerMultiMono.h"
#include "product/effects/CSimpleMultiModeFilter.h"
#include "product/effects/CSimplePhaser.h"
#include "product/effects/CSimplePitchShifter.h"
#include "product/effects/CSimpleStereoStrip.h"
#include "product/effects/CSimpleTremolo.h"
#include "product/effects/CSwoopWah.h"
#include "product/effects/CWaveShaperWithFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CMovingParamsBlocks.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using Vesk::TestSupport::CAllocationCounter;
using Vesk::TestSupport::CMovingParamsBlocks;

namespace {

// Serves both as the block size announced in Setup and as the size of the blocks that are run, so
// every block fills what the effect prepared for.
constexpr int kMaxBlock = 256;

// One effect of the table. The label becomes the test's name and appears in the failure message;
// make returns a raw pointer that the test takes ownership of, so an effect is built only when its
// own test runs.
struct Row {
    const char* label;
    std::function<IFilter*()> make;
};

class EffectsAllocationTest : public testing::TestWithParam<Row> {};

// Everything that may allocate (construction, Setup, buffers, the block helper) comes before the
// counter. Only the parameter moves, the processing and the output updates inside Run are
// measured.
TEST_P(EffectsAllocationTest, BlocksAfterSetupAllocateNothing)
{
    std::unique_ptr<IFilter> filter(GetParam().make());
    CProcessSetup setup = StripFilterTest::MakeSetup(kMaxBlock);
    // The same count goes to CMovingParamsBlocks below, so the helper works with the reserve that
    // the effect was set up with.
    setup.reserveCount = 2;
    filter->Setup(setup, 48000.0);
    // The channel count is read back from the effect, since some makers in the table, such as the
    // MS encoder and the stereo strip, are given no count.
    const int channels = filter->GetProcessInfo().GetInputs().GetCount();
    Block block(channels, channels, kMaxBlock);
    block.FillSines();
    // The tempo-synced effects read the host's tempo, which changes between blocks.
    Vesk::TestSupport::CTestTransport transport;
    // The block data keeps a bare pointer, so the transport has to live as long as the blocks run.
    // Both are locals of this test.
    block.data.transport = &transport;
    CMovingParamsBlocks blocks(*filter, setup.reserveCount);

    // Created last on purpose: an allocation made by a local set up after this line would be
    // charged to the effect.
    CAllocationCounter counter;
    // The first callback gives the block length, here the full size each time. The second runs the
    // output update inside the measured span and then changes the tempo.
    blocks.Run(
        block.data, 6, [](int) { return kMaxBlock; },
        [&filter, &transport] {
            filter->UpdateOutputData();
            // A tempo 7 higher after each call keeps the synced effects from working with one
            // unchanging tempo for the whole run.
            transport.tempo += 7.0;
        });
    EXPECT_EQ(counter.GetCount(), 0u) << GetParam().label;
}

// The last argument turns each label into a test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a new row needs a unique label without spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectsAllocationTest,
    testing::Values(
        Row{"ResonantLowPass", [] { return new CResonantLowPassFilter(CBiquadFilter::Create{2}); }},
        Row{"ResonantHighPass", [] { return new CResonantHighPassFilter(CBiquadFilter::Create{2}); }},
        Row{"BandPass", [] { return new CBandFilter(CBiquadFilter::Create{2}); }},
        Row{"MultiMode", [] { return new CSimpleMultiModeFilter(CBiquadFilter::Create{2}); }},
        Row{"Echo",
            [] {
                return new CEcho(CEcho::Create{2, 8000.0});
            }},
        Row{"MultiTapDelay",
            [] {
                return new CMultiTapDelay(CMultiTapDelay::Create{2, 8, 5000.0});
            }},
        Row{"CombFilter", [] { return new CCombFilter(CCombFilter::Config{2}); }},
        Row{"CombFilterIIR", [] { return new CCombFilterIIR(CCombFilterIIR::Config{2}); }},
        Row{"MicroEQ", [] { return new CMicroEQ(2); }}, Row{"CompressorWithMakeUp", [] { return new CCompressorWithMakeUp(2); }},
        Row{"WaveShaperWithFilter", [] { return new CWaveShaperWithFilter(2); }},
        Row{"Ducker", [] { return new CSimpleDucker({2}); }}, Row{"Gate", [] { return new CSimpleGate({2}); }},
        Row{"Level", [] { return new CLevel(2); }}, Row{"PhaseFlip", [] { return new CPhaseFlipFilter(2); }},
        Row{"MIDIThru", [] { return new CMIDIThruFilter(); }}, Row{"MSEncoder", [] { return new CMSEncoder(); }},
        Row{"MSDecoder", [] { return new CMSDecoder(); }}, Row{"StereoStrip", [] { return new CSimpleStereoStrip(); }},
        Row{"BitCrusher", [] { return new CSimpleBitCrusher(2); }},
        Row{"Chorus", [] { return new CSimpleChorus(CSimpleChorus::Config{2}); }},
        Row{"Flanger", [] { return new CSimpleFlanger(CSimpleFlanger::Config{2}); }},
        Row{"Phaser", [] { return new CSimplePhaser(CSimplePhaser::Config{2}); }},
        Row{"Tremolo", [] { return new CSimpleTremolo(CSimpleTremolo::Config{2}); }},
        Row{"SweepFilter", [] { return new CSimpleAutoFilter(CSimpleAutoFilter::Config{2}); }},
        Row{"Rotator", [] { return new CRotator(CRotator::Config{2}); }}, Row{"SwoopWah", [] { return new CSwoopWah(2); }},
        Row{"FrequencyShifter", [] { return new CSimpleFrequencyShifter(2); }},
        Row{"Reverb", [] { return new CSimpleFDNReverb(2); }}, Row{"Harmonizer", [] { return new CSimpleHarmonizer(2); }},
        Row{"HarmonizerMultiMono", [] { return new CSimpleHarmonizerMultiMono(2); }},
        Row{"PitchShifter", [] { return new CSimplePitchShifter(2); }}, Row{"PitchBender", [] { return new CPitchBender(2); }},
        Row{"AudioPlayer", [] { return new CAudioPlayer(2); }}, Row{"Convolver", [] { return new CConvolver(2); }},
        Row{"EQ",
            [] {
                return new CSimpleEQ(CSimpleEQ::Create{2, 3, true, true});
            }}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.label); });

// Blocks at 100 % take the level's copy path, and the bit crusher runs every stage with its
// filters; the MIDI thru hands a block's events on.
TEST(EffectsAllocation, LevelCopyCrusherStagesAndMIDIThruAllocateNothing)
{
    CLevel level(2);
    CSimpleBitCrusher crusher(2);
    CMIDIThruFilter thru;
    const CProcessSetup setup = StripFilterTest::MakeSetup(kMaxBlock);
    // The casts are needed because a braced list in a range-for must have a single element type,
    // and the three addresses are of different classes.
    for (IFilter* filter : {static_cast<IFilter*>(&level), static_cast<IFilter*>(&crusher), static_cast<IFilter*>(&thru)})
        filter->Setup(setup, 192000.0);
    StripFilterTest::SetParams(crusher, {4, 7, 6});
    Block block(2, 2, kMaxBlock);
    block.FillSines();
    // Both buffers are built and the input is filled before the counter starts, so their storage
    // stays out of the count.
    Vesk::Audio::MIDI::CBufferMIDITarget input(16), output(64);
    Vesk::Audio::MIDI::CMIDIEvent event;
    // The size is set before the data is written, so the status byte lands inside the event. 0x90
    // is a note-on for the first MIDI channel.
    event.SetSize(3);
    event.GetMutableData()[0] = 0x90;
    // The same event is queued eight times; this is the number the output must hold at the end.
    for (int i = 0; i < 8; ++i)
        (void)input.ReceiveEvent(event);
    // The thru filter gets its own process data, with MIDI and a length but no audio block set
    // here.
    CProcessData midi;
    midi.samplesCount = kMaxBlock;
    midi.midiInput = &input.GetEvents();
    midi.midiOutput = &output;

    CAllocationCounter counter;
    // Reset runs after each crusher block, so clearing the stages is held to the same rule as
    // processing them.
    for (int b = 0; b < 8; ++b) {
        level.Process(block.data);
        crusher.Process(block.data);
        crusher.Reset();
    }
    // Called once, outside the loop, so the eight queued events are handed on a single time.
    thru.Process(midi);
    EXPECT_EQ(counter.GetCount(), 0u);
    // Shows that the events really went through; a filter that did nothing would also have
    // allocated nothing.
    EXPECT_EQ(output.GetCount(), 8);
}

// A stereo IR long enough for background tail work, then a second one taken with a crossfade.
void SetConvolverIR(IFilter& filter, CFilterProperties& properties, float scale)
{
    auto* data = new Vesk::Audio::CAudioData();
    data->SetSampleRate(48000.0);
    // 20000 samples at 48 kHz last about 0.42 s, which is some 78 blocks of 256 samples or 19.5
    // blocks of 1024.
    data->SetSamplesCount(20000);
    data->SetChannelsCount(2);
    // ASSERT_TRUE leaves only this function, which is why it returns void. The calling test goes
    // on to its own wait.
    ASSERT_TRUE(data->AllocateSeparate());
    // The second channel runs at twice the frequency of the first, so the two differ. Both sweep
    // through many full cycles (0.01 * i passes a quarter cycle near i = 157), so the peak is
    // practically equal to scale.
    for (int32_t c = 0; c < 2; ++c)
        for (int i = 0; i < 20000; ++i)
            data->GetStream(c).GetSamplesForWriting()[i] = scale * std::sin(0.01f * static_cast<float>(i * (c + 1)));
    PropertyValueItem* item = CFilterProperties::NewPropertyValue(Vesk::Audio::CAudioDataPropertyValue(data, false));
    properties.GetCustomPropertiesValues().SetAt(0, item);
    // The local reference is given up only after SetAt has received the item, and the pointer is
    // not used afterwards.
    item->Release();
    // The flag marks slot 0 as changed for the SetInputProperties call that follows. It is cleared
    // after that call because the caller passes the same properties object in again for the second
    // IR.
    properties.GetDirtyFlags(kCustomPropertiesKind).GetAt(0).SetDirty();
    filter.SetInputProperties(properties);
    properties.ClearDirtyFlags();
}

// 256-sample blocks run the channels on the audio thread, 1024-sample blocks on the pool.
class ConvolverAllocationTest : public testing::TestWithParam<int> {};

// Runs in three stages: a first IR is prepared and played, a second one is prepared, and then the
// blocks that take it over are measured. Only the last stage runs under the counter.
TEST_P(ConvolverAllocationTest, TakesAndCrossfadesIRsWithoutAllocating)
{
    CConvolver convolver(2);
    convolver.Setup(StripFilterTest::MakeSetup(GetParam()), 48000.0);
    CFilterProperties properties;
    properties.InitFromFilterDefaults(convolver);
    Block block(2, 2, GetParam());
    block.FillSines();
    // The published maximum of the IR serves as the sign that a new IR has been prepared. The
    // output parameters are refreshed before each read, otherwise the polling would keep seeing an
    // old value.
    const auto maxValue = [&convolver] {
        (void)convolver.UpdateOutputParams();
        return convolver.GetPrivateOutputParamsValues().GetAt(CConvolver::kIRMaxValueOutput);
    };
    SetConvolverIR(convolver, properties, 1.0f);
    // The sine IR has a maximum above zero, so a positive reading means that the first IR has
    // arrived.
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return maxValue() > 0.0; }));
    // Plays the first IR for a few blocks before the second is set, so there is something to fade
    // from.
    for (int b = 0; b < 4; ++b)
        convolver.Process(block.data);
    // Must be read before the second IR is handed over. Read later, it could already be the new
    // value, and the wait for a change would never end in success.
    const double before = maxValue();
    // Half the scale gives a different maximum (about 0.5 against 1.0), which is what the next
    // wait looks for.
    SetConvolverIR(convolver, properties, 0.5f);
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return maxValue() != before; }));

    // The convolver takes the prepared IR in the first block whose try-lock succeeds after the
    // worker let go of the set dropped before, so the crossfade may start in any block: the lowest
    // position over the blocks shows it.
    CAllocationCounter counter;
    // 1.0 stands for no fade seen so far; a single block in mid-fade pulls it below and it never
    // rises again.
    float lowest = 1.0f;
    int blocks = 0;
    // Each poll processes one block, so the wait itself drives the convolver forward.
    const bool faded = Vesk::TestSupport::WaitFor([&] {
        convolver.Process(block.data);
        (void)convolver.UpdateOutputData();
        lowest = std::min(lowest, convolver.GetCrossfadePosition());
        // At least 16 blocks are run even if the fade shows up early. With a fade first seen in
        // block 3, lowest stays below 1 and the polling goes on to block 16, so the blocks after
        // it are counted too.
        return ++blocks >= 16 && lowest < 1.0f;
    });
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_TRUE(faded);
    EXPECT_LT(lowest, 1.0f) << "the second IR faded in";
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, ConvolverAllocationTest, testing::Values(256, 1024));

// Drives the delay processors and the tempo sync directly, without an effect around them.
TEST(EffectsAllocation, DelayLinesAndTempoSyncAllocateNothing)
{
    Algorithm::FeedbackDelayProc<double> feedback(2);
    Algorithm::FeedForwardDelayProc<double> forward(2);
    // Sizing the rings is the step that may allocate, so it is done before the counter. 4800
    // leaves room for every delay used below.
    ASSERT_TRUE(feedback.rings.SizeFor(4800.0));
    ASSERT_TRUE(forward.rings.SizeFor(4800.0));
    CLFOTempoSync sync;
    sync.SetSampleRate(48000.0);
    Vesk::TestSupport::CTestTransport transport;

    CAllocationCounter counter;
    // Clearing is inside the measured span, so it has to reuse the storage that SizeFor set up.
    feedback.rings.Clear();
    forward.rings.Clear();
    feedback.loopGain = 0.5;
    for (int i = 0; i < 1000; ++i) {
        // The delay changes in every frame, in both directions: feedback grows from 100.25 to
        // 1099.25 samples, forward shrinks from 3000.5 to 2001.5. The fractions keep every delay
        // between two whole samples.
        feedback.SetDelay(100.25 + i);
        forward.SetDelay(3000.5 - i);
        // Set anew in each pass, because both processors receive this same writable array,
        // feedback first.
        double frame[2] = {0.5, -0.25};
        feedback.ProcessFrame(frame);
        forward.ProcessFrame(frame);
        (void)sync.Update(&transport, 48000.0, i * 3.0, 1.0);
        sync.Tick();
    }
    EXPECT_EQ(counter.GetCount(), 0u);
}

} // namespace
