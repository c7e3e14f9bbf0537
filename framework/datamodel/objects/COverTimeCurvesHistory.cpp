/*
 * Keeps a history of curves within a memory budget by estimating what each recorded copy costs.
 * CurveBytes walks a curve and the curves nested in it, adding up sizes until they pass the copy
 * limit. Record uses that estimate to choose between copying the curve and copying a sampled table
 * of it, books the size, and lets DropBeyondBudget release the oldest copies. m_slotBytes runs
 * parallel to the ring's slots and m_keptBytes is its sum, so code that changes the ring must keep
 * both in step.
 */
#include "framework/datamodel/objects/COverTimeCurvesHistory.h"

#include <cmath>
#include <utility>

#include "framework/math/CBinaryFunctionComposition.h"
#include "framework/math/CBinaryFunctionProxy.h"
#include "framework/math/CFunctionProxy.h"
#include "framework/math/CSweptValues.h"
#include "framework/math/TCircularLUTFunction.h"
#include "framework/math/TIfFunction.h"
#include "framework/math/TNFunctionsAggregate.h"
#include "framework/math/TNFunctionsCombination.h"

namespace Vesk::DataModel::Objects {

namespace {

// What a curve of no known content counts for: the object and its allocation.
constexpr std::size_t kSmallCurveBytes = 64;
// Curves nested deeper than this are not walked; they count as too large to copy.
constexpr int kMaxCurveDepth = 16;
// One byte past the copy limit, 65537, is enough to mean "too large"; how far a curve exceeds the
// limit does not matter to Record.
constexpr std::size_t kTooLarge = kMaxOverTimeCurveCopyBytes + 1;

std::size_t AddBytes(std::size_t a, std::size_t b)
{
    // 65000 + 1000 gives 65537, because 65000 is above 65537 - 1000.
    return a > kTooLarge - b ? kTooLarge : a + b; // b never exceeds kTooLarge
}

template <class Table>
bool TableBytes(const Math::IFunction& curve, std::size_t& bytes)
{
    const Table* table = nullptr;
    if (const auto* lut = dynamic_cast<const Math::TLUTFunction<Table>*>(&curve))
        table = &lut->GetTable();
    else if (const auto* circular = dynamic_cast<const Math::TCircularLUTFunction<Table>*>(&curve))
        table = &circular->GetTable();
    if (table == nullptr)
        return false;
    const auto count = static_cast<std::size_t>(table->GetStorageCount());
    // Dividing the limit instead of multiplying the count keeps a huge count from overflowing. A
    // storage of 1000 doubles counts as 64 + 8000 = 8064 bytes.
    bytes = count > kTooLarge / sizeof(typename Table::ValueType) ? kTooLarge
                                                                  : kSmallCurveBytes + count * sizeof(typename Table::ValueType);
    return true;
}

// Each table type is a separate template instance and must be tried by name. A table type missing
// from this list would fall through to the small fixed size, however many entries it holds.
bool AnyTableBytes(const Math::IFunction& curve, std::size_t& bytes)
{
    using namespace Math::Detail;
    return TableBytes<FloatNearestTable>(curve, bytes) || TableBytes<FloatLinearTable>(curve, bytes) ||
           TableBytes<FloatConstrainedSplineTable>(curve, bytes) || TableBytes<DoubleNearestTable>(curve, bytes) ||
           TableBytes<DoubleLinearTable>(curve, bytes) || TableBytes<DoubleConstrainedSplineTable>(curve, bytes);
}

// Both overloads have to be declared before the CompositeBytes template that calls them; lookup by
// argument type would search the namespace of the Math types and not this one.
std::size_t CurveBytes(const Math::IFunction* curve, int depth);
std::size_t CurveBytes(const Math::IBinaryFunction* curve, int depth);

// Left undefined for other interfaces, so using CompositeBytes with one fails to compile.
template <class I>
struct TProxyOf;
template <>
struct TProxyOf<Math::IFunction> {
    using Type = Math::CFunctionProxy;
};
template <>
struct TProxyOf<Math::IBinaryFunction> {
    using Type = Math::CBinaryFunctionProxy;
};

// Curves built of other curves, of either arity: what their parts take. False for any other curve.
template <class I>
bool CompositeBytes(const I& curve, int depth, std::size_t& bytes)
{
    bytes = kSmallCurveBytes;
    if (const auto* aggregate = dynamic_cast<const Math::TNFunctionsAggregate<I>*>(&curve)) {
        // Each element costs its pointer plus its curve: with 8-byte pointers, three plain curves
        // give 64 + 3 * (8 + 64) = 280. The walk stops once the total is too large.
        for (int i = 0; i < aggregate->GetCount() && bytes < kTooLarge; ++i)
            bytes = AddBytes(bytes, AddBytes(sizeof(void*), CurveBytes(aggregate->GetAt(i), depth + 1)));
        return true;
    }
    if (const auto* pair = dynamic_cast<const Math::TNFunctionsCombination<I>*>(&curve)) {
        bytes = AddBytes(bytes, CurveBytes(pair->GetFunction1(), depth + 1));
        bytes = AddBytes(bytes, CurveBytes(pair->GetFunction2(), depth + 1));
        bytes = AddBytes(bytes, CurveBytes(pair->GetCombineFunction(), depth + 1));
        return true;
    }
    if (const auto* choice = dynamic_cast<const Math::TIfFunction<I>*>(&curve)) {
        bytes = AddBytes(bytes, CurveBytes(choice->GetCondition(), depth + 1));
        bytes = AddBytes(bytes, CurveBytes(choice->GetWhenTrue(), depth + 1));
        bytes = AddBytes(bytes, CurveBytes(choice->GetWhenFalse(), depth + 1));
        return true;
    }
    if (const auto* proxy = dynamic_cast<const typename TProxyOf<I>::Type*>(&curve)) {
        bytes = AddBytes(bytes, CurveBytes(proxy->GetHolder().Get(), depth + 1)); // a clone clones what it holds
        return true;
    }
    return false;
}

std::size_t CurveBytes(const Math::IFunction* curve, int depth)
{
    if (curve == nullptr)
        return 0;
    // This ends the recursion, and AddBytes carries the value up, so one part nested too deep
    // makes the whole curve count as too large. A null part is tested earlier and costs nothing at
    // any depth.
    if (depth > kMaxCurveDepth)
        return kTooLarge;
    if (const auto* history = dynamic_cast<const Math::CSweptValues*>(curve)) {
        // Each slot counts as two doubles, so a ring of 1024 slots takes 64 + 1024 * 16 = 16448
        // bytes. The whole ring is counted, filled or not.
        const auto slots = static_cast<std::size_t>(history->GetRingSize());
        return slots > kTooLarge / (2 * sizeof(double)) ? kTooLarge : kSmallCurveBytes + slots * 2 * sizeof(double);
    }
    std::size_t bytes = 0;
    if (AnyTableBytes(*curve, bytes) || CompositeBytes(*curve, depth, bytes))
        return bytes;
    return kSmallCurveBytes;
}

// A recorded ring's slots, then its curves from the newest back, until the sum is too large.
std::size_t SweptCurvesBytes(const Math::CSweptCurvesFunction& history, int depth)
{
    const auto slots = static_cast<std::size_t>(history.GetRingSize());
    if (slots > kTooLarge / (2 * sizeof(double)))
        return kTooLarge;
    std::size_t bytes =
        AddBytes(kSmallCurveBytes + slots * 2 * sizeof(double), CurveBytes(&history.GetDefaultFunction(), depth + 1));
    const int mask = history.GetMask();
    // Stepping back from the newest slot can go below zero, and the mask wraps it: with mask 7,
    // current index 2 and i = 3, -1 & 7 is slot 7.
    for (int i = 0; i < history.GetPointsCount() && bytes < kTooLarge; ++i)
        bytes = AddBytes(bytes, CurveBytes(history.GetCurve((history.GetCurrentIndex() - i) & mask), depth + 1));
    return bytes;
}

std::size_t CurveBytes(const Math::IBinaryFunction* curve, int depth)
{
    if (curve == nullptr)
        return 0;
    if (depth > kMaxCurveDepth)
        return kTooLarge;
    if (const auto* history = dynamic_cast<const Math::CSweptCurvesFunction*>(curve))
        return SweptCurvesBytes(*history, depth);
    std::size_t bytes = 0;
    if (CompositeBytes(*curve, depth, bytes))
        return bytes;
    if (const auto* composition = dynamic_cast<const Math::CBinaryFunctionComposition*>(curve)) {
        // Its holders are open only for writing; they are only read here.
        auto& parts = const_cast<Math::CBinaryFunctionComposition&>(*composition);
        bytes = AddBytes(kSmallCurveBytes, CurveBytes(parts.GetFunctionHolder().Get(), depth + 1));
        return AddBytes(bytes, CurveBytes(parts.GetBinaryFunctionHolder().Get(), depth + 1));
    }
    return kSmallCurveBytes;
}

} // namespace

std::size_t OverTimeCurveCopyBytes(const Math::IFunction& curve)
{
    return CurveBytes(&curve, 0);
}

std::size_t OverTimeCurveCopyBytes(const Math::IBinaryFunction& surface)
{
    return CurveBytes(&surface, 0);
}

void COverTimeCurvesHistory::SetPointsCount(int n)
{
    // The base resizes first, because the ring size it settles on, rather than n, decides the
    // length of m_slotBytes.
    CSweptCurvesFunction::SetPointsCount(n);
    m_slotBytes.assign(static_cast<std::size_t>(GetRingSize()), 0);
    m_keptBytes = 0;
}

bool COverTimeCurvesHistory::Record(double seconds, const Math::IFunction& curve, const IConstParamInfo& xInfo)
{
    SyncSlotBytes();
    std::size_t bytes = OverTimeCurveCopyBytes(curve);
    const Math::IFunction* copied = &curve;
    // m_table is scratch space that later calls overwrite, which works because the ring stores its
    // own copy of what it is given.
    if (bytes > kMaxOverTimeCurveCopyBytes) {
        FillTable(curve, xInfo);
        copied = &m_table;
        bytes = OverTimeCurveCopyBytes(m_table);
    }
    if (!AddCurve(seconds, *copied))
        return false;
    // Reached only when the ring accepted the sample, so a refusal leaves the accounting
    // untouched. The slot's old size is already part of m_keptBytes, so the subtraction cannot
    // wrap: with 5000 kept, replacing 64 by 8000 gives 12936.
    std::uint32_t& slot = m_slotBytes[static_cast<std::size_t>(GetCurrentIndex())];
    m_keptBytes = m_keptBytes - slot + bytes; // a full ring reuses the oldest slot
    slot = static_cast<std::uint32_t>(bytes);
    DropBeyondBudget();
    return true;
}

void COverTimeCurvesHistory::FillTable(const Math::IFunction& curve, const IConstParamInfo& xInfo)
{
    double min = xInfo.GetMin();
    double max = xInfo.GetMax();
    // A range with an infinite or NaN bound cannot be divided into steps. It collapses to the
    // finite bound, or to 0 when neither is finite: -inf to 5 becomes 5 to 5, so step is 0 and
    // every sample is taken at 5.
    if (!std::isfinite(min) || !std::isfinite(max))
        min = max = std::isfinite(min) ? min : (std::isfinite(max) ? max : 0.0);
    if (max < min)
        std::swap(min, max);
    auto& table = m_table.GetTable();
    if (table.GetCount() != kOverTimeCurveTablePoints)
        table.SetCount(kOverTimeCurveTablePoints);
    table.SetMin(min);
    table.SetMax(max);
    double* values = table.GetValues();
    const double step = (max - min) / (kOverTimeCurveTablePoints - 1);
    // 1024 points have 1023 steps between them. The last point uses max itself, since min + step *
    // i may miss it by rounding.
    for (int i = 0; i < kOverTimeCurveTablePoints; ++i)
        values[i] = curve.Evaluate(i == kOverTimeCurveTablePoints - 1 ? max : min + step * i);
    table.WriteGuards();
}

void COverTimeCurvesHistory::SyncSlotBytes()
{
    const auto size = static_cast<std::size_t>(GetRingSize());
    if (m_slotBytes.size() == size)
        return;
    // The old sizes describe a ring of another size, so every occupied slot is estimated again and
    // empty ones stay at 0.
    m_slotBytes.assign(size, 0);
    m_keptBytes = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (const Math::IFunction* kept = GetCurve(static_cast<int>(i))) {
            m_slotBytes[i] = static_cast<std::uint32_t>(OverTimeCurveCopyBytes(*kept));
            m_keptBytes += m_slotBytes[i];
        }
    }
}

void COverTimeCurvesHistory::DropBeyondBudget()
{
    int keep = GetPointsCount();
    std::size_t kept = m_keptBytes;
    const int mask = GetMask();
    // Goes from the oldest kept slot towards the newest, and stops at one, so the newest copy
    // stays even when it alone is over budget. With current index 2, keep 5 and mask 7, the oldest
    // slot is -2 & 7 = 6.
    while (kept > kMaxOverTimeCurvesBytes && keep > 1) {
        std::uint32_t& oldest = m_slotBytes[static_cast<std::size_t>((GetCurrentIndex() - keep + 1) & mask)];
        kept -= oldest;
        // Zeroed so that Record subtracts nothing for this slot when the ring reuses it.
        oldest = 0;
        --keep;
    }
    if (keep == GetPointsCount())
        return;
    // Up to here only the sizes have changed; this brings the ring itself down to the same count
    // in one step.
    KeepNewest(keep);
    m_keptBytes = kept;
}

} // namespace Vesk::DataModel::Objects
