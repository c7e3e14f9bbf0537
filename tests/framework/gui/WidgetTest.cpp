// Native widgets over the native layer's views: stored state and its notifications, positions in
// views of either orientation, focus, child iteration and painting into a window's backing image.
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/CWidgetIterator.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::CNativeView;
using Native::CNativeWindow;
using TestSupport::CFilledWidget;
using TestSupport::CFunctionCommand;

namespace {

// A window of 200 x 100 points with a plain, unflipped content view.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() : m_window(&m_content) { m_content.SetFrame({0, 0, 200, 100}); }

    // Reads one pixel, x and y counted from the top-left corner as the widgets' positions are. The
    // backing image is used without a null check, so the window has to be displayed once before
    // this is called.
    [[nodiscard]] uint32_t Pixel(int x, int y) const
    {
        const Graphics::CBitmapContext* backing = m_window.GetBacking();
        // Steps by the image's own bytes per row, which may be more than four times the width, and
        // goes to 32-bit pixels within the row only afterwards. The mask then drops the top byte,
        // so results compare as 0xRRGGBB.
        const auto* row = backing->GetData() + static_cast<size_t>(y) * backing->GetBytesPerRow();
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }

    // Counts the notifications of a provider.
    struct CCounter {
        // The provider gets a reference to the command inside this counter, and the lambda holds
        // the counter's address. A counter therefore has to stay where it was built, and is
        // declared after the widget it listens to so that it goes first.
        CCounter(Core::IEventProvider& provider) : provider(provider), command([this] { ++count; })
        {
            provider.AddListenerRef(command);
        }
        // Unregisters before the command member is destroyed; otherwise the provider would keep a
        // dangling listener.
        ~CCounter() { provider.RemoveListenerRef(command); }
        int count = 0;
        Core::IEventProvider& provider;
        CFunctionCommand command;
    };

    // Declared before the window, which takes its address: the view is built first and destroyed
    // last.
    CNativeView m_content;
    CNativeWindow m_window;
};

TEST_F(WidgetTest, FreshWidgetHasTheDefaults)
{
    CFilledWidget widget;
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsShown());
    EXPECT_EQ(widget.GetOpacity(), 1.0F);
    EXPECT_TRUE(widget.AcceptsFocus());
    EXPECT_TRUE(widget.IsMouseSensitive());
    EXPECT_TRUE(widget.AllowsFocusLoss());
    EXPECT_FALSE(widget.IsAutoFocus());
    // Differs is the inequality test of these types, so a false answer here means the size is
    // exactly 0 x 0.
    EXPECT_FALSE(widget.GetSize().Differs({0, 0}));
    EXPECT_FALSE(widget.GetPosition().Differs({0, 0}));
    EXPECT_NE(widget.GetCursor(), nullptr);
    // Without a view: the answers of a missing view, and nothing fails.
    EXPECT_FALSE(widget.HitTest({0, 0}));
    EXPECT_EQ(widget.GetOwnerWindow(), nullptr);
    // A widget without a view counts as visible although it has no owner window either.
    EXPECT_TRUE(widget.IsVisibleOnScreen());
    EXPECT_EQ(widget.GetBackingScaleFactor(), 1.0);
    widget.InvalidateAll();
    // A null cursor is stored as it is; the getter does not fall back to the default one.
    widget.SetCursor(nullptr);
    EXPECT_EQ(widget.GetCursor(), nullptr);
}

// The widget has no view here, so the notifications come from comparing the stored state alone.
TEST_F(WidgetTest, SettersNotifyOnlyOnChange)
{
    CFilledWidget widget;
    CCounter shown(widget.GetShowChangedEvent());
    CCounter opacity(widget.GetOpacityChangedEvent());
    CCounter enabled(widget.GetEnableChangedEvent());
    widget.Show(true);
    EXPECT_EQ(shown.count, 0);
    widget.Show(false);
    // Off and on again are two real changes, while the first call asked for the state the widget
    // already had.
    widget.Show(true);
    EXPECT_EQ(shown.count, 2);
    // Opacity is clamped before it is compared: 1.5 becomes 1.0, which is the default, so nobody
    // is notified.
    widget.SetOpacity(1.5F);
    EXPECT_EQ(opacity.count, 0);
    // -2.0 is clamped to 0.0, a change from 1.0. The following 0.0 is no change, which leaves the
    // count at 1.
    widget.SetOpacity(-2.0F);
    EXPECT_EQ(widget.GetOpacity(), 0.0F);
    widget.SetOpacity(0.0F);
    EXPECT_EQ(opacity.count, 1);
    widget.Enable(true);
    widget.Enable(false);
    EXPECT_EQ(enabled.count, 1);
}

TEST_F(WidgetTest, PositionsHoldInUnflippedAndFlippedParents)
{
    for (bool flipped : {false, true}) {
        m_content.SetFlipped(flipped);
        CFilledWidget widget;
        // Position and size are set before there is a view; creation has to carry them over into
        // the native frame.
        widget.SetPosition({10, 20});
        widget.SetSize({30, 40});
        ASSERT_TRUE(widget.CreateIn(m_content));
        const auto* view = static_cast<CNativeView*>(widget.GetNativeHandle());
        // A position is the distance from the parent's top edge. The unflipped parent counts y
        // from the bottom, so the frame starts at 100 - 20 - 40 = 40; the flipped one uses 20
        // directly.
        EXPECT_EQ(view->GetFrame().y, flipped ? 20.0 : 100.0 - 20.0 - 40.0);
        // Move adds to the position, giving 10 + 5 and 20 + 5. In the unflipped parent the frame's
        // y becomes 100 - 25 - 40 = 35, yet the top distance reads 25 in both orientations.
        widget.Move({5, 5});
        EXPECT_FALSE(widget.GetPosition().Differs({15, 25}));
        EXPECT_DOUBLE_EQ(view->GetTopInSuperview(), 25.0);
        widget.Move({0, 0});
        EXPECT_FALSE(widget.GetPosition().Differs({15, 25}));
        // Growing keeps the top-left corner.
        widget.SetSize({30, 60});
        EXPECT_DOUBLE_EQ(view->GetTopInSuperview(), 25.0);
        // The point is in the widget's own coordinates. In the parent's, (1, 1) would miss a
        // widget that lies at (15, 25).
        EXPECT_TRUE(widget.HitTest({1, 1}));
        EXPECT_FALSE(widget.HitTest({31, 1}));
    }
}

TEST_F(WidgetTest, ChildKeepsItsTopDistanceWhenTheParentHeightChanges)
{
    CFilledWidget parent;
    CFilledWidget child;
    CFilledWidget keeper;
    parent.SetSize({100, 50});
    child.SetPosition({5, 10});
    child.SetSize({20, 10});
    keeper.SetPosition({40, 10});
    keeper.SetSize({20, 10});
    ASSERT_TRUE(parent.CreateIn(m_content));
    ASSERT_TRUE(child.CreateInWidget(&parent));
    ASSERT_TRUE(keeper.CreateInWidget(&parent));
    // With this set, the view's native y is left alone when the parent changes height. In an
    // unflipped parent growing from 50 to 80, y stays at 30 and the top distance grows from 10 to
    // 40, while the other child moves to y = 60 to stay 10 below the top.
    keeper.SetKeepsPositionOnResize(true);
    // Taken before the parent is resized, as the value to compare with afterwards.
    const double keeperY = static_cast<CNativeView*>(keeper.GetNativeHandle())->GetFrame().y;
    CCounter resized(parent.GetSizeChangedEvent());
    parent.SetSize({100, 80});
    EXPECT_EQ(resized.count, 1);
    EXPECT_FALSE(child.GetPosition().Differs({5, 10}));
    EXPECT_EQ(static_cast<CNativeView*>(keeper.GetNativeHandle())->GetFrame().y, keeperY);
}

TEST_F(WidgetTest, ContentWidgetResizesItsWindow)
{
    CFilledWidget content;
    CFilledWidget child;
    content.SetSize({100, 50});
    child.SetPosition({5, 10});
    child.SetSize({20, 10});
    ASSERT_TRUE(content.CreateIn(m_content));
    ASSERT_TRUE(child.CreateInWidget(&content));
    auto* view = static_cast<CNativeView*>(content.GetNativeHandle());
    // The view leaves its first parent and goes to the origin before it becomes the content view
    // of a second window.
    view->RemoveFromSuperview();
    view->SetFrameOrigin(0, 0);
    CNativeWindow window(view);
    window.SetScreenOrigin(300, 200);
    // As the widget now fills a window, its new size becomes the window's content size and the
    // view stays at (0, 0).
    content.SetSize({150, 70});
    EXPECT_EQ(view->GetFrame(), (Native::NativeRect{0, 0, 150, 70}));
    double x = 0;
    double y = 0;
    window.GetScreenOrigin(x, y);
    EXPECT_EQ(y, 200.0); // the top edge stays
    EXPECT_FALSE(child.GetPosition().Differs({5, 10}));
    EXPECT_FALSE(content.GetSize().Differs({150, 70}));
}

TEST_F(WidgetTest, FocusFollowsTheFirstResponder)
{
    CFilledWidget widget;
    widget.SetSize({10, 10});
    ASSERT_TRUE(widget.CreateIn(m_content));
    CCounter focus(widget.GetFocusChangedEvent());
    // Giving up a focus the widget does not have changes nothing and notifies nobody.
    widget.SetFocus(false);
    EXPECT_EQ(focus.count, 0);
    widget.SetFocus(true);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_TRUE(IsInKeyWindow(widget));
    // Clears the first responder but leaves the window key. The two notifications counted below
    // are the gain and this loss.
    widget.SetFocus(false);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_TRUE(m_window.IsKeyWindow());
    EXPECT_EQ(m_window.GetFirstResponder(), nullptr);
    EXPECT_EQ(focus.count, 2);
}

TEST_F(WidgetTest, IteratorSkipsOrAdaptsForeignViews)
{
    CFilledWidget host;
    host.SetSize({100, 100});
    ASSERT_TRUE(host.CreateIn(m_content));
    auto* hostView = static_cast<CNativeView*>(host.GetNativeHandle());
    CNativeView foreign[3];
    CFilledWidget a;
    CFilledWidget b;
    // Foreign and own views are mixed on purpose. The order of the subviews is foreign, a,
    // foreign, foreign, b.
    hostView->AddSubview(&foreign[0]);
    ASSERT_TRUE(a.CreateInWidget(&host));
    hostView->AddSubview(&foreign[1]);
    hostView->AddSubview(&foreign[2]);
    ASSERT_TRUE(b.CreateInWidget(&host));

    // With false, views that belong to no widget are passed over, so a and b follow each other
    // directly.
    CWidgetIterator own(host, false);
    own.First();
    EXPECT_EQ(own.GetCurrent(), &a);
    own.Next();
    EXPECT_EQ(own.GetCurrent(), &b);
    own.Next();
    EXPECT_TRUE(own.IsEnd());
    // Last works from the end state too and sets the position anew. Going back past the first
    // widget gives null.
    EXPECT_EQ(own.Last(), &b);
    EXPECT_EQ(own.Previous(), &a);
    EXPECT_EQ(own.Previous(), nullptr);

    // With true, each foreign view is presented through an adapter widget, so the walk meets all
    // five subviews.
    CWidgetIterator all(host, true);
    int widgets = 0;
    int adapters = 0;
    for (all.First(); !all.IsEnd(); all.Next()) {
        ++widgets;
        // The conditional takes in both comparisons: a current widget that is neither a nor b
        // counts as an adapter.
        adapters += all.GetCurrent() != &a && all.GetCurrent() != &b ? 1 : 0;
    }
    EXPECT_EQ(widgets, 5);
    EXPECT_EQ(adapters, 3);
    // Adapting a view does not make the adapter its owner, even while the iterator still exists.
    EXPECT_EQ(foreign[0].GetOwner(), nullptr);
}

TEST_F(WidgetTest, PaintsIntoTheBackingImageClippedToTheDamage)
{
    CFilledWidget back(Core::CColor{0, 0, 255});
    CFilledWidget red(Core::CColor{255, 0, 0});
    back.SetSize({200, 100});
    red.SetPosition({10, 20});
    red.SetSize({30, 40});
    ASSERT_TRUE(back.CreateIn(m_content));
    ASSERT_TRUE(red.CreateInWidget(&back));
    const Native::NativeRect first = m_window.DisplayIfNeeded();
    EXPECT_EQ(first, (Native::NativeRect{0, 0, 200, 100}));
    EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(10, 20), 0xFF0000u);
    // The red widget covers x 10 to 39 and y 20 to 59, so this is its last pixel and (40, 60) lies
    // just outside.
    EXPECT_EQ(Pixel(39, 59), 0xFF0000u);
    EXPECT_EQ(Pixel(40, 60), 0x0000FFu);
    EXPECT_TRUE(m_window.DisplayIfNeeded().IsEmpty());

    // Only the damaged rectangle is painted again.
    red.Fill().color = {0, 255, 0};
    // The rectangle is in the widget's coordinates. Its position (10, 20) is added on the way to
    // the window, which gives the damage {10, 20, 10, 10}.
    red.InvalidateRect({0, 0, 10, 10});
    const int draws = back.Fill().draws;
    EXPECT_EQ(m_window.DisplayIfNeeded(), (Native::NativeRect{10, 20, 10, 10}));
    EXPECT_EQ(back.Fill().draws, draws + 1);
    EXPECT_EQ(Pixel(10, 20), 0x00FF00u);
    EXPECT_EQ(Pixel(19, 29), 0x00FF00u);
    // One pixel past the damage in both directions. It is still red although the fill is green by
    // now, which shows the clipping.
    EXPECT_EQ(Pixel(20, 30), 0xFF0000u);
}

TEST_F(WidgetTest, ATranslucentWidgetAndItsChildrenBlendOverWhatLiesBelow)
{
    CFilledWidget back(Core::CColor{0, 0, 255});
    CFilledWidget red(Core::CColor{255, 0, 0});
    CFilledWidget green(Core::CColor{0, 255, 0});
    back.SetSize({200, 100});
    red.SetPosition({10, 20});
    red.SetSize({30, 40});
    green.SetSize({10, 10});
    ASSERT_TRUE(back.CreateIn(m_content));
    ASSERT_TRUE(red.CreateInWidget(&back));
    ASSERT_TRUE(green.CreateInWidget(&red));
    (void)m_window.DisplayIfNeeded();
    red.SetOpacity(0.5F);
    EXPECT_TRUE(red.IsTransparent());
    // The new opacity repaints the widget: half red, half blue; its child goes with it.
    EXPECT_FALSE(m_window.DisplayIfNeeded().IsEmpty());
    // Each channel within 1 of the half-way value.
    auto near = [](uint32_t pixel, uint32_t expected) {
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((pixel >> shift) & 0xFF);
            const int want = static_cast<int>((expected >> shift) & 0xFF);
            if (got < want - 1 || got > want + 1)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(near(Pixel(30, 50), 0x800080u)) << std::hex << Pixel(30, 50);
    // The child covers the red inside the widget first, and the result is then blended at one
    // half: green over blue gives 0x008080. Blending parent and child one by one would let red
    // through, about 0x408040.
    EXPECT_TRUE(near(Pixel(12, 22), 0x008080u)) << std::hex << Pixel(12, 22);
    EXPECT_EQ(Pixel(5, 5), 0x0000FFu);
    red.SetOpacity(0.0F);
    (void)m_window.DisplayIfNeeded();
    EXPECT_EQ(Pixel(30, 50), 0x0000FFu);
}

TEST_F(WidgetTest, DestroyLeavesAReusableWidget)
{
    CFilledWidget widget;
    CCounter destroyed(widget.GetDestroyEvent());
    CCounter created(widget.GetCreatedEvent());
    widget.SetSize({10, 10});
    ASSERT_TRUE(widget.CreateIn(m_content));
    widget.Destroy();
    // The view is already gone, so the second call does nothing and the destroy count stays at 1.
    widget.Destroy();
    EXPECT_FALSE(widget.IsCreated());
    EXPECT_TRUE(m_content.GetSubviews().empty());
    ASSERT_TRUE(widget.CreateIn(m_content));
    EXPECT_EQ(created.count, 2);
    EXPECT_EQ(destroyed.count, 1);
}

} // namespace
