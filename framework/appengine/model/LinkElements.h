#pragma once
// The MODEL elements of links and connections: PARAM_LINK, PARAM_TO_STRING_LINK, PARAM_CONNECTION,
// CURVE_LINK, SURFACE_LINK, STRING_LINK, PROPERTY_LINK, PARAM_ANIMATED_LINK and the three multi-links
// PARAM_MULTI_LINK, CURVE_MULTI_LINK and STRING_MULTI_LINK. A link is always created (it is not an
// object of the model's dictionary) and handed to the skin model with ownership; its ends are
// connected by the build pass. Each handler runs in the parse pass of the skin model factory, on
// the thread that drives its parser; it returns false when the element failed (the parse goes on).

namespace Vesk::AppEngine {

class CModelElementTable;

// Adds the parse-pass handlers of these elements to the factory's element table.
void AddLinkElements(CModelElementTable& table);

} // namespace Vesk::AppEngine
