// The parameter button and toggle elements and the text elements, through string skins (and the
// element handler for the native field): film strips of buttons, the loop flag and its exposure,
// the text sources, the background colour rule, the field's write mode and the state colours of
// parameter text controls.
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/widgets/CGUIImageParamButton.h"
#include "framework/appengine/widgets/CGUIImageParamDropDownList.h"
#include "framework/appengine/widgets/CGUIImageParamToggleSwitch.h"
#include "framework/appengine/widgets/CGUIParamTextControl.h"
#include "framework/appengine/widgets/CGUIParamTextWidget.h"
#include "framework/appengine/widgets/CGUISysStringEditBox.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/AttributeSets.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/graphics/PNGFixture.h"
#include "tests/support/gui/CTestLightWidget.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using DataModel::ICaptureParam;
using TestSupport::SSkinUIFixture;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Children are numbered in document order, counting only elements that create widgets. An index
// past the end throws from at(), which fails the test instead of reading beyond the list.
template <class Widget>
Widget& Child(SSkinUIFixture& fixture, std::size_t index)
{
    auto* widget = dynamic_cast<Widget*>(fixture.RootChildren().at(index));
    EXPECT_NE(widget, nullptr) << index;
    return *widget;
}

} // namespace

TEST(ButtonElements, AStripHasTwoFramesByDefaultAndAHorizontalOneIsCutInWidth)
{
    TestSupport::CTempFolder folder;
    // One row of 40 pixels at three bytes each for RGB, 120 bytes; ten such rows make the picture.
    const std::vector<unsigned char> row(40 * 3, 90);
    ASSERT_TRUE(TestSupport::WritePNGFixture(folder.Sub("button.png"), 40, 10, PNG_COLOR_TYPE_RGB, 8,
                                             std::vector<std::vector<unsigned char>>(10, row)));
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    GUI::CResourcesManager resources;
    TestSupport::CFakeSkinWidget skin({100, 100}, false, &log);
    // Declared after the parser, skin widget and resources it points to, so it is destroyed before
    // them.
    AppEngine::CSkinUIFactory factory(&log, &parser, &skin, &resources);
    const std::string file = folder.Sub("button.png");
    folder.WriteFile("skin.vsml", "<SKIN><IMAGE_PARAM_BUTTON image=\"" + file + "\"/><IMAGE_PARAM_BUTTON image=\"" + file +
                                      "\" image_orientation=\"horizontal\"/></SKIN>");
    ASSERT_TRUE(factory.LoadFile(folder.Sub("skin.vsml").c_str(), nullptr));
    const auto children = SSkinUIFixture::Children(skin.m_root);
    ASSERT_EQ(children.size(), 2U);
    auto* vertical = dynamic_cast<Widgets::CGUIImageParamButton*>(children[0]);
    ASSERT_NE(vertical, nullptr);
    // Without an orientation the frames are stacked, so the 40 by 10 picture gives two frames of
    // 40 by 5. The horizontal strip is cut the other way, into frames of 20 by 10.
    EXPECT_EQ(vertical->GetGraphics().GetFrameCount(), 2);
    EXPECT_EQ(vertical->GetSize().width, 40);
    EXPECT_EQ(vertical->GetSize().height, 5);
    EXPECT_EQ(children[1]->GetSize().width, 20);
    EXPECT_EQ(children[1]->GetSize().height, 10);
    factory.ResetForNextLoad();
}

TEST(ButtonElements, OnlyFalseOrZeroStopsTheLoopAndTheLoopPropertyStopsItAtOnce)
{
    SSkinUIFixture fixture;
    // The word "no" does not count as false, so that button keeps looping, just like the one
    // without the attribute. REQUIRED_OBJECTS asks for the members of the buttons by path, and the
    // checks below find them under the same paths.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="2"/>
        <IMAGE_PARAM_BUTTON param_id="p" loop="0"/><IMAGE_PARAM_BUTTON param_id="p" loop="false"/>
        <IMAGE_PARAM_BUTTON param_id="p" loop="no"/><INVISIBLE_PARAM_BUTTON id="b" param_id="p" width="5" height="5"/>
        <IMAGE_PARAM_TOGGLE_SWITCH id="t" param_id="p"/>
        <REQUIRED_OBJECTS object_ids="b.loop;b.pushed;t.pushed"/></SKIN>)"));
    EXPECT_FALSE(Child<Widgets::CGUIImageParamButton>(fixture, 0).GetLoop());
    EXPECT_FALSE(Child<Widgets::CGUIImageParamButton>(fixture, 1).GetLoop());
    EXPECT_TRUE(Child<Widgets::CGUIImageParamButton>(fixture, 2).GetLoop());
    auto& invisible = Child<Widgets::CGUIInvisibleParamButton>(fixture, 3);
    EXPECT_TRUE(invisible.GetLoop());
    EXPECT_EQ(invisible.GetSize().width, 5);
    Runtime::IDynamicObject* object = fixture.Find("b.loop");
    ASSERT_NE(object, nullptr);
    auto* loop = object->GetMemberAs<ICaptureParam>();
    ASSERT_NE(loop, nullptr);
    // The flag is exposed as a parameter, with 1 for on. Writing 0 to it must reach the button
    // directly, without loading the skin again.
    EXPECT_DOUBLE_EQ(loop->GetValue(), 1.0);
    loop->SetValue(0);
    EXPECT_FALSE(invisible.GetLoop());
    EXPECT_NE(fixture.Find("b.pushed"), nullptr);
    EXPECT_NE(fixture.Find("t.pushed"), nullptr);
    EXPECT_TRUE(Child<Widgets::CGUIImageParamToggleSwitch>(fixture, 4).IsMouseSensitive());
}

TEST(TextElements, TheTextSourceTheBackgroundRuleAndTheContentTemplate)
{
    SSkinUIFixture fixture;
    // The list of required objects stands before the text it names, so the paths have to be
    // resolved although "plain" is declared only afterwards.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="10" default="5" unit="dB"/>
        <TEXT string_id="" value="shown"/>
        <TEXT value="x" background_color="white"/>
        <REQUIRED_OBJECTS object_ids="plain.background_color;plain.background_color.r;plain.text_color;plain.text_color.r"/>
        <TEXT id="plain" value="y" background_color=""/>
        <PARAM_TEXT param_id="p" content="{value} {unit}"/></SKIN>)"));
    auto& fixed = Child<GUI::LightWidgets::CTextLightWidget>(fixture, 0);
    EXPECT_STREQ(fixed.GetTextValue().GetValue(), "shown");
    auto& white = Child<GUI::LightWidgets::CTextLightWidget>(fixture, 1);
    // A colour name is enough to make the background opaque, but the colour kept is 0, 0, 0: the
    // name itself is not turned into white.
    EXPECT_FALSE(white.GetGraphics().IsTransparent());
    const Core::CColor background = white.GetGraphics().GetBackgroundColor();
    EXPECT_EQ(background.r, 0);
    EXPECT_EQ(background.g, 0);
    EXPECT_EQ(background.b, 0);
    EXPECT_TRUE(Child<GUI::LightWidgets::CTextLightWidget>(fixture, 2).GetGraphics().IsTransparent());
    // A text with a transparent background exposes no background colour components, while its text
    // colour is there in any case.
    EXPECT_EQ(fixture.Find("plain.background_color.r"), nullptr);
    EXPECT_NE(fixture.Find("plain.text_color.r"), nullptr);
    const std::string value = Child<Widgets::CGUIParamTextWidget>(fixture, 3).GetViewer().GetValue();
    // The search from position 0 tests that the text starts with 5, the parameter's default.
    // Together with the unit check this leaves open how many decimals are written after the 5.
    EXPECT_EQ(value.rfind('5', 0), 0U) << value;
    EXPECT_NE(value.find(" dB"), std::string::npos) << value;
}

TEST(TextElements, AParamTextControlWithOnlyAHoverColourUsesItWhenPushed)
{
    SSkinUIFixture fixture;
    // The base colour is set on the skin itself and is inherited by the control, which names only
    // a hover colour of its own.
    ASSERT_TRUE(fixture.Load(R"(<SKIN text_color="#102030"><PARAM id="p" max="1"/>
        <PARAM_TEXT_CONTROL param_id="p" text_color_hover="#ff0000" pixel_range="100" reset_modifier_key="Ctrl"/></SKIN>)"));
    auto& control = Child<Widgets::CGUIParamTextControl>(fixture, 0);
    // The colour is read anew on each call, because every change of state below may give the
    // drawer another one.
    const auto color = [&control]() { return control.GetGraphics().GetTextDrawer().GetTextColor(); };
    EXPECT_EQ(color().r, 0x10);
    control.GetPushableState().SetPushed(true);
    EXPECT_EQ(color().r, 0xff);
    EXPECT_EQ(color().g, 0);
    // The push is released before the control is disabled, so the next reading shows the disabled
    // state alone. With no colour of its own, that state falls back to the base colour, red part
    // 0x10.
    control.GetPushableState().SetPushed(false);
    control.Enable(false);
    EXPECT_EQ(color().r, 0x10);
    EXPECT_DOUBLE_EQ(control.GetKnobMouseControl().GetPixelRange(), 100.0);
}

TEST(TextElements, AnEditBoxWritesAtTheEndOfEditingUnlessChangeOnTypeIsTrue)
{
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    AppEngine::CGUISkinData skinData(nullptr, nullptr, nullptr, nullptr, &log);
    Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::kVertical);
    TestSupport::CTestLightWidget parent({100, 100});
    {
        // The handler lives in an inner block so that it is gone before the skin data is cleared
        // and the parent lets go of its children.
        AppEngine::CSkinUIElementsHandler handler(&log, &parser, &skinData, nullptr);
        AppEngine::CSkinUIElementsHandler::CHandlerState state;
        state.m_parentLayoutCell = &root;
        state.m_containerFrame.lightWidget = &parent;
        state.m_openList = &skinData.GetOpenList();
        handler.SetState(state);
        // Here an unknown word leaves the flag off, whereas for a button's loop it leaves the flag
        // on: both attributes keep their default unless the text is one they know.
        const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"1", true}, {"yes", false}};
        for (const auto& [value, changeOnType] : cases) {
            const Containers::CNamedAttributes attributes =
                value != nullptr ? TestSupport::MakeAttributes({{"change_on_type", value}}) : TestSupport::MakeAttributes({});
            ASSERT_TRUE(handler.OnTextEditBoxStart(attributes));
            auto* box = dynamic_cast<Widgets::CGUISysStringEditBox*>(handler.GetContainerFrame().widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->IsChangeOnType(), changeOnType) << (value != nullptr ? value : "absent");
            // Ending the element brings the handler back to the parent, so each box is created
            // beside the one before and not inside it.
            EXPECT_TRUE(handler.DefaultEndElement());
        }
        handler.ResetState();
    }
    skinData.Clear();
    parent.RemoveAllChildren();
}

TEST(TooltipElements, TwoTooltipsInOneNativeViewShareOneUnlessTheSecondIsNotShared)
{
    // Everything is built anew for each round, since a tooltip left from the first one could be
    // picked up by the second.
    for (const bool shared : {true, false}) {
        CoreUtilities::CMemMessageLog log;
        AppEngine::CSkinParser parser(&log);
        AppEngine::CGUISkinData skinData(nullptr, nullptr, nullptr, nullptr, &log);
        Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::kVertical);
        TestSupport::CTestLightWidget parent({100, 100});
        // The adapter is the native view around the light parent. Both are put into the frame
        // below, because the sharing is tested within one such view.
        GUI::CLightWidgetAdapter view(&parent, 0);
        {
            AppEngine::CSkinUIElementsHandler handler(&log, &parser, &skinData, nullptr);
            AppEngine::CSkinUIElementsHandler::CHandlerState state;
            state.m_parentLayoutCell = &root;
            state.m_containerFrame.widget = &view;
            state.m_containerFrame.lightWidget = &parent;
            state.m_openList = &skinData.GetOpenList();
            handler.SetState(state);
            const auto size = TestSupport::MakeAttributes({{"width", "10"}, {"height", "10"}});
            // The first widget stays open as the container. The second lies inside it and carries
            // the first tooltip, and the widget started later becomes its sibling.
            ASSERT_TRUE(handler.OnWidgetStart(size));
            ASSERT_TRUE(handler.OnWidgetStart(size));
            ASSERT_TRUE(handler.OnTooltipStart(TestSupport::MakeAttributes({{"text", "one"}})));
            GUI::Widgets::CTooltipBase* first = handler.GetContainerFrame().tooltip;
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(handler.OnTooltipEnd());
            EXPECT_TRUE(handler.DefaultEndElement());
            ASSERT_TRUE(handler.OnWidgetStart(size));
            ASSERT_TRUE(handler.OnTooltipStart(shared ? TestSupport::MakeAttributes({{"text", "two"}})
                                                      : TestSupport::MakeAttributes({{"text", "two"}, {"shared", "false"}})));
            GUI::Widgets::CTooltipBase* second = handler.GetContainerFrame().tooltip;
            // Sharing means the same object, so comparing the pointers is enough: equal when
            // shared is true, different when the second tooltip says shared="false".
            EXPECT_EQ(second == first, shared);
            if (shared) {
                // Counted while the second tooltip is still open, when the shared object has a
                // single area.
                EXPECT_EQ(first->GetAreas().size(), 1U);
            }
            EXPECT_TRUE(handler.DefaultEndElement());
            EXPECT_TRUE(handler.DefaultEndElement());
            handler.ResetState();
        }
        skinData.Clear();
        parent.RemoveAllChildren();
    }
}

TEST(ButtonElements, AMenuButtonFormatsItsItemsByItsContentOrByTheValueTexts)
{
    SSkinUIFixture fixture;
    // The first button gives no content and falls back to the template "{as_string}"; the second
    // one's content must arrive unchanged, as the template for the menu items.
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" max="10" unit="dB"/><PARAM id="d" max="4"/>
        <IMAGE_PARAM_MENU_BUTTON param_id="p"/>
        <INVISIBLE_PARAM_MENU_BUTTON param_id="p" content="{value} {unit}" width="8" height="9" display_param_info_id="d"/>
        </SKIN>)"))
        << (fixture.Messages(0).empty() ? "" : fixture.Messages(0)[0]);
    auto& plain = Child<Widgets::CGUIImageParamDropDownList>(fixture, 0);
    EXPECT_STREQ(plain.GetAction().GetItemTextViewer().GetConverter().GetTemplate(), "{as_string}");
    EXPECT_NE(plain.GetControl().GetParam(), nullptr);
    auto& formatted = Child<Widgets::CGUIInvisibleParamDropDownList>(fixture, 1);
    EXPECT_STREQ(formatted.GetAction().GetItemTextViewer().GetConverter().GetTemplate(), "{value} {unit}");
    EXPECT_EQ(formatted.GetSize().width, 8);
    EXPECT_TRUE(formatted.IsMouseSensitive());
}

// A button's states read together: one naming the base image's file, one found next to it, one
// naming a file that is not there (left out, the rest kept), and a second button of the same
// texts. The largest frame of the states found gives the size.
TEST(ButtonElements, EachStateImageIsFoundAsNamedOrNextToTheBaseImage)
{
    TestSupport::CTempFolder folder;
    // The ASSERT inside this lambda leaves only the lambda, not the test. That is why the test
    // asks for fatal failures itself once the pictures are written.
    const auto write = [&](const char* name, int width, int height) {
        const std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 90);
        ASSERT_TRUE(TestSupport::WritePNGFixture(folder.Sub(name), width, height, PNG_COLOR_TYPE_RGB, 8,
                                                 std::vector<std::vector<unsigned char>>(height, row)));
    };
    // Each picture is a strip of two stacked frames, so the frames are 10 by 10, 12 by 20 and 8 by
    // 30.
    write("button.png", 10, 20);
    write("button_pushed.png", 12, 40);
    write("other.png", 8, 60);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Declared before the fixture that receives its address, so it outlives the fixture.
    GUI::CResourcesManager resources;
    SSkinUIFixture fixture({300, 200}, true, &resources);
    // Hover names the base file again, and disabled names a file that does not exist. The pushed
    // state is not named at all: button_pushed.png is found through the base name.
    const std::string button = R"(<IMAGE_PARAM_BUTTON image="button.png" image_hover="button.png" image_disabled="none.png"/>)";
    ASSERT_TRUE(
        fixture.LoadInFolder(folder, "<SKIN>" + button + button + R"(<IMAGE_PARAM_BUTTON image_focus="other.png"/></SKIN>)"));
    // The first two buttons take the pushed frame, 12 by 20, as it exceeds the base frame of 10 by
    // 10 both ways. The third has only a focus image, so that frame alone gives 8 by 30.
    const std::pair<int, int> sizes[] = {{12, 20}, {12, 20}, {8, 30}};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        auto& widget = Child<Widgets::CGUIImageParamButton>(fixture, i);
        EXPECT_EQ(widget.GetSize().width, sizes[i].first) << i;
        EXPECT_EQ(widget.GetSize().height, sizes[i].second) << i;
    }
}
