// The receiver's decoder under drift compensation at equal rates: samples are copied unchanged
// while the correction is exactly 1, resampled while it is not, and the stream goes on without
// a jump where the path changes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/core/serialization/CMemDataObject.h"
#include "product/mixer/net/CLinkStreamDecoder.h"
#include "tests/support/mixer/CLinkTestPeer.h"

using namespace Vesk::Audio::IO::TCPIO;
using Vesk::TestSupport::AddAudio;
using Vesk::TestSupport::LinkMessage;

namespace {

constexpr double kRate = 48000.0;
constexpr int kPacket = 256;

float Tone(int64_t k)
{
    return float(0.5 * std::sin(2.0 * std::numbers::pi * 200.0 * double(k) / kRate + 0.3));
}

// Streams packets of the tone with the given correction per packet and reads back all of it.
std::vector<float> Decode(const std::vector<double>& corrections)
{
    AudioReceiveState state(0);
    state.Allocate(1, 1 << 16);
    state.Reset(kRate);
    CLinkStreamDecoder decoder(state, kRate);
    decoder.SetDriftCompensation(true);
    int64_t sent = 0;
    for (const double correction : corrections) {
        auto audio = std::make_unique<Vesk::Audio::CAudioData>();
        audio->SetSampleRate(kRate);
        audio->SetSamplesCount(kPacket);
        audio->SetChannelsCount(1);
        EXPECT_TRUE(audio->AllocateSeparate());
        for (int k = 0; k < kPacket; ++k)
            audio->GetStream(0).GetSamplesForWriting()[k] = Tone(sent + k);
        sent += kPacket;
        Vesk::Serialization::CMemDataObject message = LinkMessage("Stream");
        AddAudio(message, *audio, false);
        decoder.SetDriftCorrection(correction);
        Vesk::System::CPreciseCPUWatch watch;
        watch.Start();
        EXPECT_EQ(decoder.Write(message, watch), CLinkStreamDecoder::Result::kWritten);
        EXPECT_EQ(decoder.IsCopying(), correction == 1.0);
    }
    std::vector<float> out(size_t(state.GetBufferedCount()));
    const CChannel channel{out.data(), 1};
    int available = 0;
    EXPECT_TRUE(state.Read({&channel, 1, int(out.size()), nullptr}, true, &available));
    return out;
}

// The output position where input sample k appears, or -1.
int64_t Delay(const std::vector<float>& out, int64_t from, int64_t k)
{
    for (int64_t d = 0; d < 1024 && from + d < int64_t(out.size()); ++d)
        if (out[size_t(from + d)] == Tone(k) && out[size_t(from + d + 1)] == Tone(k + 1))
            return from + d - k;
    return -1;
}

TEST(CLinkStreamDecoder, DriftCompensationCopiesUntilADriftIsCorrectedAndSwitchesWithoutAJump)
{
    std::vector<double> corrections(30, 1.0);
    for (size_t i = 10; i < 20; ++i)
        corrections[i] = 1.0002;
    const std::vector<float> out = Decode(corrections);
    ASSERT_GE(out.size(), size_t(30 * kPacket - 1));

    // Copied unchanged, at a delay of the resampler's latency, before the correction...
    const int64_t delay = Delay(out, 0, 1);
    ASSERT_GE(delay, 0);
    for (int64_t k = 0; k + delay < 10 * kPacket; ++k)
        ASSERT_EQ(out[size_t(k + delay)], Tone(k)) << "sample " << k;
    // ...and again after it, after the crossfade (which starts where the resampled part ended, a
    // sample later at most), at most a sample later.
    const int64_t from = 20 * kPacket + CLinkStreamDecoder::kCrossfadeSamples + 1;
    const int64_t later = Delay(out, from - 4, from - delay);
    ASSERT_GE(later, delay);
    EXPECT_LE(later, delay + 1);
    for (int64_t p = from; p < int64_t(out.size()) - 1; ++p)
        ASSERT_EQ(out[size_t(p)], Tone(p - later)) << "position " << p;

    // Nowhere a step larger than the tone's own (plus a little for the resampler's ripple).
    const double toneStep = 0.5 * 2.0 * std::numbers::pi * 200.0 / kRate;
    for (int64_t p = delay + 1; p < int64_t(out.size()); ++p)
        ASSERT_LE(std::fabs(out[size_t(p)] - out[size_t(p - 1)]), 1.2 * toneStep) << "position " << p;
}

} // namespace
