// The layout side of the element handler: the settings every group cell, table and widget cell
// takes from its element, the placement of a cell in its parent, the widget cells around light
// and native widgets, the open command of a native widget, and the layout elements (COLUMN, ROW,
// CELL, LAYER_STACK, TABLE, TABLE_ROW). The exposed properties are LayoutCellExposure's.

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/ISkinWidgetOpenList.h"
#include "framework/appengine/ui/LayoutAttributes.h"
#include "framework/appengine/ui/LayoutCellExposure.h"
#include "framework/appengine/ui/TOpenWidgetCommand.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/CCharString.h"
#include "framework/gui/ICreatableWidget.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

bool HasId(const IConstNamedAttributes& attributes)
{
    return !Core::IsEmptyText(attributes.GetValue("id"));
}

// A dimension of a widget in layout units: pixels over the element's scale, rounded; 0 when the
// scale is not above 0.
int ToLayoutUnits(int pixels, double scale)
{
    return scale > 0.0 ? Layout::RoundToInt(pixels / scale) : 0;
}

} // namespace

bool CSkinUIElementsHandler::ApplyGroupCellAttributes(Layout::CGroupLayoutCell& cell, const IConstNamedAttributes& attributes)
{
    const bool applied = ApplyLayoutCellAttributes(cell, attributes);
    ApplyGroupFlowSettings(cell, attributes);
    if (!HasId(attributes))
        return applied;
    return applied && ExposeGroupCellProperties(*m_modelFactory, attributes, cell);
}

bool CSkinUIElementsHandler::ApplyLayoutCellAttributes(Layout::IGroupLayoutCell& cell, const IConstNamedAttributes& attributes)
{
    ApplyCommonCellSettings(cell, attributes);
    double scaling = 1.0;
    const bool scaled = m_parser->EvaluateDoubleAttribute(attributes, "scaling", scaling);
    cell.SetScaling(scaled ? scaling : 1.0);
    if (!HasId(attributes))
        return scaled;
    return scaled && ExposeLayoutCellProperties(*m_modelFactory, attributes, cell);
}

bool CSkinUIElementsHandler::ApplyLayoutOptions(Layout::ILayoutOptions& options, const IConstNamedAttributes& attributes)
{
    ApplyPlacementAttributes(options, attributes);
    return !HasId(attributes) || ExposeLayoutOptionProperties(*m_modelFactory, attributes, options);
}

namespace {

// Steps 2 to 5 of a widget cell, the same for light and native widgets.
void PrepareWidgetCell(GUI::CWidgetLayoutCellBase& cell, const Graphics::I2DSize& widget, const IConstNamedAttributes& attributes,
                       bool autoSize, bool widthFromWidget, bool heightFromWidget, double scale)
{
    const auto [width, height] = ReadWidgetCellSize(attributes);
    if (autoSize) {
        cell.SetAutoWidth(width == -1.0);
        cell.SetAutoHeight(height == -1.0);
    }
    // The content starts as the widget's size; the cell goes on following the widget's size (the
    // base setters leave the dimension open to it).
    const Core::C2DSize size = widget.GetSize();
    if (widthFromWidget)
        cell.Layout::CBaseGroupLayoutCell::SetExplicitWidth(ToLayoutUnits(size.width, scale));
    if (heightFromWidget)
        cell.Layout::CBaseGroupLayoutCell::SetExplicitHeight(ToLayoutUnits(size.height, scale));
    if (Containers::IsAttributeTrue(attributes, "enable_resize"))
        cell.SetResizable(true);
}

// Steps 6 to 8 of a widget cell: its group attributes, its place in the parent cell and its
// "visible" exposure; the cell, or null when a step failed (it stays pushed and attached then).
template <class Cell>
Cell* FinishWidgetCell(CSkinUIElementsHandler& handler, Cell* cell, const IConstNamedAttributes& attributes)
{
    const bool applied = handler.ApplyGroupCellAttributes(*cell, attributes);
    const bool pushed = handler.PushLayoutCell(cell, cell, attributes);
    bool exposed = true;
    if (applied && pushed && HasId(attributes))
        exposed = ExposeWidgetCellVisible(handler.GetModelFactory(), attributes, *cell);
    return applied && pushed && exposed ? cell : nullptr;
}

} // namespace

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                                 const IConstNamedAttributes& attributes,
                                                                                 bool autoSize, bool widthFromWidget,
                                                                                 bool heightFromWidget)
{
    const SCellSpacing spacing = ReadCellSpacing(attributes);
    auto* cell = new GUI::CLightWidgetLayoutCell(widget, spacing.hMargin, spacing.vMargin, spacing.spacing,
                                                 ParseLayoutType(attributes.GetValue("layout_type")));
    PrepareWidgetCell(*cell, *widget, attributes, autoSize, widthFromWidget, heightFromWidget, GetPixelScaleFactor());
    return FinishWidgetCell(*this, cell, attributes);
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget* widget,
                                                                       const IConstNamedAttributes& attributes, bool autoSize,
                                                                       bool widthFromWidget, bool heightFromWidget)
{
    const SCellSpacing spacing = ReadCellSpacing(attributes);
    auto* cell = new GUI::CWidgetLayoutCell(widget, spacing.hMargin, spacing.vMargin, spacing.spacing,
                                            ParseLayoutType(attributes.GetValue("layout_type")));
    PrepareWidgetCell(*cell, *widget, attributes, autoSize, widthFromWidget, heightFromWidget, GetPixelScaleFactor());
    return FinishWidgetCell(*this, cell, attributes);
}

bool CSkinUIElementsHandler::PlaceHostingWidget(GUI::IWidget* widget, GUI::ILightWidget* hosted,
                                                const IConstNamedAttributes& attributes, bool autoSize, bool widthFromWidget,
                                                bool heightFromWidget, bool openCommand, bool position)
{
    GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(widget, attributes, autoSize, widthFromWidget, heightFromWidget);
    if (cell != nullptr)
        cell->SetPositionManaged(position);
    if (openCommand && widget->GetNativeHandle() == nullptr)
        AddOpenWidgetCommand(widget);
    SFrame insertion = GetInsertionFrame();
    insertion.widget = nullptr;
    insertion.lightWidget = nullptr;
    PushFrames({GetContainerFrame().window, widget, hosted, nullptr}, insertion);
    return cell != nullptr;
}

void CSkinUIElementsHandler::AddOpenWidgetCommand(GUI::IWidget* widget)
{
    auto* creatable = dynamic_cast<GUI::ICreatableWidget*>(widget);
    if (creatable == nullptr)
        return;
    ISkinWidgetOpenList* list = GetOpenList();
    if (list == nullptr)
        list = &m_skinData->GetOpenList();
    const SFrame& parent = GetContainerFrame();
    GUI::IWidget* sibling = GetInsertionFrame().widget;
    Core::TIReturnCommand<bool>* command = nullptr;
    if (parent.lightWidget != nullptr)
        command = new TOpenWidgetCommand<GUI::ILightWidget>(creatable, parent.lightWidget, sibling);
    else if (parent.widget != nullptr)
        command = new TOpenWidgetCommand<GUI::IWidget>(creatable, parent.widget, sibling);
    else if (parent.window != nullptr)
        command = new TOpenWidgetCommand<GUI::IWindow>(creatable, parent.window, sibling);
    else
        return;
    // The list destroys its commands when the skin unloads.
    list->AddCommand(command);
}

bool CSkinUIElementsHandler::OnColumnStart(const IConstNamedAttributes& attributes)
{
    return BeginGroupCell(attributes, Layout::kVertical);
}

bool CSkinUIElementsHandler::OnRowStart(const IConstNamedAttributes& attributes)
{
    return BeginGroupCell(attributes, Layout::kHorizontal);
}

bool CSkinUIElementsHandler::OnCellStart(const IConstNamedAttributes& attributes)
{
    return BeginGroupCell(attributes, ParseLayoutType(attributes.GetValue("layout_type")));
}

bool CSkinUIElementsHandler::OnLayerStackStart(const IConstNamedAttributes& attributes)
{
    return BeginGroupCell(attributes, Layout::kStack);
}

bool CSkinUIElementsHandler::OnGroupCellEnd()
{
    EndElementStyle();
    return true;
}

bool CSkinUIElementsHandler::OnTableStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    const STableSettings settings = ReadTableSettings(attributes);
    auto* table = new Layout::CTableLayoutCell(0, 0, settings.hMargin, settings.vMargin, settings.hSpacing, settings.vSpacing);
    PushTable(table);
    // An invalid scaling is logged by the parser but does not fail the table.
    (void)ApplyLayoutCellAttributes(*table, attributes);
    table->SetAutoWidth(settings.width == -1);
    table->SetAutoHeight(settings.height == -1);
    table->SetExplicitSize({settings.width, settings.height});
    return PushLayoutCell(table, table, attributes);
}

bool CSkinUIElementsHandler::OnTableEnd()
{
    PopTable();
    EndElementStyle();
    return true;
}

bool CSkinUIElementsHandler::OnTableRowStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    Layout::CTableLayoutCell* table = GetCurrentTable();
    if (table == nullptr) {
        Log(0, "Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    Layout::ITableLayoutRow* row = table->AddRow(ReadTableRowOptions(attributes));
    if (table == m_baseState.m_table && m_tables.empty() && row != nullptr)
        m_skinData->AddTableRow(row);
    return true;
}

bool CSkinUIElementsHandler::OnTableRowEnd()
{
    // The row pushed a style but no layout cell.
    EndTextStyle();
    return true;
}

} // namespace Vesk::AppEngine
