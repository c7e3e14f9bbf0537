#pragma once

#include "framework/datamodel/objects/COverTimeCurvesHistory.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"
#include "framework/datamodel/objects/TObjectOverTime.h"
#include "framework/math/CConstantFunction.h"

namespace Vesk::DataModel::Objects {

// A curve's history as a surface: the value at (t, y) is the curve's value at y, t seconds before
// the newest sample, interpolated linearly in time. Viewers are also told when the source is
// replaced or detached and when the window changes. The copies of the curve it keeps are held to
// kMaxOverTimeCurvesBytes (see COverTimeCurvesHistory).
struct SurfaceFromCurveOverTimeTraits {
    using Source = IConstCaptureCurve;
    using History = COverTimeCurvesHistory;
    using Info = CSurfaceInfo;
    using ConstInfo = IConstSurfaceInfo;
    using Value = Math::IBinaryFunction;
    static constexpr int kRefreshMs = 100;
    static constexpr bool kNotifiesOnReshape = true;

    static void ClearDefault(History& history) { history.SetDefaultFunction(Math::CConstantFunction(0.0)); }
    static void TakeSourceInfo(const Source& source, History& history, Info& info)
    {
        const IConstCurveInfo& sourceInfo = source.GetInfo();
        history.SetDefaultFunction(Math::CConstantFunction(sourceInfo.GetYInfo().GetDefault()));
        info.SetYInfo(sourceInfo.GetXInfo());
        info.SetZInfo(sourceInfo.GetYInfo());
    }
    static void Record(History& history, double seconds, const Source& source)
    {
        history.Record(seconds, source.GetValue(), source.GetInfo().GetXInfo());
    }
};

extern template class TObjectOverTime<SurfaceFromCurveOverTimeTraits>;
using CCaptureSurfaceFromCurveOverTime = TObjectOverTime<SurfaceFromCurveOverTimeTraits>;

} // namespace Vesk::DataModel::Objects
