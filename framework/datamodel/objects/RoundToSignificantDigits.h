#pragma once

#include <cstdint>

namespace Vesk::DataModel::Objects {

// x rounded to digits significant digits (halves away from zero): 211.47 with 2
// digits gives 210, 0.0123 gives 0.012. With digits <= 0 the result is floor(x
// + 0.5). Zero, infinities and NaN come back unchanged. The value-to-text
// converters and the effects' default frequencies use it.
[[nodiscard]] double RoundToSignificantDigits(std::int32_t digits, double x);

} // namespace Vesk::DataModel::Objects
