/*
 * Checks that audio data survives being written to a data object and read back, and that the
 * reader answers null to objects it cannot honour. Helpers build sources with one shared buffer or
 * one buffer per channel. Tests write them out, look at the stored keys or change them, then read
 * the object again and compare sample by sample through each channel's stride. The reader hands
 * back a raw pointer that the caller owns, hence the unique_ptr around its results. An optional
 * reference supplies what an incremental object leaves out, and optional limits cap what an object
 * may claim.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/allocation/CHeapPeak.h"

namespace {

using Vesk::Audio::CAudioData;
using Vesk::Audio::ReadAudioData;
using Vesk::Audio::WriteAudioData;
using Vesk::Serialization::CMemDataObject;

// Stays below 1000, the step between channels in Value, so that no two samples of one object are
// equal.
constexpr int32_t kCount = 100;

// Gives each channel and position its own number: Value(1, 5) is 1005 * 0.001 = 1.005. Swapped
// channels show up as a difference of about 1.0, and a slip of one sample as about 0.001.
float Value(int32_t channel, int32_t k)
{
    return static_cast<float>(channel * 1000 + k) * 0.001f;
}

// Channel c at offset c of one buffer, increment = channels; channel 0 owns it.
std::unique_ptr<CAudioData> MakeInterleaved(int32_t channels, int32_t count, bool silent = false)
{
    // The rate, the count and the channels are set before the streams are touched, because
    // GetStream(c) needs the channel to exist.
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(48000.0);
    data->SetSamplesCount(static_cast<uint64_t>(count));
    data->SetChannelsCount(channels);
    // One allocation serves all channels: for 2 channels of 100 samples it is 200 floats, with
    // frame k at 2k and 2k + 1. Ownership goes to channel 0 below, so nothing here deletes it.
    auto* buffer = new float[static_cast<size_t>(count * channels)];
    for (int32_t k = 0; k < count; ++k)
        for (int32_t c = 0; c < channels; ++c)
            buffer[k * channels + c] = Value(c, k);
    for (int32_t c = 0; c < channels; ++c) {
        // Exactly one stream may own the buffer; a second owner would free it twice. The arguments
        // after the count are offset, increment and ownership.
        data->GetStream(c).SetSamples(buffer, count, c, channels, c == 0);
        // The buffer already holds non-zero values at this point, so zeros seen after a silent
        // round trip cannot be the numbers filled in above.
        if (silent)
            data->GetStream(c).SetSilent(true);
    }
    return data;
}

// Gives each channel its own buffer through AllocateSeparate, then fills it with consecutive
// samples. The rate differs from MakeInterleaved's.
std::unique_ptr<CAudioData> MakeSeparate(int32_t channels, int32_t count)
{
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(44100.0);
    data->SetSamplesCount(static_cast<uint64_t>(count));
    data->SetChannelsCount(channels);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_TRUE(data->AllocateSeparate());
    for (int32_t c = 0; c < channels; ++c)
        for (int32_t k = 0; k < count; ++k)
            data->GetStream(c).GetBuffer()[k] = Value(c, k);
    return data;
}

// Asks for the stored size in bytes by passing no destination. A failed query gives 0, so a
// missing block and an empty one look alike here.
size_t DataSize(const CMemDataObject& stream, const char* name)
{
    size_t size = 0;
    return stream.ReadDataInto(name, nullptr, size) ? size : 0;
}

// Compares by logical position, multiplying k by each side's own stride, so the two sides may be
// laid out differently. Exact equality is right because samples are stored as raw floats, not
// recomputed. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectSameSamples(const Vesk::Audio::DSP::IAudioData& a, const Vesk::Audio::DSP::IAudioData& b)
{
    // Both counts must match first, since the loops below take their bounds from a and would
    // otherwise index past b.
    ASSERT_EQ(a.GetStreams().GetCount(), b.GetStreams().GetCount());
    ASSERT_EQ(a.GetSamplesCount(), b.GetSamplesCount());
    for (int c = 0; c < a.GetStreams().GetCount(); ++c) {
        const auto& x = a.GetStreams().GetAt(c);
        const auto& y = b.GetStreams().GetAt(c);
        for (int32_t k = 0; k < static_cast<int32_t>(a.GetSamplesCount()); ++k)
            ASSERT_EQ(x.GetSamples()[k * x.GetStride()], y.GetSamples()[k * y.GetStride()]) << c << " " << k;
    }
}

TEST(AudioDataSerializationTest, InterleavedStereoRoundTripsAsOneSharedBuffer)
{
    const auto data = MakeInterleaved(2, kCount);
    CMemDataObject stream;
    ASSERT_TRUE(WriteAudioData(stream, *data));
    // Starts at the opposite of the expected value, so a read that reports success without storing
    // anything is noticed.
    bool interleaved = false;
    ASSERT_TRUE(stream.ReadBool("interleaved", interleaved));
    EXPECT_TRUE(interleaved);
    // Both channels lie in the single block: 2 * 100 floats of 4 bytes are 800 bytes.
    EXPECT_EQ(DataSize(stream, "samples"), 2u * kCount * 4);
    int32_t increment = 0, offset = -1;
    ASSERT_TRUE(stream.ReadInt("audioChannel1Increment", increment));
    ASSERT_TRUE(stream.ReadInt("audioChannel1Offset", offset));
    EXPECT_EQ(increment, 2);
    EXPECT_EQ(offset, 1);
    EXPECT_FALSE(stream.HasValue("audioChannel0Samples"));

    std::unique_ptr<CAudioData> read(ReadAudioData(stream));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSampleRate(), 48000.0);
    // Mirrors the ownership of the source: channel 0 frees the buffer and channel 1 merely points
    // into it. GetBuffer gives the start of the buffer without the offset, which is why both
    // channels return the same address.
    EXPECT_TRUE(read->GetStream(0).OwnsSamples());
    EXPECT_FALSE(read->GetStream(1).OwnsSamples());
    EXPECT_EQ(read->GetStream(1).GetBuffer(), read->GetStream(0).GetBuffer());
    ExpectSameSamples(*data, *read);

    // A copy shares its own buffer, not the source's: it outlives the source.
    auto copy = std::make_unique<CAudioData>(*read);
    // The source has to go before the comparison: if the copy still pointed into the source's
    // buffer, the next line would read freed memory.
    read.reset();
    ExpectSameSamples(*data, *copy);
}

// Presets and host state keep audio data in XML documents (byte blocks as text).
TEST(AudioDataSerializationTest, RoundTripsThroughXml)
{
    // Covers both layouts in one loop, with different channel counts and an odd length of 99
    // samples for the separate one. The list elements are const, so they are bound by reference; a
    // unique_ptr could not be copied out.
    for (const auto& data : {MakeInterleaved(2, kCount), MakeSeparate(3, kCount - 1)}) {
        Vesk::Serialization::CXmlDataObject document;
        ASSERT_TRUE(WriteAudioData(document, *data));
        std::unique_ptr<CAudioData> read(ReadAudioData(document));
        ASSERT_NE(read, nullptr);
        ExpectSameSamples(*data, *read);
    }
}

TEST(AudioDataSerializationTest, SeparateMonoBuffersRoundTrip)
{
    const auto data = MakeSeparate(2, kCount);
    CMemDataObject stream;
    ASSERT_TRUE(WriteAudioData(stream, *data));
    bool interleaved = true;
    ASSERT_TRUE(stream.ReadBool("interleaved", interleaved));
    EXPECT_FALSE(interleaved);
    // Each channel has its own block here, 100 floats or 400 bytes.
    EXPECT_EQ(DataSize(stream, "audioChannel1Samples"), kCount * 4u);
    std::unique_ptr<CAudioData> read(ReadAudioData(stream));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetStream(1).OwnsSamples());
    ExpectSameSamples(*data, *read);

    // One mono channel with increment 1 counts as interleaved.
    const auto mono = MakeSeparate(1, kCount);
    CMemDataObject monoStream;
    ASSERT_TRUE(WriteAudioData(monoStream, *mono));
    // The flag still holds false from the stereo read above, so true can only come from this
    // object.
    ASSERT_TRUE(monoStream.ReadBool("interleaved", interleaved));
    EXPECT_TRUE(interleaved);
}

TEST(AudioDataSerializationTest, SilentInterleavedWritesOnlyItsLength)
{
    const auto data = MakeInterleaved(2, kCount, true);
    CMemDataObject stream;
    ASSERT_TRUE(WriteAudioData(stream, *data));
    EXPECT_FALSE(stream.HasValue("samples"));
    int64_t length = 0;
    ASSERT_TRUE(stream.ReadInt64("interleavedDataLength", length));
    // The length counts floats of the whole shared buffer, not samples per channel: 2 * 100 = 200.
    EXPECT_EQ(length, 2 * kCount);
    // Silence must come out the same with and without a reference; when there is one, its samples
    // must not replace the zeros.
    const CAudioData* references[] = {nullptr, data.get()};
    for (const CAudioData* reference : references) {
        std::unique_ptr<CAudioData> read(ReadAudioData(stream, reference));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->GetStream(0).IsSilent());
        // Walks the raw buffer over all 200 floats, which covers both channels at once.
        for (int32_t k = 0; k < 2 * kCount; ++k)
            ASSERT_EQ(read->GetStream(0).GetBuffer()[k], 0.0f);
    }
}

TEST(AudioDataSerializationTest, EmptyHeadersGiveChannelsWithoutSamples)
{
    // Zero channels with 10 samples, then 3 channels with zero samples. Neither object has an
    // "interleaved" key, and that is accepted because there are no samples to lay out; with
    // samples present, the same gap gives null in MalformedObjectsGiveNull.
    for (const auto& [channels, count] : {std::pair{0, 10}, std::pair{3, 0}}) {
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteInt("channelsCount", channels));
        ASSERT_TRUE(stream.WriteInt64("samplesCount", count));
        ASSERT_TRUE(stream.WriteDouble("sampleRate", 8000.0));
        std::unique_ptr<CAudioData> read(ReadAudioData(stream));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetChannelsCount(), channels);
        for (int32_t c = 0; c < channels; ++c)
            EXPECT_EQ(read->GetStream(c).GetSamples(), nullptr);
    }
}

TEST(AudioDataSerializationTest, IncrementalRateOnlyCopiesTheReference)
{
    for (const auto& reference : {MakeInterleaved(2, kCount), MakeSeparate(2, kCount)}) {
        CMemDataObject stream;
        // The flag makes missing values legal: the channels, the count and the samples are then
        // taken from the reference, and only the rate comes from the object.
        stream.m_incremental = true;
        ASSERT_TRUE(stream.WriteDouble("sampleRate", 96000.0));
        std::unique_ptr<CAudioData> read(ReadAudioData(stream, reference.get()));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetSampleRate(), 96000.0);
        ExpectSameSamples(*reference, *read);
        // The samples are equal but the buffers differ, so the result does not depend on the
        // reference staying alive.
        EXPECT_NE(read->GetStream(0).GetBuffer(), reference->GetStream(0).GetBuffer());
    }
}

// Objects a peer, a preset or a host could hand us: each gives null, never a read outside the
// buffers (the suite runs under ASan).
TEST(AudioDataSerializationTest, MalformedObjectsGiveNull)
{
    using Edit = std::function<void(CMemDataObject&)>;
    // One way to spoil a valid object: the flag picks the layout to start from, and edit removes
    // or overwrites stored values before the read.
    struct Case {
        const char* name;
        bool interleaved;
        Edit edit;
    };
    // One more than the largest int32_t, 2147483647. It must stay const with a constant
    // initializer, because the "huge silent length" lambda uses it without capturing it.
    const int64_t big = int64_t{1} << 31;
    // The numbers follow from 2 channels of 100 samples, 200 floats when interleaved. Offset 2
    // with increment 2 puts the last sample at 2 + 99 * 2 = 200, one past the end. A count of 101
    // moves channel 0's last sample to 200 as well. A silent length of 100 is too short because
    // channel 1 ends at index 199. The huge separate case claims 2^31 - 1 samples at increment 2,
    // with no sample bytes needed to back a silent channel.
    const std::vector<Case> cases = {
        {"no channel count", true, [](CMemDataObject& s) { s.RemoveValue("channelsCount"); }},
        {"no samples count", false, [](CMemDataObject& s) { s.RemoveValue("samplesCount"); }},
        {"no rate", true, [](CMemDataObject& s) { s.RemoveValue("sampleRate"); }},
        {"65 channels", true, [](CMemDataObject& s) { (void)s.WriteInt("channelsCount", 65); }},
        {"negative channels", true, [](CMemDataObject& s) { (void)s.WriteInt("channelsCount", -1); }},
        {"negative count", false, [](CMemDataObject& s) { (void)s.WriteInt64("samplesCount", -5); }},
        {"2^31 samples", true, [big](CMemDataObject& s) { (void)s.WriteInt64("samplesCount", big); }},
        {"count beyond the samples", true, [](CMemDataObject& s) { (void)s.WriteInt64("samplesCount", kCount + 1); }},
        {"count beyond separate samples", false, [](CMemDataObject& s) { (void)s.WriteInt64("samplesCount", kCount + 1); }},
        {"NaN rate", true,
         [](CMemDataObject& s) { (void)s.WriteDouble("sampleRate", std::numeric_limits<double>::quiet_NaN()); }},
        {"no layout", true, [](CMemDataObject& s) { s.RemoveValue("interleaved"); }},
        {"no interleaved samples", true, [](CMemDataObject& s) { s.RemoveValue("samples"); }},
        {"short interleaved samples", true,
         [](CMemDataObject& s) { (void)s.WriteData("samples", std::vector<float>(kCount).data(), kCount * 4); }},
        {"offset out of the buffer", true, [](CMemDataObject& s) { (void)s.WriteInt("audioChannel1Offset", 2); }},
        {"negative offset", true, [](CMemDataObject& s) { (void)s.WriteInt("audioChannel0Offset", -1); }},
        {"no offset", true, [](CMemDataObject& s) { s.RemoveValue("audioChannel1Offset"); }},
        {"increment too large", true, [](CMemDataObject& s) { (void)s.WriteInt("audioChannel1Increment", 3); }},
        {"increment 65", false, [](CMemDataObject& s) { (void)s.WriteInt("audioChannel1Increment", 65); }},
        {"negative increment", false, [](CMemDataObject& s) { (void)s.WriteInt("audioChannel0Increment", -1); }},
        {"no increment", false, [](CMemDataObject& s) { s.RemoveValue("audioChannel1Increment"); }},
        {"strided separate samples", false, [](CMemDataObject& s) { (void)s.WriteInt("audioChannel0Increment", 2); }},
        {"short separate samples", false,
         [](CMemDataObject& s) { (void)s.WriteData("audioChannel1Samples", std::vector<float>(kCount).data(), 4); }},
        {"no separate samples", false, [](CMemDataObject& s) { s.RemoveValue("audioChannel0Samples"); }},
        {"huge silent length", true,
         [](CMemDataObject& s) {
             (void)s.WriteBool("silent", true);
             (void)s.WriteInt64("interleavedDataLength", big * 64);
         }},
        {"negative silent length", true,
         [](CMemDataObject& s) {
             (void)s.WriteBool("silent", true);
             (void)s.WriteInt64("interleavedDataLength", -8);
         }},
        {"silent length below the offsets", true,
         [](CMemDataObject& s) {
             (void)s.WriteBool("silent", true);
             (void)s.WriteInt64("interleavedDataLength", kCount);
         }},
        {"huge silent separate channels", false,
         [](CMemDataObject& s) {
             (void)s.WriteInt64("samplesCount", (int64_t{1} << 31) - 1);
             (void)s.WriteInt("audioChannel0Increment", 2);
             (void)s.WriteBool("audioChannel0Silent", true);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new source and object, so that an edit cannot carry over into the next
        // case.
        const auto data = c.interleaved ? MakeInterleaved(2, kCount) : MakeSeparate(2, kCount);
        CMemDataObject stream;
        ASSERT_TRUE(WriteAudioData(stream, *data));
        c.edit(stream);
        std::unique_ptr<CAudioData> read(ReadAudioData(stream));
        // EXPECT keeps the loop going after a failure, and the name tells which case it was.
        EXPECT_EQ(read, nullptr) << c.name;
    }
}

TEST(AudioDataSerializationTest, IncrementalReadNeedsAReferenceForMissingChannels)
{
    // The reference has one channel while the object asks for two, so channel 1 is described by
    // neither of them.
    const auto reference = MakeSeparate(1, kCount);
    CMemDataObject stream;
    stream.m_incremental = true;
    ASSERT_TRUE(stream.WriteInt("channelsCount", 2));
    ASSERT_TRUE(stream.WriteBool("interleaved", false));
    std::unique_ptr<CAudioData> read(ReadAudioData(stream, reference.get()));
    EXPECT_EQ(read, nullptr);
    // The same object without its incremental flag lacks required values.
    stream.m_incremental = false;
    read.reset(ReadAudioData(stream, reference.get()));
    EXPECT_EQ(read, nullptr);
}

} // namespace

namespace {

// An interleaved object written by hand: count samples per channel, the shared buffer, and per
// channel its offset and increment.
CMemDataObject InterleavedObject(int64_t count, const std::vector<float>& buffer, const std::vector<std::pair<int, int>>& layout)
{
    // Nothing checks that the layout fits the buffer, so callers can build objects that must be
    // refused. Each pair in layout is offset first, then increment.
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteInt("channelsCount", static_cast<int32_t>(layout.size())));
    EXPECT_TRUE(stream.WriteInt64("samplesCount", count));
    EXPECT_TRUE(stream.WriteDouble("sampleRate", 48000.0));
    EXPECT_TRUE(stream.WriteBool("interleaved", true));
    EXPECT_TRUE(stream.WriteBool("silent", false));
    EXPECT_TRUE(stream.WriteData("samples", buffer.data(), buffer.size() * sizeof(float)));
    for (size_t c = 0; c < layout.size(); ++c) {
        const std::string key = "audioChannel" + std::to_string(c);
        EXPECT_TRUE(stream.WriteBool((key + "Silent").c_str(), false));
        EXPECT_TRUE(stream.WriteInt((key + "Offset").c_str(), layout[c].first));
        EXPECT_TRUE(stream.WriteInt((key + "Increment").c_str(), layout[c].second));
    }
    return stream;
}

} // namespace

// The largest offset (channel 1) and the largest increment (channel 0) come from different
// channels: the buffer ends where channel 0's last sample is, and saving (or copying) must not
// reach past it.
TEST(AudioDataSerializationTest, ChannelsOfDifferentIncrementsSaveOnlyTheirBuffer)
{
    // Thirteen floats are exactly enough: channel 0 ends at 0 + 3 * 4 = 12 and channel 1 at 3 + 3
    // * 1 = 6. Combining the largest offset with the largest increment would give 3 + 3 * 4 = 15,
    // three floats past the end.
    std::vector<float> buffer(13);
    for (size_t k = 0; k < buffer.size(); ++k)
        buffer[k] = static_cast<float>(k) + 0.5f;
    const CMemDataObject stored = InterleavedObject(4, buffer, {{0, 4}, {3, 1}});
    std::unique_ptr<CAudioData> read(ReadAudioData(stored));
    ASSERT_NE(read, nullptr);
    // GetSamples already includes the offset, but the index is raw, without the stride. Channel
    // 0's sample 3 is at 3 * 4 = 12, and channel 1's [3] is buffer element 3 + 3 = 6, which holds
    // 6.5.
    EXPECT_EQ(read->GetStream(0).GetSamples()[12], 12.5f);
    EXPECT_EQ(read->GetStream(1).GetSamples()[3], 6.5f);

    CMemDataObject saved;
    ASSERT_TRUE(WriteAudioData(saved, *read));
    // The saved block keeps the size of the original, 13 * 4 = 52 bytes.
    EXPECT_EQ(DataSize(saved, "samples"), buffer.size() * sizeof(float));
    std::unique_ptr<CAudioData> reloaded(ReadAudioData(saved));
    ASSERT_NE(reloaded, nullptr);
    ExpectSameSamples(*read, *reloaded);
    const CAudioData copy(*read);
    ExpectSameSamples(*read, copy);

    // A channel reaching past what channel 0 (the buffer's owner) spans could not be copied.
    std::vector<float> longer(16, 1.0f);
    std::unique_ptr<CAudioData> beyondOwner(ReadAudioData(InterleavedObject(4, longer, {{0, 1}, {3, 4}})));
    EXPECT_EQ(beyondOwner, nullptr);
}

// Increment 0 holds one value for every sample; silent or not, it survives a save and reload.
TEST(AudioDataSerializationTest, IncrementZeroKeepsItsValue)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        CAudioData data;
        data.SetSampleRate(48000.0);
        data.SetSamplesCount(kCount);
        data.SetChannelsCount(2);
        ASSERT_TRUE(data.AllocateSeparate());
        // A single float stands for all 100 samples, since k * 0 is always index 0. Code that took
        // the count as the buffer's length would read 99 floats too many.
        auto* value = new float[1]{0.25f};
        data.GetStream(1).SetSamples(value, kCount, 0, 0, true);
        if (silent)
            data.GetStream(1).SetSilent(true);
        CMemDataObject saved;
        ASSERT_TRUE(WriteAudioData(saved, data));
        std::unique_ptr<CAudioData> read(ReadAudioData(saved));
        ASSERT_NE(read, nullptr);
        const auto& channel = read->GetStream(1);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(channel.GetSamples(), nullptr);
        EXPECT_EQ(channel.GetStride(), 0);
        EXPECT_EQ(channel.IsSilent(), silent);
        // A silent channel reads back as 0, not as the 0.25 that was put in before it was marked
        // silent.
        EXPECT_EQ(channel.GetSamples()[0], silent ? 0.0f : 0.25f);
    }
}

// What an object may claim is limited before anything is allocated: a short stream claiming
// long or silent channels costs nothing beyond the limits.
TEST(AudioDataSerializationTest, ClaimsBeyondTheLimitsAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        int32_t channels;
        int64_t count;
        bool interleaved;
        Vesk::Audio::AudioDataLimits limits;
        bool accepted;
    };
    // In order: channels, samples per channel, and samples over all channels. Two channels of 1000
    // respect the first two limits but make 2000, above 1500; three channels of 10 make only 30
    // and fail on the channel count alone.
    const Vesk::Audio::AudioDataLimits small{2, 1000, 1500};
    const Vesk::Audio::AudioDataLimits stored = Vesk::Audio::kStoredAudioDataLimits;
    const Case cases[] = {
        {"within", 1, 1000, false, small, true},
        {"channels", 3, 10, false, small, false},
        {"samples per channel", 1, 1001, false, small, false},
        {"separate channels in all", 2, 1000, false, small, false},
        {"interleaved buffer in all", 2, 1000, true, small, false},
        {"stored per channel", 1, Vesk::Audio::kMaxStoredAudioSamplesPerChannel + 1, false, stored, false},
        {"stored in all", 8, Vesk::Audio::kMaxStoredAudioSamplesPerChannel, true, stored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteInt("channelsCount", c.channels));
        ASSERT_TRUE(stream.WriteInt64("samplesCount", c.count));
        ASSERT_TRUE(stream.WriteDouble("sampleRate", 48000.0));
        ASSERT_TRUE(stream.WriteBool("interleaved", c.interleaved));
        // Silent objects need no sample bytes, so a few small keys can claim any length and only
        // the limits hold the reader back.
        ASSERT_TRUE(stream.WriteBool("silent", true));
        // Keys for both layouts are written in each case, so a refusal comes from the claimed size
        // and not from a missing value.
        ASSERT_TRUE(stream.WriteInt64("interleavedDataLength", c.count * c.channels));
        for (int32_t ch = 0; ch < c.channels; ++ch) {
            const std::string key = "audioChannel" + std::to_string(ch);
            ASSERT_TRUE(stream.WriteBool((key + "Silent").c_str(), true));
            ASSERT_TRUE(stream.WriteInt((key + "Increment").c_str(), c.interleaved ? c.channels : 1));
            ASSERT_TRUE(stream.WriteInt((key + "Offset").c_str(), ch));
        }
        // Created after the object is filled, so that building the object does not count towards
        // the rise.
        Vesk::TestSupport::CHeapPeak peak;
        std::unique_ptr<CAudioData> read(ReadAudioData(stream, nullptr, c.limits));
        EXPECT_EQ(read != nullptr, c.accepted);
        // Applies to the accepted case too: its 1000 floats take 4000 bytes, far below 2^20 =
        // 1048576.
        EXPECT_LT(peak.GetRise(), int64_t{1} << 20);
    }
}
