// The curve, grid, ruler and colour-map elements through string skins: what each reads into its
// widget and drawer, how widths and margins scale, what they publish and the warning of an
// unconnected grid.
#include "framework/appengine/widgets/CGUIColorScaleViewer.h"
#include "framework/appengine/widgets/CGUICurveGridViewer.h"
#include "framework/appengine/widgets/CGUICurveOverTimeColorMap.h"
#include "framework/appengine/widgets/CGUICurveViewer.h"
#include "framework/appengine/widgets/CGUIGrid.h"
#include "framework/appengine/widgets/CGUIRuler.h"
#include "framework/appengine/widgets/CGUISurfaceColorMap.h"
#include "framework/appengine/widgets/CGUIXCurveRuler.h"
#include "framework/appengine/widgets/CXYCurvesViewer.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using DataModel::ICaptureParam;
using TestSupport::SSkinUIFixture;
namespace Widgets = DataModel::GUIWidgets;

namespace {

template <class Widget>
Widget& Child(SSkinUIFixture& fixture, std::size_t index)
{
    auto* widget = dynamic_cast<Widget*>(fixture.RootChildren().at(index));
    EXPECT_NE(widget, nullptr) << index;
    return *widget;
}

ICaptureParam* Param(SSkinUIFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.Find(id);
    return object != nullptr ? object->GetMemberAs<ICaptureParam>() : nullptr;
}

const DataModel::IConstCaptureParam* ConstParam(SSkinUIFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.Find(id);
    return object != nullptr ? object->GetMemberAs<DataModel::IConstCaptureParam>() : nullptr;
}

std::string Load(SSkinUIFixture& fixture, const std::string& body)
{
    const bool loaded = fixture.Load("<SKIN>" + body + "</SKIN>");
    const std::vector<std::string> errors = fixture.Messages(0);
    return loaded ? "" : (errors.empty() ? "failed" : errors.front());
}

} // namespace

TEST(GraphElements, AGridWithoutParameterInformationWarnsAndStaysEmpty)
{
    SSkinUIFixture fixture;
    ASSERT_EQ(Load(fixture, R"(<GRID width="50" height="40"/>)"), "");
    EXPECT_EQ(fixture.Messages(1), (std::vector<std::string>{"GRID, not connected to any parameter information (x or y)"}));
    auto& grid = Child<Widgets::CGUIGrid>(fixture, 0);
    TestSupport::CPixelSurface pixels(50, 40, 1.0);
    grid.GetGraphics().Draw(pixels.Surface());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(pixels.Pixel(x, y), 0u) << x << "," << y;
}

TEST(GraphElements, AGridWithOnlyAYAxisDrawsHorizontalLinesAndStillPublishesItsExtraPixels)
{
    SSkinUIFixture fixture;
    ASSERT_EQ(Load(fixture, R"(<PARAM id="p" max="1"/><REQUIRED_OBJECTS object_ids="g.x_extra_pixels;g.x_subdiv_count"/>
        <GRID id="g" y_param_info_id="p" width="50" height="40" x_subdiv_count="8" x_subdiv_count.max="4"/>)"),
              "");
    EXPECT_TRUE(fixture.Messages(1).empty());
    auto& grid = Child<Widgets::CGUIGrid>(fixture, 0);
    EXPECT_FALSE(grid.GetGraphics().GetShowXLines());
    EXPECT_TRUE(grid.GetGraphics().GetShowYLines());
    EXPECT_NE(grid.GetYConfig().GetParamInfo(), nullptr);
    const DataModel::IConstCaptureParam* extra = ConstParam(fixture, "g.x_extra_pixels");
    ASSERT_NE(extra, nullptr);
    EXPECT_DOUBLE_EQ(extra->GetValue(), 0.0);
    // The range holds the count the markup set even where ".max" asks for less.
    ICaptureParam* subdivisions = Param(fixture, "g.x_subdiv_count");
    ASSERT_NE(subdivisions, nullptr);
    EXPECT_DOUBLE_EQ(subdivisions->GetValue(), 8.0);
    EXPECT_GE(subdivisions->GetInfo().GetMax(), 8.0);
    subdivisions->SetValue(2.0);
    EXPECT_EQ(grid.GetGraphics().GetXSubdivCount(), 2);
}

TEST(GraphElements, AntiAliasingIsSwitchedOffOnlyByFalseOrZeroAndOnlyFastPicksTheFastMode)
{
    struct SCase {
        const char* attributes;
        bool antiAlias;
        int mode;
    };
    const SCase cases[] = {
        {R"(anti_alias="no")", true, 6},        {R"(anti_alias="false")", false, 6},    {R"(anti_alias="0")", false, 6},
        {R"(anti_alias_mode="fast")", true, 4}, {R"(anti_alias_mode="FAST")", true, 6},
    };
    for (const SCase& c : cases) {
        SSkinUIFixture fixture;
        ASSERT_EQ(Load(fixture, std::string("<CURVE_GRAPH ") + c.attributes + "/>"), "") << c.attributes;
        auto& graph = Child<Widgets::CGUICurveViewer>(fixture, 0);
        EXPECT_EQ(graph.GetGraphics().GetAntiAlias(), c.antiAlias) << c.attributes;
        EXPECT_EQ(graph.GetGraphics().GetAntiAliasMode(), c.mode) << c.attributes;
        EXPECT_EQ(graph.GetGraphics().GetGraphStyle(), Widgets::CCurveGraphics::kLine);
    }
}

TEST(GraphElements, MarginsAndLineWidthsFollowTheirElementsScaleRules)
{
    SSkinUIFixture fixture;
    ASSERT_EQ(Load(fixture, R"(<RULER margin="3" scaling="2"/><CURVE_XSCALE h_margin="3" scaling="2"/>
        <CURVE_GRAPH line_width="1.5" scaling="2"/><CURVE_GRAPH line_width="2" scaling="0"/>
        <CURVE_GRID line_width="4" scaling="2"/><GRID line_width="2" subdiv_line_width="1" scaling="2"/>)"),
              "");
    EXPECT_EQ(Child<Widgets::CGUIRuler>(fixture, 0).GetGraphics().GetMargin(), 6);
    EXPECT_EQ(Child<Widgets::CGUIXCurveRuler>(fixture, 1).GetGraphics().GetMargin(), 3);
    EXPECT_DOUBLE_EQ(Child<Widgets::CGUICurveViewer>(fixture, 2).GetGraphics().GetLineWidth(), 3.0);
    // A pixel scale of 0 counts as 1.
    EXPECT_DOUBLE_EQ(Child<Widgets::CGUICurveViewer>(fixture, 3).GetGraphics().GetLineWidth(), 2.0);
    auto& curveGrid = Child<Widgets::CGUICurveGridViewer>(fixture, 4).GetGraphics();
    EXPECT_DOUBLE_EQ(curveGrid.GetLineWidth(), 1.0);
    EXPECT_DOUBLE_EQ(curveGrid.GetOriginLineWidth(), 1.0);
    auto& grid = Child<Widgets::CGUIGrid>(fixture, 5).GetGraphics();
    EXPECT_DOUBLE_EQ(grid.GetLineWidth(), 4.0);
    EXPECT_DOUBLE_EQ(grid.GetOriginLineWidth(), 4.0);
    EXPECT_DOUBLE_EQ(grid.GetSubdivLineWidth(), 2.0);
}

TEST(GraphElements, RulerLabelsAlignByOrientationUnlessTheMarkupSaysOtherwise)
{
    SSkinUIFixture fixture;
    ASSERT_EQ(Load(fixture, R"(<RULER orientation="vertical"/><RULER orientation="vertical" text_v_align="center"/>
        <RULER/><RULER text_h_align="center"/>)"),
              "");
    auto& vertical = Child<Widgets::CGUIRuler>(fixture, 0).GetGraphics();
    EXPECT_TRUE(vertical.IsVertical());
    EXPECT_EQ(vertical.GetTextDrawer().GetTextPlacement().horizontalAlignment, 2);
    EXPECT_FALSE(vertical.IsCentred());
    EXPECT_TRUE(Child<Widgets::CGUIRuler>(fixture, 1).GetGraphics().IsCentred());
    auto& horizontal = Child<Widgets::CGUIRuler>(fixture, 2).GetGraphics();
    EXPECT_EQ(horizontal.GetTextDrawer().GetTextPlacement().verticalAlignment, 0);
    EXPECT_GT(horizontal.GetSize().height, 0);
    EXPECT_TRUE(Child<Widgets::CGUIRuler>(fixture, 3).GetGraphics().IsCentred());
}

TEST(GraphElements, CurveElementsConnectTheirCurvesAndPublishTheirProperties)
{
    SSkinUIFixture fixture;
    ASSERT_EQ(Load(fixture, R"(<CURVE id="c"/><CURVE id="d"/><SURFACE id="s"/>
        <REQUIRED_OBJECTS object_ids="g.orientation;g.anti_alias;xy.x_curve.orientation;xy.graph_style;xy.positions_count;m.paused;g.y_extra_pixels"/>
        <CURVE_GRAPH id="g" curve_id="c" orientation="vertical" width="100" height="50" y_zoom="3"/>
        <XY_CURVES_GRAPH id="xy" x_curve_id="c" y_curve_id="d" positions_count="-5"/>
        <CURVE_OVER_TIME_COLOR_MAP id="m" curve_id="c" paused="true" duration_ms="1000"/>
        <SURFACE_COLORMAP_2DPLOT surface_id="s" orientation="vertical"/>)"),
              "");
    auto& graph = Child<Widgets::CGUICurveViewer>(fixture, 0);
    EXPECT_NE(graph.GetCurveObject(), nullptr);
    EXPECT_TRUE(graph.IsVertical());
    ICaptureParam* orientation = Param(fixture, "g.orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_DOUBLE_EQ(orientation->GetValue(), 1.0);
    orientation->SetValue(0.0);
    EXPECT_FALSE(graph.IsVertical());
    const DataModel::IConstCaptureParam* extra = ConstParam(fixture, "g.y_extra_pixels");
    ASSERT_NE(extra, nullptr);
    EXPECT_DOUBLE_EQ(extra->GetValue(), 100.0);
    ICaptureParam* antiAlias = Param(fixture, "g.anti_alias");
    ASSERT_NE(antiAlias, nullptr);
    antiAlias->SetValue(0.0);
    EXPECT_FALSE(graph.GetGraphics().GetAntiAlias());

    auto& xy = Child<Widgets::CXYCurvesViewer>(fixture, 1);
    EXPECT_NE(xy.GetXCurveViewer().GetCurveObject(), nullptr);
    EXPECT_NE(xy.GetYCurveViewer().GetCurveObject(), nullptr);
    EXPECT_EQ(xy.GetGraphics().GetGraphStyle(), Widgets::CXYCurvesGraphics::kDots);
    ICaptureParam* count = Param(fixture, "xy.positions_count");
    ASSERT_NE(count, nullptr);
    EXPECT_DOUBLE_EQ(count->GetValue(), -5.0);
    EXPECT_LE(count->GetInfo().GetMin(), -5.0);
    ASSERT_NE(Param(fixture, "xy.graph_style"), nullptr);
    EXPECT_NE(Param(fixture, "xy.x_curve.orientation"), nullptr);

    auto& map = Child<Widgets::CGUICurveOverTimeColorMap>(fixture, 2);
    EXPECT_EQ(map.GetGraphics().GetDuration(), 1000);
    ICaptureParam* paused = Param(fixture, "m.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_DOUBLE_EQ(paused->GetValue(), 1.0);
    paused->SetValue(0.0);
    EXPECT_FALSE(map.GetGraphics().IsPaused());

    auto& surfaceMap = Child<Widgets::CGUISurfaceColorMap>(fixture, 3);
    EXPECT_NE(surfaceMap.GetSurfaceObject(), nullptr);
    EXPECT_TRUE(surfaceMap.GetGraphics().IsVertical());
}

TEST(GraphElements, RulersAndColourScalesFollowTheParameterTheyName)
{
    SSkinUIFixture fixture;
    ASSERT_EQ(Load(fixture, R"(<PARAM id="p" max="100"/><RULER param_info_id="p" positions_count="5"/>
        <COLOR_SCALE param_info_id="p" low_color="#FF0000" orientation="vertical"/>)"),
              "");
    auto& ruler = Child<Widgets::CGUIRuler>(fixture, 0);
    ASSERT_NE(ruler.GetConfig().GetParamInfo(), nullptr);
    EXPECT_DOUBLE_EQ(ruler.GetConfig().GetParamInfo()->GetMax(), 100.0);
    ruler.GetGraphics().SetSize({40, 101});
    EXPECT_EQ(ruler.GetGraphics().LayOutLabels().size(), 5u);
    auto& scale = Child<Widgets::CGUIColorScaleViewer>(fixture, 1);
    EXPECT_NE(scale.GetConfig().GetParamInfo(), nullptr);
    EXPECT_TRUE(scale.GetGraphics().IsVertical());
}
