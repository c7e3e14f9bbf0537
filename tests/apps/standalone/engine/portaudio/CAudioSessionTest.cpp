/*
 * Feeds a CAudioSession with device buffers made in memory and checks both what its callback is
 * handed and what ends up in the buffer. ProcessDeviceBuffer cuts a buffer into chunks of the
 * session's size and runs the callback on each. By default the callback's output goes straight
 * into the device buffer. With SetOwnPeriod on, it is kept aside until PublishDeviceBuffer
 * delivers it, or delivers silence when the block is late, so the two calls belong together in
 * that order. The callbacks below write known values, so every sample can be traced to the chunk
 * that wrote it.
 */
#include "apps/standalone/engine/portaudio/CAudioSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/allocation/CAllocationCounter.h"

namespace {

using namespace Vesk;
using Audio::IOPortAudioImpl::CAudioSession;

// Records each chunk's length, times and first input sample, and writes the chunk's first
// output sample index into every output sample.
class CChunkRecorder : public Audio::IO::IAudioIOCallback {
public:
    bool Process(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs, int32_t frames,
                 const Audio::IO::CAudioIOTimes& times) noexcept override
    {
        lengths.push_back(frames);
        inputTimes.push_back(times.inputTime);
        outputTimes.push_back(times.outputTime);
        // Input channel 1 of CDeviceBuffer counts frames, so its first sample in a chunk is the
        // chunk's offset within the device buffer.
        firstInputs.push_back(inputs.GetAt(1).GetSamples()[0]);
        // This chunk's length is already recorded, so the first chunk writes 1, the second 2 and
        // so on.
        for (int k = 0; k < frames; ++k)
            outputs.GetAt(0).GetSamplesForWriting()[k] = static_cast<float>(lengths.size());
        return true;
    }
    int32_t GetLatency() const override { return 0; }

    std::vector<int> lengths;
    std::vector<double> inputTimes;
    std::vector<double> outputTimes;
    std::vector<float> firstInputs;
};

// Owns four channels, 0 and 1 as inputs and 2 and 3 as outputs, and exposes them as the pointer
// arrays a device would pass. Those pointers lead into the vectors, so neither resize a channel
// nor copy the struct: a copy would still point at the original's samples.
struct CDeviceBuffer {
    // The samples start at 9, a value no callback here writes, so an output sample nobody touched
    // cannot pass for silence.
    explicit CDeviceBuffer(int frames) : samples(4, std::vector<float>(static_cast<size_t>(frames), 9.0f))
    {
        for (int k = 0; k < frames; ++k)
            samples[1][static_cast<size_t>(k)] = static_cast<float>(k);
        in = {samples[0].data(), samples[1].data()};
        out = {samples[2].data(), samples[3].data()};
    }
    std::vector<std::vector<float>> samples;
    std::array<const float*, 2> in{};
    std::array<float*, 2> out{};
};

TEST(PortAudioSession, ALongDeviceBufferIsCutIntoSessionSizedChunksWithAdvancingTimes)
{
    CAudioSession session(nullptr, nullptr, 2, 2);
    session.SetBufferSize(256);
    CChunkRecorder recorder;
    session.SetAudioCallback(&recorder);
    CDeviceBuffer buffer(1000);
    const double rate = 48000.0;
    ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 1000, {1.0, 1.5, 2.0}, rate));
    // 1000 frames are three full chunks of 256 and a rest of 232.
    EXPECT_EQ(recorder.lengths, (std::vector<int>{256, 256, 256, 232}));
    EXPECT_EQ(recorder.firstInputs, (std::vector<float>{0.0f, 256.0f, 512.0f, 768.0f}));
    for (size_t i = 0; i < 4; ++i) {
        // A chunk's times move on by the frames before it: chunk 3 starts 768 frames in, which is
        // 0.016 seconds, so its input time is 1.016 and its output time 2.016.
        EXPECT_DOUBLE_EQ(recorder.inputTimes[i], 1.0 + 256.0 * static_cast<double>(i) / rate);
        EXPECT_DOUBLE_EQ(recorder.outputTimes[i], 2.0 + 256.0 * static_cast<double>(i) / rate);
    }
    // Each chunk wrote its own stretch of the device buffer, in place.
    EXPECT_EQ(buffer.samples[2][255], 1.0f);
    // The first sample of the second chunk; a chunk written one frame off its place would show at
    // this border.
    EXPECT_EQ(buffer.samples[2][256], 2.0f);
    EXPECT_EQ(buffer.samples[2][999], 4.0f);

    // A buffer shorter than the session's size passes as one chunk of its own length and is not
    // held back until 256 frames have gathered.
    CChunkRecorder shortRecorder;
    session.SetAudioCallback(&shortRecorder);
    ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 100, {0.0, 0.0, 0.0}, rate));
    EXPECT_EQ(shortRecorder.lengths, (std::vector<int>{100}));
}

TEST(PortAudioSession, WithoutACallbackOrABufferSizeTheDeviceBufferIsWrittenSilent)
{
    // The first round has a buffer size but no callback, the second a callback but a size of 0,
    // which gives no chunk length to cut by. Either way the call succeeds, the callback does not
    // run and the output is overwritten with zeros.
    for (bool withCallback : {false, true}) {
        CAudioSession session(nullptr, nullptr, 2, 2);
        CChunkRecorder recorder;
        session.SetBufferSize(withCallback ? 0 : 256);
        if (withCallback)
            session.SetAudioCallback(&recorder);
        CDeviceBuffer buffer(64);
        EXPECT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 64, {}, 48000.0));
        EXPECT_TRUE(recorder.lengths.empty());
        for (int c = 2; c < 4; ++c)
            for (float sample : buffer.samples[static_cast<size_t>(c)])
                ASSERT_EQ(sample, 0.0f);
    }
}

// Notes what the device buffer held while the callback ran, then writes the value into its first
// channels.
class CPeekingWriter : public Audio::IO::IAudioIOCallback {
public:
    // Keeps the device's pointer array without owning it, so the device buffer has to outlive this
    // callback.
    CPeekingWriter(const float* const* device, float value, int channels) : m_device(device), m_value(value), m_channels(channels)
    {
    }
    bool Process(Audio::IO::IAudioStreams&, Audio::IO::IAudioStreams& outputs, int32_t frames,
                 const Audio::IO::CAudioIOTimes&) noexcept override
    {
        // Looks at the device buffer itself and not at the stream handed in. With a period of its
        // own the two are different memory, and this shows what the device would play if the
        // callback took too long.
        seenWhileRunning = m_device[0][0];
        for (int c = 0; c < m_channels; ++c)
            for (int k = 0; k < frames; ++k)
                outputs.GetAt(c).GetSamplesForWriting()[k] = m_value;
        return true;
    }
    int32_t GetLatency() const override { return 0; }
    float seenWhileRunning = -1.0f;

private:
    const float* const* m_device;
    float m_value;
    int m_channels;
};

TEST(PortAudioSession, OnADeviceWithItsOwnPeriodABlockReachesTheDeviceOnlyWhenDoneInTime)
{
    for (bool late : {false, true}) {
        CAudioSession session(nullptr, nullptr, 2, 2);
        session.SetBufferSize(256);
        session.SetOwnPeriod(true);
        CDeviceBuffer buffer(512);
        // The first block fills both output channels with 0.25 and is published, so there is old
        // audio that the second block could wrongly leave behind.
        CPeekingWriter both(buffer.out.data(), 0.25f, 2);
        session.SetAudioCallback(&both);
        ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 512, {}, 48000.0));
        session.PublishDeviceBuffer(buffer.out.data(), 512, false);
        ASSERT_EQ(buffer.samples[3][0], 0.25f);
        // Writes channel 0 only. What channel 1 holds afterwards tells whether the session clears
        // what a block left alone.
        CPeekingWriter writer(buffer.out.data(), 0.5f, 1);
        session.SetAudioCallback(&writer);
        ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 512, {}, 48000.0));
        EXPECT_EQ(writer.seenWhileRunning, 0.0f) << "the last block is not left in the device buffer";
        EXPECT_EQ(buffer.samples[2][511], 0.0f) << "nothing of this block before it is published";
        // The same finished block is published in time or late. The frames checked are the first
        // and last of both chunks, so a chunk that was skipped or delivered in part is noticed.
        session.PublishDeviceBuffer(buffer.out.data(), 512, late);
        for (int k : {0, 255, 256, 511})
            EXPECT_EQ(buffer.samples[2][static_cast<size_t>(k)], late ? 0.0f : 0.5f)
                << (late ? "late" : "in time") << " at " << k;
        EXPECT_EQ(buffer.samples[3][0], 0.0f) << "a channel this block leaves alone is silent, not the last block's";
    }
    // A period of 256 frames at 48 kHz lasts about 5.33 ms. Work that took 255 frames' time is
    // still in time, while work that took the full 256 is already past it.
    EXPECT_FALSE(CAudioSession::IsPastItsPeriod(1.0, 1.0 + 255.0 / 48000.0, 256, 48000.0));
    EXPECT_TRUE(CAudioSession::IsPastItsPeriod(1.0, 1.0 + 256.0 / 48000.0, 256, 48000.0));
}

// Plays a script on channel 0, one letter per chunk: 'w' writes the chunk's number, 's' writes it
// and then flags the stream silent, '-' leaves the stream alone.
class CScriptedWriter : public Audio::IO::IAudioIOCallback {
public:
    explicit CScriptedWriter(std::string script) : m_script(std::move(script)) {}
    bool Process(Audio::IO::IAudioStreams&, Audio::IO::IAudioStreams& outputs, int32_t frames,
                 const Audio::IO::CAudioIOTimes&) noexcept override
    {
        // Once the script has run out, further chunks are left alone.
        const char step = m_chunk < m_script.size() ? m_script[m_chunk] : '-';
        // Counted up before the write, so the numbers written start at 1: in "wwsw" the last chunk
        // writes 4.
        ++m_chunk;
        Audio::DSP::IAudioStream& stream = outputs.GetAt(0);
        // Taken before this chunk is written. The flag alone is not enough: a stream flagged
        // silent over old samples would count as false.
        handedSilent.push_back(stream.IsSilent() && std::all_of(stream.GetSamples(), stream.GetSamples() + frames,
                                                                [](float sample) { return sample == 0.0f; }));
        if (step != '-')
            for (int k = 0; k < frames; ++k)
                stream.GetSamplesForWriting()[k] = static_cast<float>(m_chunk);
        // The samples stay non-zero beneath the flag, so a session that copied them without
        // heeding it would send the chunk's number to the device.
        if (step == 's')
            stream.SetSilent(true);
        return true;
    }
    int32_t GetLatency() const override { return 0; }
    // Per chunk: whether channel 0 came flagged silent and holding zeros.
    std::vector<bool> handedSilent;

private:
    std::string m_script;
    size_t m_chunk = 0;
};

TEST(PortAudioSession, OnADeviceWithItsOwnPeriodOnlyWhatTheBlockWroteReachesTheDevice)
{
    // Device buffers of the frames given, in chunks of 256; each checked sample holds what the
    // script last wrote there unflagged, else silence.
    struct CCase {
        const char* name;
        std::vector<int> buffers;
        std::string script;
        // Pairs of a frame in the device buffer and the value expected there after the last
        // buffer.
        std::vector<std::pair<int, float>> last;
    };
    // In the first case chunks 1 and 2 fill the first buffer. In the second buffer chunk 3 is
    // flagged and must give 0, while chunk 4 gives 4. In the third case the buffer of 256 frames
    // takes one chunk, so a 1 or 2 from the first buffer could still lie in the aside memory when
    // the last long one comes.
    const std::vector<CCase> cases = {
        {"a flagged chunk after a written one", {512, 512}, "wwsw", {{0, 0.0f}, {255, 0.0f}, {256, 4.0f}, {511, 4.0f}}},
        {"left alone after flagged then written",
         {512, 512},
         "ww"
         "s-",
         {{0, 0.0f}, {256, 0.0f}, {511, 0.0f}}},
        {"a short flagged buffer between long ones",
         {512, 256, 512},
         "ww"
         "s"
         "--",
         {{0, 0.0f}, {256, 0.0f}, {511, 0.0f}}},
        {"written after a silent stretch",
         {512, 512},
         "ss"
         "sw",
         {{0, 0.0f}, {255, 0.0f}, {256, 4.0f}}},
    };
    for (const CCase& c : cases) {
        CAudioSession session(nullptr, nullptr, 2, 2);
        session.SetBufferSize(256);
        session.SetOwnPeriod(true);
        CScriptedWriter writer(c.script);
        session.SetAudioCallback(&writer);
        CDeviceBuffer buffer(512);
        for (int frames : c.buffers) {
            // Refilled before each buffer, so a zero found at the end was put there by the session
            // and is no remnant of the buffer before.
            std::fill(buffer.samples[2].begin(), buffer.samples[2].end(), 9.0f);
            ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), frames, {}, 48000.0));
            session.PublishDeviceBuffer(buffer.out.data(), frames, false);
        }
        for (const auto& [at, value] : c.last)
            EXPECT_EQ(buffer.samples[2][static_cast<size_t>(at)], value) << c.name << " at " << at;
    }
}

TEST(PortAudioSession, OnADeviceWithItsOwnPeriodEveryChunkIsHandedOverFlaggedSilent)
{
    // Written aside, each chunk holds zeros when the callback gets it, after written chunks too,
    // so a callback resting on silence may leave it alone; in place it is the device's own buffer,
    // whose samples are not known.
    for (bool ownPeriod : {true, false}) {
        CAudioSession session(nullptr, nullptr, 2, 2);
        session.SetBufferSize(256);
        session.SetOwnPeriod(ownPeriod);
        // Eight letters for the eight chunks of four 512-frame blocks. Untouched chunks follow
        // both written and flagged ones, so leftovers of either kind would be seen.
        CScriptedWriter writer("ww-s-w--");
        session.SetAudioCallback(&writer);
        CDeviceBuffer buffer(512);
        for (int block = 0; block < 4; ++block) {
            ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 512, {}, 48000.0));
            session.PublishDeviceBuffer(buffer.out.data(), 512, false);
        }
        // Written aside, all eight chunks must arrive flagged and zeroed; in place, none may be.
        EXPECT_EQ(writer.handedSilent, std::vector<bool>(8, ownPeriod)) << (ownPeriod ? "written aside" : "in place");
    }
}

TEST(ProcessAllocationTest, APortAudioDeviceBufferWrittenAsideAllocatesNothing)
{
    CAudioSession session(nullptr, nullptr, 2, 2);
    session.SetBufferSize(256);
    session.SetOwnPeriod(true);
    CDeviceBuffer buffer(512);
    CPeekingWriter writer(buffer.out.data(), 0.5f, 2);
    session.SetAudioCallback(&writer);
    // Counting starts after the set-up and before the first block, so the memory for writing aside
    // must already exist by then; allocating it on first use would fail the test.
    TestSupport::CAllocationCounter counter;
    for (int block = 0; block < 4; ++block) {
        ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 512, {}, 48000.0));
        // The third block is published as late, so the path that delivers silence is counted along
        // with the normal one.
        session.PublishDeviceBuffer(buffer.out.data(), 512, block == 2);
    }
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_EQ(counter.GetWaitCount(), 0u);
}

// Open answers with null and not with a session that cannot run: chunk times are frames divided by
// the rate, and without frames there is no chunk to cut.
TEST(PortAudioSession, OpeningAtRateZeroOrWithoutFramesFails)
{
    EXPECT_EQ(CAudioSession::Open(nullptr, nullptr, 2, 2, 256, 0.0), nullptr);
    EXPECT_EQ(CAudioSession::Open(nullptr, nullptr, 2, 2, 0, 48000.0), nullptr);
}

} // namespace
