/*
 * Sends seeded random float blocks through the WavPack encoder and back through the frame decoder,
 * expecting equal bits in lossless mode and a bounded error in lossy mode. SetFormat fixes the
 * longest block an encoder takes, a mode call picks the compression, and Encode writes into a
 * buffer sized by GetMaxEncodedSize. Refusals are answers, not exceptions: the encoder returns 0
 * bytes and the decoder a null pointer. The decoder tests damage a good block in one way at a
 * time, or build one with the library itself, to reach each refusal.
 */
#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "tests/support/dsp/COwnedAudioData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace Vesk::Audio::DSP;
using Vesk::TestSupport::COwnedAudioData;

namespace {

// Test audio in three layers: the samples, one view per channel built on their pointers, and the
// stream set built on the array of views. The members are declared in that order, so they are
// destroyed from the top layer down.
struct Block {
    std::vector<std::vector<float>> channels;
    std::vector<CAudioStream> views;
    std::unique_ptr<CAudioStreams> streams;

    Block(int32_t channelCount, int32_t n, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        channels.assign(static_cast<size_t>(channelCount), std::vector<float>(static_cast<size_t>(n)));
        for (auto& ch : channels)
            for (auto& v : ch)
                v = dist(rng);
        // The samples are in place before their pointers are taken, and all views are added before
        // views.data() is, because a growing vector moves its elements.
        for (auto& ch : channels)
            views.emplace_back(ch.data(), n);
        streams = std::make_unique<CAudioStreams>(views.data(), channelCount);
    }
};

// Encodes into a buffer of the worst-case size and cuts it to the bytes written. A refused block
// comes back as an empty vector, which is why callers check the size or the decoded result.
std::vector<unsigned char> EncodeBlock(WavpackStreamBaseEncoder& encoder, const Block& block, int32_t n)
{
    std::vector<unsigned char> out(static_cast<size_t>(encoder.GetMaxEncodedSize(n)));
    const int32_t bytes = encoder.Encode(*block.streams, out.data(), n);
    out.resize(static_cast<size_t>(bytes));
    return out;
}

// Each call has its own interleave buffer, so nothing carries over from one decode to the next.
// The caller owns the result, which is null when the bytes are refused.
std::unique_ptr<IAudioData> Decode(const std::vector<unsigned char>& bytes)
{
    WavpackInterleaveBuffer buffer;
    return std::unique_ptr<IAudioData>(
        DecodeWavpackFrame(buffer, bytes.data(), static_cast<int32_t>(bytes.size()), &COwnedAudioData::Make));
}

} // namespace

TEST(WavpackStreamEncoderTest, LosslessRoundTripIsBitExact)
{
    // Three channels matter because a WavPack block holds at most two, so such a frame needs more
    // than one block.
    for (int32_t channels : {1, 2, 3}) {
        for (int32_t n : {20, 256, 1024}) {
            WavpackStreamSingleFrameEncoder encoder(channels);
            encoder.SetFormat(1024, 48000.0);
            encoder.SetLosslessMode(3);
            Block block(channels, n, static_cast<unsigned>(channels * 1000 + n));
            const std::vector<unsigned char> bytes = EncodeBlock(encoder, block, n);
            ASSERT_GT(bytes.size(), 0u) << channels << "x" << n;
            ASSERT_EQ(std::memcmp(bytes.data(), "wvpk", 4), 0);
            const auto decoded = Decode(bytes);
            ASSERT_NE(decoded, nullptr) << channels << "x" << n;
            EXPECT_EQ(decoded->GetSampleRate(), 48000.0);
            ASSERT_EQ(decoded->GetSamplesCount(), static_cast<uint64_t>(n));
            ASSERT_EQ(decoded->GetStreams().GetCount(), channels);
            // The bytes are compared, not the float values, so even a change in the sign of a zero
            // would count.
            for (int32_t c = 0; c < channels; ++c)
                EXPECT_EQ(std::memcmp(decoded->GetStreams().GetAt(c).GetSamples(), block.channels[c].data(),
                                      static_cast<size_t>(n) * sizeof(float)),
                          0)
                    << channels << "x" << n << " channel " << c;
        }
    }
}

TEST(WavpackStreamEncoderTest, ConsecutiveBlocksEachDecodeAlone)
{
    WavpackStreamBaseEncoder encoder(2);
    encoder.SetFormat(512, 44100.0);
    encoder.SetLosslessMode(3);
    for (unsigned i = 0; i < 3; ++i) {
        Block block(2, 512, i);
        const auto decoded = Decode(EncodeBlock(encoder, block, 512));
        ASSERT_NE(decoded, nullptr);
        // The last sample of the second channel would show a lost tail or swapped channels.
        EXPECT_EQ(decoded->GetStreams().GetAt(1).GetSamples()[511], block.channels[1][511]);
    }
}

// One encoder whose mode and block length change between blocks: each change replaces the
// configured context, and every block still decodes alone (the lossless ones bit for bit).
TEST(WavpackStreamEncoderTest, ReconfiguredBlocksEachDecodeAlone)
{
    struct Step {
        bool lossless;
        int32_t n;
    };
    WavpackStreamBaseEncoder encoder(2);
    encoder.SetFormat(512, 48000.0);
    unsigned seed = 0;
    // The first three steps change only the mode and the last two only the length, so each kind of
    // change is met alone. The seed rises by one per step and names the step in a failure: 3 is
    // the return to lossless.
    for (const Step step : {Step{true, 512}, Step{false, 512}, Step{true, 512}, Step{true, 100}, Step{true, 20}}) {
        if (step.lossless)
            encoder.SetLosslessMode(3);
        else
            encoder.SetLossyMode(3, 0.5);
        Block block(2, step.n, ++seed);
        const auto decoded = Decode(EncodeBlock(encoder, block, step.n));
        ASSERT_NE(decoded, nullptr) << seed;
        ASSERT_EQ(decoded->GetSamplesCount(), static_cast<uint64_t>(step.n)) << seed;
        // Lossy samples differ from the input by design, so that step is checked for its length
        // only.
        if (step.lossless) {
            EXPECT_EQ(std::memcmp(decoded->GetStreams().GetAt(1).GetSamples(), block.channels[1].data(),
                                  static_cast<size_t>(step.n) * sizeof(float)),
                      0)
                << seed;
        }
    }
}

TEST(WavpackStreamEncoderTest, LossyModeStaysCloseAndIsSmaller)
{
    WavpackStreamBaseEncoder lossless(2), lossy(2);
    lossless.SetFormat(1024, 48000.0);
    lossy.SetFormat(1024, 48000.0);
    lossless.SetLosslessMode(3);
    lossy.SetLossyMode(3, 2.0 / 3.0);
    Block block(2, 1024, 7);
    const auto big = EncodeBlock(lossless, block, 1024);
    const auto small = EncodeBlock(lossy, block, 1024);
    // A refused block has size 0 and would pass the comparison below, so it is ruled out first.
    ASSERT_GT(small.size(), 0u);
    EXPECT_LT(small.size(), big.size());
    const auto decoded = Decode(small);
    ASSERT_NE(decoded, nullptr);
    double worst = 0.0;
    for (int i = 0; i < 1024; ++i)
        worst = std::max<double>(worst, std::fabs(decoded->GetStreams().GetAt(0).GetSamples()[i] - block.channels[0][i]));
    EXPECT_LT(worst, 0.1);
}

TEST(WavpackStreamEncoderTest, ConfigurationValues)
{
    struct MaskCase {
        int32_t channels;
        int32_t mask;
    };
    // From two channels on, the mask has one low bit per channel, 2^3 - 1 = 7 for three, and stops
    // at 18 bits, so 19 channels give the same mask as 18. Mono is the exception: its single bit
    // is 4, not 1.
    for (MaskCase c : {MaskCase{1, 4}, MaskCase{2, 3}, MaskCase{3, 7}, MaskCase{18, 0x3FFFF}, MaskCase{19, 0x3FFFF}})
        EXPECT_EQ(WavpackStreamBaseEncoder::ChannelMask(c.channels), c.mask) << c.channels;

    WavpackStreamBaseEncoder encoder(2);
    // Blocks below 50 samples are counted as 50, which leaves room for overhead that does not
    // shrink with the block: 20 samples give 1824 bytes, 1000 give 17024.
    EXPECT_EQ(encoder.GetMaxEncodedSize(20), 50 * 2 * 8 + 1024);
    EXPECT_EQ(encoder.GetMaxEncodedSize(1000), 1000 * 2 * 8 + 1024);
    // The second argument runs against the bitrate: 1.0 gives 2 and 0.0 gives 24. The first one
    // picks the last flag.
    encoder.SetLossyMode(3, 1.0);
    EXPECT_EQ(encoder.GetConfiguration().bitrate, 2.0f);
    EXPECT_EQ(encoder.GetConfiguration().flags, 0x2000000 | 0x8 | 0x1000);
    encoder.SetLossyMode(0, 0.0);
    EXPECT_EQ(encoder.GetConfiguration().bitrate, 24.0f); // 22 + 2 clamped to 24
    EXPECT_EQ(encoder.GetConfiguration().flags, 0x2000000 | 0x8 | 0x200);
    // Going back to lossless must clear both the 0x8 flag and the bitrate left by the lossy mode.
    encoder.SetLosslessMode(2);
    EXPECT_EQ(encoder.GetConfiguration().flags, 0x2000000 | 0x800);
    EXPECT_EQ(encoder.GetConfiguration().bitrate, 0.0f);
}

TEST(WavpackStreamEncoderTest, RefusedBlocksAnswerZero)
{
    // WavPack refuses blocks above 8000 samples; the sender then sends raw audio.
    WavpackStreamBaseEncoder tooLong(1);
    tooLong.SetFormat(8192, 48000.0);
    Block big(1, 8192, 1);
    std::vector<unsigned char> out(static_cast<size_t>(tooLong.GetMaxEncodedSize(8192)));
    EXPECT_EQ(tooLong.Encode(*big.streams, out.data(), 8192), 0);
    EXPECT_FALSE(tooLong.IsReady());

    // A block longer than SetFormat sized is refused rather than overrunning the buffer.
    WavpackStreamBaseEncoder encoder(2);
    encoder.SetFormat(64, 48000.0);
    Block block(2, 128, 2);
    // There is room for all 128 samples, so the refusal comes from the 64 given to SetFormat and
    // not from the buffer.
    std::vector<unsigned char> room(static_cast<size_t>(encoder.GetMaxEncodedSize(128)));
    EXPECT_EQ(encoder.Encode(*block.streams, room.data(), 128), 0);
    // The refusal leaves the encoder usable: a block that fits is still encoded.
    EXPECT_GT(encoder.Encode(*block.streams, room.data(), 64), 0);
    EXPECT_EQ(encoder.Encode(*block.streams, nullptr, 64), 0);
}

TEST(WavpackStreamDecoderTest, RefusesMalformedAndHostileBlocks)
{
    WavpackStreamBaseEncoder encoder(2);
    encoder.SetFormat(256, 48000.0);
    Block block(2, 256, 3);
    const std::vector<unsigned char> good = EncodeBlock(encoder, block, 256);
    // The copies below take up to 32 bytes, the size of a WavPack header, from this block.
    ASSERT_GT(good.size(), 32u);

    std::vector<std::vector<unsigned char>> bad;
    bad.push_back({});
    bad.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 16)); // cut header
    bad.push_back(std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2));
    std::mt19937 rng(5);
    std::vector<unsigned char> noise(4096);
    for (auto& b : noise)
        b = static_cast<unsigned char>(rng());
    bad.push_back(noise);
    std::vector<unsigned char> headerNoise = noise;
    // The genuine header gets the noise past the check of the mark, while its declared size is
    // still that of the good block.
    std::memcpy(headerNoise.data(), good.data(), 32);
    bad.push_back(headerNoise);
    // Short blocks with and without the "wvpk" mark: the library would read past them.
    bad.push_back({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D});
    // One byte short of a whole header.
    bad.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 31));
    // A whole block followed by a stray byte, and one whose declared size runs past the end.
    std::vector<unsigned char> trailing = good;
    trailing.push_back(0);
    bad.push_back(trailing);
    std::vector<unsigned char> oversized = good;
    // The size field at byte 4 counts the block without its first 8 bytes, so good.size() - 8 is
    // the true value and the extra 64 points past the end.
    const uint32_t longer = static_cast<uint32_t>(good.size() - 8 + 64);
    std::memcpy(oversized.data() + 4, &longer, 4);
    bad.push_back(oversized);
    // A block without its mark, otherwise intact.
    std::vector<unsigned char> unmarked = good;
    unmarked[0] = 'W';
    bad.push_back(unmarked);
    // A header that declares far more samples than the sender can pack.
    std::vector<unsigned char> huge = good;
    const uint32_t manySamples = 0x7FFFFFFF;
    // Byte 20 holds the block's sample count. The mark and the declared size stay right, so only a
    // check of the count can refuse this one.
    std::memcpy(huge.data() + 20, &manySamples, 4);
    bad.push_back(huge);

    // One buffer serves all the blocks, so a refused block must not disturb the decoding of the
    // next.
    WavpackInterleaveBuffer buffer;
    for (size_t i = 0; i < bad.size(); ++i) {
        IAudioData* data = DecodeWavpackFrame(buffer, bad[i].empty() ? nullptr : bad[i].data(),
                                              static_cast<int32_t>(bad[i].size()), &COwnedAudioData::Make);
        // The framing checks refuse all but the last, whose sample count the decoder refuses.
        EXPECT_EQ(data, nullptr) << i;
        // Deleting null does nothing; this frees the data if the expectation above has failed,
        // since the loop goes on.
        delete data;
    }
}

// Packs 16-bit samples with the library directly, as a well-formed block whose only fault for this
// decoder is that it does not hold floats.
TEST(WavpackStreamDecoderTest, RefusesIntegerAudio)
{
    std::vector<unsigned char> bytes;
    auto collect = [](void* id, void* data, int32_t count) -> int {
        auto* out = static_cast<std::vector<unsigned char>*>(id);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + count);
        // WavPack takes a nonzero answer as a successful write.
        return 1;
    };
    WavpackContext* context = WavpackOpenFileOutput(collect, &bytes, nullptr);
    WavpackConfig config{};
    config.bits_per_sample = 16;
    config.bytes_per_sample = 2;
    config.num_channels = 1;
    config.channel_mask = 4;
    config.sample_rate = 48000;
    config.block_samples = 100;
    std::vector<int32_t> samples(100, 1000);
    // The calls depend on each other in this order, and the chain stops at the first that fails.
    // The flush writes out what is still held back.
    const bool packed = WavpackSetConfiguration64(context, &config, -1, nullptr) && WavpackPackInit(context) &&
                        WavpackPackSamples(context, samples.data(), 100) && WavpackFlushSamples(context);
    // Closed before the assertions, which leave the test on failure and would otherwise leak the
    // context.
    WavpackCloseFile(context);
    ASSERT_TRUE(packed);
    // Without this, an empty buffer would be refused as well and the last check would prove
    // nothing.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Decode(bytes), nullptr);
}
