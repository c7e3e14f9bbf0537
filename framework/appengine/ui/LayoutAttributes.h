#pragma once
// The readers of the layout attributes of skin elements, as plain functions over the element's
// attributes: the settings of group cells, tables, table rows and widget cells, the settings every
// cell shares (alignment of its content, display, offset, limits) and the placement of a cell in
// its parent. Sizes are in layout units (pixels before the cell's scale). Unrecognised values of
// "layout_type" and the alignments give the default without a message. Main thread (the setters
// lay cells out).
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/Align.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/ELayoutType.h"
#include <utility>

namespace Vesk::Layout {
class CGroupLayoutCell;
class IGroupLayoutCell;
class ILayoutOptions;
} // namespace Vesk::Layout

namespace Vesk::AppEngine {

// "row" 0, "layer_stack" 2, anything else (null included) 1, a column.
[[nodiscard]] Layout::ELayoutType ParseLayoutType(const char* value);

// "margin", "h_margin" and "v_margin" (default "margin"), "spacing".
struct SCellSpacing {
    int hMargin = 0;
    int vMargin = 0;
    int spacing = 0;
};
[[nodiscard]] SCellSpacing ReadCellSpacing(const Containers::IConstNamedAttributes& attributes);

// COLUMN, ROW, CELL and LAYER_STACK: "width" and "height" as whole numbers (absent 0), truncated;
// a dimension is automatic when its attribute is absent or empty.
struct SGroupCellSize {
    int width = 0;
    int height = 0;
    bool autoWidth = true;
    bool autoHeight = true;
};
[[nodiscard]] SGroupCellSize ReadGroupCellSize(const Containers::IConstNamedAttributes& attributes);

// TABLE: margins as for groups, "h_spacing" and "v_spacing" ("spacing" when absent or -1),
// "width" and "height" (-1 when absent).
struct STableSettings {
    int hMargin = 0;
    int vMargin = 0;
    int hSpacing = 0;
    int vSpacing = 0;
    int width = -1;
    int height = -1;
};
[[nodiscard]] STableSettings ReadTableSettings(const Containers::IConstNamedAttributes& attributes);

// TABLE_ROW: a "height" ending in '%' is a fraction of the table's height, any other one that
// begins with a number the row's fixed height; "flex".
[[nodiscard]] Layout::CTableLayoutCell::CRowOptions ReadTableRowOptions(const Containers::IConstNamedAttributes& attributes);

// Widget cells: "width" and "height" as leading numbers, -1 when absent.
[[nodiscard]] std::pair<double, double> ReadWidgetCellSize(const Containers::IConstNamedAttributes& attributes);

// "internal_h_align" ("left", "right", else centre) and "internal_v_align" ("top", "bottom").
[[nodiscard]] std::pair<Core::Align::EHAlign, Core::Align::EVAlign>
ReadInternalAlignment(const Containers::IConstNamedAttributes& attributes);

// What every cell takes except its scaling: internal alignment, "display" (a false value hides
// the cell), "h_offset" and "v_offset" (negative values move it left or up), minimum and maximum
// size (-1: none).
void ApplyCommonCellSettings(Layout::IGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);

// Groups and widget cells: "reflow", "flip" (true tests) and "spacing_flex".
void ApplyGroupFlowSettings(Layout::CGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);

// The placement of a cell in its parent: "h_align", "v_align", "h_position", "v_position", a
// "width" or "height" ending in '%' (a fraction of the parent) and "flex", in that order.
void ApplyPlacementAttributes(Layout::ILayoutOptions& options, const Containers::IConstNamedAttributes& attributes);

} // namespace Vesk::AppEngine
