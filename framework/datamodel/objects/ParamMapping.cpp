/*
 * Carries a value from one parameter's range to another, cuts values to a range and supplies the
 * identity from the response table.
 */
#include "framework/datamodel/objects/ParamMapping.h"

#include <algorithm>
#include <cmath>

#include "framework/datamodel/objects/ResponseFunctions.h"

namespace Vesk::DataModel::Objects {

double MapParamValue(double x, const Math::IFunction& function, bool reverse, bool normalized, const IConstParamInfo& from,
                     const IConstParamInfo& to)
{
    if (normalized) {
        double y = function.Evaluate(from.GetPositionMapper()->ValueToPosition(x));
        if (reverse)
            y = 1.0 - y;
        return to.GetPositionMapper()->PositionToValue(y);
    }
    double y = function.Evaluate(x);
    // Mirrors y within the target range: with 10 to 20, 12 becomes 18.
    if (reverse)
        y = (to.GetMax() - y) + to.GetMin();
    return y;
}

double LimitToRange(double value, double min, double max)
{
    double result = value;
    if (!std::isnan(result) && !std::isnan(max))
        result = std::min(max, result);
    // Applied last, so the minimum wins: value 5 with min 8 and max 3 goes to 3, then 8.
    if (!std::isnan(result) && !std::isnan(min))
        result = std::max(min, result);
    return result;
}

const Math::IFunction& IdentityFunction()
{
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    // Kind 6 is the identity in both directions, so inverse can be ignored.
    GetResponseFunctions(6, forward, inverse);
    return *forward;
}

} // namespace Vesk::DataModel::Objects
