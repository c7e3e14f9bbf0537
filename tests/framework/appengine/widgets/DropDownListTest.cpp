// Drop-down list buttons with a scripted popup choice: the items and the check mark, the chosen
// position, a menu closed without a choice, a parameter of one position; and the wheel and keys
// in front of the button.
#include "framework/appengine/widgets/CGUIImageParamDropDownList.h"
#include "framework/appengine/widgets/ListedPositions.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include <X11/keysym.h>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using DataModel::Objects::CParamInfo;
using TestSupport::CRangedParam;

namespace {

// What the open menu showed: "title|" per item, a "*" before the checked one.
struct MenuSeen {
    std::string items;
    // Stays false when the posted step finds no open menu.
    bool open = false;
};

// An invisible drop-down at {10, 10}, 40 x 20, in a window; a click pops the menu up and the
// scripted choice (an index, or -1 to close it) is made on the main loop.
class DropDown : public ::testing::Test {
protected:
    DropDown()
    {
        list.SetSize({40, 20});
        window.Add(list, {10, 10});
    }
    // The list is declared after the window and so destroyed before it; it is taken out of the
    // root first, so that the window is not left with a child that is gone.
    ~DropDown() override
    {
        list.GetControl().Disconnect();
        window.Root().RemoveChild(&list);
    }
    // Connects the control for the rest of the test's scope.
    struct CConnection {
        // A test's parameter is a local that dies before the fixture does. Declared after the
        // parameter, the connection is destroyed first and lets go of it in time, also when an
        // ASSERT leaves the test early.
        CConnection(DataModel::Controls::CParamControl& control, CRangedParam& param) : m_control(control)
        {
            m_control.Connect(&param);
        }
        ~CConnection() { m_control.Disconnect(); }
        DataModel::Controls::CParamControl& m_control;
    };
    // A dropped result would disconnect at once, hence nodiscard. The braces build the object
    // directly in the caller's variable, so the destructor runs once.
    [[nodiscard]] CConnection Connect(CRangedParam& param) { return {list.GetControl(), param}; }

    // The choice is posted before the click, because the click does not return until the open menu
    // has closed; the menu's loop runs the posted step in between. That step captures locals by
    // reference, which works because it runs before this method returns. Where no menu opens it
    // can stay queued, and the test has to run the loop itself.
    MenuSeen ClickAndChoose(int choice)
    {
        MenuSeen seen;
        GUI::Native::CNativeLoop::Main().Post([&] {
            GUI::CPopupMenu* menu = list.GetAction().GetOpenMenu();
            if (!menu)
                return;
            seen.open = true;
            GUI::Native::CNativeMenu& native = menu->GetNativeMenu();
            // The items are copied before the choice, which closes the menu.
            for (int i = 0; i < native.GetItemCount(); ++i)
                seen.items += std::string(native.GetItem(i)->checked ? "*" : "") + native.GetItem(i)->title + "|";
            if (choice >= 0)
                (void)native.ChooseItem(choice);
            else
                native.Dismiss();
        });
        // 30,20 is the middle of the list, which covers 10 to 50 across and 10 to 30 down.
        window.Click(30, 20);
        return seen;
    }

    TestSupport::CLightWidgetTestWindow window{200, 100};
    CGUIInvisibleParamDropDownList list;
};

} // namespace

TEST_F(DropDown, ListsEveryPositionWithItsTextChecksTheCurrentAndSetsTheChoice)
{
    CRangedParam param(0, 3, 1);
    param.GetInfoRecord().CopyFrom(CParamInfo(DataModel::Objects::kParamInteger, "Quality", nullptr, nullptr,
                                              new DataModel::Objects::CEnumToText("Low;Mid;High;Max"), 0, 3, 0));
    // The value is set again after the whole info record was replaced, and before the log starts,
    // so the log holds only what the click causes.
    param.SetValue(1);
    const auto connection = Connect(param);
    TestSupport::CCaptureLog log(param, param);
    const MenuSeen seen = ClickAndChoose(2);
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.items, "Low|*Mid|High|Max|");
    EXPECT_EQ(param.GetValue(), 2);
    // One capture: B opens it, V is the change of value, E closes it.
    EXPECT_EQ(log.Take(), "B;V;E;");
    EXPECT_FALSE(list.GetAction().IsRunning());
}

TEST_F(DropDown, APositionsCountOnAContinuousParameterListsThoseValues)
{
    CRangedParam param(0, 10, 5);
    param.GetInfoRecord().CopyFrom(CParamInfo(DataModel::Objects::kParamContinuous, "Level", nullptr, nullptr,
                                              new DataModel::Objects::CParamValueToText("%.0f"), 0, 10, 0));
    param.SetValue(5);
    const auto connection = Connect(param);
    // Three positions over 0 to 10 are i / 2 * 10, so 0, 5 and 10. The current 5 falls on the
    // middle item, and choice 2 gives 10.
    list.GetControl().SetPositionsCount(3);
    EXPECT_EQ(ClickAndChoose(2).items, "0|*5|10|");
    EXPECT_EQ(param.GetValue(), 10);
}

TEST_F(DropDown, ClosingWithoutAChoiceIsOneCaptureWithoutAChange)
{
    CRangedParam param(0, 3, 1);
    param.GetInfoRecord().SetValueType(DataModel::Objects::kParamInteger);
    const auto connection = Connect(param);
    TestSupport::CCaptureLog log(param, param);
    EXPECT_TRUE(ClickAndChoose(-1).open);
    EXPECT_EQ(param.GetValue(), 1);
    // The capture opens with the menu and has to end even when nothing is chosen.
    EXPECT_EQ(log.Take(), "B;E;");
}

// i / (n - 1) is 0 / 0 for one position; unclamped, a NaN would reach the value.
TEST_F(DropDown, AParameterOfOnePositionListsOneItemAndWritesNoNaN)
{
    CRangedParam param(3, 3, 3);
    param.GetInfoRecord().CopyFrom(CParamInfo(DataModel::Objects::kParamInteger, "Only", nullptr, nullptr,
                                              new DataModel::Objects::CParamValueToText("%.0f"), 3, 3, 3));
    // With clipping on, the parameter could put a bad value back in range and hide it, so it is
    // turned off.
    param.SetClipValue(false);
    const auto connection = Connect(param);
    const MenuSeen seen = ClickAndChoose(0);
    EXPECT_EQ(seen.items, "*3|");
    EXPECT_FALSE(std::isnan(param.GetValue()));
    EXPECT_EQ(param.GetValue(), 3);
}

TEST_F(DropDown, AContinuousParameterWithoutPositionsShowsNoMenu)
{
    CRangedParam param(0, 1, 0.5);
    const auto connection = Connect(param);
    EXPECT_FALSE(ClickAndChoose(0).open);
    // No menu ran the loop, so the scripted step may still be queued. Running it now, with no menu
    // open, uses it up. Had it been applied, choice 0 would have turned 0.5 into 0.
    GUI::Native::CNativeLoop::Main().RunOnce(std::chrono::milliseconds(0));
    EXPECT_EQ(param.GetValue(), 0.5);
}

TEST_F(DropDown, WheelAndKeysStepThePositionsAndARightClickResets)
{
    CRangedParam param(0, 4, 2);
    param.GetInfoRecord().SetValueType(DataModel::Objects::kParamInteger);
    param.GetInfoRecord().SetDefault(0);
    const auto connection = Connect(param);
    // Without a delay the wheel's capture ends during the wheel event, so its E is in the log when
    // it is read next.
    list.GetDropDownControl().SetWheelEndCaptureDelay(0);
    list.SetFocus(true);
    TestSupport::CCaptureLog log(param, param);
    (void)window.Wheel(30, 20, 1);
    EXPECT_EQ(param.GetValue(), 3);
    EXPECT_EQ(log.Take(), "B;V;E;");
    window.Stroke(XK_Down);
    EXPECT_EQ(param.GetValue(), 4) << "Down raises the position";
    window.Stroke(XK_minus);
    EXPECT_EQ(param.GetValue(), 3);
    // Reversed, value 3 of 0 to 4 is position 1. "+" lowers it to position 0, which is value 4,
    // and Down raises it to position 1, which is value 3. So "+" and "-" follow the value, while
    // Down follows the position.
    list.GetControl().SetReverse(true);
    window.Stroke(XK_plus);
    EXPECT_EQ(param.GetValue(), 4) << "\"+\" lowers the position of a reversed control";
    window.Stroke(XK_Down);
    EXPECT_EQ(param.GetValue(), 3) << "Down raises the (reversed) position";
    EXPECT_EQ(log.Take(), "B;V;E;B;V;E;B;V;E;B;V;E;");
    (void)window.Mouse(GUI::Native::ENativeEventType::RightMouseDown, 30, 20);
    (void)window.Mouse(GUI::Native::ENativeEventType::RightMouseUp, 30, 20);
    // The right click writes the default of 0 set above, in a capture of its own.
    EXPECT_EQ(param.GetValue(), 0);
    EXPECT_EQ(log.Take(), "B;V;E;");
}

// A skin may give a continuous parameter any positions count; a list of millions of items is not
// made.
TEST_F(DropDown, MoreThanTheListedPositionsCapShowsNoMenu)
{
    CRangedParam param(0, 1, 0.5);
    const auto connection = Connect(param);
    list.GetControl().SetPositionsCount(kMaxListedPositions + 1);
    EXPECT_FALSE(ClickAndChoose(0).open);
    // The step left over from the first click is run here, while no menu is open, and returns
    // early. Left in the queue, it would run inside the next click's menu and write to a result
    // that no longer exists.
    GUI::Native::CNativeLoop::Main().RunOnce(std::chrono::milliseconds(0));
    list.GetControl().SetPositionsCount(kMaxListedPositions);
    EXPECT_TRUE(ClickAndChoose(-1).open);
}

TEST_F(DropDown, ADisplayDescriptionGivesTheTextsWhileTheChoiceSetsTheParameterByPosition)
{
    CRangedParam param(0, 3, 0);
    param.GetInfoRecord().CopyFrom(CParamInfo(DataModel::Objects::kParamInteger, "Mode", nullptr, nullptr,
                                              new DataModel::Objects::CEnumToText("a;b;c;d"), 0, 3, 0));
    const CParamInfo display(DataModel::Objects::kParamInteger, "Shown", nullptr, nullptr,
                             new DataModel::Objects::CEnumToText("Low;Mid;High;Max"), 0, 3, 0);
    const auto connection = Connect(param);
    // Only the texts come from this description. Item 1 of 4 is position 1/3, which the connected
    // parameter's own range of 0 to 3 turns into value 1.
    list.GetAction().SetDisplayParamInfo(&display);
    EXPECT_EQ(ClickAndChoose(1).items, "*Low|Mid|High|Max|");
    EXPECT_EQ(param.GetValue(), 1);
    // The list outlives this local description, so its pointer is cleared before the description
    // goes out of scope.
    list.GetAction().SetDisplayParamInfo(nullptr);
}
