#pragma once
// The MODEL collection elements COLLECTION and FOREACH: collections whose items are built from the
// element's recorded content (CSkinModelCollectionItemFactory), pre-compiled and given their first
// count by the build pass. Each handler runs in the parse pass of the skin model factory, on the
// thread that drives its parser; it returns false when the element failed (the parse goes on).

namespace Vesk::AppEngine {

class CModelElementTable;

// Adds the parse-pass handlers of these elements to the factory's element table.
void AddCollectionElements(CModelElementTable& table);

} // namespace Vesk::AppEngine
