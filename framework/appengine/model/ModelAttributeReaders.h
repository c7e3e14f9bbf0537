#pragma once
// Attribute readers shared by the model's element handlers and the widget factory.

#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

// The standard function a response curve applies ("response_curve" of links, connections and
// widget position mappings): "log3" 0, "log2" 1, "log1" 2, "square_root" 4, "log" 5, "exp" 7,
// "square" 8, "exp1" 10, "exp2" 11, "exp3" 12; absent or any other text 6 (identity).
[[nodiscard]] int ReadFunctionKind(const Containers::IConstNamedAttributes& attributes, const char* name);

// A parameter value type: "boolean" 0, "integer" and "enumeration" 1; absent or any other text
// gives defaultType.
[[nodiscard]] int ReadParamType(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultType);

} // namespace Vesk::AppEngine
