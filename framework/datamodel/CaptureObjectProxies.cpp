/*
 * Holds the explicit instantiation definitions that pair with the extern template declarations in
 * the header. The compiler emits the member code of the MT and timer proxies here, and sources
 * that include the header link to it. The two lists must stay in step: a specialization declared
 * extern there but absent here leaves unresolved symbols wherever a member was not inlined.
 */
#include "framework/datamodel/CaptureObjectProxies.h"

namespace Vesk::DataModel {

// Non-template members are instantiated whether called or not, so they must all compile for these
// arguments.
template class TConstCaptureObjectMTProxy<IConstCaptureParam, Objects::CParamInfo>;
template class TCaptureObjectMTProxy<ICaptureParam, IConstCaptureParam, Objects::CParamInfo>;
template class TConstCaptureObjectMTProxy<IConstCaptureString, Objects::CStringInfo>;
template class TCaptureObjectMTProxy<ICaptureString, IConstCaptureString, Objects::CStringInfo>;
template class TConstCaptureObjectMTProxy<IConstCaptureCurve, Objects::CCurveInfo>;
template class TCaptureObjectMTProxy<ICaptureCurve, IConstCaptureCurve, Objects::CCurveInfo>;
template class TConstCaptureObjectMTProxy<IConstCaptureSurface, Objects::CSurfaceInfo>;
template class TCaptureObjectMTProxy<ICaptureSurface, IConstCaptureSurface, Objects::CSurfaceInfo>;
template class TConstCaptureObjectMTProxy<IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;
template class TCaptureObjectMTProxy<ICaptureCustomProperty, IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;
// Timer proxies are instantiated for strings, curves, surfaces and custom properties, with no line
// for parameters.
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
template class TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TConstCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
template class TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

} // namespace Vesk::DataModel
