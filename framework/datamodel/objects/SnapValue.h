#pragma once

#include <cstdint>

namespace Vesk::DataModel::Objects {

// Fits a value to a parameter's value type: booleans and triggers go to the minimum or the
// maximum, integers to the nearest whole number (halves away from zero), other types are left
// alone. Nothing is clamped to the range.
double SnapValue(std::uint32_t valueType, double value, double min, double max);

} // namespace Vesk::DataModel::Objects
