// The elements that evaluate curves and surfaces: CURVE_GRAPH, XY_CURVES_GRAPH,
// CURVE_OVER_TIME_COLOR_MAP and SURFACE_COLORMAP_2DPLOT. Each builds its widget, queues the
// connections of its viewers, reads the axis groups and its own attributes into the drawer, sizes
// it, publishes its properties and attaches the widget; all close with the default end handler.

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/GraphElementAttributes.h"
#include "framework/appengine/widgets/CGUICurveOverTimeColorMap.h"
#include "framework/appengine/widgets/CGUICurveViewer.h"
#include "framework/appengine/widgets/CGUISurfaceColorMap.h"
#include "framework/appengine/widgets/CXYCurvesViewer.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;
using GraphElements::ReadPenStyle;

namespace {

// cairo's anti-alias modes.
constexpr int kFastAntiAlias = 4;
// These follow cairo's own numbering, in which 5 is another mode, so the two constants are not
// consecutive and must not be renumbered.
constexpr int kBestAntiAlias = 6;

// "anti_alias" (on unless "false" or "0") and "anti_alias_mode" ("fast", else best).
template <class Drawer>
void ReadAntiAlias(Drawer& drawer, const IConstNamedAttributes& attributes)
{
    // A missing attribute means on. The colour maps have the opposite default, see
    // ReadColorMapAttributes.
    drawer.SetAntiAlias(!Containers::IsAttributeFalse(attributes, "anti_alias"));
    // Any mode other than "fast", including a misspelt one, silently gives the best quality.
    drawer.SetAntiAliasMode(Containers::AttributeEquals(attributes, "anti_alias_mode", "fast") ? kFastAntiAlias : kBestAntiAlias);
}

// Publishes the flag with the drawer's bool getter and setter directly, so no adapter object is
// needed. The texts stand in value order: 0 is "Off", 1 is "On".
template <class Drawer>
bool ExposeAntiAlias(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, Drawer& drawer)
{
    using namespace DataModel::Objects;
    return ExposeWidgetParam<Drawer, bool>(factory, attributes, "anti_alias", drawer, &Drawer::GetAntiAlias,
                                           &Drawer::SetAntiAlias, nullptr, {kParamBoolean, 0.0, 1.0, new CEnumToText("Off;On")});
}

template <class Drawer>
void ReadColorMapAttributes(Drawer& drawer, const IConstNamedAttributes& attributes)
{
    // Without colour attributes the map runs from black for the low end to white for the high end,
    // giving a grey scale.
    drawer.SetLowColor(Containers::GetAttributeColor(attributes, "low_color", Core::CColor(0, 0, 0)));
    drawer.SetHighColor(Containers::GetAttributeColor(attributes, "high_color", Core::CColor(255, 255, 255)));
    // Off unless explicitly true, which is why the colour maps do not use ReadAntiAlias.
    drawer.SetAntiAlias(Containers::IsAttributeTrue(attributes, "anti_alias"));
    drawer.SetVertical(Containers::AttributeEquals(attributes, "orientation", "vertical"));
}

} // namespace

bool CSkinUIElementsHandler::OnCurveGraphStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* graph = new Widgets::CGUICurveViewer();
    // This result starts the chain: the later steps put their call to the left of && so that they
    // run even after a failure here.
    bool result = ConnectCurveAxes(*graph, attributes, "");
    graph->SetVertical(Containers::AttributeEquals(attributes, "orientation", "vertical"));
    Widgets::CCurveGraphics& drawer = graph->GetGraphics();
    // A graph without a colour of its own takes the current text colour, so it follows the
    // surrounding style.
    drawer.SetColor(Containers::GetAttributeColor(attributes, "color", GetTextColor()));
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // A missing or unknown graph_style leaves the plain line.
    int style = Widgets::CCurveGraphics::kLine;
    if (Containers::AttributeEquals(attributes, "graph_style", "bargraph"))
        style = Widgets::CCurveGraphics::kBargraph;
    else if (Containers::AttributeEquals(attributes, "graph_style", "filled"))
        style = Widgets::CCurveGraphics::kFilled;
    drawer.SetGraphStyle(style);
    ReadAntiAlias(drawer, attributes);
    drawer.SetSampleRate(static_cast<float>(Containers::GetAttributeDouble(attributes, "sample_rate", 1.0)));
    // The width is given in skin units and multiplied by the pixel scale: line_width 1.5 at scale
    // 2 draws 3 pixels wide.
    drawer.SetLineWidth(Containers::GetAttributeDouble(attributes, "line_width", 1.0) * GetPositivePixelScale());
    drawer.SetHighDensityMode(Containers::IsAttributeTrue(attributes, "high_density_mode"));
    ApplyScaledSize(drawer, attributes);
    result = GraphElements::ExposeExtraPixels(*m_modelFactory, attributes, drawer) && result;
    // Orientation is published on the viewer, not on the drawer, because SetVertical above was
    // called on the viewer as well.
    result = GraphElements::ExposeOrientation(*m_modelFactory, attributes, *graph, "") && result;
    result = ExposeAntiAlias(*m_modelFactory, attributes, drawer) && result;
    // The attach call is evaluated before result, so the graph appears in the skin even if one of
    // its attributes was rejected.
    return AttachLightWidget(graph, attributes, false, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnXYCurvesGraphStart(const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    (void)BeginElementStyle(attributes, false);
    auto* graph = new Widgets::CXYCurvesViewer();
    DataModel::Controls::CCurveViewer& xCurve = graph->GetXCurveViewer();
    DataModel::Controls::CCurveViewer& yCurve = graph->GetYCurveViewer();
    // One widget holds two curve viewers, and each is connected to its own curve. They are
    // independent, so either can be bound without the other.
    ConnectWidget<const DataModel::IConstCaptureCurve>(xCurve, &xCurve, attributes, "x_curve_id");
    ConnectWidget<const DataModel::IConstCaptureCurve>(yCurve, &yCurve, attributes, "y_curve_id");
    // Each of the two curves has an input and a value axis, which makes four groups of attributes.
    // The first part of the prefix picks the curve and the last part its axis: "y_curve.x_"
    // configures the x axis of the curve bound by y_curve_id.
    bool result = ApplyParamPositionAttributes(xCurve.GetXViewerConfig(), attributes, "x_curve.x_");
    result = ApplyParamPositionAttributes(xCurve.GetYViewerConfig(), attributes, "x_curve.y_") && result;
    result = ApplyParamPositionAttributes(yCurve.GetXViewerConfig(), attributes, "y_curve.x_") && result;
    result = ApplyParamPositionAttributes(yCurve.GetYViewerConfig(), attributes, "y_curve.y_") && result;
    // A single orientation attribute sets both curves at the start; the exposures below publish
    // the orientation of each curve separately.
    const bool vertical = Containers::AttributeEquals(attributes, "orientation", "vertical");
    xCurve.SetVertical(vertical);
    yCurve.SetVertical(vertical);
    Widgets::CXYCurvesGraphics& drawer = graph->GetGraphics();
    drawer.SetColor(Containers::GetAttributeColor(attributes, "color", GetTextColor()));
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    ReadAntiAlias(drawer, attributes);
    drawer.SetLineWidth(Containers::GetAttributeDouble(attributes, "line_width", 1.0) * GetPositivePixelScale());
    // Dots are the default here: only "curve" joins the points, and other graph styles such as
    // "filled" have no effect.
    drawer.SetGraphStyle(Containers::AttributeEquals(attributes, "graph_style", "curve") ? Widgets::CXYCurvesGraphics::kCurve
                                                                                         : Widgets::CXYCurvesGraphics::kDots);
    // Sets how many positions the drawer uses, 1024 if the attribute is missing. It can also be
    // changed later through the property published below.
    drawer.SetPositionsCount(Containers::GetAttributeInt(attributes, "positions_count", 1024));
    ApplyScaledSize(drawer, attributes);
    result = GraphElements::ExposeExtraPixels(*m_modelFactory, attributes, drawer) && result;
    // The prefix keeps the two properties apart, since both viewers publish the same kind of
    // value.
    result = GraphElements::ExposeOrientation(*m_modelFactory, attributes, xCurve, "x_curve.") && result;
    result = GraphElements::ExposeOrientation(*m_modelFactory, attributes, yCurve, "y_curve.") && result;
    result = ExposeAntiAlias(*m_modelFactory, attributes, drawer) && result;
    // The texts are chosen by value, so "Dots;Curve" is right only as long as kDots is 0 and
    // kCurve is 1.
    result = ExposeWidgetParam<Widgets::CXYCurvesGraphics, std::int32_t>(
                 *m_modelFactory, attributes, "graph_style", drawer, &Widgets::CXYCurvesGraphics::GetGraphStyle,
                 &Widgets::CXYCurvesGraphics::SetGraphStyle, nullptr, {kParamInteger, 0.0, 1.0, new CEnumToText("Dots;Curve")}) &&
             result;
    result = GraphElements::ExposeRangedInteger(*m_modelFactory, attributes, "positions_count", drawer,
                                                &Widgets::CXYCurvesGraphics::GetPositionsCount,
                                                &Widgets::CXYCurvesGraphics::SetPositionsCount, nullptr) &&
             result;
    return AttachLightWidget(graph, attributes, false, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnCurveOverTimeColorMapStart(const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    (void)BeginElementStyle(attributes, false);
    // The map needs a timer provider because its picture moves on with time, not just when the
    // curve changes.
    auto* map = new Widgets::CGUICurveOverTimeColorMap(m_modelFactory->GetSkinModel().GetTimerProvider());
    // The map is itself the curve viewer, so it is passed both as the widget and as the client to
    // connect.
    ConnectWidget<const DataModel::IConstCaptureCurve>(*map, map, attributes, "curve_id");
    // The curve's x axis runs across the map and its values are the colours.
    bool result = ApplyParamPositionAttributes(map->GetXViewerConfig(), attributes, "y_");
    // The names are shifted by one axis: "y_" configures the curve's x axis and "z_" its y axis,
    // because time takes up the map's remaining direction.
    result = ApplyParamPositionAttributes(map->GetYViewerConfig(), attributes, "z_") && result;
    Widgets::CGUICurveOverTimeColorMapDrawer& drawer = map->GetGraphics();
    ReadColorMapAttributes(drawer, attributes);
    // Length of the time span shown, in milliseconds; the default of 5000 covers five seconds.
    drawer.SetDuration(Containers::GetAttributeInt(attributes, "duration_ms", 5000));
    drawer.SetPaused(Containers::IsAttributeTrue(attributes, "paused"));
    drawer.SetSampleRate(static_cast<float>(Containers::GetAttributeDouble(attributes, "sample_rate", 1.0)));
    ApplyScaledSize(drawer, attributes);
    result = GraphElements::ExposeExtraPixels(*m_modelFactory, attributes, drawer) && result;
    // Unlike the other exposures here, this one passes a change event, so a pause made on the
    // drawer itself also reaches the property. The accessors are the integer ones, matching the 0
    // and 1 behind "running" and "paused".
    result = ExposeWidgetParam<Widgets::CGUICurveOverTimeColorMapDrawer, std::int32_t>(
                 *m_modelFactory, attributes, "paused", drawer, &Widgets::CGUICurveOverTimeColorMapDrawer::GetPausedValue,
                 &Widgets::CGUICurveOverTimeColorMapDrawer::SetPausedValue, &drawer.GetPausedChangedEvent(),
                 {kParamBoolean, 0.0, 1.0, new CEnumToText("running;paused")}) &&
             result;
    return AttachLightWidget(map, attributes, false, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnSurfaceColorMapStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* map = new Widgets::CGUISurfaceColorMap();
    ConnectWidget<const DataModel::IConstCaptureSurface>(*map, map, attributes, "surface_id");
    // A surface has two inputs and one value, so the three prefixes match the three viewer axes
    // directly, without the shift used by the curve-over-time map.
    bool result = ApplyParamPositionAttributes(map->GetXViewerConfig(), attributes, "x_");
    result = ApplyParamPositionAttributes(map->GetYViewerConfig(), attributes, "y_") && result;
    result = ApplyParamPositionAttributes(map->GetZViewerConfig(), attributes, "z_") && result;
    Widgets::CGUISurfaceColorMapDrawer& drawer = map->GetGraphics();
    ReadColorMapAttributes(drawer, attributes);
    // Read as a double and narrowed to float for the drawer; 1.0 applies when the attribute is
    // missing.
    drawer.SetSampleRate(static_cast<float>(Containers::GetAttributeDouble(attributes, "sample_rate", 1.0)));
    ApplyScaledSize(drawer, attributes);
    const bool exposed = GraphElements::ExposeExtraPixels(*m_modelFactory, attributes, drawer);
    // Attaching is evaluated first here too; a failed axis or exposure only changes the returned
    // value.
    return AttachLightWidget(map, attributes, false, false, true, true, true) && result && exposed;
}

} // namespace Vesk::AppEngine
