#pragma once
// The MODEL elements of curves and surfaces: writable ones (CURVE, SURFACE), formula ones
// (FORMULA_CURVE, FORMULA_SURFACE), the histories of a param or a curve (CURVE_FROM_PARAM_OVER_TIME,
// SURFACE_FROM_CURVE_OVER_TIME) and the params that sample a curve or a surface at other params
// (CURVE_VALUE_PARAM, SURFACE_VALUE_PARAM). Each handler runs in the parse pass of the skin model
// factory, on the thread that drives its parser; it returns false when the element failed (the
// parse goes on).

namespace Vesk::AppEngine {

class CModelElementTable;

// Adds the parse-pass handlers of these elements to the factory's element table.
void AddCurveElements(CModelElementTable& table);

} // namespace Vesk::AppEngine
