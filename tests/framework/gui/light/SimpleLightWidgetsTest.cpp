// The ready-made light widgets (graphics, bitmap, text, half-opacity text) and the geometry of a
// light widget on the screen and within its ancestors.
#include "framework/gui/light/CBitmapLightWidget.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/COpacityTextLightWidget.h"
#include "framework/gui/light/LightWidgetGeometry.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::LightWidgets;
using TestSupport::CTestLightWidget;

namespace {

// A graphics object that says when it is deleted.
class CWatchedGraphics : public TestSupport::CTestGraphics {
public:
    explicit CWatchedGraphics(bool& deleted) : m_deleted(deleted) {}
    ~CWatchedGraphics() override { m_deleted = true; }

private:
    // Refers to a flag in the test, since a member of the object itself could not be read once the
    // object is gone.
    bool& m_deleted;
};

bool Same(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

TEST(SimpleLightWidgets, GraphicsWidgetDeletesOnlyAnOwnedGraphics)
{
    for (const int ownership : {0, 1}) {
        bool deleted = false;
        auto* graphics = new CWatchedGraphics(deleted);
        graphics->SetSize({8, 6});
        {
            // The inner scope ends the widget's life before the flag is checked.
            CGraphicsLightWidget widget(graphics, ownership);
            EXPECT_EQ(widget.GetSize().width, 8) << "the widget's size is its graphics'";
            // The widget passes its graphics' size on and does not keep its own copy, so this
            // change shows at once.
            graphics->SetSize({9, 6});
            EXPECT_EQ(widget.GetSize().width, 9);
        }
        EXPECT_EQ(deleted, ownership == 1);
        // A lent graphics still belongs to the test. With ownership 1 the widget has already
        // deleted it, and a second delete would be undefined.
        if (ownership != 1)
            delete graphics;
    }
}

TEST(SimpleLightWidgets, TextWidgetSizesItselfOnlyWhenAutomatic)
{
    CTextLightWidget automatic(true, true);
    CTextLightWidget fixed(false, false);
    // The same text makes the automatic widget wider than 30, so keeping 30 x 12 shows that the
    // text did not resize this one.
    fixed.SetSize({30, 12});
    automatic.GetTextValue().SetValue("Hello, light widgets");
    fixed.GetTextValue().SetValue("Hello, light widgets");
    EXPECT_GT(automatic.GetSize().width, 30);
    EXPECT_GT(automatic.GetSize().height, 0);
    EXPECT_EQ(fixed.GetSize().width, 30);
    EXPECT_EQ(fixed.GetSize().height, 12);
    EXPECT_FALSE(fixed.GetGraphics().IsTransparent());
    EXPECT_TRUE(automatic.GetGraphics().IsTransparent());
}

TEST(SimpleLightWidgets, OpacityTextWidgetIsHalfOpaqueWhileDisabled)
{
    COpacityTextLightWidget widget(true, true);
    EXPECT_EQ(widget.GetOpacity(), 1.0F);
    // The opacity follows the enabled state by itself, in both directions; nobody calls SetOpacity
    // here.
    widget.Enable(false);
    EXPECT_EQ(widget.GetOpacity(), 0.5F);
    EXPECT_EQ(widget.GetStateValue().GetValue(), IWidgetBase::Disabled);
    widget.Enable(true);
    EXPECT_EQ(widget.GetOpacity(), 1.0F);
}

TEST(SimpleLightWidgets, BitmapWidgetShowsItsImageGraphics)
{
    CBitmapLightWidget widget;
    // The cast reaches GetGraphics through the interface, and the addresses are compared: both
    // ways have to lead to one object, not to two equal ones.
    EXPECT_EQ(&widget.GetGraphics(), &static_cast<ILightWidget&>(widget).GetGraphics());
    EXPECT_EQ(widget.GetSize().width, 0) << "created empty";
}

TEST(SimpleLightWidgets, VisibleRectIsCutByEveryAncestor)
{
    CTestLightWidget root({40, 40});
    CTestLightWidget widget({50, 50});
    (void)root.SetPosition({100, 0});
    (void)widget.SetPosition({10, 10});
    root.AddChild(&widget, 0, nullptr);
    // The widget starts at 10,10 in a 40 x 40 root, so of its 50 x 50 only 30 x 30 remain. The
    // root's position 100,0 then moves the result to 110,10.
    EXPECT_TRUE(Same(GetLightWidgetVisibleRect(widget), {110, 10, 30, 30}));
    root.Show(false);
    EXPECT_TRUE(Same(GetLightWidgetVisibleRect(widget), {0, 0, 0, 0}));
    // The root is shown again so that the next empty result can come only from the widget's own
    // hiding.
    root.Show(true);
    widget.Show(false);
    EXPECT_TRUE(Same(GetLightWidgetVisibleRect(widget), {0, 0, 0, 0}));
    root.RemoveAllChildren();
}

TEST(SimpleLightWidgets, ScreenPositionGoesThroughTheHostView)
{
    CTestLightWidget root({100, 60});
    CTestLightWidget widget({10, 10});
    (void)widget.SetPosition({7, 5});
    root.AddChild(&widget, 0, nullptr);
    EXPECT_EQ(GetLightWidgetScreenPosition(widget).x, 0) << "no host";
    // Without a host there is no screen to convert to, and the point keeps its value.
    Core::C2DPoint point{1, 1};
    LightWidgetPointToScreen(widget, point);
    EXPECT_EQ(point.x, 1);

    Native::CNativeView content;
    content.SetFrame({0, 0, 200, 100});
    Native::CNativeWindow window(&content);
    window.SetScreenOrigin(300, 200);
    {
        // The root is lent to the adapter, which ends with this scope, before the window and the
        // content view it was placed in.
        CLightWidgetAdapter adapter(&root, 0);
        (void)adapter.SetPosition({20, 30});
        ASSERT_TRUE(adapter.CreateNativeView(&content));
        // The window's origin, the adapter's position and the widget's position add up: 300 + 20 +
        // 7 = 327 and 200 + 30 + 5 = 235. The point 2,3 below is added on top, giving 329,238.
        const Core::C2DPoint screen = widget.GetScreenPosition();
        EXPECT_EQ(screen.x, 327);
        EXPECT_EQ(screen.y, 235);
        point = {2, 3};
        LightWidgetPointToScreen(widget, point);
        EXPECT_EQ(point.x, 329);
        EXPECT_EQ(point.y, 238);
    }
    root.RemoveAllChildren();
}
