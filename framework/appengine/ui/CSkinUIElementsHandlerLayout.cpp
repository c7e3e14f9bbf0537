// STAND-IN, owned by the layout branch: the layout operations and the layout elements at their
// simplest (no exposures, no open commands), so that widget elements can be attached and tested
// before the layout branch lands. The layout branch's file of this name replaces this one whole.

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

Layout::ELayoutType ReadLayoutType(const IConstNamedAttributes& attributes)
{
    if (Containers::AttributeEquals(attributes, "layout_type", "row"))
        return Layout::kHorizontal;
    if (Containers::AttributeEquals(attributes, "layout_type", "layer_stack"))
        return Layout::kStack;
    return Layout::kVertical;
}

} // namespace

bool CSkinUIElementsHandler::ApplyGroupCellAttributes(Layout::CGroupLayoutCell& cell, const IConstNamedAttributes& attributes)
{
    const bool result = ApplyLayoutCellAttributes(cell, attributes);
    cell.SetReflow(Containers::IsAttributeTrue(attributes, "reflow"));
    cell.SetFlip(Containers::IsAttributeTrue(attributes, "flip"));
    cell.SetSpacingFlex(Containers::GetAttributeDouble(attributes, "spacing_flex", 0.0));
    return result;
}

bool CSkinUIElementsHandler::ApplyLayoutCellAttributes(Layout::IGroupLayoutCell& cell, const IConstNamedAttributes& attributes)
{
    cell.Show(!Containers::IsAttributeFalse(attributes, "display"));
    double scaling = 1.0;
    const bool scaled = m_parser->EvaluateDoubleAttribute(attributes, "scaling", scaling);
    cell.SetScaling(scaled ? scaling : 1.0);
    return scaled;
}

bool CSkinUIElementsHandler::ApplyLayoutOptions(Layout::ILayoutOptions& options, const IConstNamedAttributes& attributes)
{
    if (Containers::AttributeEquals(attributes, "h_align", "left"))
        options.SetHAlign(0);
    else if (Containers::AttributeEquals(attributes, "h_align", "right"))
        options.SetHAlign(2);
    if (Containers::AttributeEquals(attributes, "v_align", "top"))
        options.SetVAlign(0);
    else if (Containers::AttributeEquals(attributes, "v_align", "bottom"))
        options.SetVAlign(2);
    options.SetFlex(Containers::GetAttributeFloat(attributes, "flex", 0.0F));
    return true;
}

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                                 const IConstNamedAttributes& attributes,
                                                                                 bool autoSize, bool widthFromWidget,
                                                                                 bool heightFromWidget)
{
    const int margin = Containers::GetAttributeInt(attributes, "margin", 0);
    auto* cell =
        new GUI::CLightWidgetLayoutCell(widget, Containers::GetAttributeInt(attributes, "h_margin", margin),
                                        Containers::GetAttributeInt(attributes, "v_margin", margin),
                                        Containers::GetAttributeInt(attributes, "spacing", 0), ReadLayoutType(attributes));
    const double width = Containers::GetAttributeDouble(attributes, "width", -1.0);
    const double height = Containers::GetAttributeDouble(attributes, "height", -1.0);
    if (autoSize) {
        cell->SetAutoWidth(width == -1.0);
        cell->SetAutoHeight(height == -1.0);
    }
    const double scale = GetPixelScaleFactor();
    const Core::C2DSize size = widget->GetSize();
    if (widthFromWidget)
        cell->SetExplicitWidth(scale > 0.0 ? Layout::RoundToInt(size.width / scale) : 0);
    if (heightFromWidget)
        cell->SetExplicitHeight(scale > 0.0 ? Layout::RoundToInt(size.height / scale) : 0);
    const bool applied = ApplyGroupCellAttributes(*cell, attributes);
    const bool pushed = PushLayoutCell(cell, attributes);
    return applied && pushed ? cell : nullptr;
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget* widget,
                                                                       const IConstNamedAttributes& attributes, bool /*autoSize*/,
                                                                       bool /*widthFromWidget*/, bool /*heightFromWidget*/)
{
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, ReadLayoutType(attributes));
    const bool applied = ApplyGroupCellAttributes(*cell, attributes);
    const bool pushed = PushLayoutCell(cell, attributes);
    return applied && pushed ? cell : nullptr;
}

bool CSkinUIElementsHandler::PlaceHostingWidget(GUI::IWidget* widget, GUI::ILightWidget* hosted,
                                                const IConstNamedAttributes& attributes, bool autoSize, bool widthFromWidget,
                                                bool heightFromWidget, bool openCommand, bool /*position*/)
{
    GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(widget, attributes, autoSize, widthFromWidget, heightFromWidget);
    if (openCommand && widget->GetNativeHandle() == nullptr)
        AddOpenWidgetCommand(widget);
    SFrame insertion = GetInsertionFrame();
    insertion.widget = nullptr;
    insertion.lightWidget = nullptr;
    PushFrames({GetContainerFrame().window, widget, hosted, nullptr}, insertion);
    return cell != nullptr;
}

void CSkinUIElementsHandler::AddOpenWidgetCommand(GUI::IWidget* /*widget*/) {}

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
    return BeginGroupCell(attributes, ReadLayoutType(attributes));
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
    const int margin = Containers::GetAttributeInt(attributes, "margin", 0);
    const int spacing = Containers::GetAttributeInt(attributes, "spacing", 0);
    auto* table = new Layout::CTableLayoutCell(0, 0, Containers::GetAttributeInt(attributes, "h_margin", margin),
                                               Containers::GetAttributeInt(attributes, "v_margin", margin), spacing, spacing);
    PushTable(table);
    (void)ApplyLayoutCellAttributes(*table, attributes);
    return PushLayoutCell(table, attributes);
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
    Layout::CTableLayoutCell::CRowOptions options;
    options.flex = Containers::GetAttributeDouble(attributes, "flex", 0.0);
    (void)table->AddRow(options);
    return true;
}

bool CSkinUIElementsHandler::OnTableRowEnd()
{
    EndTextStyle();
    return true;
}

} // namespace Vesk::AppEngine
