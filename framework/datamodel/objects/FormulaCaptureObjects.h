#pragma once

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/datamodel/objects/CConstantToCaptureParamAdapter.h"
#include "framework/datamodel/objects/TParametrizedCaptureObject.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"

// The three formula-driven objects.
namespace Vesk::DataModel::Objects {

using CFormulaCurve = TParametrizedCaptureObject<Math::IFunction, CCaptureCurve,
                                                 TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
using CFormulaSurface = TParametrizedCaptureObject<Math::IBinaryFunction, CCaptureSurface,
                                                   TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;
using CFormulaParam = TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                 TIConstCaptureObjectWrapper<double, IConstParamInfo>>;

} // namespace Vesk::DataModel::Objects
