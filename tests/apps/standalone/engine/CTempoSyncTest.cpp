/*
 * Feeds MIDI to the tempo sync in blocks and checks the tempo, play state and position that follow
 * from it. The sync works on the transport owned by an audio callback, so tests send input through
 * OnMIDIInput and read the result from the sync itself or from a locked copy of that transport.
 * Tap tempo, play control, MIDI clock and MIDI time code are covered, partly with hand-written
 * bytes and partly with the MIDI library's generators looped into the receiver.
 */
#include "apps/standalone/engine/CTempoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "tests/support/standalone/CFakeAudioDevices.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CProcessorAudioIOCallback;
using VeskExt::StandAlonePlugin::CTempoSync;
using VeskExt::StandAlonePlugin::CTransportInfo;

constexpr double kRate = 48000.0;

// The sync is constructed from the callback, so the callback must stay declared before it: members
// are built in declaration order and destroyed in reverse.
struct CSyncFixture {
    CSyncFixture() : session(0, 2, 256, kRate), sync(callback)
    {
        callback.Prepare(&session);
        sync.SetSampleRate(kRate);
    }
    // One block starting at seconds, with events of (bytes, offset in samples).
    void Block(double seconds, const std::vector<std::pair<std::vector<unsigned char>, double>>& events, int frames = 256)
    {
        Audio::MIDI::CBufferMIDITarget buffer(64);
        for (const auto& [bytes, offset] : events)
            Add(buffer, bytes, offset);
        sync.OnMIDIInput(buffer.GetEvents(), frames, seconds);
    }
    static void Add(Audio::MIDI::CBufferMIDITarget& buffer, const std::vector<unsigned char>& bytes, double offset)
    {
        Audio::MIDI::CMIDIEvent event;
        event.SetSize(static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), event.GetMutableData());
        event.SetTime(offset);
        (void)buffer.ReceiveEvent(event);
    }
    // Returns a copy made while the lock is held, so a test can look at it afterwards without the
    // lock.
    CTransportInfo Transport()
    {
        std::lock_guard guard(callback.GetLock());
        return callback.GetTransport();
    }

    TestSupport::Standalone::CFakeSession session;
    CProcessorAudioIOCallback callback;
    CTempoSync sync;
};

TEST(TempoSync, TapsHalfASecondApartGive120AndAFiveSecondGapRestarts)
{
    CSyncFixture fixture;
    fixture.sync.GetTapTempoSetting().SetNumber(20);
    fixture.sync.GetTapTempoSetting().SetMIDIEnabled(true);
    fixture.sync.SetTempo(100.0);
    // A control change on the first MIDI channel: controller 20, the number set above, with value
    // 127.
    const std::vector<unsigned char> tap = {0xB0, 20, 127};
    fixture.Block(0.0, {{tap, 0.0}});
    // One tap gives no interval, so the tempo stays. The second, 0.5 s later, gives 60 / 0.5 =
    // 120.
    EXPECT_EQ(fixture.sync.GetTempo(), 100.0);
    fixture.Block(0.5, {{tap, 0.0}});
    EXPECT_DOUBLE_EQ(fixture.sync.GetTempo(), 120.0);
    fixture.sync.SetTempo(90.0);
    fixture.Block(5.5, {{tap, 0.0}});
    // The five-second gap is not taken as an interval, which would be 12 BPM. This tap begins a
    // new series, and the next one completes it.
    EXPECT_EQ(fixture.sync.GetTempo(), 90.0);
    fixture.Block(6.0, {{tap, 0.0}});
    EXPECT_DOUBLE_EQ(fixture.sync.GetTempo(), 120.0);
    const std::vector<unsigned char> otherController = {0xB0, 21, 127};
    fixture.Block(6.4, {{otherController, 0.0}});
    fixture.Block(6.9, {{tap, 0.0}});
    // Measured from the tap at 6.0 s: 60 / 0.9 = 66.67, rounded to one decimal. Had controller 21
    // at 6.4 s counted as a tap, the result would be 120 again.
    EXPECT_NEAR(fixture.sync.GetTempo(), 66.7, 1e-9);
}

TEST(TempoSync, PlayAndRecordControlsFollowTheHalfwayValue)
{
    CSyncFixture fixture;
    fixture.sync.GetPlayControlSetting().SetNumber(30);
    fixture.sync.GetPlayControlSetting().SetMIDIEnabled(true);
    fixture.sync.SetRecordArmed(true);
    // 63 is the highest value that means off and 64 the lowest that means on. As recording is
    // armed, starting playback starts recording too.
    fixture.Block(0.0, {{{0xB0, 30, 63}, 0.0}});
    EXPECT_FALSE(fixture.sync.IsPlaying());
    fixture.Block(0.1, {{{0xB0, 30, 64}, 0.0}});
    EXPECT_TRUE(fixture.sync.IsPlaying());
    EXPECT_TRUE(fixture.sync.IsRecording());
}

// The MIDI library's clock generator, driven by a sender transport, looped into the receiver.
class TempoSyncClock : public testing::TestWithParam<double> {};

TEST_P(TempoSyncClock, ReceiverTakesTheGeneratorsTempoToTwoDecimals)
{
    const double tempo = GetParam();
    CSyncFixture fixture;
    fixture.sync.SetMIDIClockSync(true);
    // A regular clock (120 at 48 kHz: exactly 1000 samples a tick) must move it too.
    fixture.sync.SetTempo(60.0);
    CTransportInfo sender;
    sender.tempo = tempo;
    sender.sampleRate = kRate;
    sender.playing = true;
    Audio::MIDI::MIDIClockState state;
    Audio::MIDI::InitMIDIClockState(state);
    const int frames = 256;
    // 400 blocks of 256 frames are about 2.1 s, or some 83 clock ticks at the slowest tempo, 97.5,
    // for the receiver to settle.
    for (int block = 0; block < 400; ++block) {
        Audio::MIDI::CBufferMIDITarget buffer(64);
        Audio::MIDI::GenerateMIDIClock(state, buffer, &sender, frames, kRate, 0.0);
        fixture.sync.OnMIDIInput(buffer.GetEvents(), frames, block * frames / kRate);
        // The generator reads the sender's position at the block's start, so the sender moves on
        // after the block has been generated and received.
        sender.positionInSamples += frames;
        sender.positionInBeats += frames * tempo / (kRate * 60.0);
    }
    EXPECT_NEAR(fixture.sync.GetTempo(), std::round(tempo * 100.0) / 100.0, 1e-9);
    EXPECT_TRUE(std::isfinite(fixture.sync.GetTempo()));
}

INSTANTIATE_TEST_SUITE_P(Tempi, TempoSyncClock, testing::Values(120.0, 133.33, 97.5));

TEST(TempoSync, SongPositionAndContinuePlaceTheFirstClockAtItsBeat)
{
    CSyncFixture fixture;
    fixture.sync.SetMIDIClockSync(true);
    // Song position counts sixteenth notes, so 16 of them are 4 quarter-note beats. Continue alone
    // does not define the moment; the first clock, in the next block, is the one that falls on
    // beat 4.
    fixture.Block(0.0, {{{0xF2, 16, 0}, 0.0}, {{0xFB}, 1.0}});
    fixture.Block(0.01, {{{0xF8}, 0.0}});
    EXPECT_DOUBLE_EQ(fixture.Transport().positionInBeats, 4.0);
    EXPECT_TRUE(fixture.Transport().playing);
}

// Builds a full-frame time code message cut into three events, which the receiver must join again.
// The rate code sits above the five hour bits: code 1, 25 fps, with hour 0 gives 0x20.
std::vector<std::pair<std::vector<unsigned char>, double>> FullFrame(int rateCode, int hh, int mm, int ss, int ff)
{
    return {
        {{0xF0, 0x7F, 0x7F, 0x01}, 0.0},
        {{0x01, static_cast<unsigned char>((rateCode << 5) | hh), static_cast<unsigned char>(mm), static_cast<unsigned char>(ss)},
         0.0},
        {{static_cast<unsigned char>(ff), 0xF7}, 0.0}};
}

TEST(TempoSync, FullFrameAndAQuarterFrameStartAtTheCodeAndSilenceStops)
{
    CSyncFixture fixture;
    fixture.sync.SetMTCSync(true);
    auto events = FullFrame(1, 0, 0, 10, 0);
    events.push_back({{0xF1, 0x00}, 100.0});
    fixture.Block(0.0, events);
    EXPECT_TRUE(fixture.Transport().playing);
    // The quarter frame at offset 100 marks 10 s, which is sample 480000, so the first sample of
    // its block lies 100 earlier.
    EXPECT_EQ(fixture.Transport().positionInSamples, 480000 - 100);
    // At the block's start the code read 10 s: the transport stands there.
    EXPECT_NEAR(fixture.Transport().GetTimeInSeconds() + 100.0 / kRate, 10.0, 1e-9);
    // One quarter-frame period later (480 samples at 25 fps) it still plays.
    fixture.Block((100.0 + 959.0) / kRate, {});
    EXPECT_TRUE(fixture.Transport().playing);
    // Playback stops once two quarter-frame periods, 2 * 480 = 960 samples, have passed since the
    // last one at sample 100. One sample less still plays.
    fixture.Block((100.0 + 960.0) / kRate, {});
    EXPECT_FALSE(fixture.Transport().playing);
}

TEST(TempoSync, QuarterFramesWithoutAFullFrameNeverStartPlayback)
{
    CSyncFixture fixture;
    // The transport plays by default, so it has to be stopped first for the check to mean
    // anything.
    fixture.sync.SetPlaying(false);
    fixture.sync.SetMTCSync(true);
    // The high nibble numbers the piece, so the eight messages make up one complete time code, and
    // even that must not start playback.
    for (int piece = 0; piece < 8; ++piece)
        fixture.Block(piece * 480.0 / kRate, {{{0xF1, static_cast<unsigned char>(piece << 4)}, 0.0}});
    EXPECT_FALSE(fixture.Transport().playing);
}

// "@BPM", then "=ttt", then ".ddd", each as user bits, as the MTC generator sends them.
std::vector<std::pair<std::vector<unsigned char>, double>> UserBits(const char text[4])
{
    // Each character is split into two nibbles, high one first, as MIDI data bytes hold seven
    // bits: '@', 0x40, becomes 4 and 0. Exactly four characters are read, whatever the length of
    // the text.
    std::vector<unsigned char> nibbles;
    for (int i = 0; i < 4; ++i) {
        nibbles.push_back(static_cast<unsigned char>(static_cast<unsigned char>(text[i]) >> 4));
        nibbles.push_back(static_cast<unsigned char>(text[i] & 0x0F));
    }
    return {{{0xF0, 0x7F, 0x7F, 0x01}, 0.0},
            {{0x02, nibbles[0], nibbles[1], nibbles[2]}, 0.0},
            {{nibbles[3], nibbles[4], nibbles[5], nibbles[6]}, 0.0},
            {{nibbles[7], 0x00, 0xF7}, 0.0}};
}

struct CBPMCase {
    const char* name;
    const char* parts[3];
    // 120 is the tempo the sync starts with, so a row that expects 120.0 says its message was
    // ignored.
    double expected;
};

class TempoSyncBPM : public testing::TestWithParam<CBPMCase> {};

TEST_P(TempoSyncBPM, UserBitsSetTheTempoOnlyWhenWellFormedAndAboveZero)
{
    CSyncFixture fixture;
    fixture.sync.SetMTCSync(true);
    for (const char* part : GetParam().parts)
        fixture.Block(0.0, UserBits(part));
    EXPECT_DOUBLE_EQ(fixture.sync.GetTempo(), GetParam().expected);
}

// "=120" and ".500" join to 120.5. In the row with letters, the valid ".500" must not be applied
// by itself, and in the last row the wrong header keeps a well-formed 90 from being taken.
INSTANTIATE_TEST_SUITE_P(Table, TempoSyncBPM,
                         testing::Values(CBPMCase{"WellFormed", {"@BPM", "=120", ".500"}, 120.5},
                                         CBPMCase{"LettersForDigits", {"@BPM", "=abc", ".500"}, 120.0},
                                         CBPMCase{"ZeroIgnored", {"@BPM", "=000", ".000"}, 120.0},
                                         CBPMCase{"NoHeader", {"@BPX", "=090", ".000"}, 120.0}),
                         [](const testing::TestParamInfo<CBPMCase>& info) { return info.param.name; });

TEST(TempoSync, TheMTCGeneratorsTempoAnnouncementSetsTheReceiversTempo)
{
    CSyncFixture fixture;
    fixture.sync.SetMTCSync(true);
    CTransportInfo sender;
    sender.tempo = 120.5;
    sender.sampleRate = kRate;
    Audio::MIDI::MTCState state;
    Audio::MIDI::InitMTCState(state, true);
    // The announcement must be complete within these eight blocks, 2048 samples or about 43 ms.
    // The expected 120.5 differs from the starting tempo, so an unheard announcement fails.
    for (int block = 0; block < 8; ++block) {
        Audio::MIDI::CBufferMIDITarget buffer(256);
        Audio::MIDI::GenerateMTC(state, buffer, &sender, 256, kRate, 0.0);
        fixture.sync.OnMIDIInput(buffer.GetEvents(), 256, block * 256 / kRate);
        sender.positionInSamples += 256;
    }
    EXPECT_DOUBLE_EQ(fixture.sync.GetTempo(), 120.5);
}

} // namespace
