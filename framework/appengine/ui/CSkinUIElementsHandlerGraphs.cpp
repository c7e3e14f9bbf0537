// The axis elements: RULER, COLOR_SCALE and GRID over parameter descriptions ("param_info_id"),
// and CURVE_GRID, CURVE_XSCALE and CURVE_YSCALE over the axes of a curve. Each builds its widget,
// queues its connections, reads the axis groups and its own attributes, sizes the drawer,
// publishes its properties and attaches the widget; all close with the default end handler.

#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CParamInfoConnector.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/GraphElementAttributes.h"
#include "framework/appengine/widgets/CGUIColorScaleViewer.h"
#include "framework/appengine/widgets/CGUICurveGridViewer.h"
#include "framework/appengine/widgets/CGUIGrid.h"
#include "framework/appengine/widgets/CGUIRuler.h"
#include "framework/appengine/widgets/CGUIXCurveRuler.h"
#include "framework/appengine/widgets/CGUIYCurveRuler.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;
using GraphElements::ReadPenStyle;

namespace {

// Joins an element prefix and an axis name: "" and "x_" give "x_".
std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix) + name;
}

} // namespace

// Links a parameter viewer's configuration to the parameter named by the skin. The connector
// refers to the configuration inside the widget, and the prefix tells several sources of one
// element apart, as with "x_" and "y_" in GRID.
void CSkinUIElementsHandler::ConnectParamInfoSource(DataModel::Controls::CParamViewerConfig& config,
                                                    const IConstNamedAttributes& attributes, const char* prefix)
{
    auto* connector = new CParamInfoConnector(config);
    // The model gets ownership, through the adapter, before the connection is made, so the
    // connector outlasts this call and must not be deleted by the widget code.
    m_modelFactory->GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CParamInfoConnector>(connector));
    ConnectWidget<const DataModel::IConstCaptureParam>(*connector, connector, attributes, "param_info_id", prefix);
}

// The order matters: text attributes are read before the placement is corrected, and the font is
// set before the height is fitted. Failures are gathered in the result while the remaining steps
// go on.
bool CSkinUIElementsHandler::OnRulerStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* ruler = new Widgets::CGUIRuler();
    ConnectParamInfoSource(ruler->GetConfig(), attributes, "");
    bool result = ApplyParamPositionAttributes(ruler->GetConfig(), attributes, "");
    Widgets::CGUIRulerGraphics& drawer = ruler->GetGraphics();
    // The old result stands last so that the content attributes are read even after a failed
    // position attribute.
    result =
        CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(drawer.GetTextViewer().GetConverter(), attributes, "") &&
        result;
    Graphics::CTextDrawer& text = drawer.GetTextDrawer();
    result = ApplyTextAttributes(text, attributes) && result;
    text.SetTransparent(true);
    drawer.SetColor(Containers::GetAttributeColor(attributes, "color", GetTextColor()));
    const bool vertical = Containers::AttributeEquals(attributes, "orientation", "vertical");
    drawer.SetVertical(vertical);
    // This is a copy, so the changes below take effect only through SetTextPlacement.
    Graphics::TextPlacement placement = text.GetTextPlacement();
    // The alignment across the ruler gets a default that depends on the orientation, but only if
    // the skin did not write that attribute; a written value, already applied by
    // ApplyTextAttributes, is kept.
    if (vertical && attributes.GetValue("text_h_align") == nullptr)
        placement.horizontalAlignment = 2;
    if (!vertical && attributes.GetValue("text_v_align") == nullptr)
        placement.verticalAlignment = 0;
    text.SetTextPlacement(placement);
    // The general margin is the fallback for the one that fits the orientation. With margin 4 and
    // h_margin 6, a horizontal ruler uses 6 and a vertical one 4, both before scaling.
    const int margin = Containers::GetAttributeInt(attributes, "margin", 0);
    const int own = Containers::GetAttributeInt(attributes, vertical ? "v_margin" : "h_margin", margin);
    drawer.SetMargin(ScaleElementPixels(own));
    // Only the alignment along the ruler decides the centring: the vertical one for a vertical
    // ruler, the horizontal one otherwise.
    drawer.SetCentred(vertical ? Containers::AttributeEquals(attributes, "text_v_align", "center")
                               : Containers::AttributeEquals(attributes, "text_h_align", "center"));
    drawer.SetFont(GetTextStyle().font);
    // Fitting needs the font set just above, and comes before ApplyScaledSize so that the size
    // attributes of the element are applied last.
    drawer.FitHeightToText();
    ApplyScaledSize(drawer, attributes);
    return AttachLightWidget(ruler, attributes, false, false, true, true, true) && result;
}

// Follows the same steps as RULER but has no text to set up. Without colour attributes the scale
// runs from black to white.
bool CSkinUIElementsHandler::OnColorScaleStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* scale = new Widgets::CGUIColorScaleViewer();
    ConnectParamInfoSource(scale->GetConfig(), attributes, "");
    const bool result = ApplyParamPositionAttributes(scale->GetConfig(), attributes, "");
    Widgets::CColorScaleGraphics& drawer = scale->GetGraphics();
    drawer.SetLowColor(Containers::GetAttributeColor(attributes, "low_color", Core::CColor(0, 0, 0)));
    drawer.SetHighColor(Containers::GetAttributeColor(attributes, "high_color", Core::CColor(255, 255, 255)));
    drawer.SetVertical(Containers::AttributeEquals(attributes, "orientation", "vertical"));
    ApplyScaledSize(drawer, attributes);
    // Attaching comes first in the expression, so the widget is placed even when the position
    // attributes failed.
    return AttachLightWidget(scale, attributes, false, false, true, true, true) && result;
}

namespace {

// The line styles of GRID (widths scaled) and of CURVE_GRID (widths not read: 1).
void ReadGridStyles(Widgets::CGridGraphics& drawer, const IConstNamedAttributes& attributes, const Core::CColor& textColor,
                    bool curveGrid, double scale)
{
    // The main colour falls back to the inherited text colour and is itself the default for the
    // subdivision lines.
    const Core::CColor color = Containers::GetAttributeColor(attributes, "color", textColor);
    drawer.SetColor(color);
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // With line_width 1.5 and a scale of 2 a GRID line is 3 wide; a CURVE_GRID line is 1 wide
    // whatever the attribute says.
    const double width = curveGrid ? 1.0 : Containers::GetAttributeDouble(attributes, "line_width", 1.0) * scale;
    drawer.SetLineWidth(width);
    // The default differs by element: CURVE_GRID uses the text colour, while GRID follows its own
    // line colour.
    drawer.SetOriginColor(Containers::GetAttributeColor(attributes, "origin_color", curveGrid ? textColor : color));
    drawer.SetOriginPenStyle(ReadPenStyle(attributes, "origin_pen_style"));
    // An absent width falls back to the main width, which is already scaled and must not be scaled
    // again. At scale 2, with line_width 1.5, a missing origin_line_width gives 3, and a written
    // value of 2 gives 4.
    const auto scaledWidth = [&](const char* name) {
        const char* value = attributes.GetValue(name);
        return value == nullptr ? width : Containers::GetAttributeDouble(attributes, name, 1.0) * scale;
    };
    drawer.SetOriginLineWidth(curveGrid ? 1.0 : scaledWidth("origin_line_width"));
    drawer.SetSubdivColor(Containers::GetAttributeColor(attributes, "subdiv_color", color));
    drawer.SetSubdivPenStyle(ReadPenStyle(attributes, "subdiv_pen_style"));
    drawer.SetSubdivLineWidth(curveGrid ? 1.0 : scaledWidth("subdiv_line_width"));
    drawer.SetXSubdivCount(Containers::GetAttributeInt(attributes, "x_subdiv_count", 0));
    drawer.SetYSubdivCount(Containers::GetAttributeInt(attributes, "y_subdiv_count", 0));
}

} // namespace

// The two axes are independent: one without its parameter attribute gets no connector, no position
// attributes and no lines, while the other works as usual.
bool CSkinUIElementsHandler::OnGridStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* grid = new Widgets::CGUIGrid();
    Widgets::CGridGraphics& drawer = grid->GetGraphics();
    const bool x = attributes.GetValue("x_param_info_id") != nullptr;
    const bool y = attributes.GetValue("y_param_info_id") != nullptr;
    if (x)
        ConnectParamInfoSource(grid->GetXConfig(), attributes, "x_");
    if (y)
        ConnectParamInfoSource(grid->GetYConfig(), attributes, "y_");
    // This is only a warning. The grid is still built, sized and attached, with both sets of lines
    // hidden.
    if (!x && !y)
        Log(1, std::string(m_parser->GetCurrentElementName()) + ", not connected to any parameter information (x or y)");
    bool result = true;
    if (x)
        result = ApplyParamPositionAttributes(grid->GetXConfig(), attributes, "x_") && result;
    if (y)
        result = ApplyParamPositionAttributes(grid->GetYConfig(), attributes, "y_") && result;
    drawer.SetShowXLines(x);
    drawer.SetShowYLines(y);
    ReadGridStyles(drawer, attributes, GetTextColor(), false, GetPositivePixelScale());
    ApplyScaledSize(drawer, attributes);
    result = GraphElements::ExposeExtraPixels(*m_modelFactory, attributes, drawer) && result;
    // ReadGridStyles has already put the written subdivision counts, or 0, into the drawer, so
    // these are the values in place when the properties are published.
    result = GraphElements::ExposeRangedInteger(*m_modelFactory, attributes, "x_subdiv_count", drawer,
                                                &Widgets::CGridGraphics::GetXSubdivCount,
                                                &Widgets::CGridGraphics::SetXSubdivCount, nullptr) &&
             result;
    result = GraphElements::ExposeRangedInteger(*m_modelFactory, attributes, "y_subdiv_count", drawer,
                                                &Widgets::CGridGraphics::GetYSubdivCount,
                                                &Widgets::CGridGraphics::SetYSubdivCount, nullptr) &&
             result;
    return AttachLightWidget(grid, attributes, false, false, true, true, true) && result;
}

// Shared by CURVE_GRID and both curve scales. One curve feeds the whole viewer, while the position
// attributes are read separately for each axis: with an empty prefix their names start with "x_"
// and "y_".
bool CSkinUIElementsHandler::ConnectCurveAxes(DataModel::Controls::CCurveViewer& viewer, const IConstNamedAttributes& attributes,
                                              const char* prefix)
{
    ConnectWidget<const DataModel::IConstCaptureCurve>(viewer, &viewer, attributes, "curve_id", prefix);
    bool result = ApplyParamPositionAttributes(viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").c_str());
    // The temporary string lives until the end of the full expression, so its c_str is valid
    // during the call but must not be kept by the callee.
    result = ApplyParamPositionAttributes(viewer.GetYViewerConfig(), attributes, Prefixed(prefix, "y_").c_str()) && result;
    return result;
}

bool CSkinUIElementsHandler::OnCurveGridStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* grid = new Widgets::CGUICurveGridViewer();
    bool result = ConnectCurveAxes(*grid, attributes, "");
    // Set from the attribute before the orientation is published further down, so the viewer
    // already has its starting value by then.
    grid->SetVertical(Containers::AttributeEquals(attributes, "orientation", "vertical"));
    Widgets::CGridGraphics& drawer = grid->GetGraphics();
    // The scale passed here has no effect, since curve grids do not read or scale line widths.
    ReadGridStyles(drawer, attributes, GetTextColor(), true, 1.0);
    ApplyScaledSize(drawer, attributes);
    result = GraphElements::ExposeExtraPixels(*m_modelFactory, attributes, drawer) && result;
    result = GraphElements::ExposeOrientation(*m_modelFactory, attributes, *grid, "") && result;
    return AttachLightWidget(grid, attributes, false, false, true, true, true) && result;
}

// Common body of the two curve scales. The ruler type must be usable as a CCurveViewer and have a
// CGUIRulerGraphics drawer. The vertical flag only chooses which margin and alignment attributes
// are read; the ruler's orientation comes from its own attribute.
template <class Ruler>
bool CSkinUIElementsHandler::BuildCurveRuler(Ruler* ruler, const IConstNamedAttributes& attributes, bool vertical)
{
    bool result = ConnectCurveAxes(*ruler, attributes, "");
    ruler->SetVertical(Containers::AttributeEquals(attributes, "orientation", "vertical"));
    Widgets::CGUIRulerGraphics& drawer = ruler->GetGraphics();
    result =
        CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(drawer.GetTextViewer().GetConverter(), attributes, "") &&
        result;
    drawer.SetColor(Containers::GetAttributeColor(attributes, "color", GetTextColor()));
    // The margin of the curve scales is in device pixels: it is not scaled.
    drawer.SetMargin(Containers::GetAttributeInt(attributes, vertical ? "v_margin" : "h_margin", 0));
    // With the flag set, "text_v_align" decides, otherwise "text_h_align"; anything but "center"
    // leaves the text uncentred.
    drawer.SetCentred(Containers::AttributeEquals(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    // The device scale and the font are both given to the drawer before the height is fitted to
    // the text.
    drawer.GetTextDrawer().SetBackingScaleFactor(GetDeviceScale());
    drawer.SetFont(GetTextStyle().font);
    drawer.FitHeightToText();
    ApplyScaledSize(drawer, attributes);
    result = GraphElements::ExposeOrientation(*m_modelFactory, attributes, *ruler, "") && result;
    return AttachLightWidget(ruler, attributes, false, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnCurveXScaleStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    // Passing false selects "h_margin" and "text_h_align", even if the skin sets the orientation
    // to vertical.
    return BuildCurveRuler(new Widgets::CGUIXCurveRuler(), attributes, false);
}

bool CSkinUIElementsHandler::OnCurveYScaleStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    // Passing true selects "v_margin" and "text_v_align". It does not turn the ruler: without a
    // vertical "orientation" attribute, SetVertical receives false.
    return BuildCurveRuler(new Widgets::CGUIYCurveRuler(), attributes, true);
}

} // namespace Vesk::AppEngine
