#include "audio/dsp/algorithm/CCircularAudioBuffer.h"
#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "tests/support/dsp/CTestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using namespace Vesk::Audio::DSP;

namespace {

// A stream that counts the writes it is asked for, to prove silent paths touch no memory.
struct CountingStream : CAudioStream {
    using CAudioStream::CAudioStream;
    int writes = 0;
    float* GetSamplesForWriting() override
    {
        ++writes;
        return CAudioStream::GetSamplesForWriting();
    }
};

std::vector<float> Ramp(int n, float start = 1.0f)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = start + static_cast<float>(i);
    return v;
}

// length samples of signed zeros and fractions, then flagged silent when asked.
void FillOwned(CDynamicAudioStream& stream, int length, bool silent, float start)
{
    stream.Resize(length, true);
    float* p = stream.GetSamplesForWriting();
    for (int k = 0; k < length; ++k)
        p[k] = k % 3 == 0 ? -0.0f : start / static_cast<float>(k + 1);
    if (silent)
        stream.SetSilent(true);
}

// A source and a destination of owned streams, and the block's length.
struct COwnedPair {
    int sourceLength;
    bool sourceSilent;
    int destinationLength;
    bool destinationSilent;
    int n;
};

// An owned stream seen through another type: the utilities reach it through the interface only.
class CForwardingStream : public IAudioStream {
public:
    explicit CForwardingStream(CDynamicAudioStream& stream) : m_stream(stream) {}
    const float* GetSamples() const override { return m_stream.GetSamples(); }
    float* GetSamplesForWriting() override { return m_stream.GetSamplesForWriting(); }
    int32_t GetSamplesCount() const override { return m_stream.GetSamplesCount(); }
    int32_t GetStride() const override { return m_stream.GetStride(); }
    bool IsSilent() const override { return m_stream.IsSilent(); }
    void SetSilent(bool silent) override { m_stream.SetSilent(silent); }
    const float* GetPlainSamples(int32_t n) const override { return m_stream.GetPlainSamples(n); }
    float* GetPlainSamplesForWriting(int32_t n) override { return m_stream.GetPlainSamplesForWriting(n); }

private:
    CDynamicAudioStream& m_stream;
};

void ExpectSameStream(const CDynamicAudioStream& a, const CDynamicAudioStream& b)
{
    EXPECT_EQ(a.IsSilent(), b.IsSilent());
    ASSERT_EQ(a.GetSamplesCount(), b.GetSamplesCount());
    if (a.GetSamplesCount() > 0) { // an empty stream may hold no buffer at all
        EXPECT_EQ(std::memcmp(a.GetSamples(), b.GetSamples(), sizeof(float) * static_cast<size_t>(a.GetSamplesCount())), 0);
    }
}

} // namespace

TEST(AudioStreamTest, SilentFlagZeroesOnlyWhenTurnedOn)
{
    std::vector<float> buffer = Ramp(4);
    CAudioStream view(buffer.data(), 4);
    view.SetSilent(true);
    EXPECT_EQ(buffer, std::vector<float>(4, 0.0f));
    buffer[0] = 5.0f; // written behind the view's back
    view.SetSilent(false);
    EXPECT_EQ(buffer[0], 5.0f);

    CDynamicAudioStream dynamic;
    dynamic.Resize(3);
    dynamic.GetSamplesForWriting()[1] = 2.0f;
    dynamic.SetSilent(true);
    dynamic.GetSamplesForWriting()[1] = 3.0f; // clears the flag and writes
    dynamic.SetSilent(true);
    dynamic.GetSamplesForWriting()[2] = 4.0f;
    dynamic.SetSilent(true);
    const_cast<float*>(dynamic.GetSamples())[0] = 9.0f; // stale value under a silent flag
    dynamic.SetSilent(false);                           // any change of the flag zeroes the buffer
    EXPECT_EQ(dynamic.GetSamples()[0], 0.0f);
}

TEST(AudioStreamTest, CopyOfOwnedStreamOwnsItsOwnSamples)
{
    CAudioStream owned(new float[6]{1, 2, 3, 4, 5, 6}, 2, 1, 2, true);
    CAudioStream copy(owned);
    EXPECT_NE(copy.GetSamples(), owned.GetSamples());
    EXPECT_EQ(copy.GetSamples()[0], 2.0f);
    EXPECT_EQ(copy.GetSamples()[2], 4.0f);

    // A stride-0 stream holds one value past its offset: the copy must hold it too.
    CAudioStream single(new float[3]{0, 0, 7}, 100, 2, 0, true);
    CAudioStream singleCopy(single);
    EXPECT_EQ(singleCopy.GetSamples()[0], 7.0f);

    float shared[2] = {1, 2};
    CAudioStream view(shared, 2);
    CAudioStream viewCopy(view);
    EXPECT_EQ(viewCopy.GetSamples(), shared);
}

TEST(AudioStreamTest, DynamicStreamGrowsIntoZeroedAudibleSamples)
{
    CDynamicAudioStream stream;
    stream.SetSilent(true);
    stream.Resize(4);
    EXPECT_FALSE(stream.IsSilent());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stream.GetSamples()[i], 0.0f);
    stream.GetSamplesForWriting()[3] = 1.0f;
    stream.Resize(2);
    stream.Resize(4); // within capacity: the old samples come back
    EXPECT_EQ(stream.GetSamples()[3], 1.0f);
    EXPECT_EQ(stream.GetCapacity(), 4);
    stream.Resize(1, true);
    EXPECT_EQ(stream.GetCapacity(), 1);
}

// Reserved room is never written until a Resize brings it into use, and then it reads as zeros
// (a delay line's room for a latency that may grow); the samples in use stay, also in a copy.
TEST(AudioStreamTest, ReservedRoomComesIntoUseZeroed)
{
    CDynamicAudioStream stream;
    stream.Resize(3);
    for (int i = 0; i < 3; ++i)
        stream.GetSamplesForWriting()[i] = static_cast<float>(i + 1);
    stream.Reserve(2048);
    EXPECT_EQ(stream.GetCapacity(), 2048);
    EXPECT_EQ(stream.GetSamplesCount(), 3);
    stream.Reserve(16); // never shrinks
    EXPECT_EQ(stream.GetCapacity(), 2048);
    stream.Resize(1000);
    EXPECT_EQ(stream.GetSamples()[2], 3.0f);
    for (int i = 3; i < 1000; ++i)
        ASSERT_EQ(stream.GetSamples()[i], 0.0f) << i;
    stream.GetSamplesForWriting()[999] = 7.0f;
    stream.Resize(500);
    stream.Resize(2048); // the used part comes back as it was, the rest of the room zeroed
    EXPECT_EQ(stream.GetSamples()[999], 7.0f);
    for (int i = 1000; i < 2048; ++i)
        ASSERT_EQ(stream.GetSamples()[i], 0.0f) << i;

    CDynamicAudioStream small;
    small.Resize(2);
    small.GetSamplesForWriting()[1] = 5.0f;
    small.Reserve(1024);
    CDynamicAudioStream copy(small);
    copy.Reserve(1024);
    copy.Resize(1024);
    EXPECT_EQ(copy.GetSamples()[1], 5.0f);
    for (int i = 2; i < 1024; ++i)
        ASSERT_EQ(copy.GetSamples()[i], 0.0f) << i;
}

TEST(AudioStreamTest, EmptyStreamsShareOneSilentSample)
{
    CEmptyStreams empty(3, 256);
    EXPECT_EQ(empty.GetCount(), 3);
    EXPECT_EQ(&empty.GetAt(0), &empty.GetAt(2));
    EXPECT_EQ(empty.GetAt(1).GetStride(), 0);
    EXPECT_TRUE(empty.GetAt(1).IsSilent());
    empty.GetAt(0).GetSamplesForWriting()[0] = 1.0f;
    EXPECT_FALSE(empty.GetAt(0).IsSilent());
    empty.GetAt(0).SetSilent(true);
    EXPECT_TRUE(empty.GetAt(0).IsSilent());
    empty.SetSamplesCount(64);
    EXPECT_EQ(empty.GetAt(0).GetSamplesCount(), 64);
}

TEST(StreamUtilitiesTest, ClearStream)
{
    struct Case {
        int n;
        bool startSilent;
        bool silentAfter;
        int writes;
        std::vector<float> after;
    };
    const Case cases[] = {
        {4, false, true, 0, {0, 0, 0, 0}},                                    // whole length: set silent (zeroed once)
        {9, false, true, 0, {0, 0, 0, 0}},  {4, true, true, 0, {1, 2, 3, 4}}, // already silent: untouched
        {2, true, true, 0, {1, 2, 3, 4}},                                     // ... for a part too
        {2, false, false, 1, {0, 0, 3, 4}},                                   // part: zeroed through a write
        {0, false, false, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<float> buffer = Ramp(4);
        CountingStream stream(buffer.data(), 4);
        if (c.startSilent) {
            stream.SetSilent(true);
            buffer = Ramp(4); // pretend stale contents to see whether they are touched
        }
        ClearStream(stream, c.n);
        EXPECT_EQ(stream.IsSilent(), c.silentAfter) << c.n;
        EXPECT_EQ(stream.writes, c.writes) << c.n;
        EXPECT_EQ(buffer, c.after) << c.n;
    }
}

TEST(StreamUtilitiesTest, CopyAndAdd)
{
    std::vector<float> src = Ramp(4), dst(4, 9.0f);
    CAudioStream source(src.data(), 4), destination(dst.data(), 4);

    destination.SetSilent(true);
    AddStream(source, destination, 4); // into silence: a copy
    EXPECT_EQ(dst, Ramp(4));
    EXPECT_FALSE(destination.IsSilent());
    AddStream(source, destination, 4);
    EXPECT_EQ(dst, (std::vector<float>{2, 4, 6, 8}));

    source.SetSilent(true);
    CountingStream counted(dst.data(), 4);
    CopyStream(source, counted, 4); // silent source of full length: flag only
    EXPECT_TRUE(counted.IsSilent());
    EXPECT_EQ(counted.writes, 0);

    // Strided copies, a stride-0 source fills, a stride-0 destination takes one value.
    std::vector<float> interleaved(8, 0.0f);
    std::vector<float> mono = Ramp(4);
    CAudioStream right(interleaved.data(), 4, 1, 2), monoStream(mono.data(), 4);
    CopyStream(monoStream, right, 4);
    EXPECT_EQ(interleaved, (std::vector<float>{0, 1, 0, 2, 0, 3, 0, 4}));
    float constant = 0.5f;
    CAudioStream constantStream(&constant, 4, 0, 0);
    CopyStream(constantStream, monoStream, 4);
    EXPECT_EQ(mono, std::vector<float>(4, 0.5f));

    // Views of one buffer a sample apart, long enough for a vector loop: a copy moves the samples
    // as they were, a sum adds sample after sample, each onto the sum before it.
    constexpr int kShared = 32;
    std::vector<float> shared = Ramp(kShared + 1);
    CAudioStream from(shared.data(), kShared), onto(shared.data() + 1, kShared);
    CopyStream(from, onto, kShared);
    std::vector<float> moved = Ramp(kShared + 1, 0.0f);
    moved[0] = 1.0f;
    EXPECT_EQ(shared, moved);
    const std::vector<float> ramp = Ramp(kShared + 1);
    std::copy(ramp.begin(), ramp.end(), shared.begin());
    AddStream(from, onto, kShared);
    for (int k = 0; k <= kShared; ++k)
        EXPECT_EQ(shared[static_cast<size_t>(k)], static_cast<float>((k + 1) * (k + 2) / 2)) << k;
}

// The add on owned buffers answers AddStream's result bit for bit (a parallelizer's sum must not
// depend on which of the two mixed a child): shorter and longer sources, silent sides, short
// blocks, signed zeros, and a stream added onto itself.
TEST(StreamUtilitiesTest, OwnedStreamAddMatchesTheStreamInterfaceBitForBit)
{
    const COwnedPair cases[] = {{8, false, 8, false, 8}, {8, false, 8, true, 8}, {8, true, 8, false, 8},
                                {3, false, 8, false, 8}, {3, false, 8, true, 8}, {8, false, 5, false, 8},
                                {8, false, 8, false, 0}, {8, false, 8, true, 5}, {0, false, 8, false, 8},
                                {0, false, 8, true, 8}};
    for (const COwnedPair& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceLength << (c.sourceSilent ? " silent" : "") << " into "
                                          << c.destinationLength << (c.destinationSilent ? " silent" : "") << ", n " << c.n);
        CDynamicAudioStream source, viaInterface, owned;
        FillOwned(source, c.sourceLength, c.sourceSilent, 0.3f);
        FillOwned(viaInterface, c.destinationLength, c.destinationSilent, 7.1f);
        FillOwned(owned, c.destinationLength, c.destinationSilent, 7.1f);
        AddStream(static_cast<const IAudioStream&>(source), static_cast<IAudioStream&>(viaInterface), c.n);
        AddOwnedStream(source, owned, c.n);
        ExpectSameStream(owned, viaInterface);
    }
    CDynamicAudioStream viaInterface, owned;
    FillOwned(viaInterface, 8, false, 1.7f);
    FillOwned(owned, 8, false, 1.7f);
    AddStream(static_cast<const IAudioStream&>(viaInterface), static_cast<IAudioStream&>(viaInterface), 8);
    AddOwnedStream(owned, owned, 8);
    EXPECT_EQ(std::memcmp(owned.GetSamples(), viaInterface.GetSamples(), sizeof(float) * 8), 0);
}

// A copy between owned streams (reached without the table), and a copy from an owned source onto
// an owned stream or any other (CopyOwnedStream), leave exactly what the same copy through the
// interface leaves: shorter and longer sides, silent sides, short blocks.
TEST(StreamUtilitiesTest, OwnedStreamCopyMatchesTheStreamInterfaceBitForBit)
{
    const COwnedPair cases[] = {{8, false, 8, false, 8}, {8, true, 8, false, 8},  {8, true, 8, false, 5},
                                {8, false, 8, true, 5},  {3, false, 8, false, 8}, {8, false, 5, false, 8},
                                {8, true, 5, false, 8},  {8, false, 8, false, 0}, {0, false, 8, true, 8}};
    for (const COwnedPair& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceLength << (c.sourceSilent ? " silent" : "") << " onto "
                                          << c.destinationLength << (c.destinationSilent ? " silent" : "") << ", n " << c.n);
        CDynamicAudioStream source, viaInterface, owned, fromOwned, fromOwnedForwarded;
        FillOwned(source, c.sourceLength, c.sourceSilent, 0.3f);
        for (CDynamicAudioStream* destination : {&viaInterface, &owned, &fromOwned, &fromOwnedForwarded})
            FillOwned(*destination, c.destinationLength, c.destinationSilent, 7.1f);
        CForwardingStream forwardedSource(source), forwarded(viaInterface), forwardedFromOwned(fromOwnedForwarded);
        CopyStream(forwardedSource, forwarded, c.n);
        CopyStream(source, owned, c.n);
        CopyOwnedStream(source, fromOwned, c.n);
        CopyOwnedStream(source, forwardedFromOwned, c.n);
        ExpectSameStream(owned, viaInterface);
        ExpectSameStream(fromOwned, viaInterface);
        ExpectSameStream(fromOwnedForwarded, viaInterface);
    }
}

TEST(StreamUtilitiesTest, CollectionsReuseTheLastSourceOrClear)
{
    std::vector<float> a = Ramp(2), b(2, 7.0f), c(2, 7.0f);
    CAudioStream src[1] = {CAudioStream(a.data(), 2)};
    CAudioStream dst[2] = {CAudioStream(b.data(), 2), CAudioStream(c.data(), 2)};
    CAudioStreams sources(src, 1), destinations(dst, 2);
    CopyStreams(&sources, &destinations, 2);
    EXPECT_EQ(b, Ramp(2));
    EXPECT_EQ(c, Ramp(2));
    MixStreams(&sources, &destinations, 2);
    EXPECT_EQ(c, (std::vector<float>{2, 4}));
    CopyStreamsOrClear(&sources, &destinations, 2);
    EXPECT_TRUE(destinations.GetAt(1).IsSilent());
    CopyStreamsOrClear(nullptr, &destinations, 2);
    EXPECT_TRUE(destinations.GetAt(0).IsSilent());

    // From owned streams: the same copy, and the destinations beyond them cleared.
    CDynamicAudioStream owned;
    FillOwned(owned, 2, false, 0.3f);
    std::fill(c.begin(), c.end(), 7.0f);
    destinations.GetAt(1).SetSilent(false);
    CopyOwnedStreamsOrClear(&owned, 1, &destinations, 2);
    EXPECT_EQ(std::memcmp(b.data(), owned.GetSamples(), sizeof(float) * 2), 0);
    EXPECT_TRUE(destinations.GetAt(1).IsSilent());
}

// A collection of owned streams (walked without its interface) is cleared exactly as each of its
// streams through the interface: silent ones left alone, whole ones flagged silent, longer ones
// zeroed over the block only. So is a map of owned streams (its entries in another order than
// their source's, some resolved, some read through the source), by a clear of the map or by a
// copy onto it from fewer sources (one here: the map's first entry is copied, the rest cleared).
TEST(StreamUtilitiesTest, OwnedCollectionAndMapClearsMatchTheStreamInterfaceBitForBit)
{
    struct CStreamCase {
        int length;
        bool silent;
    };
    const CStreamCase streams[] = {{8, false}, {8, true}, {5, false}, {12, false}, {0, false}, {12, true}};
    const int count = static_cast<int>(std::size(streams));
    using COwned = Vesk::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    COwned source;
    source.GetVector().SetCount(1, false);
    FillOwned(source.GetVector()[0], 12, false, -4.0f);
    for (const int n : {8, 5, 0}) {
        COwned owned;
        COwned cleared;
        COwned copied;
        std::vector<CDynamicAudioStream> viaInterface(static_cast<size_t>(count));
        std::vector<CDynamicAudioStream> copiedViaInterface(static_cast<size_t>(count));
        Vesk::Containers::TVectorMapper<IAudioStream, IAudioStreams> clearedMap;
        Vesk::Containers::TVectorMapper<IAudioStream, IAudioStreams> copiedMap;
        for (COwned* collection : {&owned, &cleared, &copied})
            collection->GetVector().SetCount(count, false);
        clearedMap.SetCount(count);
        copiedMap.SetCount(count);
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(i);
            for (CDynamicAudioStream* stream : {&owned.GetVector()[i], &cleared.GetVector()[i], &copied.GetVector()[i],
                                                &viaInterface[at], &copiedViaInterface[at]})
                FillOwned(*stream, streams[i].length, streams[i].silent, 2.5f);
            const int entry = count - 1 - i;
            if (i % 2 == 0) {
                clearedMap.SetResolvedItem(entry, &cleared, i);
                copiedMap.SetResolvedItem(entry, &copied, i);
            } else {
                clearedMap.SetItem(entry, &cleared, i);
                copiedMap.SetItem(entry, &copied, i);
            }
            CForwardingStream forwarded(viaInterface[at]);
            ClearStream(forwarded, n);
            CForwardingStream forwardedCopy(copiedViaInterface[at]);
            if (entry == 0)
                CopyStream(source.GetVector()[0], forwardedCopy, n);
            else
                ClearStream(forwardedCopy, n);
        }
        ClearStreams(owned, n);
        ClearStreams(clearedMap, n);
        CopyStreamsOrClear(&source, &copiedMap, n);
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(i);
            ExpectSameStream(owned.GetVector()[i], viaInterface[at]);
            ExpectSameStream(cleared.GetVector()[i], viaInterface[at]);
            ExpectSameStream(copied.GetVector()[i], copiedViaInterface[at]);
        }
    }
}

TEST(StreamUtilitiesTest, SilenceAndAudibleLength)
{
    const float t = 0.5f;
    struct Case {
        std::vector<float> samples;
        int stride;
        bool silent;
        int audible;
    };
    const Case cases[] = {
        {{0.1f, 0.5f, -0.5f}, 1, true, 0}, // exactly the threshold stays silent
        {{0.1f, 0.6f, 0.0f}, 1, false, 2},
        {{0.5f}, 0, false, 3}, // a stride-0 value must be strictly below
        {{0.4f}, 0, true, 0},
        {{}, 1, true, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> buffer = c.samples;
        CAudioStream s(buffer.empty() ? nullptr : buffer.data(), c.stride == 0 ? 3 : static_cast<int>(buffer.size()), 0,
                       c.stride);
        EXPECT_EQ(IsStreamSilent(s, t), c.silent);
        EXPECT_EQ(GetAudibleLength(s, t), c.audible);
    }
    // Long streams are scanned several samples at a time: a sample above the threshold is found
    // wherever it sits (in a full group or the rest), one at the threshold or NaN is not.
    for (int length : {15, 16, 17, 64, 67, 80, 128, 131, 200}) {
        for (int at = 0; at < length; ++at) {
            for (float value : {-0.6f, 0.6f, t, -INFINITY, std::numeric_limits<float>::quiet_NaN()}) {
                std::vector<float> buffer(static_cast<size_t>(length), 0.25f);
                buffer[static_cast<size_t>(at)] = value;
                CAudioStream s(buffer.data(), length);
                EXPECT_EQ(IsStreamSilent(s, t), !(std::fabs(value) > t)) << length << " " << at << " " << value;
            }
        }
    }
    // A NaN does not hide a sample above the threshold in its lane, before or after it.
    for (int length : {64, 128}) {
        for (int loud : {8, 56}) {
            std::vector<float> buffer(static_cast<size_t>(length), 0.25f);
            buffer[static_cast<size_t>(loud)] = 0.6f;
            buffer[static_cast<size_t>(loud == 8 ? 56 : 8)] = std::numeric_limits<float>::quiet_NaN();
            CAudioStream s(buffer.data(), length);
            EXPECT_FALSE(IsStreamSilent(s, t)) << length << " " << loud;
        }
    }
}

// A block of views is asked for its flags without the stream interface, any other block through
// it: both answer alike for every pattern of flags.
TEST(StreamUtilitiesTest, FlaggedSilenceOfViewsAndOfOwnedStreams)
{
    const std::vector<std::vector<bool>> patterns = {{}, {true}, {false}, {true, true, true}, {true, true, false}, {false, true}};
    for (const std::vector<bool>& flags : patterns) {
        const int count = static_cast<int>(flags.size());
        std::vector<float> samples(static_cast<size_t>(std::max(count, 1)) * 4, 0.0f);
        std::vector<CAudioStream> views;
        Vesk::TestSupport::CTestStreams owned(count, 4);
        for (int j = 0; j < count; ++j) {
            views.emplace_back(samples.data() + 4 * j, 4);
            views.back().SetSilent(flags[static_cast<size_t>(j)]);
            owned.GetAt(j).SetSilent(flags[static_cast<size_t>(j)]);
        }
        const bool expected = std::find(flags.begin(), flags.end(), false) == flags.end();
        CAudioStreams block(views.data(), count);
        EXPECT_EQ(AreStreamsFlaggedSilent(block), expected) << count;
        EXPECT_EQ(AreStreamsFlaggedSilent(owned), expected) << count;
    }
}

TEST(StreamUtilitiesTest, ClearedSamplesAreExactlyPositiveZero)
{
    // Every sample counts, wherever it sits (in a group of words or the rest): -0.0 and the
    // smallest denormal are not what clearing writes.
    for (int length : {0, 1, 31, 32, 33, 64, 65, 96, 131}) {
        std::vector<float> buffer(static_cast<size_t>(length), 0.0f);
        EXPECT_TRUE(AreSamplesCleared(buffer.data(), length)) << length;
        for (int at = 0; at < length; ++at) {
            for (float value : {-0.0f, std::numeric_limits<float>::denorm_min(), 1.0f}) {
                buffer[static_cast<size_t>(at)] = value;
                EXPECT_FALSE(AreSamplesCleared(buffer.data(), length)) << length << " " << at << " " << value;
                buffer[static_cast<size_t>(at)] = 0.0f;
            }
        }
    }
}

TEST(StreamUtilitiesTest, SanitizeAndInvert)
{
    std::vector<float> v = {1.0f, std::numeric_limits<float>::quiet_NaN(), INFINITY, 1e-40f, -2.0f};
    CAudioStream s[1] = {CAudioStream(v.data(), 5)};
    CAudioStreams streams(s, 1);
    SanitizeStreams(streams);
    EXPECT_EQ(v, (std::vector<float>{1, 0, 0, 0, -2}));
    InvertStreams(streams, 4);
    EXPECT_EQ(v, (std::vector<float>{-1, 0, 0, 0, -2}));
}

TEST(StreamUtilitiesTest, OverlapEqualityAndInterleaving)
{
    std::vector<float> buffer = Ramp(8);
    CAudioStream left(buffer.data(), 4, 0, 2), right(buffer.data(), 4, 1, 2), tail(buffer.data() + 7, 1);
    EXPECT_TRUE(StreamsOverlap(left, right));
    EXPECT_TRUE(StreamsOverlap(right, tail));
    EXPECT_FALSE(StreamsOverlap(left, tail));

    CAudioStream pair[2] = {left, right};
    CAudioStreams channels(pair, 2);
    int64_t length = 0;
    EXPECT_EQ(GetInterleavedBase(channels, length), buffer.data());
    EXPECT_EQ(length, 8);
    EXPECT_EQ(GetInterleavedChannelIndex(channels, 1), 1);
    EXPECT_EQ(GetInterleavedChannelIndex(channels, 2), -1);

    std::vector<float> other = {1, 3, 5, 7};
    CAudioStream dense(other.data(), 4);
    EXPECT_TRUE(StreamEqual(left, dense, -1));
    other[3] = -0.0f;
    std::vector<float> zeros = {1, 3, 5, 0};
    CAudioStream zeroStream(zeros.data(), 4, 0, 1);
    EXPECT_FALSE(StreamEqual(dense, zeroStream, 4)); // stride 1 on both sides: byte for byte
    std::vector<float> nanBuffer = {std::nanf("")};
    CAudioStream nan1(nanBuffer.data(), 1, 0, 0), nan2(nanBuffer.data(), 1, 0, 1);
    EXPECT_FALSE(StreamEqual(nan1, nan2, 1));
    CAudioStream shorter(other.data(), 2);
    EXPECT_FALSE(StreamEqual(dense, shorter, 3));
}

TEST(StreamUtilitiesTest, CrossfadeRampsAndClampsTheGain)
{
    std::vector<float> from(4, 0.0f), to(4, 1.0f), out(4);
    CAudioStream a(from.data(), 4), b(to.data(), 4), o(out.data(), 4);
    float gain = 0.5f;
    EXPECT_FALSE(CrossfadeStream(a, b, o, 4, gain, 0.25f));
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(gain, 1.0f);

    // Fewer target streams than outputs: the extra output fades towards silence.
    std::vector<float> x0(2, 1.0f), x1(2, 1.0f), y0(2, 2.0f), o0(2), o1(2);
    CAudioStream fromArr[2] = {CAudioStream(x0.data(), 2), CAudioStream(x1.data(), 2)};
    CAudioStream toArr[1] = {CAudioStream(y0.data(), 2)};
    CAudioStream outArr[2] = {CAudioStream(o0.data(), 2), CAudioStream(o1.data(), 2)};
    CAudioStreams fromS(fromArr, 2), toS(toArr, 1), outS(outArr, 2);
    gain = 0.5f;
    EXPECT_TRUE(CrossfadeStreams(&fromS, &toS, outS, 2, gain, -1, 0.1f));
    EXPECT_FLOAT_EQ(o0[0], 1.5f);
    EXPECT_FLOAT_EQ(o1[0], 0.5f);
    EXPECT_FLOAT_EQ(o1[1], 0.4f);
    EXPECT_FLOAT_EQ(gain, 0.7f);
}

TEST(StreamUtilitiesTest, FadeForwardAndReversed)
{
    std::vector<float> src(4, 2.0f), dst(4);
    CAudioStream s[1] = {CAudioStream(src.data(), 4)};
    CAudioStream d[1] = {CAudioStream(dst.data(), 4)};
    CAudioStreams sources(s, 1), destinations(d, 1);
    float gain = 0.0f;
    FadeStreams(&sources, destinations, 4, gain, nullptr, 0.25f);
    EXPECT_EQ(dst, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f}));
    gain = 0.0f;
    FadeStreamsReversed(&sources, destinations, 4, gain, nullptr, 0.25f);
    EXPECT_EQ(dst, (std::vector<float>{1.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(gain, 1.0f);
    // n < 1 writes nothing and keeps the gain, but the destinations are taken for writing.
    d[0].SetSilent(true);
    gain = 0.3f;
    FadeStreams(&sources, destinations, 0, gain, nullptr, 0.25f);
    EXPECT_FALSE(d[0].IsSilent());
    EXPECT_EQ(gain, 0.3f);
}

TEST(CircularAudioBufferTest, SizesArePowersOfTwo)
{
    Vesk::Audio::DSP::Algorithm::CCircularAudioBuffer five(5), one(1), none(0);
    EXPECT_EQ(five.GetSize(), 8);
    EXPECT_EQ(five.GetMask(), 7);
    EXPECT_EQ(one.GetSize(), 2);
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_EQ(none.GetData(), nullptr);
    five.SetWritePosition(6);
    five.EnsureCapacity(100);
    EXPECT_EQ(five.GetSize(), 128);
    EXPECT_EQ(five.GetWritePosition(), 6);
    Vesk::Audio::DSP::Algorithm::CCircularAudioBuffer copy(five);
    EXPECT_EQ(copy.GetSize(), 128);
    EXPECT_NE(copy.GetData(), five.GetData());
}
