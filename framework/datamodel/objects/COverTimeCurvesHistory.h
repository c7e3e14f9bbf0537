#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/CSweptCurvesFunction.h"
#include "framework/math/LUTFunctionClassIds.h"
#include "framework/math/TLUTFunction.h"

namespace Vesk::DataModel::Objects {

// The memory a curve's history as a surface may hold. Each sample is a copy of the source curve,
// and a source can be large (another history keeps up to half a million points), so the copies are
// held to a byte budget, with the sizes estimated by OverTimeCurveCopyBytes:
// - a curve whose copy would take more than kMaxOverTimeCurveCopyBytes is recorded as a table of
//   kOverTimeCurveTablePoints values sampled evenly over its x axis, read back with linear
//   interpolation (a few KiB, a bounded number of evaluations per tick);
// - once the kept copies take more than kMaxOverTimeCurvesBytes, the oldest are dropped, so the
//   surface then reaches less far into the past than its window.
// Small curves over ordinary windows stay far below both limits and are kept whole, as before. The
// ring of slots itself is bounded by kMaxOverTimePoints, apart from the budget.
inline constexpr std::size_t kMaxOverTimeCurvesBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxOverTimeCurveCopyBytes = std::size_t{64} << 10;
inline constexpr int kOverTimeCurveTablePoints = 1024;

// What a clone of curve takes, in bytes, estimated from what it holds: the points of a history, the
// entries of a table, the slots and curves of a recorded surface, and the parts of the curves built
// of other curves (sums, combinations, conditions, compositions and the inputs a formula holds);
// any other curve counts as a small fixed size. Curves nested deeper than a few levels count as
// larger than kMaxOverTimeCurveCopyBytes, and so does any estimate beyond it.
[[nodiscard]] std::size_t OverTimeCurveCopyBytes(const Math::IFunction& curve);
[[nodiscard]] std::size_t OverTimeCurveCopyBytes(const Math::IBinaryFunction& surface);

// The ring of curves behind a curve's history as a surface, within the budget above. Runs on the
// owner's thread; no lock.
class COverTimeCurvesHistory : public Math::CSweptCurvesFunction {
public:
    COverTimeCurvesHistory() = default;
    COverTimeCurvesHistory(const COverTimeCurvesHistory&) = delete;
    COverTimeCurvesHistory& operator=(const COverTimeCurvesHistory&) = delete;

    // As the ring's own: destroys every recorded curve and sizes the ring for n points.
    void SetPointsCount(int n);
    // Records a copy of curve (or its table over xInfo's range when the copy would be large) as the
    // newest, then drops the oldest copies beyond the budget. False when the ring refused the time.
    bool Record(double seconds, const Math::IFunction& curve, const IConstParamInfo& xInfo);

    // The estimated bytes of the copies kept now.
    std::size_t GetKeptBytes() const { return m_keptBytes; }

private:
    using CTable = Math::TLUTFunction<Math::Detail::DoubleLinearTable>;

    // Samples curve over [min, max] of xInfo into m_table.
    void FillTable(const Math::IFunction& curve, const IConstParamInfo& xInfo);
    // Rebuilds the per-slot sizes when the ring changed behind this object's back (a stored form).
    void SyncSlotBytes();
    void DropBeyondBudget();

    std::vector<std::uint32_t> m_slotBytes;
    std::size_t m_keptBytes = 0;
    CTable m_table;
};

} // namespace Vesk::DataModel::Objects
