#include "audio/dsp/core/AudioStreamUtilities.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <typeinfo>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/math/IBaseFunction.h"

namespace Vesk::Audio::DSP {

namespace {

inline int64_t At(int32_t k, int32_t stride)
{
    return static_cast<int64_t>(k) * stride;
}

// Results whose exponent bits are all zero (denormals and zeros) are written as +0, so that
// feedback paths never drop into slow denormal arithmetic.
inline float FlushDenormal(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : x;
}

// Reads a stream sample, 0 past its end or without samples.
struct Reader {
    const float* p;
    int32_t stride;
    int32_t count;

    explicit Reader(const IAudioStream* s)
        : p(s ? s->GetSamples() : nullptr), stride(s ? s->GetStride() : 0), count(s ? s->GetSamplesCount() : 0)
    {
        if (!p)
            count = 0;
    }
    float Get(int32_t k) const { return k >= 0 && k < count ? p[At(k, stride)] : 0.0f; }
    bool Dense(int32_t n) const { return p && stride == 1 && count >= n; }
};

inline float Clamp01(float g)
{
    return g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
}

const IAudioStream* StreamOrNull(const IAudioStreams* streams, int32_t index)
{
    if (!streams || index < 0 || index >= streams->GetCount())
        return nullptr;
    return &streams->GetAt(index);
}

} // namespace

void ClearStream(IAudioStream& stream, int32_t n)
{
    // A silent stream holds zeros already: asking its flag is the whole work (block after
    // block at rest, one call instead of two).
    if (stream.IsSilent())
        return;
    const int32_t count = stream.GetSamplesCount();
    const int32_t m = std::min(n, count);
    if (m == count) {
        stream.SetSilent(true);
        return;
    }
    if (m <= 0)
        return;
    float* p = stream.GetSamplesForWriting();
    if (!p)
        return;
    const int32_t stride = stream.GetStride();
    if (stride == 1)
        std::fill_n(p, m, 0.0f);
    else if (stride == 0)
        *p = 0.0f;
    else
        for (int32_t k = 0; k < m; ++k)
            p[At(k, stride)] = 0.0f;
}

namespace {

// The stream vector most callers keep: streams that own their buffers, in one collection.
using COwnedStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
// The vector routing code presents chosen channels through (a chain's and a parallelizer's maps).
using CStreamMap = Containers::TVectorMapper<IAudioStream, IAudioStreams>;

// streams as exactly a stream map, or nullptr: its entries are then reached without a call
// through the interface. The test reads the object's type and calls nothing; a map whose type
// identity came from another shared object may fail it, and is then reached through the
// interface. The interface is a virtual base of the map: the object whose type the test saw is
// reached through its own offset, not a search.
CStreamMap* AsStreamMap(IAudioStreams& streams) noexcept
{
    return &typeid(streams) == &typeid(CStreamMap) ? static_cast<CStreamMap*>(dynamic_cast<void*>(&streams)) : nullptr;
}

} // namespace

void ClearStreams(IAudioStreams& streams, int32_t n)
{
    // The same clears; such a collection (this library's own type, not a subclass) is walked
    // without a call through its interface, and a stream of it flagged silent, what most clears
    // find, is passed over without a call at all.
    if (&typeid(streams) == &typeid(COwnedStreams)) {
        for (CDynamicAudioStream& stream : static_cast<COwnedStreams&>(streams).GetVector())
            if (!stream.CDynamicAudioStream::IsSilent())
                ClearStream(stream, n);
        return;
    }
    // A map's entries are reached without a call through the map, and one flagged silent costs
    // its flag's question alone.
    if (CStreamMap* map = AsStreamMap(streams)) {
        for (int i = 0, c = map->GetCount(); i < c; ++i) {
            IAudioStream& stream = map->GetAt(i);
            if (!stream.IsSilent())
                ClearStream(stream, n);
        }
        return;
    }
    for (int i = 0, c = streams.GetCount(); i < c; ++i)
        ClearStream(streams.GetAt(i), n);
}

void SetStreamSilent(IAudioStream& stream)
{
    stream.SetSilent(true);
}

void SetStreamsSilent(IAudioStreams& streams)
{
    for (int i = 0, c = streams.GetCount(); i < c; ++i)
        streams.GetAt(i).SetSilent(true);
}

namespace {

// CopyStream for two plain buffers of at least n > 0 samples each (nearly every block): each
// stream asked once for its buffer, the same outcome. False when either is not one. Each side is
// the interface, or the owned stream (whose members are then called without the table).
template <class Source, class Destination>
bool CopyPlainStreamOf(const Source& source, Destination& destination, int32_t n)
{
    const float* src = source.GetPlainSamples(n);
    const float* current = src != nullptr ? destination.GetPlainSamples(n) : nullptr;
    if (current == nullptr)
        return false;
    if (src == current)
        return true;
    if (source.IsSilent() && n == destination.GetSamplesCount()) {
        destination.SetSilent(true);
        return true;
    }
    if (float* dst = destination.GetSamplesForWriting())
        std::memmove(dst, src, static_cast<size_t>(n) * sizeof(float));
    return true;
}

bool CopyPlainStream(const IAudioStream& source, IAudioStream& destination, int32_t n)
{
    const auto* ownedSource =
        &typeid(source) == &typeid(CDynamicAudioStream) ? static_cast<const CDynamicAudioStream*>(&source) : nullptr;
    auto* ownedDestination = ownedSource != nullptr && &typeid(destination) == &typeid(CDynamicAudioStream)
                                 ? static_cast<CDynamicAudioStream*>(&destination)
                                 : nullptr;
    if (ownedDestination != nullptr)
        return CopyPlainStreamOf(*ownedSource, *ownedDestination, n);
    return CopyPlainStreamOf(source, destination, n);
}

// AddStream's sum for an audible source and destination that are plain buffers of at least
// n > 0 samples each: the same sums, each stream asked once. False when either is not one.
bool AddPlainStream(const IAudioStream& source, IAudioStream& destination, int32_t n)
{
    const float* src = source.GetPlainSamples(n);
    if (src == nullptr || destination.GetPlainSamples(n) == nullptr)
        return false;
    float* dst = destination.GetSamplesForWriting();
    if (dst == nullptr)
        return true;
    const auto at = [](const float* p) { return reinterpret_cast<uintptr_t>(p); };
    if (at(dst + n) <= at(src) || at(src + n) <= at(dst)) {
        const float* __restrict s = src;
        float* __restrict d = dst;
        for (int32_t k = 0; k < n; ++k)
            d[k] += s[k];
        return true;
    }
    // Sharing samples: one at a time, in order.
    for (int32_t k = 0; k < n; ++k)
        dst[k] += src[k];
    return true;
}

} // namespace

void CopyStream(const IAudioStream& source, IAudioStream& destination, int32_t n)
{
    if (&source == &destination)
        return;
    if (n > 0 && CopyPlainStream(source, destination, n))
        return;
    const float* src = source.GetSamples();
    const int32_t srcStride = source.GetStride();
    if (src && src == destination.GetSamples() && srcStride == destination.GetStride())
        return;
    if (source.IsSilent() && source.GetSamplesCount() >= n && n == destination.GetSamplesCount()) {
        destination.SetSilent(true);
        return;
    }
    // Never write past the destination; reading past the source yields silence.
    const int32_t m = std::min(n, destination.GetSamplesCount());
    if (m <= 0)
        return;
    float* dst = destination.GetSamplesForWriting();
    if (!dst)
        return;
    const int32_t dstStride = destination.GetStride();
    const Reader in(&source);
    if (dstStride == 0) {
        *dst = in.Get(m - 1);
        return;
    }
    if (in.p && srcStride == 0 && in.count > 0) {
        const float v = *in.p;
        if (dstStride == 1)
            std::fill_n(dst, m, v);
        else
            for (int32_t k = 0; k < m; ++k)
                dst[At(k, dstStride)] = v;
        return;
    }
    if (in.Dense(m) && dstStride == 1) {
        std::memmove(dst, src, static_cast<size_t>(m) * sizeof(float));
        return;
    }
    for (int32_t k = 0; k < m; ++k)
        dst[At(k, dstStride)] = in.Get(k);
}

void AddStream(const IAudioStream& source, IAudioStream& destination, int32_t n)
{
    if (n < 1 || source.IsSilent())
        return;
    if (destination.IsSilent()) {
        CopyStream(source, destination, n);
        return;
    }
    if (AddPlainStream(source, destination, n))
        return;
    const int32_t m = std::min(n, destination.GetSamplesCount());
    float* dst = m > 0 ? destination.GetSamplesForWriting() : nullptr;
    if (!dst)
        return;
    const int32_t dstStride = destination.GetStride();
    const Reader in(&source);
    if (dstStride == 0) {
        // Every sample of a stride-0 destination is the same value: the last add wins.
        *dst += in.Get(m - 1);
        return;
    }
    if (in.Dense(m) && dstStride == 1 && !StreamsOverlap(source, destination)) {
        const float* __restrict s = in.p;
        float* __restrict d = dst;
        for (int32_t k = 0; k < m; ++k)
            d[k] += s[k];
        return;
    }
    for (int32_t k = 0; k < m; ++k)
        dst[At(k, dstStride)] += in.Get(k);
}

void CopyOwnedStream(const CDynamicAudioStream& source, IAudioStream& destination, int32_t n)
{
    // CopyStream's first step with the source's members called without the table; a block it
    // does not take goes through CopyStream's other steps.
    if (n > 0 && static_cast<const IAudioStream*>(&source) != &destination) {
        auto* owned =
            &typeid(destination) == &typeid(CDynamicAudioStream) ? static_cast<CDynamicAudioStream*>(&destination) : nullptr;
        if (owned != nullptr ? CopyPlainStreamOf(source, *owned, n) : CopyPlainStreamOf(source, destination, n))
            return;
    }
    CopyStream(source, destination, n);
}

void AddOwnedStream(const CDynamicAudioStream& source, CDynamicAudioStream& destination, int32_t n)
{
    // AddStream's steps (CopyStream's into a silent destination) for two stride-1 streams; the
    // qualified calls need no table. Overlapping buffers take the plain loop, as there.
    using S = CDynamicAudioStream;
    if (n < 1 || source.S::IsSilent())
        return;
    const float* src = source.S::GetSamples();
    const int32_t count = src != nullptr ? source.S::GetSamplesCount() : 0;
    const bool into = destination.S::IsSilent();
    if (into && src != nullptr && src == destination.S::GetSamples())
        return;
    const int32_t m = std::min(n, destination.S::GetSamplesCount());
    float* dst = m > 0 ? destination.S::GetSamplesForWriting() : nullptr;
    if (!dst)
        return;
    const bool dense = src != nullptr && count >= m;
    if (into) {
        if (dense) {
            std::memmove(dst, src, static_cast<size_t>(m) * sizeof(float));
            return;
        }
        for (int32_t k = 0; k < m; ++k)
            dst[k] = k < count ? src[k] : 0.0f;
        return;
    }
    const bool overlap = &source == &destination || (src != nullptr && src < dst + m && dst < src + count);
    if (dense && !overlap) {
        const float* __restrict s = src;
        float* __restrict d = dst;
        for (int32_t k = 0; k < m; ++k)
            d[k] += s[k];
        return;
    }
    for (int32_t k = 0; k < m; ++k)
        dst[k] += k < count ? src[k] : 0.0f;
}

namespace {

// Calls op(source, destination) for every destination, the last source serving the
// destinations beyond the sources; nothing when either side is missing or empty.
template <class Op>
void ForEachDestination(const IAudioStreams* sources, IAudioStreams* destinations, Op op)
{
    if (!sources || !destinations)
        return;
    const int srcCount = sources->GetCount();
    const int dstCount = destinations->GetCount();
    if (srcCount == 0 || dstCount == 0)
        return;
    for (int i = 0; i < dstCount; ++i)
        op(sources->GetAt(std::min(i, srcCount - 1)), destinations->GetAt(i));
}

} // namespace

void CopyStreams(const IAudioStreams* sources, IAudioStreams* destinations, int32_t n)
{
    // Every stream onto itself.
    if (sources == destinations)
        return;
    ForEachDestination(sources, destinations,
                       [n](const IAudioStream& source, IAudioStream& destination) { CopyStream(source, destination, n); });
}

void MixStreams(const IAudioStreams* sources, IAudioStreams* destinations, int32_t n)
{
    if (n < 1)
        return;
    ForEachDestination(sources, destinations,
                       [n](const IAudioStream& source, IAudioStream& destination) { AddStream(source, destination, n); });
}

void CopyStreamsOrClear(const IAudioStreams* sources, IAudioStreams* destinations, int32_t n)
{
    // Every stream onto itself.
    if (!destinations || sources == destinations)
        return;
    const int srcCount = sources ? sources->GetCount() : 0;
    // The entries of a map of destinations (the common case) are reached without a call through
    // it; a destination still flagged silent costs its flag's question alone.
    CStreamMap* map = AsStreamMap(*destinations);
    for (int i = 0, c = destinations->GetCount(); i < c; ++i) {
        IAudioStream& destination = map != nullptr ? map->GetAt(i) : destinations->GetAt(i);
        if (i < srcCount)
            CopyStream(sources->GetAt(i), destination, n);
        else if (!destination.IsSilent())
            ClearStream(destination, n);
    }
}

void CopyOwnedStreamsOrClear(const CDynamicAudioStream* sources, int32_t count, IAudioStreams* destinations, int32_t n)
{
    if (!destinations)
        return;
    for (int i = 0, c = destinations->GetCount(); i < c; ++i) {
        if (i < count)
            CopyOwnedStream(sources[i], destinations->GetAt(i), n);
        else
            ClearStream(destinations->GetAt(i), n);
    }
}

void InvertStreams(IAudioStreams& streams, int32_t n)
{
    for (int i = 0, c = streams.GetCount(); i < c; ++i) {
        IAudioStream& s = streams.GetAt(i);
        if (s.IsSilent())
            continue;
        const int32_t m = std::min(n, s.GetSamplesCount());
        float* p = m > 0 ? s.GetSamplesForWriting() : nullptr;
        if (!p)
            continue;
        const int32_t stride = s.GetStride();
        if (stride == 0) {
            *p = -*p;
            continue;
        }
        for (int32_t k = 0; k < m; ++k)
            p[At(k, stride)] = -p[At(k, stride)];
    }
}

void SanitizeStreams(IAudioStreams& streams)
{
    for (int i = 0, c = streams.GetCount(); i < c; ++i) {
        IAudioStream& s = streams.GetAt(i);
        if (s.IsSilent())
            continue;
        const int32_t stride = s.GetStride();
        const int32_t m = stride == 0 ? std::min(1, s.GetSamplesCount()) : s.GetSamplesCount();
        float* p = m > 0 ? s.GetSamplesForWriting() : nullptr;
        if (!p)
            continue;
        for (int32_t k = 0; k < m; ++k) {
            float& x = p[At(k, stride)];
            if (!(std::fabs(x) >= FLT_MIN) || std::isinf(x))
                x = 0.0f;
        }
    }
}

namespace {

// Whether a sample's magnitude is above the threshold (NaN is not), asked four samples at a
// time: silence, the common answer, reads every sample anyway, so the lanes are gathered over 64
// samples (a usual block) before they are asked once.
bool IsAnyAboveBaseline(const float* p, int32_t count, float threshold) noexcept
{
    using V4 = float __attribute__((vector_size(16)));
    using V4i = int32_t __attribute__((vector_size(16)));
    const V4i magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const V4 limit = {threshold, threshold, threshold, threshold};
    auto above16 = [&](const float* q) {
        V4i above = {0, 0, 0, 0};
        for (int32_t j = 0; j < 16; j += 4) {
            V4 v;
            std::memcpy(&v, q + j, sizeof v);
            above |= reinterpret_cast<V4>(reinterpret_cast<V4i>(v) & magnitude) > limit;
        }
        return above;
    };
    auto any = [](V4i above) { return ((above[0] | above[1]) | (above[2] | above[3])) != 0; };
    int32_t k = 0;
    for (; k + 64 <= count; k += 64)
        if (any(above16(p + k) | above16(p + k + 16) | above16(p + k + 32) | above16(p + k + 48)))
            return true;
    for (; k + 16 <= count; k += 16)
        if (any(above16(p + k)))
            return true;
    for (; k < count; ++k)
        if (std::fabs(p[k]) > threshold)
            return true;
    return false;
}

#if defined(__x86_64__)
// The same answer eight samples at a time, on processors that have AVX2: the groups of 64 in
// a third of the instructions, the rest as above.
VESK_HOT_PATH __attribute__((target("avx2"))) bool IsAnyAboveAvx2(const float* p, int32_t count, float threshold) noexcept
{
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 limit = _mm256_set1_ps(threshold);
    int32_t k = 0;
    for (; k + 64 <= count; k += 64) {
        // The loudest magnitude of each lane, asked once. A NaN sample never counts as above: the
        // maximum takes its second operand, the lane's loudest so far, when the first is NaN.
        __m256 loudest = _mm256_setzero_ps();
        for (int32_t j = 0; j < 64; j += 8)
            loudest = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(p + k + j), magnitude), loudest);
        if (_mm256_movemask_ps(_mm256_cmp_ps(loudest, limit, _CMP_GT_OQ)) != 0)
            return true;
    }
    return k < count && IsAnyAboveBaseline(p + k, count - k, threshold);
}
#endif

bool IsAnyAbove(const float* p, int32_t count, float threshold) noexcept
{
#if defined(__x86_64__)
    if (count >= 64 && __builtin_cpu_supports("avx2"))
        return IsAnyAboveAvx2(p, count, threshold);
#endif
    return IsAnyAboveBaseline(p, count, threshold);
}

} // namespace

bool AreSamplesSilent(const float* samples, int32_t count, float threshold) noexcept
{
    return !IsAnyAbove(samples, count, threshold);
}

namespace {

// Whether every sample is +0.0 bit for bit: the words ORed four at a time, folded once.
bool AreSamplesClearedBaseline(const float* samples, int32_t count) noexcept
{
    using V4 = uint32_t __attribute__((vector_size(16)));
    V4 lanes = {0, 0, 0, 0};
    int32_t k = 0;
    for (; k + 16 <= count; k += 16) {
        for (int32_t j = 0; j < 16; j += 4) {
            V4 words;
            std::memcpy(&words, samples + k + j, sizeof words);
            lanes |= words;
        }
    }
    uint32_t bits = (lanes[0] | lanes[1]) | (lanes[2] | lanes[3]);
    for (; k < count; ++k) {
        uint32_t word;
        std::memcpy(&word, samples + k, sizeof word);
        bits |= word;
    }
    return bits == 0;
}

#if defined(__x86_64__)
// The same eight words at a time on processors that have AVX2, the rest (none for a usual block)
// as above.
__attribute__((target("avx2"))) bool AreSamplesClearedAvx2(const float* samples, int32_t count) noexcept
{
    __m256i lanes = _mm256_setzero_si256();
    int32_t k = 0;
    for (; k + 32 <= count; k += 32)
        for (int32_t j = 0; j < 32; j += 8)
            lanes = _mm256_or_si256(lanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + k + j)));
    return _mm256_testz_si256(lanes, lanes) != 0 && (k == count || AreSamplesClearedBaseline(samples + k, count - k));
}
#endif

} // namespace

bool AreSamplesCleared(const float* samples, int32_t count) noexcept
{
#if defined(__x86_64__)
    if (count >= 32 && __builtin_cpu_supports("avx2"))
        return AreSamplesClearedAvx2(samples, count);
#endif
    return AreSamplesClearedBaseline(samples, count);
}

bool IsStreamSilent(const IAudioStream& stream, float threshold)
{
    if (stream.IsSilent())
        return true;
    const int32_t count = stream.GetSamplesCount();
    if (count <= 0)
        return true;
    // A plain buffer, the usual layout, is asked for in one call.
    if (const float* plain = stream.GetPlainSamples(count))
        return !IsAnyAbove(plain, count, threshold);
    const float* p = stream.GetSamples();
    if (!p)
        return true;
    const int32_t stride = stream.GetStride();
    if (stride == 0)
        return std::fabs(*p) < threshold;
    if (stride == 1)
        return !IsAnyAbove(p, count, threshold);
    for (int32_t k = 0; k < count; ++k)
        if (std::fabs(p[At(k, stride)]) > threshold)
            return false;
    return true;
}

bool AreStreamsSilent(const IAudioStreams& streams, float threshold)
{
    for (int i = 0, c = streams.GetCount(); i < c; ++i)
        if (!IsStreamSilent(streams.GetAt(i), threshold))
            return false;
    return true;
}

bool AreStreamsFlaggedSilent(const IAudioStreams& streams) noexcept
{
    // The views of a plug-in's own block (the usual caller at rest) hold their flag in a field.
    if (const CAudioStream* views = CAudioStreams::ViewsOf(streams)) {
        for (int i = 0, c = streams.GetCount(); i < c; ++i)
            if (!views[i].IsSilent())
                return false;
        return true;
    }
    for (int i = 0, c = streams.GetCount(); i < c; ++i)
        if (!streams.GetAt(i).IsSilent())
            return false;
    return true;
}

int32_t GetAudibleLength(const IAudioStream& stream, float threshold)
{
    const float* p = stream.GetSamples();
    const int32_t count = stream.GetSamplesCount();
    if (stream.IsSilent() || !p || count <= 0)
        return 0;
    const int32_t stride = stream.GetStride();
    if (stride == 0)
        return std::fabs(*p) < threshold ? 0 : count;
    for (int32_t k = count - 1; k >= 0; --k)
        if (std::fabs(p[At(k, stride)]) > threshold)
            return k + 1;
    return 0;
}

int32_t GetStreamsAudibleLength(const IAudioStreams& streams, float threshold)
{
    int32_t length = 0;
    for (int i = 0, c = streams.GetCount(); i < c; ++i)
        length = std::max(length, GetAudibleLength(streams.GetAt(i), threshold));
    return length;
}

namespace {

// First and last address (as integers, so that unrelated blocks compare safely) of a stream.
void AddressRange(const IAudioStream& s, uintptr_t& lo, uintptr_t& hi)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(s.GetSamples());
    const int64_t span = At(s.GetSamplesCount() - 1, s.GetStride()) * static_cast<int64_t>(sizeof(float));
    const uintptr_t last = first + static_cast<uintptr_t>(span);
    lo = span >= 0 ? first : last;
    hi = span >= 0 ? last : first;
}

} // namespace

bool StreamsOverlap(const IAudioStream& a, const IAudioStream& b)
{
    if (!a.GetSamples() || !b.GetSamples() || a.GetSamplesCount() <= 0 || b.GetSamplesCount() <= 0)
        return false;
    if (&a == &b)
        return true;
    uintptr_t aLo, aHi, bLo, bHi;
    AddressRange(a, aLo, aHi);
    AddressRange(b, bLo, bHi);
    return aLo <= bHi && bLo <= aHi;
}

bool StreamEqual(const IAudioStream& a, const IAudioStream& b, int32_t n)
{
    const int32_t ca = a.GetSamplesCount();
    const int32_t cb = b.GetSamplesCount();
    if (n < 0)
        n = std::max(ca, cb);
    if ((ca < n) != (cb < n))
        return false;
    const int32_t m = std::min(n, std::min(ca, cb));
    const float* pa = a.GetSamples();
    const float* pb = b.GetSamples();
    const int32_t sa = a.GetStride();
    const int32_t sb = b.GetStride();
    if (m <= 0 || !pa || !pb || (pa == pb && sa == sb))
        return true;
    if (sa == 1 && sb == 1)
        return std::memcmp(pa, pb, static_cast<size_t>(m) * sizeof(float)) == 0;
    for (int32_t k = 0; k < m; ++k)
        if (!(pa[At(k, sa)] == pb[At(k, sb)]))
            return false;
    return true;
}

bool StreamsEqual(const IAudioStreams& a, const IAudioStreams& b, int32_t n)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0, c = a.GetCount(); i < c; ++i)
        if (!StreamEqual(a.GetAt(i), b.GetAt(i), n))
            return false;
    return true;
}

namespace {

// The streams as channels of one buffer starting at base; length is the furthest float any of
// them addresses (each channel's own offset, count and stride: the largest of the three need not
// come from one channel).
bool InterleavedLayout(const IAudioStreams& streams, const float*& base, int32_t& maxStride, int64_t& length)
{
    const int count = streams.GetCount();
    if (count <= 0)
        return false;
    base = nullptr;
    maxStride = 0;
    for (int i = 0; i < count; ++i) {
        const IAudioStream& s = streams.GetAt(i);
        const float* p = s.GetSamples();
        if (!p)
            return false;
        if (!base || reinterpret_cast<uintptr_t>(p) < reinterpret_cast<uintptr_t>(base))
            base = p;
        maxStride = std::max(maxStride, s.GetStride());
    }
    length = 0;
    for (int i = 0; i < count; ++i) {
        const IAudioStream& s = streams.GetAt(i);
        const uintptr_t bytes = reinterpret_cast<uintptr_t>(s.GetSamples()) - reinterpret_cast<uintptr_t>(base);
        if (bytes % sizeof(float) != 0)
            return false;
        const uintptr_t offset = bytes / sizeof(float);
        if (offset >= static_cast<uintptr_t>(maxStride))
            return false;
        const int64_t n = s.GetSamplesCount();
        if (n > 0)
            length = std::max(length, static_cast<int64_t>(offset) + static_cast<int64_t>(s.GetStride()) * (n - 1) + 1);
    }
    return true;
}

} // namespace

const float* GetInterleavedBase(const IAudioStreams& streams, int64_t& length)
{
    const float* base;
    int32_t maxStride;
    int64_t extent;
    if (!InterleavedLayout(streams, base, maxStride, extent))
        return nullptr;
    length = extent;
    return base;
}

int32_t GetInterleavedChannelIndex(const IAudioStreams& streams, int32_t index)
{
    const float* base;
    int32_t maxStride;
    int64_t length;
    if (index < 0 || index >= streams.GetCount() || !InterleavedLayout(streams, base, maxStride, length))
        return -1;
    return static_cast<int32_t>(streams.GetAt(index).GetSamples() - base);
}

namespace {

float CrossfadeInto(const IAudioStream* from, const IAudioStream* to, IAudioStream& out, int32_t n, float g, float step)
{
    const int32_t m = std::min(n, out.GetSamplesCount());
    float* dst = m > 0 ? out.GetSamplesForWriting() : nullptr;
    if (!dst)
        return g;
    const int32_t dstStride = out.GetStride();
    const Reader a(from);
    const Reader b(to);
    if (a.Dense(m) && b.Dense(m) && dstStride == 1) {
        for (int32_t k = 0; k < m; ++k) {
            const float x = a.p[k];
            dst[k] = FlushDenormal(x + (b.p[k] - x) * g);
            g = Clamp01(g + step);
        }
        return g;
    }
    for (int32_t k = 0; k < m; ++k) {
        const float x = a.Get(k);
        dst[At(k, dstStride)] = FlushDenormal(x + (b.Get(k) - x) * g);
        g = Clamp01(g + step);
    }
    return g;
}

} // namespace

bool CrossfadeStream(const IAudioStream& from, const IAudioStream& to, IAudioStream& out, int32_t n, float& gain, float step)
{
    gain = CrossfadeInto(&from, &to, out, n, gain, step);
    return gain > 0.0f && gain < 1.0f;
}

bool CrossfadeStreams(const IAudioStreams* from, const IAudioStreams* to, IAudioStreams& out, int32_t n, float& gain,
                      int32_t channels, float step)
{
    const int outCount = out.GetCount();
    const int limit = channels < 0 || channels > outCount ? outCount : channels;
    float g = gain;
    for (int c = 0; c < limit; ++c)
        g = CrossfadeInto(StreamOrNull(from, c), StreamOrNull(to, c), out.GetAt(c), n, gain, step);
    gain = g;
    return gain > 0.0f && gain < 1.0f;
}

namespace {

void Fade(const IAudioStreams* sources, IAudioStreams& destinations, int32_t n, float& gain, const Math::IBaseFunction* curve,
          float step, bool reversed)
{
    float last = gain;
    for (int c = 0, count = destinations.GetCount(); c < count; ++c) {
        IAudioStream& out = destinations.GetAt(c);
        float* dst = out.GetSamplesForWriting();
        if (n < 1)
            continue;
        const int32_t dstCount = out.GetSamplesCount();
        const int32_t m = std::min(n, dstCount);
        if (!dst || m <= 0)
            continue;
        const int32_t dstStride = out.GetStride();
        const Reader in(StreamOrNull(sources, c));
        float g = gain;
        for (int32_t j = 0; j < m; ++j) {
            const int32_t kd = reversed ? dstCount - 1 - j : j;
            const int32_t ks = reversed ? in.count - 1 - j : j;
            const float w = curve ? static_cast<float>(curve->Evaluate(g)) : g;
            dst[At(dstStride == 0 ? 0 : kd, dstStride)] = FlushDenormal(in.Get(ks) * w);
            g = Clamp01(g + step);
        }
        last = g;
    }
    if (n >= 1)
        gain = last;
}

} // namespace

void FadeStreams(const IAudioStreams* sources, IAudioStreams& destinations, int32_t n, float& gain,
                 const Math::IBaseFunction* curve, float step)
{
    Fade(sources, destinations, n, gain, curve, step, false);
}

void FadeStreamsReversed(const IAudioStreams* sources, IAudioStreams& destinations, int32_t n, float& gain,
                         const Math::IBaseFunction* curve, float step)
{
    Fade(sources, destinations, n, gain, curve, step, true);
}

} // namespace Vesk::Audio::DSP
