// Native controls on model objects: the check box's threshold and its one-capture click, the
// drop-down list's item texts, nearest selection, choice and silent rebuilds, and when the
// parameter and string edit boxes write.
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/appengine/widgets/CGUISysStringEditBox.h"
#include "framework/appengine/widgets/ListedPositions.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/gui/native/CNativeMenu.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using TestSupport::CRangedParam;

namespace {

// A key window with a plain parent widget for the control under test.
class NativeParamControls : public ::testing::Test {
protected:
    // The check is EXPECT_TRUE and not ASSERT_TRUE, because gtest's fatal assertions return from
    // the function and cannot be used in a constructor.
    NativeParamControls()
    {
        parent.SetSize({200, 100});
        EXPECT_TRUE(parent.CreateIn(window.Content()));
    }
    // Declared before parent, so it is built first and outlives the widget created in its content.
    TestSupport::CControlTestWindow window{200, 100};
    TestSupport::CFilledWidget parent;
};

// A bar follows each title, so an empty title would still show in the result. Without a native
// menu the loop is skipped and the string is empty.
std::string Items(CGUISysParamDropDownList& list)
{
    std::string items;
    GUI::Native::CNativeMenu* menu = list.GetNativeMenu();
    for (int i = 0; menu && i < menu->GetItemCount(); ++i)
        items += menu->GetItem(i)->title + "|";
    return items;
}

} // namespace

TEST_F(NativeParamControls, TheCheckBoxIsCheckedAboveTheMiddleAndAClickWritesAnEndInOneCapture)
{
    CRangedParam param(0, 10, 0);
    CGUISysParamCheckBox box(&param);
    box.SetSize({80, 20});
    (void)box.SetPosition({10, 10});
    ASSERT_TRUE(box.CreateInWidget(&parent));
    struct Case {
        double value;
        bool checked;
    };
    // The middle of 0..10 itself counts as unchecked. The closing 0 leaves the box unchecked, so
    // the first click below writes 10 and the second 0.
    for (const Case& c : {Case{4, false}, Case{5, false}, Case{5.01, true}, Case{10, true}, Case{0, false}}) {
        param.SetValue(c.value);
        EXPECT_EQ(box.IsChecked(), c.checked) << c.value;
    }
    TestSupport::CCaptureLog log(param, param);
    window.Click(20, 20);
    EXPECT_EQ(param.GetValue(), 10);
    window.Click(20, 20);
    EXPECT_EQ(param.GetValue(), 0);
    EXPECT_EQ(log.Take(), "B;V;E;B;V;E;");
    box.GetControl().Disconnect();
}

TEST_F(NativeParamControls, TheDropDownListsEveryPositionSelectsTheNearestAndRebuildsSilently)
{
    CRangedParam param(0, 4, 2);
    param.GetInfoRecord().SetValueType(DataModel::Objects::kParamInteger);
    param.GetInfoRecord().SetValueToText(new DataModel::Objects::CEnumToText("A;B;C;D;E"), true);
    // No count is set here: the integer range 0..4 gives the five positions by itself.
    CGUISysParamDropDownList list(&param);
    (void)list.SetPosition({10, 10});
    ASSERT_TRUE(list.CreateInWidget(&parent));
    EXPECT_EQ(Items(list), "A|B|C|D|E|");
    EXPECT_EQ(list.GetSelectedIndex(), 2);

    TestSupport::CCaptureLog log(param, param);
    ASSERT_TRUE(list.GetNativeMenu()->ChooseItem(3));
    EXPECT_EQ(param.GetValue(), 3);
    EXPECT_EQ(log.Take(), "B;V;E;");

    // Three positions over 0..4 fall on the values 0, 2 and 4, hence A, C and E. The parameter
    // holds 3, which is none of them, so a rebuild that wrote its selection back would show in the
    // log.
    list.GetControl().SetPositionsCount(3);
    EXPECT_EQ(Items(list), "A|C|E|");
    EXPECT_EQ(log.Take(), "") << "a rebuild writes nothing back";
    // The list connects through its control and its text viewer, so both are disconnected.
    list.GetControl().Disconnect();
    list.GetTextViewer().Disconnect();
}

TEST_F(NativeParamControls, AValueBetweenPositionsSelectsTheNearestItem)
{
    CRangedParam param(0, 1, 0);
    CGUISysParamDropDownList list(&param);
    list.GetControl().SetPositionsCount(5);
    ASSERT_TRUE(list.CreateInWidget(&parent));
    struct Case {
        double value;
        int index;
    };
    // Five positions are 0.25 apart, so the index is the value times 4, rounded: 0.6 gives 2.4 and
    // item 2, 0.65 gives 2.6 and item 3.
    for (const Case& c : {Case{0.6, 2}, Case{0.65, 3}, Case{0.1, 0}, Case{0.95, 4}}) {
        param.SetValue(c.value);
        EXPECT_EQ(list.GetSelectedIndex(), c.index) << c.value;
    }
    list.GetControl().SetPositionsCount(kMaxListedPositions + 1);
    EXPECT_EQ(list.GetItemCount(), 5) << "too many positions to list: the items stay";
    list.GetControl().Disconnect();
    list.GetTextViewer().Disconnect();
}

TEST_F(NativeParamControls, TheStringBoxWritesAtEveryKeystrokeTheParameterBoxWhenEditingEnds)
{
    DataModel::Objects::CCaptureString text;
    text.SetValue("");
    CGUISysStringEditBox stringBox(&text);
    (void)stringBox.SetPosition({10, 10});
    ASSERT_TRUE(stringBox.CreateInWidget(&parent));
    TestSupport::CCaptureLog textLog(text, text);
    stringBox.SetFocus(true);
    window.Type("ab");
    // There is no E after the two keystrokes: both writes belong to a capture that is still open
    // while the box has the focus.
    EXPECT_EQ(textLog.Peek(), "B;V;V;");
    stringBox.SetFocus(false);
    EXPECT_STREQ(text.GetValue(), "ab");

    CRangedParam param(0, 10, 1);
    CGUISysParamTextEditBox paramBox(&param);
    (void)paramBox.SetPosition({10, 50});
    ASSERT_TRUE(paramBox.CreateInWidget(&parent));
    TestSupport::CCaptureLog paramLog(param, param);
    paramBox.SetFocus(true);
    // End puts the caret behind the text, and four backspaces clear up to four characters, so the
    // 1 may be shown with decimals. The 7 then replaces the old text and does not extend it.
    window.Stroke(XK_End);
    window.Stroke(XK_BackSpace);
    window.Stroke(XK_BackSpace);
    window.Stroke(XK_BackSpace);
    window.Stroke(XK_BackSpace);
    window.Type("7");
    EXPECT_EQ(param.GetValue(), 1) << "nothing before the edit ends";
    window.Stroke(XK_Return);
    EXPECT_EQ(param.GetValue(), 7);
    // The keystrokes and the Return together give a single write.
    EXPECT_EQ(paramLog.Take(), "B;V;E;");
    paramBox.GetTextControl().Disconnect();
    stringBox.GetStringControl().Disconnect();
}
