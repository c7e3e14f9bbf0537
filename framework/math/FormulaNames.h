#pragma once

namespace Vesk::Math::Detail {

// The one built-in name of the formula language, in every builder, ahead of any variable.
inline constexpr const char* kPiName = "pi";
inline constexpr double kPi = 3.141592653589793;

} // namespace Vesk::Math::Detail
