// Parameter texts and string viewers: the text follows the object, the opacity variant dims while
// disabled, a text control draws the colour of its state and edits with the knob's gestures over
// its whole rectangle, and an auto-sized text control grows with its text.
#include "framework/appengine/widgets/CGUIParamTextControl.h"
#include "framework/appengine/widgets/CGUIParamTextWidget.h"
#include "framework/appengine/widgets/CGUIStringViewer.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;
using TestSupport::CRangedParam;

namespace {

// Compares the three colour channels exactly; nothing else a colour may hold counts.
bool Same(const Core::CColor& a, const Core::CColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST(ParamText, TheTextFollowsTheParameterAndTheOpacityVariantDimsWhileDisabled)
{
    CRangedParam param(0, 10, 2.5);
    CGUIOpacityParamTextWidget text(&param, true, true);
    EXPECT_STREQ(text.GetViewer().GetValue(), "2.50");
    param.SetValue(7);
    EXPECT_STREQ(text.GetViewer().GetValue(), "7.00");
    EXPECT_FALSE(text.IsMouseSensitive());
    // Disabling halves the opacity, and enabling must bring it back to exactly 1.
    text.Enable(false);
    EXPECT_FLOAT_EQ(text.GetOpacity(), 0.5F);
    text.Enable(true);
    EXPECT_FLOAT_EQ(text.GetOpacity(), 1.0F);
}

TEST(ParamTextControl, DrawsTheColourOfItsStateAndDragsAnywhereInItsRectangle)
{
    constexpr Core::CColor kRed{255, 0, 0};
    constexpr Core::CColor kGreen{0, 255, 0};
    CRangedParam param(0, 1, 0.25);
    CGUIParamTextControl control(&param, nullptr, true, false);
    control.SetSize({60, 20});
    CTextControlGraphics& graphics = control.GetGraphics();
    // A copy, so it still holds the starting colour once the drawer's own colour changes.
    const Core::CColor normal = graphics.GetTextDrawer().GetTextColor();
    // The control is in its normal state here, so this colour must be stored without reaching the
    // drawer.
    graphics.SetStateColor(PushableWidget::kHovered, kRed);
    EXPECT_TRUE(Same(graphics.GetTextDrawer().GetTextColor(), normal)) << "another state's colour shows later";

    TestSupport::CLightWidgetTestWindow window(100, 100);
    // At (10, 40) with size 60 by 20 the control covers x 10 to 70 and y 40 to 60, so the move to
    // (65, 50) lands inside it.
    window.Add(control, {10, 40});
    (void)window.Mouse(ENativeEventType::MouseMoved, 65, 50);
    EXPECT_EQ(control.GetPushableState().GetValue(), PushableWidget::kHovered);
    EXPECT_TRUE(Same(graphics.GetTextDrawer().GetTextColor(), kRed));
    graphics.SetStateColor(PushableWidget::kPushed, kGreen);
    EXPECT_TRUE(Same(graphics.GetTextDrawer().GetTextColor(), kRed)) << "the pushed colour waits for the push";

    // Created after the hover, so the log holds the drag's events alone: one begin, one value
    // change and one end.
    TestSupport::CCaptureLog log(param, param);
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 68, 58);
    // The press at (68, 58) is two pixels in from the bottom right corner. The drag then goes 30
    // pixels up, from y 58 to 28, which raises the value by 0.5, from 0.25 to 0.75.
    EXPECT_TRUE(Same(graphics.GetTextDrawer().GetTextColor(), kGreen));
    (void)window.Mouse(ENativeEventType::LeftMouseDragged, 68, 28);
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 68, 28);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.75) << "a press beside the glyphs drags too";
    EXPECT_EQ(log.Take(), "B;V;E;");
    EXPECT_STREQ(control.GetViewer().GetValue(), "0.75");
    control.Enable(false);
    EXPECT_FLOAT_EQ(control.GetOpacity(), 1.0F) << "a text control keeps its opacity";
    // The control is a local of this test and the window, declared after it, is destroyed first,
    // so the control leaves the tree while both exist.
    window.Root().RemoveChild(&control);
}

TEST(ParamTextControl, AnAutoSizedControlGrowsWithItsText)
{
    CRangedParam param(0, 1e6, 1);
    CGUIParamTextControl control(&param, nullptr, false, true);
    const int narrow = control.GetSize().width;
    EXPECT_GT(narrow, 0);
    // The value goes from one digit to six before the decimal point, so the text must need more
    // width.
    param.SetValue(123456);
    EXPECT_GT(control.GetSize().width, narrow);
    // The graphics must resize along with the control, or the text would be laid out for a
    // different width than the widget has.
    EXPECT_EQ(control.GetGraphics().GetSize().width, control.GetSize().width);
}

TEST(StringViewer, ShowsTheStringAndFollowsItsChanges)
{
    DataModel::Objects::CCaptureString text;
    text.SetValue("Drums");
    CGUIStringViewer viewer(&text, true, true);
    EXPECT_STREQ(viewer.GetViewer().GetValue(), "Drums");
    const int width = viewer.GetSize().width;
    text.SetValue("Drums and percussion");
    EXPECT_STREQ(viewer.GetViewer().GetValue(), "Drums and percussion");
    EXPECT_GT(viewer.GetSize().width, width);
}
