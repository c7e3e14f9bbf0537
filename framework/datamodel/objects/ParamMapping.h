#pragma once

#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// How links and connections carry a value x of parameter a over to parameter b. Normalised: the
// function maps a's position of x, reversed as 1 - y, and b's mapper turns it into a value.
// Otherwise the function maps x itself, reversed as (b's maximum - y) + b's minimum.
double MapParamValue(double x, const Math::IFunction& function, bool reverse, bool normalized, const IConstParamInfo& from,
                     const IConstParamInfo& to);

// The smaller of max and value, then the larger of min and that; a NaN on either side of a step
// keeps the running result, so a minimum above the maximum gives the minimum.
double LimitToRange(double value, double min, double max);

// The identity function of the functions library (shared, not owned).
const Math::IFunction& IdentityFunction();

} // namespace Vesk::DataModel::Objects
