/*
 * Registers the lookup-table curves as IFunction classes, in plain, circular and deprecated
 * circular form over float and double tables. The work happens once, while the static objects of
 * this unit are initialized.
 */
#include "framework/math/TLUTFunction.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TCircularLUTFunction.h"
#include "framework/math/TDeprecatedCircularLUTFunction.h"

namespace Vesk::Math {

namespace Detail {
const char g_lutFunctionsUnit = 0;
} // namespace Detail

namespace {

using FloatNearest = Detail::FloatNearestTable;
using FloatLinear = Detail::FloatLinearTable;
using FloatSpline = Detail::FloatConstrainedSplineTable;
using DoubleNearest = Detail::DoubleNearestTable;
using DoubleLinear = Detail::DoubleLinearTable;
using DoubleSpline = Detail::DoubleConstrainedSplineTable;

bool RegisterLUTFunctions()
{
    Detail::RegisterFunctionClass<TLUTFunction<FloatNearest>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<FloatLinear>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<FloatSpline>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<FloatNearest>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<FloatLinear>, IFunction>();
    Detail::RegisterFunctionClass<TCircularLUTFunction<FloatSpline>, IFunction>();
    // The deprecated circular form is registered for the float spline table alone.
    Detail::RegisterFunctionClass<TDeprecatedCircularLUTFunction<FloatSpline>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<DoubleNearest>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<DoubleLinear>, IFunction>();
    Detail::RegisterFunctionClass<TLUTFunction<DoubleSpline>, IFunction>();
    // Among the double tables just the spline one gets a circular form here; nearest and linear
    // are registered as plain curves.
    Detail::RegisterFunctionClass<TCircularLUTFunction<DoubleSpline>, IFunction>();
    return true;
}

// Initializing this constant is what calls the registration; the function has no other caller.
const bool s_registered = RegisterLUTFunctions();

} // namespace

} // namespace Vesk::Math
