// The action buttons and system controls through string skins and the element handler: which
// action a button connects to, the enabled state, the default button of a window, and the size
// and common attributes of native controls.
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/widgets/CGUIImageActionButton.h"
#include "framework/appengine/widgets/CGUISysActionButton.h"
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/windows/CDefaultButtonManager.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "tests/support/appengine/AttributeSets.h"
#include "tests/support/appengine/SSkinUIFixture.h"

#include <gtest/gtest.h>

using namespace Vesk;
using DataModel::GUIWidgets::CGUIImageActionButton;
using DataModel::GUIWidgets::CGUIInvisibleActionButton;
using TestSupport::SSkinUIFixture;

namespace {

// Looks the action up in the loaded model, so that a test can compare addresses: a button must
// hold the very object that the skin declared, not merely one like it.
const DataModel::Objects::IConstAction* Action(SSkinUIFixture& fixture, const char* id)
{
    return AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(fixture.Model().GetObjectsDictionary(), id, true);
}

// A handler over a root cell and, as the container frame, a window.
struct SWindowHandler {
    // Stands in for what a skin load would have prepared: new widgets go into the root cell, and
    // the window is the frame around them, which is where the default button is kept.
    SWindowHandler()
    {
        AppEngine::CSkinUIElementsHandler::CHandlerState state;
        state.m_parentLayoutCell = &root;
        state.m_containerFrame.window = &window;
        handler.SetState(state);
    }
    ~SWindowHandler()
    {
        // The handler gives up its state before the skin data is emptied, and both happen while
        // the cell and the window that the state points to still exist.
        handler.ResetState();
        skinData.Clear();
    }

    // Order matters here: members are destroyed in reverse, so the handler goes first, before the
    // log, parser and skin data it was given pointers to, and before the cell and window in its
    // state.
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser{&log};
    AppEngine::CGUISkinData skinData{nullptr, nullptr, nullptr, nullptr, &log};
    Layout::CGroupLayoutCell root{0, 0, 0, 0, 0, Layout::kVertical};
    GUI::CGenericWindow window;
    AppEngine::CSkinUIElementsHandler handler{&log, &parser, &skinData, nullptr};
};

} // namespace

TEST(ActionButtonElements, ActionWinsOverActionIdAndWithoutEitherTheButtonStaysDisabled)
{
    SSkinUIFixture fixture;
    // The first button names both attributes, and action must win, giving "second". The next has
    // only action_id, which then counts. The last has neither.
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <ACTION type="DisplayMessageBox" id="first"/><ACTION type="DisplayMessageBox" id="second"/>
        <IMAGE_ACTION_BUTTON action="second" action_id="first" right_click_action_id="first"/>
        <INVISIBLE_ACTION_BUTTON action_id="first" width="20" height="10" execute_on_mouse_down="1"/>
        <INVISIBLE_ACTION_BUTTON width="5" height="5"/>
    </SKIN>)"));
    const auto widgets = fixture.RootChildren();
    // The two ACTION elements add no widgets, so the children are just the three buttons in
    // document order.
    ASSERT_EQ(widgets.size(), 3U);
    auto* image = dynamic_cast<CGUIImageActionButton*>(widgets[0]);
    auto* invisible = dynamic_cast<CGUIInvisibleActionButton*>(widgets[1]);
    auto* bare = dynamic_cast<CGUIInvisibleActionButton*>(widgets[2]);
    ASSERT_TRUE(image != nullptr && invisible != nullptr && bare != nullptr);
    EXPECT_EQ(image->GetLeftControl().GetAction(), Action(fixture, "second"));
    EXPECT_EQ(image->GetRightControl().GetAction(), Action(fixture, "first"));
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_EQ(invisible->GetLeftControl().GetAction(), Action(fixture, "first"));
    EXPECT_EQ(invisible->GetSize().width, 20);
    EXPECT_TRUE(invisible->IsMouseSensitive());
    EXPECT_EQ(bare->GetLeftControl().GetAction(), nullptr);
    EXPECT_FALSE(bare->IsEnabled()) << "no action, no use";
    // A button without any action is allowed and logs no error, unlike one that names an action
    // nobody declared.
    EXPECT_TRUE(fixture.Messages(0).empty());
}

TEST(ActionButtonElements, AnUnknownActionIsReportedAndLeavesTheButtonDisabled)
{
    SSkinUIFixture fixture;
    EXPECT_FALSE(fixture.Load(R"(<SKIN><INVISIBLE_ACTION_BUTTON action="nowhere" width="5" height="5"/></SKIN>)"));
    // The load reports failure, yet the button has been created and stays in the tree, so its
    // disabled state can still be checked.
    const auto widgets = fixture.RootChildren();
    ASSERT_EQ(widgets.size(), 1U);
    EXPECT_FALSE(widgets[0]->IsEnabled());
    EXPECT_FALSE(fixture.Messages(0).empty());
}

TEST(SystemControlElements, ASecondDefaultButtonInAWindowReplacesTheFirst)
{
    SWindowHandler h;
    auto defaults = TestSupport::MakeAttributes({{"default_button", "true"}});
    ASSERT_TRUE(h.handler.OnSystemActionButtonStart(defaults));
    // The frame holds the new button between its start and end calls, so the pointer is taken
    // before the element is ended.
    auto* first = dynamic_cast<DataModel::GUIWidgets::CGUISysActionButton*>(h.handler.GetContainerFrame().widget);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(h.handler.DefaultEndElement());
    // A button that does not ask to be the default must leave the earlier choice alone.
    ASSERT_TRUE(h.handler.OnSystemActionButtonStart(TestSupport::MakeAttributes({})));
    EXPECT_TRUE(h.handler.DefaultEndElement());
    EXPECT_EQ(h.window.GetDefaultButtonManager().GetDefaultButton(), first);
    ASSERT_TRUE(h.handler.OnSystemActionButtonStart(defaults));
    auto* second = dynamic_cast<DataModel::GUIWidgets::CGUISysActionButton*>(h.handler.GetContainerFrame().widget);
    EXPECT_TRUE(h.handler.DefaultEndElement());
    EXPECT_EQ(h.window.GetDefaultButtonManager().GetDefaultButton(), second);
    // The change shows on both sides: the manager names the second button, and the first has lost
    // its own flag. Being the default does not enable a button; that still takes an action.
    EXPECT_TRUE(second->IsDefault());
    EXPECT_FALSE(first->IsDefault());
    EXPECT_FALSE(second->IsEnabled()) << "no action connected";
}

TEST(SystemControlElements, ACheckBoxKeepsItsNaturalSizeTimesTheScaleAndIgnoresCommonAttributes)
{
    // The natural size is read from a fresh check box instead of being written as a number, so the
    // test holds for whatever size the native control has.
    const Core::C2DSize natural = DataModel::GUIWidgets::CGUISysParamCheckBox().GetSize();
    SWindowHandler h;
    ASSERT_TRUE(h.handler.OnSystemParamCheckBoxStart(
        TestSupport::MakeAttributes({{"scaling", "2"}, {"mouse_sensitive", "false"}, {"opacity", "0.2"}})));
    GUI::IWidget* box = h.handler.GetContainerFrame().widget;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize().width, natural.width * 2);
    EXPECT_EQ(box->GetSize().height, natural.height * 2);
    // Compared with an untouched check box, so the test fails if mouse_sensitive="false" has any
    // effect, whatever the control's default is.
    const bool sensitive = DataModel::GUIWidgets::CGUISysParamCheckBox().IsMouseSensitive();
    EXPECT_EQ(box->IsMouseSensitive(), sensitive) << "the common attributes change nothing";
    EXPECT_TRUE(h.handler.DefaultEndElement());
    // An explicit width and height replace the natural size: the box is 30 by 12, with no scaling
    // given.
    ASSERT_TRUE(h.handler.OnSystemParamCheckBoxStart(TestSupport::MakeAttributes({{"width", "30"}, {"height", "12"}})));
    EXPECT_EQ(h.handler.GetContainerFrame().widget->GetSize().width, 30);
    EXPECT_EQ(h.handler.GetContainerFrame().widget->GetSize().height, 12);
    EXPECT_TRUE(h.handler.DefaultEndElement());
}
