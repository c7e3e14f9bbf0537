#pragma once
// The layout properties of a skin element published as model objects "<id>.<property>" (each
// only when the skin asks for that name): the settings every cell shares (margins, internal
// alignment, display, scaling, size and its limits, position, offset, the layout-change actions),
// those of group cells (layout type, spacing, reflow), a cell's placement in its parent (alignment
// and flex) and the visible flag of a widget cell. The objects are owned by the skin model and
// hold the cell, which the skin keeps for as long as its model. Main thread.
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::GUI {
class CWidgetLayoutCellBase;
}
namespace Vesk::Layout {
class CGroupLayoutCell;
class IGroupLayoutCell;
class ILayoutOptions;
} // namespace Vesk::Layout

namespace Vesk::AppEngine {

class CSkinModelFactory;

// Each answers false at the first property that fails (its metadata or its addition).
[[nodiscard]] bool ExposeLayoutCellProperties(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                                              Layout::IGroupLayoutCell& cell);
[[nodiscard]] bool ExposeGroupCellProperties(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                                             Layout::CGroupLayoutCell& cell);
[[nodiscard]] bool ExposeLayoutOptionProperties(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                                                Layout::ILayoutOptions& options);
[[nodiscard]] bool ExposeWidgetCellVisible(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                                           GUI::CWidgetLayoutCellBase& cell);

} // namespace Vesk::AppEngine
