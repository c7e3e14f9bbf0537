// The pushable and inactive states computed from a light widget, and the system action button's
// title and capture.
#include "framework/appengine/widgets/CGUISysActionButton.h"
#include "framework/appengine/widgets/CInactiveWidgetState.h"
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/datamodel/objects/CAction.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;

TEST(PushableWidgetState, DisabledBeatsPushedWhichBeatsHoverWhichBeatsFocus)
{
    TestSupport::CLightWidgetTestWindow window(100, 60);
    TestSupport::CTestLightWidget widget({30, 20});
    window.Add(widget, {10, 10});
    CPushableWidgetState state(widget);
    // One listener counts changes of the computed state, the other changes of the pushed flag
    // alone.
    TestSupport::CRecordingListener changes(state.GetValueChangedEventProvider());
    TestSupport::CRecordingListener pushedChanges(state.GetPushedChangedEvent());
    EXPECT_EQ(state.GetValue(), PushableWidget::kNormal);
    widget.SetFocus(true);
    EXPECT_EQ(state.GetValue(), PushableWidget::kFocused);
    (void)window.Mouse(ENativeEventType::MouseMoved, 20, 20);
    EXPECT_EQ(state.GetValue(), PushableWidget::kHovered) << "hover and focus together show hovered";
    state.SetPushed(true);
    EXPECT_EQ(state.GetValue(), PushableWidget::kPushed);
    state.SetPushed(true);
    EXPECT_EQ(pushedChanges.GetCount(), 1) << "the same flag again notifies nothing";
    // The pushed flag stays set while the widget is disabled, so enabling it again shows pushed
    // until the flag is cleared.
    widget.Enable(false);
    EXPECT_EQ(state.GetValue(), PushableWidget::kDisabled) << "disabled and pushed";
    widget.Enable(true);
    state.SetPushed(false);
    EXPECT_EQ(state.GetValue(), PushableWidget::kHovered);
    // The six are focused, hovered, pushed, disabled, pushed again and hovered; the repeated
    // SetPushed adds none.
    EXPECT_EQ(changes.GetCount(), 6);

    // Built on the same widget while it is enabled, so it starts active and must then follow the
    // change by itself.
    CInactiveWidgetState inactive(widget);
    EXPECT_EQ(inactive.GetValue(), InactiveWidget::kActive);
    widget.Enable(false);
    EXPECT_EQ(inactive.GetValue(), InactiveWidget::kInactive);
    window.Root().RemoveChild(&widget);
}

TEST(SysActionButton, TakesTheActionsNameFollowsItsEnableAndRunsItInsideOneCapture)
{
    std::string log;
    // The three commands append to one log, so its text shows the order in which they ran.
    TestSupport::CFunctionCommand run([&] { log += "R;"; });
    DataModel::Objects::CAction save(&run, false);
    save.GetInfoRecord().SetName("Save");
    DataModel::Objects::CAction load;
    load.GetInfoRecord().SetName("Load");
    CGUISysActionButton button(&save);
    EXPECT_STREQ(button.GetText(), "Save");
    TestSupport::CFunctionCommand begin([&] { log += "B;"; });
    TestSupport::CFunctionCommand end([&] { log += "E;"; });
    button.GetControl().GetBeginCaptureEventProvider().AddListenerRef(begin);
    button.GetControl().GetEndCaptureEventProvider().AddListenerRef(end);
    button.OnClicked();
    EXPECT_EQ(log, "B;R;E;");
    save.SetEnabled(false);
    EXPECT_FALSE(button.IsEnabled());
    // The log gains neither B nor E, so a disabled action does not even open a capture.
    button.OnClicked();
    EXPECT_EQ(log, "B;R;E;") << "a disabled action does not run";
    // Connecting another action replaces the first: the title is read anew, and the button is
    // enabled although save is still disabled.
    button.GetControl().Connect(&load);
    EXPECT_STREQ(button.GetText(), "Load");
    EXPECT_TRUE(button.IsEnabled());
    // The begin and end commands are declared after the button and so destroyed before it; its
    // providers must let go of them first.
    button.GetControl().GetBeginCaptureEventProvider().RemoveListenerRef(begin);
    button.GetControl().GetEndCaptureEventProvider().RemoveListenerRef(end);
    button.GetControl().Disconnect();
}
