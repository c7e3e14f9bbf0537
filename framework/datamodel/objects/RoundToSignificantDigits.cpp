#include "framework/datamodel/objects/RoundToSignificantDigits.h"

#include <cmath>

namespace Vesk::DataModel::Objects {

double RoundToSignificantDigits(std::int32_t digits, double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return x;
    if (x < 0.0)
        return -RoundToSignificantDigits(digits, -x);
    if (digits <= 0)
        return std::floor(x + 0.5);
    // The decimal exponent of the leading digit: floor, so that values below 1
    // count their leading zeros (trunc would take 0.0123 for a value with its
    // first digit before the point).
    const double k = static_cast<double>(digits) - (std::floor(std::log10(x)) + 1.0);
    const double power = k < 0.0 ? 1.0 / std::pow(10.0, -k) : std::pow(10.0, k);
    if (!std::isfinite(power) || power == 0.0)
        return x;
    const double rounded = std::floor(x * power + 0.5) / power;
    return std::isfinite(rounded) ? rounded : x;
}

} // namespace Vesk::DataModel::Objects
