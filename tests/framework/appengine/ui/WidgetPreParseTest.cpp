// The pre-parse pass of widget elements: the names each element's attributes give the skin
// model's requests, and nothing built.
#include "framework/appengine/model/CSkinModelFactory.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include <gtest/gtest.h>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

// Runs the pre-parse pass over small skins and asks the model which names the attributes put into
// its required set. Every test has a fixture of its own, so a name requested by one skin cannot
// satisfy a check on another. The pass leaves the root without children and marks the factory as
// pre-parsed; loading the same markup afterwards builds the widgets and clears that mark.
struct SPreParse : SSkinUIFixture {
    bool Requested(const char* name) { return Model().GetRequiredSet().Contains(name); }
};

TEST(WidgetPreParse, AnIdAttributeIsOneNameAndAnIdListIsEachOfItsParts)
{
    SPreParse fixture;
    ASSERT_TRUE(fixture.factory.PreParseString(R"(<SKIN>
        <IMAGE_PARAM_KNOB param_id="a;b" drag_source_ids="c;d"/>
    </SKIN>)"));
    // The param_id value is taken whole, semicolon included, while drag_source_ids is split at it:
    // "a;b" stays one name and "c;d" becomes "c" and "d".
    EXPECT_TRUE(fixture.Requested("a;b"));
    EXPECT_FALSE(fixture.Requested("a"));
    EXPECT_TRUE(fixture.Requested("c"));
    EXPECT_TRUE(fixture.Requested("d"));
    EXPECT_TRUE(fixture.factory.IsPreParsed());
    EXPECT_TRUE(fixture.RootChildren().empty());
}

TEST(WidgetPreParse, EachElementKindRequestsItsOwnAttributes)
{
    SPreParse fixture;
    ASSERT_TRUE(fixture.factory.PreParseString(R"(<SKIN>
        <XY_ZOOM_SELECT_PAD x_param_id="px" y_param_id="py" z_param_id="pz" x_zoom_param_id="zx" y_offset_param_id="oy"/>
        <XYZ_PARAM_SCRATCH_PAD z_param_id="sz"/>
        <IMAGE_PARAM_MENU_BUTTON param_id="m" display_param_info_id="mi"/>
        <XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy"/>
        <SURFACE_COLORMAP_2DPLOT surface_id="s"/>
        <GRID x_param_info_id="gx" z_param_info_id="gz"/>
        <MENU_ITEM action="act" checked_param_id="chk"/>
        <TEXT string_id="txt" drop_target_ids="dst" dropped_file_path_string_ids="path"/>
        <CANVAS requires="script_a;script_b"/>
    </SKIN>)"));
    // No attribute above spells out "alive", yet the skin requests it; the skin with only views
    // and a file menu does not.
    for (const char* name : {"px", "py", "zx",  "oy",  "sz",  "m",   "mi",    "cx",   "cy",       "s",
                             "gx", "gz", "act", "chk", "txt", "dst", "alive", "path", "script_a", "script_b"})
        EXPECT_TRUE(fixture.Requested(name)) << name;
    // XY_ZOOM_SELECT_PAD does not request its z_param_id, while XYZ_PARAM_SCRATCH_PAD does, as
    // "sz" shows.
    EXPECT_FALSE(fixture.Requested("pz"));
    // A name listed in requires lands in the exposed set as well as in the required one.
    EXPECT_TRUE(fixture.Model().GetExposedSet().Contains("script_a"));
}

TEST(WidgetPreParse, ViewpointsAndFileMenusRequestOnlyWhatTheyName)
{
    SPreParse fixture;
    ASSERT_TRUE(fixture.factory.PreParseString(R"(<SKIN>
        <VIEW_3D id="v" persistent_viewpoint="false"/><VIEW_3D id="p" persistent_viewpoint="1"/>
        <FILE_SELECT_MENU file_path_string_id="fp" drop_target_ids="nothing"/>
    </SKIN>)"));
    EXPECT_FALSE(fixture.Requested("v.transform.tx"));
    // The names are made of the view's id and a transform suffix, and are requested only where
    // persistent_viewpoint is on.
    EXPECT_TRUE(fixture.Requested("p.transform.tx"));
    EXPECT_TRUE(fixture.Requested("p.transform.rz"));
    EXPECT_TRUE(fixture.Requested("fp"));
    // Unlike TEXT, the file menu does not request its drop_target_ids.
    EXPECT_FALSE(fixture.Requested("nothing"));
    EXPECT_FALSE(fixture.Requested("alive"));
}

TEST(WidgetPreParse, AVsmlWindowPreParsesItsSubSkin)
{
    SPreParse fixture;
    // The sub-skin is an attribute value, so its brackets and quotes are entities; unescaped it is
    // a SKIN holding one TEXT.
    ASSERT_TRUE(fixture.factory.PreParseString(R"(<SKIN>
        <VSML_WINDOW id="w" drag_source_ids="dragged"
            innerVSML="&lt;SKIN&gt;&lt;TEXT string_id=&quot;inner&quot;/&gt;&lt;/SKIN&gt;"/>
    </SKIN>)"));
    EXPECT_TRUE(fixture.Requested("dragged"));
    EXPECT_TRUE(fixture.Requested("inner")) << "the sub-skin's requests join the skin's";
    EXPECT_TRUE(fixture.RootChildren().empty());
}

TEST(WidgetPreParse, APreParsedDocumentLoadsWithItsBuildPassOnly)
{
    SPreParse fixture;
    const char* skin = R"(<SKIN><WIDGET id="w" background_color="#000000" drag_source_ids="w.background_color.r"/></SKIN>)";
    ASSERT_TRUE(fixture.factory.PreParseString(skin));
    // Drops the messages of the explicit pre-parse, so one found below could only come from Load.
    fixture.log.Clear();
    ASSERT_TRUE(fixture.Load(skin));
    const auto info = fixture.Messages(2);
    EXPECT_EQ(std::find(info.begin(), info.end(), "Pre-Parsing the skin..."), info.end());
    // The widget names its own colour component as a drag source; that request is what the build
    // pass answers here.
    EXPECT_NE(fixture.Find("w.background_color.r"), nullptr);
    EXPECT_FALSE(fixture.factory.IsPreParsed());
}

} // namespace
