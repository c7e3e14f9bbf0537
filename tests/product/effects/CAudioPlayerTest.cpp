// The audio player: loading on the worker, the status and "Info" outputs, playback, looping,
// the transport sync, set-up changes and the confinement of stored file paths.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sndfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/wavfile.h>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/FilterKinds.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "product/effects/CAudioPlayer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using StripFilterTest::Block;
using Vesk::Audio::DSP::Filters::CAudioPlayer;
using Vesk::TestSupport::CScopedEnvironment;
using Vesk::TestSupport::CTempFolder;
using Vesk::TestSupport::CTestTransport;
using Vesk::TestSupport::WaitFor;

namespace {

// Trim, Mix, Toggle Play, Sync, Loop, Play From, Restart Trigger.
struct Params {
    // Six values for seven params: Toggle Play has no field, because it acts on its dirty flag and
    // not on its value. Apply fills its place with 0.
    double trim = 0.0;
    // In percent; at 100 only the file is heard, so tests that check for silence or exact file
    // samples keep this default.
    double mix = 100.0;
    // 0 ignores the transport, 1 follows its play state only, and 2 follows its position as well.
    double sync = 0.0;
    double loop = 0.0;
    // In percent of the file, measured to its last frame: 50 in a file of 1001 frames is frame
    // 500.
    double playFrom = 0.0;
    // A change of this value triggers the restart; repeating the same value does nothing.
    double restart = 0.0;
};

// A WAV file of 32-bit floats: channel c, frame k holds sample(c, k); with a title, an ID3v2
// tag carries it.
void WriteWav(const std::string& path, int channels, int frames, int rate, const std::function<float(int, int)>& sample,
              const char* title)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    // Float samples are stored unchanged, with no rounding to integer steps, so playback can be
    // compared closely with the generator.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path;
    // The samples are interleaved: channel c of frame k sits at k * channels + c.
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(k) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = sample(c, k);
    // This libsndfile call counts frames, not single samples.
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    // The file has to be closed, and so complete on disk, before TagLib opens it to add the title.
    sf_close(file);
    if (title == nullptr)
        return;
    TagLib::RIFF::WAV::File tagged(path.c_str());
    ASSERT_TRUE(tagged.isValid());
    tagged.ID3v2Tag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
    ASSERT_TRUE(tagged.save());
}

// Frame 0 gives 0.001 and not 0, so the start of the file can be told from silence. Channels past
// the first are negated, which shows up swapped channels.
float Ramp(int channel, int frame)
{
    return static_cast<float>((frame + 1) * 0.001 * (channel == 0 ? 1.0 : -1.0));
}

class AudioPlayerTest : public testing::Test {
protected:
    // Points the documents folder at a temporary one for the life of the test, so that relative
    // stored paths resolve there and never in the user's own folder.
    AudioPlayerTest() : m_documents(m_folder.Sub("Documents")), m_environment("XDG_DOCUMENTS_DIR", m_documents.c_str())
    {
        m_folder.MakeFolder("Documents/Tones");
    }

    // Because it takes arguments, this is not the SetUp that gtest runs by itself; each test calls
    // it, some of them again to change the rate.
    void SetUp(CAudioPlayer& player, double rate, bool offline = false, int channels = 2)
    {
        // Without a reset to defaults, which would apply the empty default path as a change.
        CProcessSetup setup = StripFilterTest::MakeSetup(kBlock, channels, channels, false);
        setup.offline = offline;
        player.Setup(setup, rate);
    }

    static void Apply(CAudioPlayer& player, const Params& p, bool toggle = false, std::optional<std::string> path = std::nullopt)
    {
        // The values follow the player's param order, with a fixed 0.0 standing in the Toggle Play
        // place.
        auto properties = StripFilterTest::MakeParams(player, {p.trim, p.mix, 0.0, p.sync, p.loop, p.playFrom, p.restart});
        if (!toggle)
            properties->GetDirtyFlags(kParamsKind).GetAt(CAudioPlayer::kTogglePlay).ClearDirty();
        if (path) {
            // NewText returns a counted reference. It is released here after the item has been put
            // into the collection, so nothing leaks.
            TextItem* item = CFilterProperties::NewText(path->c_str());
            properties->GetStringsValues().SetAt(0, item);
            item->Release();
            // Only a marked string starts a load. Without a path argument the player keeps the
            // file it has.
            properties->GetDirtyFlags(kStringsKind).GetAt(0).SetDirty();
        }
        player.SetInputProperties(*properties);
    }

    // The outputs are refreshed only by UpdateOutputParams, so reading them without that call
    // would show an old state. Index 0 is the status; index 1 is the play position in percent.
    static int Status(CAudioPlayer& player)
    {
        EXPECT_TRUE(player.UpdateOutputParams());
        return static_cast<int>(player.GetPrivateOutputParamsValues().GetAt(0));
    }

    // Polls until the status leaves kLoading, and works because applying a path shows kLoading at
    // once. A load that fails also ends the wait, with kNoAudio, so callers check the returned
    // status.
    static int AwaitLoad(CAudioPlayer& player)
    {
        EXPECT_TRUE(WaitFor([&] { return Status(player) != CAudioPlayer::kLoading; }));
        return Status(player);
    }

    // The update reports whether the text changed, which does not matter here. The text is
    // returned as a std::string, so a later update cannot alter it.
    static std::string Info(CAudioPlayer& player)
    {
        (void)player.UpdateOutputData();
        return player.GetOutputStringsValues().GetAt(0);
    }

    static constexpr int kBlock = 64;
    // The declaration order matters: the documents path is derived from this folder, and the
    // environment variable is set from that path. Destruction runs the other way, so the variable
    // is restored before the folder goes.
    CTempFolder m_folder;
    std::string m_documents;
    CScopedEnvironment m_environment;
};

TEST_F(AudioPlayerTest, PlaysLoopsAndStopsAtItsEndShowingStatusAndTitle)
{
    WriteWav(m_documents + "/Tones/tone.wav", 2, 100, 48000, Ramp, "Test Tone");
    CAudioPlayer player(2);
    SetUp(player, 48000.0);
    EXPECT_EQ(Status(player), CAudioPlayer::kNoAudio);
    EXPECT_EQ(Info(player), "No Audio");
    // Clears the mark left by the first text, so that a mark seen later can only come from the
    // loaded file.
    player.GetOutputStringsDirtyFlags().GetAt(0).ClearDirty();

    {
        // Held back at the hand-over, the load shows as loading and the input passes dry.
        std::lock_guard<Vesk::System::CCriticalSection> hold(player.GetHandOverLock());
        Apply(player, {.mix = 25.0}, false, "Tones/tone.wav");
        EXPECT_EQ(Status(player), CAudioPlayer::kLoading);
        Block block(2, 2, kBlock);
        block.in[0].assign(kBlock, 0.5f);
        player.Process(block.data);
        // Mix 25 leaves 75 percent of the input, 0.5 * 0.75 = 0.375, and the file adds nothing
        // yet.
        EXPECT_FLOAT_EQ(block.out[0][10], 0.375f);
    }
    EXPECT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    // A finished load alone does not mark the text; that happens in UpdateOutputData, when the new
    // title is picked up.
    EXPECT_FALSE(player.GetOutputStringsDirtyFlags().GetAt(0).IsDirty());
    EXPECT_TRUE(player.UpdateOutputData());
    EXPECT_TRUE(player.GetOutputStringsDirtyFlags().GetAt(0).IsDirty());
    EXPECT_STREQ(player.GetOutputStringsValues().GetAt(0), "Test Tone");
    EXPECT_EQ(player.GetLength(), 100);

    Apply(player, {}, true);
    EXPECT_EQ(Status(player), CAudioPlayer::kPlaying);
    Block block(2, 2, kBlock);
    player.Process(block.data);
    player.Process(block.data); // frames 64 .. 127: the file ends at 100
    EXPECT_FLOAT_EQ(block.out[0][0], Ramp(0, 64));
    // The second block starts at frame 64, so index 35 is frame 99, the last one, and from index
    // 36 on there is silence.
    EXPECT_FLOAT_EQ(block.out[1][35], Ramp(1, 99));
    EXPECT_EQ(block.out[0][36], 0.0f);
    EXPECT_EQ(Status(player), CAudioPlayer::kPaused);
    EXPECT_EQ(player.GetPosition(), 100);
    // The percentage is measured against the last frame, 99, while the play head rests one past it
    // at 100, so the value comes out slightly above 100.
    EXPECT_DOUBLE_EQ(player.GetPrivateOutputParamsValues().GetAt(1), 100.0 * 100.0 / 99.0);

    // Looping from the start again (a new trigger value restarts at "Play From").
    Apply(player, {.loop = 1.0, .restart = 1.0}, true);
    EXPECT_EQ(Status(player), CAudioPlayer::kPlaying);
    EXPECT_EQ(player.GetPosition(), 0);
    player.Process(block.data);
    player.Process(block.data);
    // The same two blocks as before, but now index 36 carries on with frame 0 where there was
    // silence.
    EXPECT_FLOAT_EQ(block.out[0][35], Ramp(0, 99));
    EXPECT_FLOAT_EQ(block.out[0][36], Ramp(0, 0));
    EXPECT_EQ(Status(player), CAudioPlayer::kPlaying);
}

TEST_F(AudioPlayerTest, RestartsFromPlayFromAndTogglesOnlyWithoutSync)
{
    // With 1001 frames the last frame is 1000, so percentages of the length fall on whole frames.
    WriteWav(m_documents + "/long.wav", 1, 1001, 48000, Ramp, nullptr);
    CAudioPlayer player(2);
    SetUp(player, 48000.0);
    Apply(player, {}, false, "long.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    EXPECT_EQ(Info(player), "long");

    // The new trigger value moves the play head to frame 500 but does not start a paused player.
    Apply(player, {.playFrom = 50.0, .restart = 3.0});
    EXPECT_EQ(Status(player), CAudioPlayer::kPaused);
    EXPECT_EQ(player.GetPosition(), 500);
    // Under sync the transport decides about playing, so the toggle is ignored. The trigger value
    // is still 3, so the head is not moved again.
    Apply(player, {.sync = 1.0, .playFrom = 50.0, .restart = 3.0}, true);
    EXPECT_EQ(Status(player), CAudioPlayer::kPaused);

    // A mono file feeds both channels.
    CTestTransport transport(0);
    Block block(2, 2, kBlock);
    block.data.transport = &transport;
    // The running transport starts the player with this block. Its position is 0, yet playback
    // begins at frame 500, because sync 1 does not follow the position.
    player.Process(block.data);
    EXPECT_EQ(Status(player), CAudioPlayer::kPlaying);
    EXPECT_FLOAT_EQ(block.out[0][0], Ramp(0, 500));
    EXPECT_FLOAT_EQ(block.out[1][0], Ramp(0, 500));
}

TEST_F(AudioPlayerTest, FileChannelsMeetSlotChannels)
{
    struct Case {
        int fileChannels;
        int slotChannels;
    };
    // The tenths tell the channel and the small part tells the frame, so a wrong source channel
    // cannot pass.
    const auto sample = [](int c, int k) { return static_cast<float>((c + 1) * 0.1 + k * 0.0001); };
    // The three cases are mono spread over both outputs, surplus file channels dropped, and
    // outputs without a file channel.
    for (const Case c : {Case{1, 2}, Case{4, 2}, Case{2, 4}}) {
        const std::string name = "ch" + std::to_string(c.fileChannels) + ".wav";
        WriteWav(m_documents + "/" + name, c.fileChannels, 200, 48000, sample, nullptr);
        CAudioPlayer player(c.slotChannels);
        SetUp(player, 48000.0, false, c.slotChannels);
        Apply(player, {.mix = 50.0}, false, name);
        ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
        Apply(player, {.mix = 50.0}, true);
        Block block(c.slotChannels, c.slotChannels, kBlock);
        for (auto& channel : block.in)
            channel.assign(kBlock, 0.5f);
        player.Process(block.data);
        for (int out = 0; out < c.slotChannels; ++out) {
            const int source = c.fileChannels == 1 ? 0 : out;
            // Half of the 0.5 input gives 0.25, plus half the file sample. A mono file at frame 3
            // holds 0.1003, which makes 0.30015. Outputs beyond the file's channels get the dry
            // half alone.
            const float expected = out < c.fileChannels || c.fileChannels == 1 ? 0.25f + 0.5f * sample(source, 3) : 0.25f;
            EXPECT_NEAR(block.out[out][3], expected, 1e-6) << c.fileChannels << " into " << c.slotChannels << ", " << out;
        }
    }
}

TEST_F(AudioPlayerTest, TrimAndMixRampSampleBySample)
{
    WriteWav(m_documents + "/tone.wav", 1, 200, 48000, Ramp, nullptr);
    CAudioPlayer player(1);
    SetUp(player, 48000.0, false, 1);
    // The values already in force equal the start of the ramp below, so the block begins without a
    // jump.
    Apply(player, {.trim = -6.0, .mix = 0.0}, false, "tone.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    Apply(player, {.trim = -6.0, .mix = 0.0}, true);

    // Change per sample across one block: 6 / 64 = 0.09375 dB of trim and 100 / 64 = 1.5625
    // percent of mix.
    const double trimStep = 6.0 / kBlock;
    const double mixStep = 100.0 / kBlock;
    CFilterPropertiesVariations variations;
    variations.SetupForFilter(player, 2);
    for (CFilterProperties* set : {&variations.GetStart(), &variations.GetEnd()}) {
        const bool end = set == &variations.GetEnd();
        set->GetParamsValues().SetAt(CAudioPlayer::kTrim, end ? 0.0 : -6.0);
        set->GetParamsValues().SetAt(CAudioPlayer::kMix, end ? 100.0 : 0.0);
        // Only the two ramped params are marked in both sets, so the block has no reason to act on
        // the others, such as the play toggle.
        set->GetDirtyFlags(kParamsKind).GetAt(CAudioPlayer::kTrim).SetDirty();
        set->GetDirtyFlags(kParamsKind).GetAt(CAudioPlayer::kMix).SetDirty();
    }
    auto& orders = variations.GetRampRatesCollection(kParamsKind).GetVector();
    // One order of rates describes a straight line: each sample adds the same amount.
    orders.SetCount(1, false);
    orders[0].SetCount(CAudioPlayer::kParamsCount);
    orders[0].SetAt(CAudioPlayer::kTrim, trimStep);
    orders[0].SetAt(CAudioPlayer::kMix, mixStep);

    Block block(1, 1, kBlock);
    block.in[0].assign(kBlock, 0.5f);
    block.data.variations = &variations;
    player.Process(block.data);
    for (int k = 0; k < kBlock; k += 9) {
        // The trim is ramped in decibels and then turned into a gain, so the gain itself does not
        // follow a straight line. At k = 9 the trim is -5.156 dB, a gain of 0.552, and the mix is
        // 0.1406: 0.5 + 0.1406 * (0.552 * 0.01 - 0.5) gives about 0.4305.
        const double trim = std::pow(10.0, (-6.0 + k * trimStep) / 20.0);
        const double mix = k * mixStep * 0.01;
        EXPECT_NEAR(block.out[0][k], 0.5 + mix * (trim * Ramp(0, k) - 0.5), 1e-5) << k;
    }
}

TEST_F(AudioPlayerTest, PlayAndPositionSyncMapsTheTransportThroughTheRateRatio)
{
    struct Case {
        double filterRate;
        int fileFrames;
        double loop;
        int64_t transport;
        int64_t expected;
    };
    const Case cases[] = {
        {96000.0, 100000, 0.0, 96000, 48000},          // ratio 2
        {48000.0, 480000, 1.0, 25 * 48000, 5 * 48000}, // 25 s into a looping 10 s file
        {48000.0, 1000, 0.0, 5000, 0},                 // past the end: stopped at the start
    };
    WriteWav(m_documents + "/sync.wav", 1, 480000, 48000, Ramp, nullptr);
    WriteWav(m_documents + "/short.wav", 1, 100000, 48000, Ramp, nullptr);
    WriteWav(m_documents + "/tiny.wav", 1, 1000, 48000, Ramp, nullptr);
    for (const Case& c : cases) {
        const char* file = c.fileFrames == 480000 ? "sync.wav" : c.fileFrames == 1000 ? "tiny.wav" : "short.wav";
        CAudioPlayer player(1);
        SetUp(player, c.filterRate, false, 1);
        Apply(player, {.sync = 2.0, .loop = c.loop}, false, file);
        ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
        CTestTransport transport(c.transport, c.filterRate);
        // With the transport stopped the play head still jumps to the transport's position but
        // does not advance during the block, so the result can be compared exactly.
        transport.playing = false;
        Block block(1, 1, kBlock);
        block.data.transport = &transport;
        player.Process(block.data);
        // 96000 samples at 96 kHz are one second, which is frame 48000 of a 48 kHz file. In the
        // looping case 25 s modulo 10 s leaves 5 s.
        EXPECT_EQ(player.GetPosition(), c.expected) << c.transport;
        EXPECT_FALSE(player.IsPlaying());
    }
}

TEST_F(AudioPlayerTest, ANegativeTransportPositionDelaysTheStartAndBypassRewinds)
{
    WriteWav(m_documents + "/tone.wav", 1, 100, 48000, Ramp, nullptr);
    CAudioPlayer player(1);
    SetUp(player, 48000.0, false, 1);
    Apply(player, {.sync = 2.0}, false, "tone.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    // Ten samples before the start: outputs 0 to 9 stay silent, output 10 is frame 0, and the
    // block ends with the head at 64 - 10 = 54. Because the mix is 100, the waiting part is 0 and
    // not the 0.5 input.
    CTestTransport transport(-10);
    Block block(1, 1, kBlock);
    block.in[0].assign(kBlock, 0.5f);
    block.data.transport = &transport;
    player.Process(block.data);
    EXPECT_EQ(block.out[0][9], 0.0f);
    EXPECT_FLOAT_EQ(block.out[0][10], Ramp(0, 0));
    EXPECT_EQ(player.GetPosition(), kBlock - 10);

    // Without sync, leaving bypass plays from the start.
    Apply(player, {.sync = 0.0});
    // Entering bypass pauses the player. Leaving it starts playback at frame 0 without a toggle,
    // so the position of 54 is given up.
    player.SetBypassed(true);
    EXPECT_EQ(Status(player), CAudioPlayer::kPaused);
    player.SetBypassed(false);
    EXPECT_EQ(Status(player), CAudioPlayer::kPlaying);
    EXPECT_EQ(player.GetPosition(), 0);
}

TEST_F(AudioPlayerTest, ASampleRateChangeDropsTheFileUntilThePathIsApplied)
{
    WriteWav(m_documents + "/tone.wav", 2, 100, 48000, Ramp, nullptr);
    CAudioPlayer player(2);
    SetUp(player, 48000.0);
    Apply(player, {}, false, "tone.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    // Setting up with another rate discards the loaded audio, and the length falls to 0. The
    // player does not reload by itself; the path has to be applied again.
    SetUp(player, 44100.0);
    EXPECT_EQ(Status(player), CAudioPlayer::kNoAudio);
    EXPECT_EQ(player.GetLength(), 0);
    Apply(player, {}, false, "tone.wav");
    EXPECT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    // Played at 44.1 kHz through the resampler: the play head still moves.
    Apply(player, {}, true);
    Block block(2, 2, kBlock);
    player.Process(block.data);
    // 64 samples at 44.1 kHz cover about 70 file frames. The exact count is up to the resampler,
    // so only movement is checked.
    EXPECT_GT(player.GetPosition(), 0);
}

TEST_F(AudioPlayerTest, StoredPathsLeadOnlyToAudioFilesInsideTheDocumentsFolder)
{
    WriteWav(m_documents + "/tone.wav", 1, 10, 48000, Ramp, nullptr);
    // This file really exists next to the documents folder, so the refusal of "../outside.wav"
    // cannot be mistaken for a missing file.
    WriteWav(m_folder.Sub("outside.wav"), 1, 10, 48000, Ramp, nullptr);
    // Its content is valid WAV audio, so what gets it refused is the extension.
    WriteWav(m_documents + "/tone.txt", 1, 10, 48000, Ramp, nullptr);
    struct Case {
        std::string path;
        const char* shown; // "No Audio": refused
    };
    // Paths are judged after "." and ".." are resolved: a detour through Tones that ends inside
    // the folder loads, while a relative path that climbs out is refused. An absolute path may lie
    // outside, but it still needs an audio extension.
    const Case cases[] = {
        {"tone.wav", "tone"},
        {"./Tones/../tone.wav", "tone"},
        {m_documents + "/tone.wav", "tone"},
        {m_folder.Sub("outside.wav"), "outside"}, // an absolute path the user chose
        {"../outside.wav", "No Audio"},
        {"Tones/../../outside.wav", "No Audio"},
        {"tone.txt", "No Audio"},
        {m_documents + "/tone.txt", "No Audio"},
        {"", "No Audio"},
    };
    for (const Case& c : cases) {
        CAudioPlayer player(1);
        SetUp(player, 48000.0, false, 1);
        Apply(player, {}, false, c.path);
        // The expected status follows from the expected text, so each case states its outcome
        // once.
        const bool loads = std::string(c.shown) != "No Audio";
        EXPECT_EQ(AwaitLoad(player), loads ? CAudioPlayer::kPaused : CAudioPlayer::kNoAudio) << c.path;
        EXPECT_EQ(Info(player), c.shown) << c.path;
    }
}

TEST_F(AudioPlayerTest, MoreThanEightChannelsAreRefusedAtSetUp)
{
    WriteWav(m_documents + "/tone.wav", 1, 10, 48000, Ramp, nullptr);
    CAudioPlayer player(10);
    SetUp(player, 48000.0, false, 10);
    EXPECT_TRUE(player.IsSetupRefused());
    // Neither the path nor the toggle has any effect on a refused player: no load succeeds and
    // nothing plays.
    Apply(player, {}, true, "tone.wav");
    EXPECT_EQ(AwaitLoad(player), CAudioPlayer::kNoAudio);
    Block block(10, 10, kBlock);
    block.FillSines();
    player.Process(block.data);
    // The input passes through unchanged although the mix is 100. The last channel is checked
    // because it lies beyond the limit of eight.
    EXPECT_EQ(block.out[9], block.in[9]);
}

TEST_F(AudioPlayerTest, OfflineLoadsCompleteBeforeTheCallReturnsEvenWithoutAPool)
{
    WriteWav(m_documents + "/tone.wav", 2, 100, 48000, Ramp, "Offline");
    auto pool = std::make_unique<Vesk::System::CWorkerThreadsPool>(1, 0.5f);
    CAudioPlayer player(2);
    player.SetWorkerPool(pool.get());
    SetUp(player, 48000.0, true);
    Apply(player, {}, false, "tone.wav");
    // Read directly, without AwaitLoad: offline, the load must be finished when Apply returns,
    // because a render cannot wait for a file to turn up some blocks later.
    EXPECT_EQ(Status(player), CAudioPlayer::kPaused);
    EXPECT_EQ(Info(player), "Offline");

    // At shutdown the pool may go first: a render must not hang on it.
    pool.reset();
    // This load has to end without a worker. The file does not exist, so it ends in kNoAudio;
    // staying at kLoading would mean that it still waited for the pool.
    Apply(player, {}, false, "missing.wav");
    EXPECT_EQ(Status(player), CAudioPlayer::kNoAudio);
}

TEST_F(AudioPlayerTest, PlayingResampledBlocksAndTakingAFileOverAllocateNothing)
{
    // Both files are at 44.1 kHz against a player at 48 kHz, so the resampler is in use. The
    // change from stereo to mono also makes the take-over switch channel counts.
    WriteWav(m_documents + "/a.wav", 2, 48000, 44100, Ramp, nullptr);
    WriteWav(m_documents + "/b.wav", 1, 48000, 44100, Ramp, nullptr);
    CAudioPlayer player(2);
    SetUp(player, 48000.0);
    Apply(player, {.loop = 1.0}, false, "a.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    Apply(player, {.loop = 1.0}, true);
    Block block(2, 2, kBlock);
    block.FillSines();
    player.Process(block.data);
    // The second file waits at the hand-over until a block takes it.
    Apply(player, {.loop = 1.0}, false, "b.wav");
    // The finished loads are counted here: a.wav was the first and b.wav is the second. The worker
    // has done its allocating by then, so none of it falls under the counter created next.
    ASSERT_TRUE(WaitFor([&] { return player.GetLoadsDone() >= 2; }));
    Vesk::TestSupport::CAllocationCounter counter;
    for (int i = 0; i < 8; ++i) {
        player.Process(block.data);
        (void)player.UpdateOutputParams();
        (void)player.UpdateOutputData();
    }
    EXPECT_EQ(counter.GetCount(), 0u);
    // Frees matter as much as allocations: the replaced file's memory must not be released inside
    // a block either.
    EXPECT_EQ(counter.GetFreeCount(), 0u);
    // Comes after the counts are read, because Info builds a std::string.
    EXPECT_EQ(Info(player), "b");
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(AudioPlayerTest, PropertiesAppliedOnAnotherThreadReachTheBlocksWhole)
{
    WriteWav(m_documents + "/tone.wav", 1, 1000, 48000, Ramp, nullptr);
    CAudioPlayer player(1);
    SetUp(player, 48000.0, false, 1);
    Apply(player, {.loop = 1.0}, false, "tone.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    std::atomic<bool> done{false};
    std::thread setter([&] {
        // Each round passes a new restart value, a changing mix and a toggle together, so the
        // blocks keep meeting changes that belong together.
        for (int i = 1; i <= 200; ++i)
            Apply(player, {.mix = static_cast<double>(i % 100), .loop = 1.0, .restart = static_cast<double>(i)}, true);
        done.store(true);
    });
    Block block(1, 1, kBlock);
    block.in[0].assign(kBlock, 0.5f);
    // This thread plays the audio thread's part for as long as the setter is at work.
    while (!done.load()) {
        player.Process(block.data);
        (void)player.UpdateOutputParams();
    }
    // The setter uses the player and the flag by reference, so it must have ended before the final
    // checks and before they go out of scope.
    setter.join();
    // An even number of toggles: paused again, wherever the last restart left the play head.
    EXPECT_EQ(Status(player), CAudioPlayer::kPaused);
    // Looping wraps the head at the file's end, so it stays within the 1000 frames wherever the
    // threads happened to meet.
    EXPECT_GE(player.GetPosition(), 0);
    EXPECT_LT(player.GetPosition(), 1000);
}

TEST_F(AudioPlayerTest, AClonePlaysWhatItsOwnPropertiesLoad)
{
    WriteWav(m_documents + "/tone.wav", 2, 100, 48000, Ramp, nullptr);
    CAudioPlayer player(2);
    SetUp(player, 48000.0);
    Apply(player, {.loop = 1.0}, false, "tone.wav");
    ASSERT_EQ(AwaitLoad(player), CAudioPlayer::kPaused);
    std::unique_ptr<CAudioPlayer> clone(dynamic_cast<CAudioPlayer*>(player.Clone()));
    ASSERT_NE(clone, nullptr);
    // The clone does not take the loaded audio along, although the original has 100 frames ready.
    EXPECT_EQ(clone->GetLength(), 0);
    // The clone goes through its own set-up and its own path before it has audio, just like a new
    // player.
    SetUp(*clone, 48000.0);
    Apply(*clone, {.loop = 1.0}, false, "tone.wav");
    EXPECT_EQ(AwaitLoad(*clone), CAudioPlayer::kPaused);
    EXPECT_EQ(clone->GetLength(), 100);
}

} // namespace
