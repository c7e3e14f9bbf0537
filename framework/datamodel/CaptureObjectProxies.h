/*
 * Gives short names to the proxy interfaces and to the MT and timer proxy classes for parameters,
 * strings, curves, surfaces and custom properties, and keeps including sources from instantiating
 * those classes again. An alias creates no new type, so the extern declarations at the end repeat
 * the template arguments of the aliases and cover code that uses either spelling. A new concrete
 * proxy needs three matching entries: the alias, the extern declaration here and the definition in
 * the source file. The interface proxies have aliases only and are instantiated where they are
 * used.
 */
#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectMTProxy.h"
#include "framework/datamodel/TCaptureObjectTimerProxy.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"

// The members of the proxy families by kind. The templates are instantiated once, in the
// library (CaptureObjectProxies.cpp).
namespace Vesk::DataModel {

using IConstCaptureParamProxy = TIConstCaptureObjectProxy<IConstCaptureParam>;
using ICaptureParamProxy = TICaptureObjectProxy<IConstCaptureParam, ICaptureParam>;
using IConstCaptureStringProxy = TIConstCaptureObjectProxy<IConstCaptureString>;
using ICaptureStringProxy = TICaptureObjectProxy<IConstCaptureString, ICaptureString>;
using IConstCaptureCurveProxy = TIConstCaptureObjectProxy<IConstCaptureCurve>;
using ICaptureCurveProxy = TICaptureObjectProxy<IConstCaptureCurve, ICaptureCurve>;
using IConstCaptureSurfaceProxy = TIConstCaptureObjectProxy<IConstCaptureSurface>;
using ICaptureSurfaceProxy = TICaptureObjectProxy<IConstCaptureSurface, ICaptureSurface>;
using IConstCaptureCustomPropertyProxy = TIConstCaptureObjectProxy<IConstCaptureCustomProperty>;
using ICaptureCustomPropertyProxy = TICaptureObjectProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;

using CConstCaptureParamMTProxy = TConstCaptureObjectMTProxy<IConstCaptureParam, Objects::CParamInfo>;
using CCaptureParamMTProxy = TCaptureObjectMTProxy<ICaptureParam, IConstCaptureParam, Objects::CParamInfo>;
using CConstCaptureStringMTProxy = TConstCaptureObjectMTProxy<IConstCaptureString, Objects::CStringInfo>;
using CCaptureStringMTProxy = TCaptureObjectMTProxy<ICaptureString, IConstCaptureString, Objects::CStringInfo>;
using CConstCaptureCurveMTProxy = TConstCaptureObjectMTProxy<IConstCaptureCurve, Objects::CCurveInfo>;
using CCaptureCurveMTProxy = TCaptureObjectMTProxy<ICaptureCurve, IConstCaptureCurve, Objects::CCurveInfo>;
using CConstCaptureSurfaceMTProxy = TConstCaptureObjectMTProxy<IConstCaptureSurface, Objects::CSurfaceInfo>;
using CCaptureSurfaceMTProxy = TCaptureObjectMTProxy<ICaptureSurface, IConstCaptureSurface, Objects::CSurfaceInfo>;
using CConstCaptureCustomPropertyMTProxy = TConstCaptureObjectMTProxy<IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;
using CCaptureCustomPropertyMTProxy =
    TCaptureObjectMTProxy<ICaptureCustomProperty, IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;

using CConstCaptureStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CCaptureStringTimerProxy = TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CConstCaptureCurveTimerProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CCaptureCurveTimerProxy = TCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CConstCaptureSurfaceTimerProxy = TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CCaptureSurfaceTimerProxy = TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CConstCaptureCustomPropertyTimerProxy =
    TConstCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using CCaptureCustomPropertyTimerProxy =
    TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

// Suppresses implicit instantiation of the non-inline members in each including source. The class
// itself is still instantiated where its layout is needed, and inline members may still be
// expanded in place.
extern template class TConstCaptureObjectMTProxy<IConstCaptureParam, Objects::CParamInfo>;
// The writable MT proxy names its writable interface first and the read-only one second, the
// reverse of the order in TICaptureObjectProxy above. It has a line of its own because an explicit
// instantiation does not reach members inherited from a base class.
extern template class TCaptureObjectMTProxy<ICaptureParam, IConstCaptureParam, Objects::CParamInfo>;
extern template class TConstCaptureObjectMTProxy<IConstCaptureString, Objects::CStringInfo>;
extern template class TCaptureObjectMTProxy<ICaptureString, IConstCaptureString, Objects::CStringInfo>;
extern template class TConstCaptureObjectMTProxy<IConstCaptureCurve, Objects::CCurveInfo>;
extern template class TCaptureObjectMTProxy<ICaptureCurve, IConstCaptureCurve, Objects::CCurveInfo>;
extern template class TConstCaptureObjectMTProxy<IConstCaptureSurface, Objects::CSurfaceInfo>;
extern template class TCaptureObjectMTProxy<ICaptureSurface, IConstCaptureSurface, Objects::CSurfaceInfo>;
// MT proxies take the concrete information class, here CCustomPropertyInfo, where the timer
// proxies below take the read-only interface IConstCustomPropertyInfo.
extern template class TConstCaptureObjectMTProxy<IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;
extern template class TCaptureObjectMTProxy<ICaptureCustomProperty, IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;
// Timer proxies are keyed by value type and information interface, the same pair that defines the
// kind's capture interfaces, so the read-only and the writable template take identical arguments.
// For parameters that pair would be double and IConstParamInfo, which has no timer alias or extern
// line here.
extern template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
extern template class TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
// The reference is part of the argument: const Math::IFunction without the ampersand would name a
// different specialization, which this declaration does not cover.
extern template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
extern template class TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
extern template class TConstCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
extern template class TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

} // namespace Vesk::DataModel
