// The knob, slider and meter elements and the parameter control attributes they share, through
// string skins: what the exposures publish and write, how the position, fine and gesture
// attributes read their values, the film strips' frames and the state images found next to the
// base image.
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/widgets/CGUIImageParamKnob.h"
#include "framework/appengine/widgets/CGUIImageParamLinearMeter.h"
#include "framework/appengine/widgets/CGUIInvisibleParamKnob.h"
#include "framework/appengine/widgets/CSkinLinearParamSlider.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/AttributeSets.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/graphics/PNGFixture.h"
#include "tests/support/gui/CTestLightWidget.h"
#include "tests/support/gui/LightTestEvents.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using DataModel::ICaptureParam;
using TestSupport::SSkinUIFixture;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Gives null when the id names no object, which is also how a property that was not published
// shows. Tests that expect the object assert on the result before using it.
ICaptureParam* Param(SSkinUIFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.Find(id);
    return object != nullptr ? object->GetMemberAs<ICaptureParam>() : nullptr;
}

// The index counts the widgets under the root in document order; PARAM elements make none and are
// not counted. EXPECT_NE is used since the ASSERT macros return without a value and cannot stand
// in a function that returns a reference. Widget must therefore name the class that the element
// really makes, and at() throws for an index past the end.
template <class Widget>
Widget& Child(SSkinUIFixture& fixture, std::size_t index)
{
    auto* widget = dynamic_cast<Widget*>(fixture.RootChildren().at(index));
    EXPECT_NE(widget, nullptr);
    return *widget;
}

// A film strip 10 pixels wide.
void WriteStrip(const TestSupport::CTempFolder& folder, const char* name, int height)
{
    // One row is 30 bytes, 10 pixels of three channels. The height alone differs between strips,
    // so the frame height later tells which strip set an element's size.
    const std::vector<unsigned char> row(10 * 3, 100);
    ASSERT_TRUE(TestSupport::WritePNGFixture(folder.Sub(name), 10, height, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(height, row)));
}

} // namespace

// A property of an element becomes an object only if something in the skin asks for it by name.
// Here PARAM_LINK names "k.value" and REQUIRED_OBJECTS names "k.value.info", while nothing names
// "k.pushed", "k.capturing" or a property of "other", so a lookup of those gives null and does not
// create them.
TEST(KnobElements, TheValueExistsOnlyWhenNamedAndMovesTheParameter)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="10"/><PARAM id="q" max="1"/>
        <IMAGE_PARAM_KNOB id="k" param_id="p" images_count="11"/><IMAGE_PARAM_KNOB id="other" param_id="p"/>
        <PARAM_LINK from="k.value" to="q"/><REQUIRED_OBJECTS object_ids="k.value.info"/></SKIN>)"))
        << (fixture.Messages(0).empty() ? "" : fixture.Messages(0)[0]);
    ICaptureParam* value = Param(fixture, "k.value");
    ASSERT_NE(value, nullptr);
    EXPECT_NE(fixture.Find("k.value.info"), nullptr);
    EXPECT_EQ(fixture.Find("k.pushed"), nullptr);
    EXPECT_EQ(fixture.Find("k.capturing"), nullptr);
    EXPECT_EQ(fixture.Find("other.value"), nullptr);
    ICaptureParam* p = Param(fixture, "p");
    ASSERT_NE(p, nullptr);
    // The exposed value is normalised to 0..1 whatever the parameter's range: with a maximum of
    // 10, 0.5 writes 5.0. A write of 1.5 is held at 1.0, so the parameter stops at 10.0.
    value->SetValue(0.5);
    EXPECT_DOUBLE_EQ(p->GetValue(), 5.0);
    value->SetValue(1.5);
    EXPECT_DOUBLE_EQ(p->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(value->GetValue(), 1.0);
}

TEST(KnobElements, AKnobWithoutANameForItsPropertiesPublishesNothing)
{
    SSkinUIFixture fixture;
    // The required names lack the "k." prefix, so they ask for nothing of this knob, and a bare
    // "value" does not resolve to the property of some element either.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="10"/><IMAGE_PARAM_KNOB id="k" param_id="p"/>
        <REQUIRED_OBJECTS object_ids="value;pushed"/></SKIN>)"));
    for (const char* name : {"k.value", "k.capturing", "k.pushed", "k.zoom", "k.reverse", "value"})
        EXPECT_EQ(fixture.Find(name), nullptr) << name;
}

TEST(KnobElements, ThePositionAndGestureExposuresReadAndWriteTheControl)
{
    SSkinUIFixture fixture;
    // The required names stand before the knob here, whereas the first test has them after it.
    // Both orders must publish the properties, so a request has to be kept until its element
    // comes.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="10"/>
        <REQUIRED_OBJECTS object_ids="k.zoom;k.offset;k.positions_count;k.reverse;k.capturing;k.pushed;k.default_keys_enabled"/>
        <IMAGE_PARAM_KNOB id="k" param_id="p" zoom="20" max_zoom="5"/>
        </SKIN>)"));
    auto& knob = Child<Widgets::CGUIImageParamKnob>(fixture, 0);
    ICaptureParam* zoom = Param(fixture, "k.zoom");
    ASSERT_NE(zoom, nullptr);
    // The zoom reaches the larger of max_zoom and the zoom given.
    EXPECT_DOUBLE_EQ(zoom->GetInfo().GetMax(), 20.0);
    // With zoom="20" and max_zoom="5" the range widens to 20 and the value is kept; a range that
    // ended at max_zoom would have no room for it.
    EXPECT_DOUBLE_EQ(zoom->GetValue(), 20.0);
    ICaptureParam* pushed = Param(fixture, "k.pushed");
    ASSERT_NE(pushed, nullptr);
    // From here the test writes through the skin's object and reads the result from the knob
    // itself, which shows that the exposure drives the widget's own state and does not just hold a
    // number.
    pushed->SetValue(1);
    EXPECT_TRUE(knob.GetPushableState().IsPushed());
    ICaptureParam* keys = Param(fixture, "k.default_keys_enabled");
    ASSERT_NE(keys, nullptr);
    keys->SetValue(0);
    EXPECT_FALSE(knob.GetKnobKeyboardControl().IsEnabled());
    ICaptureParam* count = Param(fixture, "k.positions_count");
    ASSERT_NE(count, nullptr);
    count->SetValue(5);
    EXPECT_EQ(knob.GetControl().GetPositionsCount(), 5);
    Runtime::IDynamicObject* capturingObject = fixture.Find("k.capturing");
    ASSERT_NE(capturingObject, nullptr);
    // The capturing state is taken as IConstCaptureParam, which offers it for reading, so Param()
    // is not used here. The change has to come from the control: BeginCapture turns the value to 1
    // and the matching EndCapture turns it back to 0.
    auto* capturing = capturingObject->GetMemberAs<DataModel::IConstCaptureParam>();
    ASSERT_NE(capturing, nullptr);
    EXPECT_DOUBLE_EQ(capturing->GetValue(), 0.0);
    knob.GetControl().BeginCapture();
    EXPECT_DOUBLE_EQ(capturing->GetValue(), 1.0);
    knob.GetControl().EndCapture();
    EXPECT_DOUBLE_EQ(capturing->GetValue(), 0.0);
}

TEST(KnobElements, TheControlAttributesReadTheirValuesByTheirOwnRules)
{
    SSkinUIFixture fixture;
    // The checks below address these elements by position, from 0 for the first knob to 8 for the
    // invisible one. An element put in between shifts the indices of those after it.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="1"/>
        <IMAGE_PARAM_KNOB param_id="p" fine_ratio="1"/>
        <IMAGE_PARAM_KNOB param_id="p" fine_ratio="0"/>
        <IMAGE_PARAM_KNOB param_id="p" images_count="64" positions_count="-1"/>
        <IMAGE_PARAM_KNOB param_id="p" images_count="1001" response_curve="square"/>
        <IMAGE_PARAM_KNOB param_id="p" images_count="1001" response_curve="square_root"/>
        <IMAGE_PARAM_KNOB param_id="p" reverse="1"/>
        <IMAGE_PARAM_KNOB param_id="p" images_count="64"/>
        <IMAGE_PARAM_KNOB param_id="p" images_count="64" positions_count="11"/>
        <INVISIBLE_PARAM_KNOB param_id="p" width="30" height="30"/>
        </SKIN>)"));
    EXPECT_EQ(Child<Widgets::CGUIImageParamKnob>(fixture, 0).GetControl().GetFineRatio(), 1);
    // A ratio of 0 is read as 1, the same as the explicit fine_ratio="1" of the knob before.
    EXPECT_EQ(Child<Widgets::CGUIImageParamKnob>(fixture, 1).GetControl().GetFineRatio(), 1);
    // A positions_count of -1 counts as not given, so the 64 images set the number of positions.
    EXPECT_EQ(Child<Widgets::CGUIImageParamKnob>(fixture, 2).GetControl().GetPositionsCount(), 64);
    // One knob turns position 0.5 into a value by the square curve, the other turns value 0.5 into
    // a position by the square root curve. The results agree because the two curves are inverses
    // of each other. With the curves ignored both sides would be 0.5 and still agree, which is why
    // the result is also checked to differ from 0.5.
    const double squared = Child<Widgets::CGUIImageParamKnob>(fixture, 3).GetControl().PositionToValue(0.5);
    const double root = Child<Widgets::CGUIImageParamKnob>(fixture, 4).GetControl().ValueToPosition(true, 0.5);
    EXPECT_NEAR(squared, root, 1e-12);
    EXPECT_NE(squared, 0.5);
    EXPECT_TRUE(Child<Widgets::CGUIImageParamKnob>(fixture, 5).GetControl().IsReverse());

    // Without positions_count the 64 images decide the actual positions. In the next knob
    // positions_count="11" changes the control alone: its strip still has 64 frames.
    auto& sixtyFour = Child<Widgets::CGUIImageParamKnob>(fixture, 6);
    EXPECT_EQ(sixtyFour.GetControl().GetActualPositionsCount(), 64);
    EXPECT_EQ(sixtyFour.GetGraphics().GetFrameCount(), 64);
    auto& eleven = Child<Widgets::CGUIImageParamKnob>(fixture, 7);
    EXPECT_EQ(eleven.GetGraphics().GetFrameCount(), 64);
    EXPECT_EQ(eleven.GetControl().GetPositionsCount(), 11);
    auto& invisible = Child<Widgets::CGUIInvisibleParamKnob>(fixture, 8);
    // The 60 is a default and does not come from the 30 by 30 size: the 10 by 10 knob with
    // pixel_range="-1" in the last test of this file gets the same range.
    EXPECT_DOUBLE_EQ(invisible.GetKnobMouseControl().GetPixelRange(), 60.0);
    EXPECT_TRUE(invisible.IsMouseSensitive());
}

TEST(KnobElements, OnlyExactlyCtrlSelectsControlAndOnlyTrueReversesTheWheel)
{
    // The match is exact and case-sensitive: "Ctrl" and "control" fall back to 0, just like an
    // empty text.
    const std::pair<const char*, int> modifiers[] = {{"ctrl", 3}, {"Ctrl", 0}, {"control", 0}, {"", 0}};
    for (const auto& [text, modifier] : modifiers)
        EXPECT_EQ(
            AppEngine::CSkinUIElementsHandler::ReadResetModifier(TestSupport::MakeAttributes({{"reset_modifier_key", text}})),
            modifier)
            << text;

    SSkinUIFixture fixture;
    // The two knobs differ only in the text of reverse_mouse_wheel, "1" against "true". Each has a
    // parameter of its own, so neither turn disturbs the other, and both start at 5 of 10 to leave
    // room for a move either way.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="10" default="5"/><PARAM id="r" max="10" default="5"/>
        <IMAGE_PARAM_KNOB param_id="p" reverse_mouse_wheel="1" mouse_wheel_end_capture_delay_ms="0"/>
        <IMAGE_PARAM_KNOB param_id="r" reverse_mouse_wheel="true" mouse_wheel_end_capture_delay_ms="0"/></SKIN>)"));
    TestSupport::CTestWheelEvent wheel;
    Child<Widgets::CGUIImageParamKnob>(fixture, 0).GetMouseHandler().OnMouseWheel(wheel);
    Child<Widgets::CGUIImageParamKnob>(fixture, 1).GetMouseHandler().OnMouseWheel(wheel);
    // The same wheel event raises p and lowers r: "1" is not taken as true for this attribute,
    // although reverse="1" is accepted for the control's direction in the test above.
    EXPECT_GT(Param(fixture, "p")->GetValue(), 5.0);
    EXPECT_LT(Param(fixture, "r")->GetValue(), 5.0);
}

TEST(KnobElements, ASliderFollowsItsSizeAndALinearMeterIgnoresTheMouse)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="1"/>
        <IMAGE_PARAM_SLIDER param_id="p" pixel_range="100" width="120" height="20" orientation="horizontal"/>
        <IMAGE_PARAM_LINEAR_METER param_id="p"/></SKIN>)"));
    // The attribute wins at first, giving 100 although the slider is 120 wide. Once the track gets
    // a new size, its length along the horizontal axis, 200, takes the place of the attribute's
    // value.
    auto& slider = Child<Widgets::CSkinLinearParamSlider>(fixture, 0);
    EXPECT_DOUBLE_EQ(slider.GetKnobMouseControl().GetPixelRange(), 100.0);
    slider.GetGraphics().GetTrack().SetSize({200, 20});
    EXPECT_DOUBLE_EQ(slider.GetKnobMouseControl().GetPixelRange(), 200.0);
    EXPECT_TRUE(slider.IsMouseSensitive());
    // The meter shares the parameter attributes with the slider, but must let the mouse pass since
    // it only shows a value.
    EXPECT_FALSE(Child<Widgets::CGUIImageParamLinearMeter>(fixture, 1).IsMouseSensitive());
}

TEST(KnobElements, TheHoverStripIsTheCompanionFileOnlyWithoutAnExplicitAttribute)
{
    TestSupport::CTempFolder folder;
    // With two frames a strip, the heights 20, 40 and 60 give frames of 10, 20 and 30 pixels. The
    // three differ, so the height of the finished knob names the strip that was taken for the
    // hover state.
    WriteStrip(folder, "knob.png", 20);
    WriteStrip(folder, "knob_hover.png", 40);
    WriteStrip(folder, "other.png", 60);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The handler is driven directly here, without a factory, so the test itself supplies what it
    // works with: the skin folder for relative names, the cell and the parent widget.
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    parser.SetSkinFolder(folder.GetPath().c_str());
    GUI::CResourcesManager resources;
    AppEngine::CGUISkinData skinData(nullptr, nullptr, nullptr, nullptr, &log);
    Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::kVertical);
    TestSupport::CTestLightWidget parent({100, 100});
    {
        AppEngine::CSkinUIElementsHandler handler(&log, &parser, &skinData, &resources);
        AppEngine::CSkinUIElementsHandler::CHandlerState state;
        state.m_parentLayoutCell = &root;
        state.m_containerFrame.lightWidget = &parent;
        handler.SetState(state);
        // Two frames per strip: the size is one frame of the largest strip.
        const std::pair<Containers::CNamedAttributes, int> cases[] = {
            {TestSupport::MakeAttributes({{"image", "knob.png"}}), 20},
            {TestSupport::MakeAttributes({{"image", "knob.png"}, {"image_hover", "other.png"}}), 30},
        };
        // In the first case the companion "knob_hover.png" gives 40 / 2 = 20. In the second the
        // explicit "other.png" gives 60 / 2 = 30 and the companion is left aside.
        for (const auto& [attributes, height] : cases) {
            ASSERT_TRUE(handler.OnImageParamKnobStart(attributes));
            // Between the start and the end of an element the container frame holds that element's
            // widget, so the knob has to be fetched before DefaultEndElement closes it and the
            // next case begins.
            auto* knob = dynamic_cast<Widgets::CGUIImageParamKnob*>(handler.GetContainerFrame().lightWidget);
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(knob->GetSize().height, height);
            EXPECT_EQ(knob->GetSize().width, 10);
            EXPECT_TRUE(handler.DefaultEndElement());
        }
        handler.ResetState();
    }
    // The handler's scope has ended by now, so nothing in it still uses the skin data or the
    // parent while these are emptied.
    skinData.Clear();
    parent.RemoveAllChildren();
}

// Every state image of an element is made under the element's own picture choices: its image
// scale and its mask choices hold for the hover strip found next to the base image as for the base,
// and the next element, of other choices, makes its own.
TEST(KnobElements, EachStateImageTakesTheChoicesOfItsElement)
{
    TestSupport::CTempFolder folder;
    WriteStrip(folder, "knob.png", 20);
    WriteStrip(folder, "knob_hover.png", 40);
    // A mask beside the hover strip gives ignore_mask_files something to act on. The mask must not
    // change the size: the cases with and without the attribute both expect 20 by 40 at scale 2.
    WriteStrip(folder, "knob_hover_mouse_mask.png", 40);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The attributes are pasted as they stand into the element's tag; the width and height are the
    // size expected for the widget it makes.
    struct SCase {
        const char* attributes;
        int width;
        int height;
    };
    // Two frames per strip: the size is one frame of the largest strip.
    const SCase cases[] = {
        {"", 10, 20},
        {R"(image_scaling="2")", 20, 40},
        {R"(image_scaling="0.5")", 5, 10},
        {R"(image_scaling="2" ignore_mask_files="true")", 20, 40},
        {"", 10, 20},
    };
    // All five knobs load the same files through this one manager, so an image made for one scale
    // could be handed to the next knob. The sizes go 10 by 20, doubled, halved, doubled and back
    // to 10 by 20, and the last case fails if a choice of an earlier element lingers. The manager
    // is declared before the fixture that holds its address, so it outlives it.
    GUI::CResourcesManager resources;
    std::string skin = "<SKIN>";
    for (const SCase& c : cases)
        skin += R"(<IMAGE_PARAM_KNOB image="knob.png" )" + std::string(c.attributes) + "/>";
    SSkinUIFixture fixture({300, 200}, true, &resources);
    ASSERT_TRUE(fixture.LoadInFolder(folder, skin + "</SKIN>"));
    const auto widgets = fixture.RootChildren();
    // The loop below pairs widgets and cases by index, so a missing or extra widget has to stop
    // the test first.
    ASSERT_EQ(widgets.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(widgets[i]->GetSize().width, cases[i].width) << cases[i].attributes;
        EXPECT_EQ(widgets[i]->GetSize().height, cases[i].height) << cases[i].attributes;
    }
}

TEST(KnobElements, AStringSkinLoadsItsFilmStripAndTakesOneFrameAsItsSize)
{
    TestSupport::CTempFolder folder;
    // The strip is 8 pixels wide and 64 high; split into images_count="8" it gives frames of 64 /
    // 8 = 8 pixels, hence the 8 by 8 widget.
    const std::vector<unsigned char> row(8 * 3, 100);
    ASSERT_TRUE(TestSupport::WritePNGFixture(folder.Sub("knob.png"), 8, 64, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(64, row)));
    CoreUtilities::CMemMessageLog log;
    // No skin folder is set on the parser by hand in this test. The image is named by its whole
    // path, and the skin file is written into the same folder.
    AppEngine::CSkinParser parser(&log);
    GUI::CResourcesManager resources;
    TestSupport::CFakeSkinWidget skin({100, 100}, false, &log);
    AppEngine::CSkinUIFactory factory(&log, &parser, &skin, &resources);
    // A whole path inside the skin's folder.
    folder.WriteFile("skin.vsml", "<SKIN><COLUMN><IMAGE_PARAM_KNOB image=\"" + folder.Sub("knob.png") +
                                      "\" images_count=\"8\"/></COLUMN></SKIN>");
    ASSERT_TRUE(factory.LoadFile(folder.Sub("skin.vsml").c_str(), nullptr));
    // COLUMN only arranges its content and adds no widget, so the knob is the single child of the
    // root.
    const auto children = SSkinUIFixture::Children(skin.m_root);
    ASSERT_EQ(children.size(), 1U);
    EXPECT_EQ(children[0]->GetSize().width, 8);
    EXPECT_EQ(children[0]->GetSize().height, 8);
    // The factory was given the addresses of the log, parser, skin widget and resources, so its
    // load is reset while all of them still exist.
    factory.ResetForNextLoad();
}

TEST(KnobElements, PixelRangesAndMarginsAreScaledByTheElementAndTheImageScale)
{
    // The image scale multiplies with the element scale for the slider: 5 * 2 * 0.5 = 5 and 3 * 2
    // * 0.5 = 3. These equal the raw attributes, so the slider alone could not tell applied scales
    // from ignored ones; the meter, with scaling="2" only, must give 5 * 2 = 10.
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="1"/>
        <INVISIBLE_PARAM_KNOB param_id="p" scaling="1.5" pixel_range="100" width="10" height="10"/>
        <INVISIBLE_PARAM_KNOB param_id="p" pixel_range="-1" width="10" height="10"/>
        <IMAGE_PARAM_SLIDER param_id="p" scaling="2" margin_before="5" margin_after="3" image_scaling="0.5"/>
        <IMAGE_PARAM_LINEAR_METER param_id="p" scaling="2" margin_before="5"/></SKIN>)"));
    // The element's scale applies to a given range, 100 * 1.5 = 150, for the mouse and the
    // keyboard alike.
    EXPECT_DOUBLE_EQ(Child<Widgets::CGUIInvisibleParamKnob>(fixture, 0).GetKnobMouseControl().GetPixelRange(), 150.0);
    EXPECT_DOUBLE_EQ(Child<Widgets::CGUIInvisibleParamKnob>(fixture, 0).GetKnobKeyboardControl().GetPixelRange(), 150.0);
    // A negative range counts as not given and leaves the default of 60.
    EXPECT_DOUBLE_EQ(Child<Widgets::CGUIInvisibleParamKnob>(fixture, 1).GetKnobMouseControl().GetPixelRange(), 60.0);
    auto& slider = Child<Widgets::CSkinLinearParamSlider>(fixture, 2);
    EXPECT_EQ(slider.GetGraphics().GetTrack().GetMarginBefore(), 5);
    EXPECT_EQ(slider.GetGraphics().GetTrack().GetMarginAfter(), 3);
    EXPECT_EQ(Child<Widgets::CGUIImageParamLinearMeter>(fixture, 3).GetGraphics().GetTrack().GetMarginBefore(), 10);
}
