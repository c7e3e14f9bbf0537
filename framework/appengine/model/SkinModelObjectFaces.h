#pragma once
// The faces under which the skin model takes each flavour of model object: the plain capture
// objects, value wrappers (which the model disconnects), multi-thread proxies and timer proxies
// (which it refreshes), for parameters, strings, curves, surfaces and custom properties.

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TICaptureObjectProxy.h"
#include "framework/datamodel/TICaptureObjectTimerProxy.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"

namespace Vesk::AppEngine {

using DataModel::ICaptureCurve;
using DataModel::ICaptureCustomProperty;
using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::ICaptureSurface;
using DataModel::IConstCaptureCurve;
using DataModel::IConstCaptureCustomProperty;
using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;
using DataModel::IConstCaptureSurface;

// Value wrappers: a capture object that can also be disconnected from what it wraps.
using ICaptureParamWrapper = DataModel::TICaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>;
using IConstCaptureParamWrapper = DataModel::TIConstCaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>;
using ICaptureStringWrapper = DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>;
using IConstCaptureStringWrapper = DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>;
using IConstCaptureCurveWrapper =
    DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using IConstCaptureSurfaceWrapper =
    DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

// Multi-thread proxies: a capture object refreshed on demand on the model's thread.
using ICaptureParamMTProxy = DataModel::TICaptureObjectProxy<IConstCaptureParam, ICaptureParam>;
using IConstCaptureParamMTProxy = DataModel::TIConstCaptureObjectProxy<IConstCaptureParam>;
using ICaptureStringMTProxy = DataModel::TICaptureObjectProxy<IConstCaptureString, ICaptureString>;
using IConstCaptureStringMTProxy = DataModel::TIConstCaptureObjectProxy<IConstCaptureString>;
using ICaptureCurveMTProxy = DataModel::TICaptureObjectProxy<IConstCaptureCurve, ICaptureCurve>;
using IConstCaptureCurveMTProxy = DataModel::TIConstCaptureObjectProxy<IConstCaptureCurve>;
using ICaptureSurfaceMTProxy = DataModel::TICaptureObjectProxy<IConstCaptureSurface, ICaptureSurface>;
using IConstCaptureSurfaceMTProxy = DataModel::TIConstCaptureObjectProxy<IConstCaptureSurface>;
using ICaptureCustomPropertyMTProxy = DataModel::TICaptureObjectProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;
using IConstCaptureCustomPropertyMTProxy = DataModel::TIConstCaptureObjectProxy<IConstCaptureCustomProperty>;

// Timer proxies: a capture object refreshed on a timer, with its refresh time.
using ICaptureParamTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>;
using IConstCaptureParamTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureParam>;
using ICaptureStringTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureString, ICaptureString>;
using IConstCaptureStringTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureString>;
using ICaptureCurveTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureCurve, ICaptureCurve>;
using IConstCaptureCurveTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureCurve>;
using ICaptureSurfaceTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureSurface, ICaptureSurface>;
using IConstCaptureSurfaceTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureSurface>;
using ICaptureCustomPropertyTimerProxy =
    DataModel::TICaptureObjectTimerProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;
using IConstCaptureCustomPropertyTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureCustomProperty>;

// The type id under which a timer proxy's dynamic object also answers its refresh time.
inline constexpr const char* kRefreshTimeId = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";

} // namespace Vesk::AppEngine
