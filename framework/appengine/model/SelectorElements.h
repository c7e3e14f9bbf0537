#pragma once
// The MODEL elements that choose or gather objects without holding a value of their own: the six
// selectors (CONST_PARAM_SELECTOR, PARAM_SELECTOR, CONST_STRING_SELECTOR, STRING_SELECTOR,
// CONST_PROPERTY_SELECTOR, PROPERTY_SELECTOR), GROUP, and the declarations PERSISTENT_PARAMS,
// PERSISTENT_OBJECTS and EXPOSED_OBJECTS, which only mark identifiers. Targets and members are
// attached by the build pass. Each handler runs in the parse pass of the skin model factory, on
// the thread that drives its parser; it returns false when the element failed (the parse goes on).

namespace Vesk::AppEngine {

class CModelElementTable;

// Adds the parse-pass handlers of these elements to the factory's element table.
void AddSelectorElements(CModelElementTable& table);

} // namespace Vesk::AppEngine
