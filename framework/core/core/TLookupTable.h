#pragma once
#include <climits>
#include <type_traits>

#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TMemoryCopier.h"

namespace Vesk::Core {

// A function of one variable sampled at count evenly spaced points of [min, max] and read back at any
// argument through the interpolator I (TNearestInterpolator, TLinearInterpolator or
// TConstrainedSplineInterpolator over T, T). The storage holds the values plus the interpolator's
// guard entries (copies of the end values) so that a look-up never needs a special case at the ends.
// Writers that fill the values call WriteGuards afterwards. One thread at a time; no locks.
template <class T, class I>
class TLookupTable : public virtual Containers::ICount {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "lookup tables hold float or double");

public:
    using ValueType = T;
    using Interpolator = I;
    using Storage = TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier>;

    static constexpr int kGuardCount = I::kGuardCount;
    static constexpr int kLeadingGuardCount = I::kLeadingGuardCount;
    // Positions stay exact in single precision up to here, so a look-up can never round past the end.
    static constexpr int kMaxCount = 1 << 24;

    // The empty table: no values, range [0, 0], scale 0 and guard entries of 0.
    TLookupTable() : m_storage(kGuardCount)
    {
        ZeroStorage();
        m_values = m_storage.GetItems();
    }

    // Samples function at count points of [min, max]; the guard after the last value is function(max).
    // Without a function every entry is 0.
    TLookupTable(int count, T (*function)(T), T min, T max) requires std::is_same_v<I, TLinearInterpolator<T, T>> : m_min(min),
                                                                                                                    m_max(max)
    {
        count = ClampCount(count);
        m_count = count;
        m_storage.SetCount(count + kGuardCount, true);
        m_values = m_storage.GetItems();
        if (Differ(m_max, m_min))
            m_scale = static_cast<T>(count - 1) / (m_max - m_min);
        if (function == nullptr) {
            ZeroStorage();
            return;
        }
        if (count == 1) {
            // 1 / (count - 1) would make the only argument NaN: sample the one point at min.
            m_values[0] = function(min);
        } else {
            const T step = static_cast<T>(1) / static_cast<T>(count - 1);
            for (int i = 0; i < count; ++i)
                m_values[i] = function((max - min) * static_cast<T>(i) * step + min);
        }
        m_values[count] = function(max);
    }

    TLookupTable(const TLookupTable& other)
        : m_count(other.m_count), m_storage(other.m_storage), m_min(other.m_min), m_max(other.m_max), m_scale(other.m_scale)
    {
        m_values = m_storage.GetItems();
    }

    TLookupTable& operator=(const TLookupTable& other)
    {
        if (this != &other) {
            m_storage = other.m_storage;
            m_values = m_storage.GetItems();
            m_count = other.m_count;
            m_min = other.m_min;
            m_max = other.m_max;
            m_scale = other.m_scale;
        }
        return *this;
    }

    int GetCount() const override { return m_count; }
    ~TLookupTable() override = default;

    // Resizes the storage to n values plus the guards (n held within 0 .. kMaxCount), keeping the
    // first entries; entries the resize adds are 0, and a table left without values has guards of
    // 0. The guards are not rewritten otherwise. Recomputes the scale unless min equals max.
    void SetCount(int n) override
    {
        n = ClampCount(n);
        const int kept = m_storage.GetCount();
        m_count = n;
        m_storage.SetCount(n + kGuardCount, true);
        m_values = m_storage.GetItems();
        for (int i = n == 0 ? 0 : kept; i < m_storage.GetCount(); ++i)
            m_values[i] = 0;
        UpdateScale();
    }

    // The sampled function at x: NaN reads at min, x is clamped to [min, max]. A table without
    // values answers 0.
    T Lookup(T x) const
    {
        if (m_count <= 0)
            return 0;
        T v = x;
        if (v != v)
            v = m_min;
        if (v > m_max)
            v = m_max;
        else if (v < m_min)
            v = m_min;
        return I::Interpolate(m_values, ClampPosition((v - m_min) * m_scale));
    }

    // The interpolation at position p counted in samples from value 0 (no range clamp). A position
    // outside 0 .. count - 1 (or NaN, which a damaged range can produce) is held inside the values.
    T InterpolateAt(T p) const
    {
        if (m_count <= 0)
            return 0;
        return I::Interpolate(m_values, ClampPosition(p));
    }

    T GetMin() const { return m_min; }
    T GetMax() const { return m_max; }
    T GetScale() const { return m_scale; }
    // Both recompute the scale from the current count when max differs from min.
    void SetMin(T min)
    {
        m_min = min;
        UpdateScale();
    }
    void SetMax(T max)
    {
        m_max = max;
        UpdateScale();
    }

    // Value j, 0 <= j < count (unchecked).
    T GetValue(int j) const { return m_values[j + kLeadingGuardCount]; }
    // The count values, without the leading guard; write them, then call WriteGuards.
    T* GetValues() { return m_values + kLeadingGuardCount; }
    const T* GetValues() const { return m_values + kLeadingGuardCount; }
    // The whole storage, guards included (count + kGuardCount entries).
    const T* GetStorage() const { return m_values; }
    int GetStorageCount() const { return m_storage.GetCount(); }

    // Copies the end values into the guard entries; nothing to do without values.
    void WriteGuards()
    {
        if (m_count > 0)
            I::WriteGuards(m_values, m_count);
    }

private:
    static bool Differ(T a, T b) { return !(a == b); } // NaN differs from everything
    static int ClampCount(int n) { return n < 0 ? 0 : (n > kMaxCount ? kMaxCount : n); }

    void UpdateScale()
    {
        if (Differ(m_max, m_min))
            m_scale = static_cast<T>(m_count - 1) / (m_max - m_min);
    }

    // For a sound range the clamp above already keeps p in 0 .. count - 1; this also holds a NaN or
    // an infinite position (from a NaN or infinite range read from a preset) inside the storage.
    T ClampPosition(T p) const
    {
        const T last = static_cast<T>(m_count - 1);
        return p > 0 ? (p < last ? p : last) : 0;
    }

    void ZeroStorage()
    {
        T* items = m_storage.GetItems();
        for (int i = 0; i < m_storage.GetCount(); ++i)
            items[i] = 0;
    }

    int m_count = 0;
    Storage m_storage;
    T* m_values = nullptr;
    T m_min = 0;
    T m_max = 0;
    T m_scale = 0;
};

} // namespace Vesk::Core
