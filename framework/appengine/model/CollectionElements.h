#pragma once
// The MODEL collection elements COLLECTION and FOREACH: collections whose items are built from the
// element's recorded content (CSkinModelCollectionItemFactory), pre-compiled and given their first
// count by the build pass. Each handler runs in the parse pass of the skin model factory, on the
// thread that drives its parser; it returns false when the element failed (the parse goes on).

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::AppEngine {

class CModelElementTable;
class CSkinModelFactory;
class IParsedTemplate;

// Adds the parse-pass handlers of these elements to the factory's element table.
void AddCollectionElements(CModelElementTable& table);

// The start tags, shared with the widget side of a skin: the collection is created, registered and
// left pending, and the parser records the element's content.
bool StartCollectionElement(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
bool StartForEachElement(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
// The end of the recording of a collection element: the recorded content (the caller owns it), or
// null when nothing was recorded.
[[nodiscard]] IParsedTemplate* EndCollectionRecording(CSkinModelFactory& factory);

} // namespace Vesk::AppEngine
