#include "audio/dsp/core/CResampler.h"

#include <samplerate.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CEmptyStreams.h"

using namespace Vesk::Audio::DSP;

namespace {

struct Channels {
    Channels(int count, int n)
        : data(static_cast<size_t>(count), std::vector<float>(static_cast<size_t>(n), 0.0f)),
          views(new CAudioStream[static_cast<size_t>(count)]), streams(views, count, true)
    {
        for (int c = 0; c < count; ++c)
            views[c].SetSamples(data[static_cast<size_t>(c)].data(), n);
    }
    std::vector<std::vector<float>> data;
    CAudioStream* views;
    CAudioStreams streams;
};

float Tone(int c, long t)
{
    return 0.5f * std::sin(0.01f * static_cast<float>(t) * static_cast<float>(c + 1));
}

struct ScopedResampler {
    ScopedResampler(int channels, int quality) { InitResampler(r, channels, quality); }
    ~ScopedResampler() { FreeResampler(r); }
    CResampler r;
};

} // namespace

TEST(CResamplerTest, QualitySelectsTheConverter)
{
    EXPECT_EQ(ResamplerConverterType(0), SRC_SINC_FASTEST);
    EXPECT_EQ(ResamplerConverterType(1), SRC_SINC_MEDIUM_QUALITY);
    EXPECT_EQ(ResamplerConverterType(2), SRC_SINC_BEST_QUALITY);
    EXPECT_EQ(ResamplerConverterType(7), SRC_SINC_MEDIUM_QUALITY);
    EXPECT_EQ(ResamplerConverterType(-1), SRC_SINC_MEDIUM_QUALITY);

    ScopedResampler s(3, 2);
    EXPECT_EQ(GetResamplerQuality(s.r), 2);
    EXPECT_EQ(GetResamplerChannelsCount(s.r), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_NE(s.r.converters[c], nullptr);
    InitResampler(s.r, 1, 0); // again: the old converters are released (ASan would report a leak)
    EXPECT_EQ(GetResamplerChannelsCount(s.r), 1);
    EXPECT_EQ(GetResamplerQuality(s.r), 0);
}

// Without channels the resampler only counts frames and carries the fraction over.
TEST(CResamplerTest, CountsFramesWithoutChannels)
{
    ScopedResampler s(0, 1);
    Channels in(1, 512);
    EXPECT_EQ(ProcessResampler(s.r, &in.streams, nullptr, 512, 0.5), 256);
    const int expected[] = {7, 8, 7, 8, 7, 8};
    for (int e : expected)
        EXPECT_EQ(ProcessResampler(s.r, nullptr, nullptr, 10, 0.75), e);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ProcessResampler(s.r, nullptr, nullptr, 64, 1.0), 64); // ratio 1: no drift
    long total = 0;
    for (int i = 0; i < 300; ++i)
        total += ProcessResampler(s.r, nullptr, nullptr, 64, 44100.0 / 48000.0);
    EXPECT_NEAR(static_cast<double>(total), 300 * 64 * 44100.0 / 48000.0, 1.0);
    // A ratio that is not a number counts nothing instead of converting garbage.
    EXPECT_EQ(ProcessResampler(s.r, nullptr, nullptr, 64, std::nan("")), 0);
}

// Streaming conversion of every quality and the ratios the users need: the frames produced
// stay within the announced room, add up to n x ratio minus the converter's delay, and the
// signal arrives intact (a low tone survives any of these ratios). At ratio 1 the output is the
// input itself, shifted by the measured latency.
TEST(CResamplerTest, ConvertsStreams)
{
    const double ratios[] = {1.0, 2.0, 4.0, 0.5, 0.25, 44100.0 / 48000.0, 48000.0 / 44100.0};
    for (int quality : {0, 1, 2}) {
        for (double ratio : ratios) {
            SCOPED_TRACE(testing::Message() << "quality " << quality << " ratio " << ratio);
            ScopedResampler s(2, quality);
            const double latency = MeasureResamplerLatency(s.r, ratio);
            ASSERT_GE(latency, 0.0);
            const int n = 64;
            const int room = static_cast<int>(std::ceil(n * ratio));
            std::vector<float> produced[2];
            long t = 0;
            for (int b = 0; b < 200; ++b) {
                Channels in(2, n), out(2, room);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        in.data[static_cast<size_t>(c)][static_cast<size_t>(i)] = Tone(c, t + i);
                const int frames = ProcessResampler(s.r, &in.streams, &out.streams, n, ratio);
                ASSERT_GE(frames, 0);
                ASSERT_LE(frames, room);
                for (int c = 0; c < 2; ++c)
                    produced[c].insert(produced[c].end(), out.data[static_cast<size_t>(c)].begin(),
                                       out.data[static_cast<size_t>(c)].begin() + frames);
                t += n;
            }
            const double wanted = static_cast<double>(t) * ratio;
            // The measurement primed the converters with latency frames of silence; they hold
            // back up to a filter length of frames at any time.
            EXPECT_LE(static_cast<double>(produced[0].size()), wanted + latency + 1.0);
            EXPECT_GE(static_cast<double>(produced[0].size()), wanted - 4096.0 * std::max(1.0, ratio));
            const long shift = std::lround(latency);
            double worst = 0.0;
            for (int c = 0; c < 2; ++c)
                for (size_t j = static_cast<size_t>(shift) + 200; j < produced[c].size(); ++j) {
                    const double source = (static_cast<double>(j) - latency) / ratio;
                    const float want = 0.5f * std::sin(0.01f * static_cast<float>(source) * static_cast<float>(c + 1));
                    worst = std::max(worst, std::fabs(static_cast<double>(produced[c][j] - want)));
                }
            EXPECT_LT(worst, ratio == 1.0 ? 1e-4 : 2e-3);
        }
    }
}

TEST(CResamplerTest, ConvertsBuffers)
{
    ScopedResampler s(2, 1);
    std::vector<float> in0(256, 0.25f), in1(256, -0.25f), out0(600), out1(600);
    const float* ins[] = {in0.data(), in1.data()};
    float* outs[] = {out0.data(), out1.data()};
    long total = 0;
    for (int b = 0; b < 20; ++b) {
        const int frames = ProcessResamplerBuffers(s.r, ins, outs, 256, 600, 2.0);
        ASSERT_LE(frames, 600);
        total += frames;
    }
    EXPECT_GT(total, 20 * 512 - 4096);
    EXPECT_NEAR(out0[100], 0.25f, 1e-3);
    EXPECT_NEAR(out1[100], -0.25f, 1e-3);

    // A channel whose converter could not be created fails alone.
    src_delete(s.r.converters[1]);
    s.r.converters[1] = nullptr;
    EXPECT_GT(ProcessResamplerBuffers(s.r, ins, outs, 256, 600, 2.0), 0);
    src_delete(s.r.converters[0]);
    s.r.converters[0] = nullptr;
    EXPECT_EQ(ProcessResamplerBuffers(s.r, ins, outs, 256, 600, 2.0), 0);
    EXPECT_EQ(MeasureResamplerLatency(s.r, 2.0), -1.0);
}

TEST(CResamplerTest, LatencyMeasurement)
{
    struct Chunks {
        double ratio;
        int chunk;
        int capacity;
    };
    const Chunks chunks[] = {{4.0, 4, 16}, {0.25, 4, 1}, {1000.0, 256, 1024}, {1.0, 1, 1}, {2.0, 2, 4}};
    for (const Chunks& k : chunks) {
        int chunk = 0, capacity = 0;
        GetResamplerLatencyChunks(k.ratio, chunk, capacity);
        EXPECT_EQ(chunk, k.chunk) << k.ratio;
        EXPECT_EQ(capacity, k.capacity) << k.ratio;
    }

    ScopedResampler none(0, 1);
    none.r.fractionalPosition = 0.5;
    EXPECT_EQ(MeasureResamplerLatency(none.r, 2.0), 0.0);
    EXPECT_EQ(none.r.fractionalPosition, 0.0);

    for (int quality : {0, 1, 2}) {
        ScopedResampler s(2, quality);
        const double up = MeasureResamplerLatency(s.r, 2.0);
        EXPECT_GT(up, 0.0) << quality;
        ScopedResampler t(1, quality);
        EXPECT_GE(MeasureResamplerLatency(t.r, 0.5), 0.0) << quality;
        // Outside what the converters accept, and ratios that are not rates at all.
        EXPECT_EQ(MeasureResamplerLatency(t.r, 1000.0), -1.0);
        EXPECT_EQ(MeasureResamplerLatency(t.r, 0.0), -1.0);
        EXPECT_EQ(MeasureResamplerLatency(t.r, std::nan("")), -1.0);
    }
}

// Streams libsamplerate cannot take (not contiguous, shorter than the block) are skipped:
// nothing is read past their samples.
TEST(CResamplerTest, UnusableStreamsAreSkipped)
{
    ScopedResampler s(2, 0);
    CEmptyStreams silent(2, 64); // one shared sample, stride 0
    Channels out(2, 128);
    EXPECT_EQ(ProcessResampler(s.r, &silent, &out.streams, 64, 2.0), 0);
    Channels shortIn(2, 32);
    EXPECT_EQ(ProcessResampler(s.r, &shortIn.streams, &out.streams, 64, 2.0), 0);
    // Output room is limited to the output stream's length.
    Channels in(2, 64), shortOut(2, 10);
    for (int b = 0; b < 20; ++b)
        ASSERT_LE(ProcessResampler(s.r, &in.streams, &shortOut.streams, 64, 2.0), 10);
}
