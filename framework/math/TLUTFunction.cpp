#include "framework/math/TLUTFunction.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TCircularLUTFunction.h"
#include "framework/math/TDeprecatedCircularLUTFunction.h"

namespace Vesk::Math {

namespace Detail {
const char g_lutFunctionsUnit = 0;
} // namespace Detail

namespace {

using FloatNearest = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using FloatLinear = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using FloatSpline = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;
using DoubleNearest = Core::TLookupTable<double, Core::TNearestInterpolator<double, double>>;
using DoubleLinear = Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>;
using DoubleSpline = Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>;

bool RegisterLUTFunctions()
{
    Detail::RegisterFunctionClass<TLUTFunction<FloatNearest>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<FloatLinear>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<FloatSpline>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<FloatNearest>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<FloatLinear>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<FloatSpline>, IFunction>();
    Detail::RegisterFunctionClass<TDeprecatedCircularLUTFunction<FloatSpline>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<DoubleNearest>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<DoubleLinear>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<DoubleSpline>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<DoubleSpline>, IFunction>();
    return true;
}

const bool s_registered = RegisterLUTFunctions();

} // namespace

} // namespace Vesk::Math
