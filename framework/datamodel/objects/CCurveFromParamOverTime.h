#pragma once

#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/TObjectOverTime.h"
#include "framework/math/CSweptValues.h"

namespace Vesk::DataModel::Objects {

// A parameter's history as a curve: the value at x is the parameter's value x seconds before the
// newest sample (x <= 0), interpolated linearly. Viewers are told of new samples only.
struct CurveFromParamOverTimeTraits {
    using Source = IConstCaptureParam;
    using History = Math::CSweptValues;
    using Info = CCurveInfo;
    using ConstInfo = IConstCurveInfo;
    using Value = Math::IFunction;
    static constexpr int kRefreshMs = 50;
    static constexpr bool kNotifiesOnReshape = false;

    static void ClearDefault(History& history) { history.SetDefaultValue(0.0); }
    static void TakeSourceInfo(const Source& source, History& history, Info& info)
    {
        info.SetYInfo(source.GetInfo());
        history.SetDefaultValue(source.GetInfo().GetDefault());
    }
    static void Record(History& history, double seconds, const Source& source) { history.AddPoint(seconds, source.GetValue()); }
};

extern template class TObjectOverTime<CurveFromParamOverTimeTraits>;
using CCurveFromParamOverTime = TObjectOverTime<CurveFromParamOverTimeTraits>;

} // namespace Vesk::DataModel::Objects
