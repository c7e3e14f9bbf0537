#pragma once

#include <cstdint>
#include <numbers>

#include "framework/core/core/Array.h"
#include "framework/core/core/IArrayAllocator.h"

namespace Vesk::Audio::DSP::Algorithm {

// Coefficients of one second-order section: y = b0 x + b1 x1 + b2 x2 + f1 y1 + f2 y2 (the
// feedback terms carry their sign, so they are added).
template <class T>
struct TBiquadCoefficients {
    T b0 = 0;
    T b1 = 0;
    T b2 = 0;
    T f1 = 0;
    T f2 = 0;
};

namespace Detail {

// Element-wise copy of an Array into another one of exactly the same count (fresh storage).
template <class E>
void CopyArrayItems(Core::Array<E>& to, const Core::Array<E>& from)
{
    to.SetCapacity(from.GetCount());
    to.Resize(from.GetCount());
    for (int i = 0; i < from.GetCount(); ++i)
        to[i] = from[i];
}

// Sets the count of an array of plain records; storage grows to exactly count when too small
// (old records kept) and the records that come into use are zero.
template <class E>
void ResizeZeroed(Core::Array<E>& array, int count)
{
    if (count < 0)
        count = 0;
    const int old = array.GetCount();
    array.Resize(count);
    for (int i = old; i < count; ++i)
        array[i] = E();
}

} // namespace Detail

// A cascade of second-order stages followed by an optional first-order section, with the two
// mix weights that let the order take any real value between two integers: the last stage (m2)
// or the first-order section (m1) is then cross-faded with the signal that bypasses it.
template <class T>
class BiquadFiltersCascadeProc {
public:
    using Stage = TBiquadCoefficients<T>;

    explicit BiquadFiltersCascadeProc(int order = 0, Core::IArrayAllocator* allocator = nullptr)
        : m_stages(allocator), m_odd((order & 1) != 0), m_angleStep(order != 0 ? std::numbers::pi_v<T> / T(order) : T(0))
    {
        Detail::ResizeZeroed(m_stages, order > 0 ? order / 2 : 0);
    }
    BiquadFiltersCascadeProc(const BiquadFiltersCascadeProc& other)
        : g0(other.g0), g1(other.g1), h1(other.h1), m_odd(other.m_odd), m_m2(other.m_m2), m_m1(other.m_m1),
          m_angleStep(other.m_angleStep)
    {
        Detail::CopyArrayItems(m_stages, other.m_stages);
    }
    BiquadFiltersCascadeProc& operator=(const BiquadFiltersCascadeProc&) = delete;
    virtual ~BiquadFiltersCascadeProc() = default;

    int GetStagesCount() const { return m_stages.GetCount(); }
    int GetStagesCapacity() const { return m_stages.GetAllocated(); }
    // Shrinking keeps the storage; growing past it reallocates to exactly count.
    void SetStagesCount(int count) { Detail::ResizeZeroed(m_stages, count); }
    // Fits the stage storage to the count (set-up only).
    void TrimStages() { m_stages.SetCapacity(m_stages.GetCount()); }

    Stage& GetStage(int index) { return m_stages[index]; }
    const Stage& GetStage(int index) const { return m_stages[index]; }

    bool IsOdd() const { return m_odd; }
    T GetLastStageMix() const { return m_m2; }
    T GetFirstOrderMix() const { return m_m1; }
    T GetAngleStep() const { return m_angleStep; }

    // First-order section: y = g0 u + g1 u1 + h1 y1.
    T g0 = 0;
    T g1 = 0;
    T h1 = 0;

protected:
    Core::Array<Stage> m_stages;
    bool m_odd;
    T m_m2 = 0;
    T m_m1 = 0;
    T m_angleStep;
};

} // namespace Vesk::Audio::DSP::Algorithm
