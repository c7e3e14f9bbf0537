/*
 * Moves a filter's values from a start set to an end set over a number of samples. Flagged values
 * in the end set are the targets; ComputeRamps turns them into rates per sample, and Commit makes
 * the end set the new start and drops the rates. Both sets must be sized for the filter first,
 * since the ramp storage and the index loops rely on matching counts.
 */
#include "audio/dsp/core/CFilterPropertiesVariations.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vesk::Audio::DSP {

void CFilterPropertiesVariations::ReserveRamps(int reserveCount)
{
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        auto& items = m_rampRates[kind].GetVector();
        // A negative reserve counts as 0.
        items.SetCount(reserveCount > 0 ? reserveCount : 0, false);
        // Items live as long as the array: sized now, they keep their room while the count is 0.
        for (auto& item : items)
            item.SetCount(m_start->GetKindCount(kind));
        items.SetCount(0, false);
    }
}

void CFilterPropertiesVariations::SetupForFilter(const IFilter& filter, int reserveCount)
{
    m_first.SetCountsFromFilter(filter);
    m_second.SetCountsFromFilter(filter);
    ReserveRamps(reserveCount);
}

void CFilterPropertiesVariations::InitForFilter(const IFilter& filter, int reserveCount)
{
    m_first.InitFromFilterDefaults(filter);
    m_second.InitFromFilterDefaults(filter);
    // The start set keeps all its flags, marking every default as new, while the end set has no
    // targets yet, so ComputeRamps right after this leaves no rates.
    m_end->ClearDirtyFlags();
    ReserveRamps(reserveCount);
}

void CFilterPropertiesVariations::ClearRamps()
{
    for (auto& ramps : m_rampRates)
        ramps.GetVector().SetCount(0, false);
}

void CFilterPropertiesVariations::Commit(bool clearStartFlags)
{
    // The old start becomes the next end set, so it first takes the flagged values; otherwise the
    // sets would differ at entries without a flag. With start {1, 2} and end {1, 5} flagged at
    // index 1, both hold {1, 5} afterwards.
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        const auto& flags = m_end->GetDirtyFlags(kind);
        for (int i = 0, n = std::min(flags.GetCount(), m_start->GetKindCount(kind)); i < n; ++i)
            if (flags.GetAt(i).IsDirty())
                m_start->CopyValueFrom(*m_end, kind, i);
    }
    std::swap(m_start, m_end);
    // The new start is the former end set and still carries its flags, so passing false leaves
    // them to show what this commit changed.
    if (clearStartFlags)
        m_start->ClearDirtyFlags();
    m_end->ClearDirtyFlags();
    ClearRamps();
}

bool CFilterPropertiesVariations::ComputeParamRamps(int kind, int samplesCount,
                                                    const Containers::IConstValueVector<double>* maxSlopes,
                                                    const Containers::IConstValueVector<double>* minSlopes)
{
    auto& items = m_rampRates[kind].GetVector();
    items.SetCount(1, false);
    CDynamicParamsValues& rates = items[0];
    const int count = m_end->GetKindCount(kind);
    rates.SetCount(count);
    auto& endValues = kind == kParamsKind ? m_end->GetParamsValues() : m_end->GetPrivateParamsValues();
    const auto& startValues = kind == kParamsKind ? m_start->GetParamsValues() : m_start->GetPrivateParamsValues();
    const auto& flags = m_end->GetDirtyFlags(kind);
    bool anyFlag = false;
    bool limited = false;
    for (int i = 0; i < count; ++i) {
        if (!flags.GetAt(i).IsDirty()) {
            rates.SetAt(i, 0.0);
            continue;
        }
        anyFlag = true;
        const double start = startValues.GetAt(i);
        // Going from 0 to 10 in 100 samples gives 0.1 per sample. A max slope of 0.05 cuts the
        // rate to 0.05 and the end value to 0 + 0.05 * 100 = 5. With 0 samples the rate is 0, so
        // neither limit applies and the end value stays.
        double rate = samplesCount != 0 ? (endValues.GetAt(i) - start) / samplesCount : 0.0;
        // A missing list, a missing entry and a slope of 0 all mean no limit.
        const double maxSlope = maxSlopes && i < maxSlopes->GetCount() ? maxSlopes->GetAt(i) : 0.0;
        const double minSlope = minSlopes && i < minSlopes->GetCount() ? minSlopes->GetAt(i) : 0.0;
        if (rate > 0.0 && maxSlope != 0.0 && maxSlope < rate) {
            rate = maxSlope;
            endValues.SetAt(i, start + rate * samplesCount);
            limited = true;
        } else if (rate < 0.0 && minSlope != 0.0 && minSlope < -rate) {
            // The min slope is a positive size for falling values: 0.05 turns a rate of -0.1 into
            // -0.05.
            rate = -minSlope;
            endValues.SetAt(i, start + rate * samplesCount);
            limited = true;
        }
        rates.SetAt(i, rate);
    }
    // A count of 0 tells that no value of this kind is flagged; a flagged value equal to its start
    // still keeps the vector, with a rate of 0.
    if (!anyFlag)
        items.SetCount(0, false);
    return limited;
}

void CFilterPropertiesVariations::ComputeCrossfadeRamps(int kind, int samplesCount)
{
    auto& items = m_rampRates[kind].GetVector();
    items.SetCount(1, false);
    CDynamicParamsValues& rates = items[0];
    const int count = m_end->GetKindCount(kind);
    rates.SetCount(count);
    const auto& flags = m_end->GetDirtyFlags(kind);
    bool anyFlag = false;
    for (int i = 0; i < count; ++i) {
        const bool dirty = flags.GetAt(i).IsDirty();
        anyFlag = anyFlag || dirty;
        // The rate does not depend on the values: it is the step that adds up to 1 over the ramp,
        // so 4 samples give 0.25 each.
        rates.SetAt(i, dirty && samplesCount != 0 ? 1.0 / samplesCount : 0.0);
    }
    if (!anyFlag)
        items.SetCount(0, false);
}

bool CFilterPropertiesVariations::ComputeRamps(int samplesCount, const Containers::IConstValueVector<double>* maxSlopes,
                                               const Containers::IConstValueVector<double>* minSlopes)
{
    // Slope limits reach only the first kind; the private params get none, so their result is
    // false and is ignored. True means an end value was pulled back, and the value asked for is
    // not kept here.
    const bool limited = ComputeParamRamps(kParamsKind, samplesCount, maxSlopes, minSlopes);
    ComputeParamRamps(kPrivateParamsKind, samplesCount, nullptr, nullptr);
    for (int kind = kStringsKind; kind < kFilterValueKindsCount; ++kind)
        ComputeCrossfadeRamps(kind, samplesCount);
    return limited;
}

// Drops all-zero vectors from the back only, so the remaining ones keep their positions. Of {0,
// 0}, {0.1, 0}, {0, 0} the first two stay. A vector without entries counts as zero.
void CFilterPropertiesVariations::TrimRampRates(RampRates& collection)
{
    auto& items = collection.GetVector();
    int count = items.GetCount();
    while (count > 0) {
        const CDynamicParamsValues& last = items[count - 1];
        bool allZero = true;
        for (int i = 0; i < last.GetCount() && allZero; ++i)
            allZero = last.GetAt(i) == 0.0;
        if (!allZero)
            break;
        --count;
    }
    items.SetCount(count, false);
}

// After a commit both sets can share one item, so releasing a single set would keep it alive.
void CFilterPropertiesVariations::ReleaseValues()
{
    m_first.ReleaseValues();
    m_second.ReleaseValues();
}

} // namespace Vesk::Audio::DSP
