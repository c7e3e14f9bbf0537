// The pad, joystick, click-pad, mouse-coordinates and zoom-select elements through string skins:
// which axes they connect, disable and switch, the one warning of a pad without parameters, the
// scaled pixel ranges and margins with their exposures, and the selector's colour.
#include "framework/appengine/widgets/CGUIImageParamJoystick.h"
#include "framework/appengine/widgets/CGUIInvisibleParamPad.h"
#include "framework/appengine/widgets/CGUIParamMouseCoordinates.h"
#include "framework/appengine/widgets/CGUIXYZoomSelector.h"
#include "framework/appengine/widgets/CParamScratchPad.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/PNGFixture.h"
#include "tests/support/gui/LightTestEvents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk;
using DataModel::ICaptureParam;
using TestSupport::SSkinUIFixture;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Passes on FindParam's result unchecked, null included. Tests that read a widget's exposure
// assert it first, while the ids dereferenced directly are PARAM elements declared in the same
// skin.
ICaptureParam* Param(SSkinUIFixture& fixture, const char* id)
{
    return fixture.FindParam(id);
}

// The index counts the widgets directly under SKIN in document order. PARAM and REQUIRED_OBJECTS
// take no index, so a pad written after both is still child 0. The check is an EXPECT because the
// ASSERT macros return without a value, which a function returning a reference cannot do.
template <class Widget>
Widget& Child(SSkinUIFixture& fixture, std::size_t index)
{
    Widget* widget = fixture.RootChildAs<Widget>(index);
    EXPECT_NE(widget, nullptr);
    return *widget;
}

} // namespace

TEST(PadElements, APadWithoutAnyParameterWarnsOnceWithTheElementsName)
{
    struct Case {
        const char* element;
        std::vector<std::string> warnings;
    };
    // One connected axis of any kind is enough to silence the warning, so y alone or z alone gives
    // none. The text lists just the axes the element has: "x or y" for the XY pad, "x, y or z" for
    // the XYZ ones. The zoom selector has no parameter here and still stays quiet.
    const Case cases[] = {
        {R"(<XY_PARAM_PAD width="10" height="10"/>)", {"XY_PARAM_PAD, not connected to any parameter (x or y)"}},
        {R"(<XY_PARAM_PAD y_param_id="p"/>)", {}},
        {R"(<XYZ_PARAM_SCRATCH_PAD/>)", {"XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"}},
        {R"(<XYZ_PARAM_SCRATCH_PAD z_param_id="p"/>)", {}},
        {R"(<XYZ_IMAGE_PARAM_JOYSTICK/>)", {"XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"}},
        {R"(<XYZ_PARAM_CLICK_PAD x_param_id="p"/>)", {}},
        {R"(<XY_ZOOM_SELECT_PAD/>)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        SSkinUIFixture fixture;
        EXPECT_TRUE(fixture.Load(std::string(R"(<SKIN><PARAM id="p" max="1"/>)") + c.element + "</SKIN>"));
        // The whole list is compared, so a repeated warning fails as well as a missing one. The
        // warning comes at level 1 and level 0 must stay empty: an unconnected pad does not fail
        // the load.
        EXPECT_EQ(fixture.Messages(1), c.warnings);
        EXPECT_TRUE(fixture.Messages(0).empty());
        EXPECT_EQ(fixture.RootChildren().size(), 1U) << "the widget is built all the same";
    }
}

TEST(PadElements, ScratchPadPixelRangesAreScaledAndTheirExposuresHoldWhatTheAttributesSet)
{
    SSkinUIFixture fixture;
    // REQUIRED_OBJECTS names the exposures that are looked up by id further down. The second and
    // third pads have no id and are read through their getters only.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="1"/>
        <REQUIRED_OBJECTS object_ids="s.x_pixel_range;s.y_pixel_range;s.z_pixel_range;s.x_offset;s.z_positions_count"/>
        <XYZ_PARAM_SCRATCH_PAD id="s" x_param_id="p" z_param_id="p" scaling="2" x_pixel_range="100" y_pixel_range="-30"
            x_pixel_range.max="500" x_offset="1.5"/>
        <XYZ_PARAM_SCRATCH_PAD x_param_id="p" scaling="0" x_pixel_range="100"/>
        <XYZ_PARAM_SCRATCH_PAD x_param_id="p" scaling="2" x_pixel_range="2000000000"/>
        </SKIN>)"))
        << (fixture.Messages(0).empty() ? "" : fixture.Messages(0)[0]);
    auto& pad = Child<Widgets::CParamScratchPad>(fixture, 0);
    // 100 * 2 = 200 and -30 * 2 = -60: the scaling keeps the sign, so a reversed range stays
    // reversed.
    EXPECT_EQ(pad.GetXPixelRange(), 200);
    EXPECT_EQ(pad.GetYPixelRange(), -60);
    EXPECT_EQ(pad.GetZPixelRange(), 40) << "absent keeps 40, unscaled";
    ICaptureParam* x = Param(fixture, "s.x_pixel_range");
    ICaptureParam* y = Param(fixture, "s.y_pixel_range");
    ICaptureParam* z = Param(fixture, "s.z_pixel_range");
    ASSERT_TRUE(x != nullptr && y != nullptr && z != nullptr);
    // Value and default both start from the scaled 200, not from the 100 in the markup. The .max
    // attribute is taken as written: it stays 500 and does not become 1000.
    EXPECT_DOUBLE_EQ(x->GetValue(), 200.0);
    EXPECT_DOUBLE_EQ(x->GetInfo().GetDefault(), 200.0);
    EXPECT_DOUBLE_EQ(x->GetInfo().GetMax(), 500.0);
    EXPECT_DOUBLE_EQ(y->GetValue(), -60.0);
    EXPECT_LE(y->GetInfo().GetMin(), -60.0) << "a reversed range is in the exposure's range";
    // With no z attributes the exposure runs from 0 to the largest int, which leaves room for the
    // 80 set below.
    EXPECT_DOUBLE_EQ(z->GetInfo().GetMin(), 0.0);
    EXPECT_DOUBLE_EQ(z->GetInfo().GetMax(), 2147483647.0);
    // A value written through the exposure reaches the mouse control as it is, 80 and not 160. The
    // scaling applies to the attribute at load, not to later writes.
    z->SetValue(80);
    EXPECT_DOUBLE_EQ(pad.GetPadMouseControl().GetZPixelRange(), 80.0);
    ICaptureParam* offset = Param(fixture, "s.x_offset");
    ASSERT_NE(offset, nullptr);
    // The maximum must admit the 1.5 of the attribute. The offset is not a pixel range, so scaling
    // 2 leaves it at 1.5.
    EXPECT_GE(offset->GetInfo().GetMax(), 1.5);
    EXPECT_DOUBLE_EQ(offset->GetValue(), 1.5);
    ICaptureParam* positions = Param(fixture, "s.z_positions_count");
    ASSERT_NE(positions, nullptr);
    EXPECT_LE(positions->GetInfo().GetMin(), -1.0) << "-1 follows the parameter";
    EXPECT_EQ(Child<Widgets::CParamScratchPad>(fixture, 1).GetXPixelRange(), 100) << "a pixel scale of 0 counts as 1";
    // 2000000000 * 2 = 4000000000 does not fit an int, so the range stops at 2147483647 instead of
    // wrapping to a negative number.
    EXPECT_EQ(Child<Widgets::CParamScratchPad>(fixture, 2).GetXPixelRange(), 2147483647) << "scaled beyond int: kept within it";
}

TEST(PadElements, TheJoystickDisablesItsMissingAxesAndSwitchesThePresentOnes)
{
    SSkinUIFixture fixture;
    // The joystick has an x parameter only, yet its y_enabled and z_enabled are listed as
    // required. The load must succeed all the same, and the lookup of j.y_enabled below then finds
    // nothing.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="1"/><PARAM id="q" max="1"/>
        <REQUIRED_OBJECTS object_ids="j.y_enabled;j.z_enabled"/>
        <XYZ_IMAGE_PARAM_JOYSTICK id="j" x_param_id="p" width="100" height="100" scaling="2" margin="5" v_margin="3"
            thumb_width="20" thumb_height="20"/>
        <XYZ_PARAM_CLICK_PAD x_param_id="p" y_param_id="q" x_enabled="0" width="50" height="20"/>
        </SKIN>)"));
    auto& joystick = Child<Widgets::CGUIImageParamJoystick>(fixture, 0);
    EXPECT_TRUE(joystick.GetXControl().IsEnabled());
    EXPECT_FALSE(joystick.GetYControl().IsEnabled());
    EXPECT_FALSE(joystick.GetZControl().IsEnabled());
    EXPECT_FALSE(joystick.GetPadMouseControl().IsZEnabled()) << "no fine-edit dialog without z";
    EXPECT_EQ(fixture.Find("j.y_enabled"), nullptr) << "a missing axis has no switch";
    Widgets::CImageJoystickGraphics& graphics = joystick.GetGraphics();
    // margin 5 * 2 = 10 serves the horizontal side, and v_margin 3 * 2 = 6 replaces it for the
    // vertical one.
    EXPECT_EQ(graphics.GetHorizontalMargin(), 10);
    EXPECT_EQ(graphics.GetVerticalMargin(), 6);
    EXPECT_EQ(graphics.GetThumbSize().width, 20) << "the thumb box is not scaled";
    EXPECT_EQ(joystick.GetSize().width, 200);
    // The drag range is the scaled size less the margin on both sides: 200 - 2 * 10 = 180 across
    // and 200 - 2 * 6 = 188 down. The thumb's 20 pixels are not taken off.
    EXPECT_DOUBLE_EQ(joystick.GetPadMouseControl().GetXPixelRange(), 180.0);
    EXPECT_DOUBLE_EQ(joystick.GetPadMouseControl().GetYPixelRange(), 188.0);

    auto& pad = Child<Widgets::CGUIInvisibleParamPad>(fixture, 1);
    // This x axis does have a parameter, so it is off because of the attribute alone, unlike the
    // joystick's missing axes.
    EXPECT_FALSE(pad.GetXControl().IsEnabled()) << "x_enabled 0";
    EXPECT_TRUE(pad.GetYControl().IsEnabled());
    // Without margins or scaling the range is the plain widget size. The disabled x axis gets its
    // range too.
    EXPECT_DOUBLE_EQ(pad.GetPadMouseControl().GetXPixelRange(), 50.0);
    EXPECT_DOUBLE_EQ(pad.GetPadMouseControl().GetYPixelRange(), 20.0);
}

TEST(PadElements, TheAxisSwitchIsExposedAndTheGestureAttributesReachTheMouse)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="1"/>
        <REQUIRED_OBJECTS object_ids="c.x_enabled;c.pushed;c.default_keys_enabled"/>
        <XYZ_PARAM_CLICK_PAD id="c" x_param_id="p" z_param_id="p" reset_modifier_key="ctrl" reverse_mouse_wheel="true"
            mouse_wheel_end_capture_delay_ms="50" default_keys_enabled="false"/>
        <XYZ_PARAM_SCRATCH_PAD x_param_id="p" reset_modifier_key="Ctrl" reverse_mouse_wheel="1"/>
        </SKIN>)"));
    auto& pad = Child<Widgets::CGUIInvisibleParamPad>(fixture, 0);
    ICaptureParam* enabled = Param(fixture, "c.x_enabled");
    ASSERT_NE(enabled, nullptr);
    // Writing 0 to the exposure switches the axis off after the load, with the same effect as
    // x_enabled="0" in the markup.
    enabled->SetValue(0);
    EXPECT_FALSE(pad.GetXControl().IsEnabled());
    ASSERT_NE(Param(fixture, "c.pushed"), nullptr);
    // default_keys_enabled="false" arrives as a disabled keyboard control.
    EXPECT_FALSE(pad.GetPadKeyboardControl().IsEnabled());
    Widgets::CScratchPadMouseControl& mouse = pad.GetPadMouseControl();
    // The exact spelling "ctrl" gives 3 here, while "Ctrl" on the second pad leaves 0.
    EXPECT_EQ(mouse.GetResetModifier(), 3);
    EXPECT_TRUE(mouse.IsReverseWheel());
    EXPECT_EQ(mouse.GetWheelEndCaptureDelay(), 50);
    // Here z has a parameter, so the mouse control keeps it enabled, in contrast to the joystick
    // without z.
    EXPECT_TRUE(mouse.IsZEnabled());
    Widgets::CScratchPadMouseControl& other = Child<Widgets::CParamScratchPad>(fixture, 1).GetPadMouseControl();
    EXPECT_EQ(other.GetResetModifier(), 0) << "only exactly \"ctrl\"";
    EXPECT_FALSE(other.IsReverseWheel()) << "only \"true\"";
}

// The skin names only thumb.png. The pushed picture has to be found by its name beside it, and its
// different size (14 against 12) shows that the normal picture alone decides the thumb's box.
TEST(PadElements, TheJoystickLoadsItsThumbStatesNextToTheThumbImage)
{
    TestSupport::CTempFolder folder;
    const auto write = [&](const char* name, int size) {
        // Three bytes of 100 (0x64) for each pixel make a flat grey, which reads back as
        // 0xFF646464 where the thumb is drawn opaque.
        const std::vector<unsigned char> row(static_cast<std::size_t>(size) * 3, 100);
        ASSERT_TRUE(TestSupport::WritePNGFixture(folder.Sub(name), size, size, PNG_COLOR_TYPE_RGB, 8,
                                                 std::vector<std::vector<unsigned char>>(size, row)));
    };
    write("thumb.png", 12);
    write("thumb_pushed.png", 14);
    // A failing ASSERT inside the lambda leaves only the lambda, so the test has to stop here
    // itself when a picture could not be written.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Declared before the fixture that receives its address, so that it is destroyed after it.
    GUI::CResourcesManager resources;
    SSkinUIFixture fixture({300, 200}, true, &resources);
    ASSERT_TRUE(
        fixture.LoadInFolder(folder, "<SKIN><PARAM id=\"p\" max=\"1\"/><XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"p\" width=\"60\" "
                                     "height=\"60\" thumb_image=\"" +
                                         folder.Sub("thumb.png") + "\"/></SKIN>"));
    auto& joystick = Child<Widgets::CGUIImageParamJoystick>(fixture, 0);
    Widgets::CImageJoystickGraphics& graphics = joystick.GetGraphics();
    EXPECT_EQ(graphics.GetThumbSize().width, 12) << "the normal image gives the thumb's size";
    graphics.SetSize({60, 60});
    TestSupport::CPixelSurface normal(60, 60, 1.0);
    graphics.Draw(normal.Surface());
    joystick.GetPushableState().SetPushed(true);
    TestSupport::CPixelSurface pushed(60, 60, 1.0);
    graphics.Draw(pushed.Surface());
    // x at 0, y at 0: the thumb's box is at (-6, 54); the pushed image is clipped to the normal one's size.
    EXPECT_EQ(normal.Pixel(5, 59), 0xFF646464u);
    // The box is 12 wide from -6, so column 5 is its last and column 6 the first outside. A 14
    // pixel picture drawn unclipped from -6 would reach column 7 and colour both.
    EXPECT_EQ(pushed.Pixel(5, 59), 0xFF646464u);
    EXPECT_EQ(pushed.Pixel(6, 59), 0u);
    joystick.GetPushableState().SetPushed(false);
}

TEST(PadElements, TheMouseCoordinatesAndTheZoomSelectorConnectTheirAxes)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="x" max="1"/><PARAM id="y" max="1"/><PARAM id="zx" min="1" max="100"/>
        <PARAM id="oy" max="1"/>
        <XY_PARAM_PAD x_param_id="x" y_param_id="y" width="101" height="51"/>
        <XY_ZOOM_SELECT_PAD x_zoom_param_id="zx" y_offset_param_id="oy" reset_modifier_key="ctrl" width="40" height="30"/>
        <XY_ZOOM_SELECT_PAD color="#FF0000" width="40" height="30"/>
        </SKIN>)"));
    auto& coordinates = Child<Widgets::CGUIParamMouseCoordinates>(fixture, 0);
    // The width 101 gives 100 steps, so the mouse at 50 means 50 / 100 = 0.5. The y axis points
    // up: the top row 0 is the maximum, 1.0.
    coordinates.GetMouseHandler().OnMouseMove(TestSupport::CTestMouseEvent({50, 0}));
    EXPECT_DOUBLE_EQ(Param(fixture, "x")->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(Param(fixture, "y")->GetValue(), 1.0);
    auto& selector = Child<Widgets::CGUIXYZoomSelector>(fixture, 1);
    // Only the x zoom and the y offset are named in the markup. Each must reach its own control,
    // and the plain x control stays without a parameter.
    EXPECT_EQ(selector.GetXZoomControl().GetParam(), Param(fixture, "zx"));
    EXPECT_EQ(selector.GetYOffsetControl().GetParam(), Param(fixture, "oy"));
    EXPECT_EQ(selector.GetXControl().GetParam(), nullptr);
    EXPECT_EQ(selector.GetSize().width, 40);
    // The selector without a colour attribute draws in white. #FF0000 reads back as 0xFFFF0000,
    // with the opaque alpha in the top byte.
    const std::pair<std::size_t, std::uint32_t> colours[] = {{1, 0xFFFFFFFFu}, {2, 0xFFFF0000u}};
    for (const auto& [index, colour] : colours) {
        Widgets::CGUIXYZoomSelectorGraphics& graphics = Child<Widgets::CGUIXYZoomSelector>(fixture, index).GetGraphics();
        // The selection begins at (2, 2), the pixel sampled below, so its corner must carry the
        // colour. The surface is new for each selector, so nothing is left from the one before.
        graphics.SetSelection({2, 2, 10, 10});
        TestSupport::CPixelSurface surface(40, 30, 1.0);
        graphics.Draw(surface.Surface());
        EXPECT_EQ(surface.Pixel(2, 2), colour) << index;
        graphics.SetSelection({});
    }
}
