#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TConstCaptureObjectSelector.h"

// The selector instances of the three kinds.
namespace Vesk::DataModel {

using CConstParamSelector = TConstCaptureObjectSelector<IConstCaptureParam, Objects::CParamInfo, IConstCaptureParam>;
using CParamSelector = TCaptureObjectSelector<ICaptureParam, IConstCaptureParam, Objects::CParamInfo>;
using CConstStringSelector = TConstCaptureObjectSelector<IConstCaptureString, Objects::CStringInfo, IConstCaptureString>;
using CStringSelector = TCaptureObjectSelector<ICaptureString, IConstCaptureString, Objects::CStringInfo>;
using CConstCustomPropertySelector =
    TConstCaptureObjectSelector<IConstCaptureCustomProperty, Objects::CCustomPropertyInfo, IConstCaptureCustomProperty>;
using CCustomPropertySelector =
    TCaptureObjectSelector<ICaptureCustomProperty, IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;

} // namespace Vesk::DataModel

#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"

namespace Vesk::DataModel {

// The selected index published as an integer parameter (GetSelectedIndex / SetSelectedIndex).
template <class Selector>
using TSelectorIndexParam = TCaptureValueWrapper<Selector, Objects::IConstParamInfo, Objects::CParamInfo, int, int,
                                                 DefaultGetValueConverter<int, double, int>>;
// Whether the index designates an object, as a read-only boolean parameter (IsTargetValid).
using CSelectorTargetFlag = TConstCaptureValueWrapper<CConstParamSelector, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                                      DefaultGetValueConverter<bool, double, double>>;

} // namespace Vesk::DataModel
