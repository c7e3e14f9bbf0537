#include "apps/standalone/engine/portaudio/CAudioSession.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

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
        firstInputs.push_back(inputs.GetAt(1).GetSamples()[0]);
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

struct CDeviceBuffer {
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
    EXPECT_EQ(recorder.lengths, (std::vector<int>{256, 256, 256, 232}));
    EXPECT_EQ(recorder.firstInputs, (std::vector<float>{0.0f, 256.0f, 512.0f, 768.0f}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(recorder.inputTimes[i], 1.0 + 256.0 * static_cast<double>(i) / rate);
        EXPECT_DOUBLE_EQ(recorder.outputTimes[i], 2.0 + 256.0 * static_cast<double>(i) / rate);
    }
    // Each chunk wrote its own stretch of the device buffer, in place.
    EXPECT_EQ(buffer.samples[2][255], 1.0f);
    EXPECT_EQ(buffer.samples[2][256], 2.0f);
    EXPECT_EQ(buffer.samples[2][999], 4.0f);

    CChunkRecorder shortRecorder;
    session.SetAudioCallback(&shortRecorder);
    ASSERT_TRUE(session.ProcessDeviceBuffer(buffer.in.data(), buffer.out.data(), 100, {0.0, 0.0, 0.0}, rate));
    EXPECT_EQ(shortRecorder.lengths, (std::vector<int>{100}));
}

TEST(PortAudioSession, WithoutACallbackOrABufferSizeTheDeviceBufferIsWrittenSilent)
{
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

TEST(PortAudioSession, OpeningAtRateZeroOrWithoutFramesFails)
{
    EXPECT_EQ(CAudioSession::Open(nullptr, nullptr, 2, 2, 256, 0.0), nullptr);
    EXPECT_EQ(CAudioSession::Open(nullptr, nullptr, 2, 2, 0, 48000.0), nullptr);
}

} // namespace
