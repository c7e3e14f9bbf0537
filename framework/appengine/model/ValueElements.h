#pragma once
// The value-object elements of the MODEL vocabulary: PARAM, FORMULA_PARAM, PARAM_ANIMATOR, STRING
// and PROPERTY. Each handler follows the element contract (ModelElementContract.h): it creates its
// object only when required, registers it in the skin model (which owns it), records "persistent"
// and "exposed", and queues the connect commands that must wait for the build pass. Main thread
// (the thread that drives the parser).

#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

class CModelElementTable;
class CSkinModelFactory;

// Adds the parse-pass handlers of the five elements to the factory's element table.
void AddValueElements(CModelElementTable& table);

[[nodiscard]] bool StartParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
[[nodiscard]] bool StartFormulaParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
[[nodiscard]] bool StartParamAnimator(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
[[nodiscard]] bool StartString(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
[[nodiscard]] bool StartProperty(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);

} // namespace Vesk::AppEngine
