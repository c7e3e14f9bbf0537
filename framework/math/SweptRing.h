#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TStdContainerSerializer.h"
#include "framework/core/serialization/TVectorDeSerializer.h"

// What CSweptValues and CSweptCurvesFunction share: the ring of time-stamped points, its search, and
// the checks a stored ring must pass before it is used.
namespace Vesk::Math::Detail {

// Rings are never sized beyond what the container reader accepts back from a stream.
inline constexpr int kMaxSweptRingSize = Serialization::TDynamicVectorDeSerializer<int>::kMaxCount;

// n rounded up to a power of two, at least 2 and at most kMaxSweptRingSize.
inline int SweptRingSizeFor(int n)
{
    if (n <= 2)
        return 2;
    if (n >= kMaxSweptRingSize)
        return kMaxSweptRingSize;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
}

// The integer part of v, toward zero, saturated; NaN gives 0 (no undefined conversion).
inline std::int64_t TruncateSaturated(double v)
{
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (!(v == v))
        return 0;
    if (v >= kLimit)
        return static_cast<std::int64_t>(kLimit);
    if (v <= -kLimit)
        return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(v);
}

// The value x seconds before the newest point (x >= 0: the newest point), interpolated linearly
// between the two recorded points around that moment; the default where nothing was recorded.
// value(slot) reads a recorded point, fallback() gives the default; both are called only when needed.
template <class Value, class Default>
double EvaluateSweptRing(const double* times, int currentIndex, int pointsCount, int mask, double pointsPerSecond, double x,
                         Value value, Default fallback)
{
    if (pointsCount <= 0)
        return fallback();
    if (x >= 0)
        return value(currentIndex);
    if (pointsCount == 1)
        return fallback();
    const double t = times[currentIndex] + x;
    const std::int64_t ci = currentIndex;
    const std::int64_t oldest = ci - pointsCount + 1;
    // Start where the recording rate puts the moment, so that a steady recording touches few points.
    std::int64_t i = ci + TruncateSaturated(pointsPerSecond * x + 0.5);
    if (i < oldest)
        i = oldest;
    if (i > ci)
        i = ci; // only a damaged rate could point past the newest point
    while (i < ci - 1 && t > times[i & mask])
        ++i;
    while (i > ci - pointsCount && !(times[i & mask] <= t))
        --i;
    if (i <= ci - pointsCount)
        return fallback(); // before the oldest kept point
    if (i == ci)
        return value(currentIndex); // x too small to move off the newest time
    const int lo = static_cast<int>(i & mask);
    const int hi = static_cast<int>((i + 1) & mask);
    const double vlo = value(lo);
    return ((value(hi) - vlo) * (t - times[lo])) / (times[hi] - times[lo]) + vlo;
}

// Whether a ring read from a stream may be used: both rings of mask + 1 slots, a power of two of at
// least 2, and a newest slot and point count inside the ring (Evaluate and AddPoint read the newest
// slot directly).
inline bool IsSweptRingAcceptable(int valuesSize, int timesSize, int mask, int currentIndex, int pointsCount)
{
    if (valuesSize != timesSize || mask < 1 || valuesSize != mask + 1 || !std::has_single_bit(static_cast<unsigned>(valuesSize)))
        return false;
    if (currentIndex < -1 || currentIndex > mask || pointsCount < 0 || pointsCount > valuesSize)
        return false;
    return pointsCount == 0 || currentIndex >= 0;
}

// Looks at a stored ring before it is read: its count must be within the ring limit and every item of
// that count must be present. Rings are always stored whole, so a form that names a count without
// carrying its items is damaged (or hostile) and must not size a ring.
class CSweptRingProbe : public virtual Serialization::IDeSerialize {
public:
    explicit CSweptRingProbe(const char* item) : m_item(item) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        std::int32_t count = 0;
        if (!stream.ReadInt(Serialization::Detail::ContainerCountName(m_item).GetString(), count))
            return true; // no count: the reader keeps or refuses by its own rule
        if (count < 0 || count > kMaxSweptRingSize) {
            m_sound = false;
            return true;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (!stream.HasValue(Serialization::Detail::ContainerItemName(m_item, i).GetString())) {
                m_sound = false;
                break;
            }
        }
        return true;
    }

    bool IsSound() const { return m_sound; }

private:
    const char* m_item;
    bool m_sound = true;
};

// A number of the stored form: absent, it is kept by an incremental stream and reset by a complete one.
inline bool ReadSweptInt(const Serialization::IReadDataStream& stream, const char* name, std::int32_t& value)
{
    if (stream.ReadInt(name, value))
        return true;
    if (!stream.IsIncremental())
        value = 0;
    return false;
}

inline bool ReadSweptDouble(const Serialization::IReadDataStream& stream, const char* name, double& value)
{
    if (stream.ReadDouble(name, value))
        return true;
    if (!stream.IsIncremental())
        value = 0;
    return false;
}

} // namespace Vesk::Math::Detail
