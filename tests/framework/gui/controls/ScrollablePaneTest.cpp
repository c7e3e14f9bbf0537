// The scroll pane: its content lies in a clip view from the top-left corner, scroll bars show only
// while the content is larger, wheel steps scroll by the line amounts within the content (also
// over controls inside), the scroll bars follow clicks and drags, and owned content is deleted
// when replaced.
#include "framework/graphics/Fonts.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Widgets;
using Native::ENativeEventType;

namespace {

class ScrollablePane : public ::testing::Test {
protected:
    ScrollablePane()
    {
        m_parent.SetSize({300, 200});
        EXPECT_TRUE(m_parent.CreateIn(m_window.Content()));
        m_pane.SetSize({200, 100});
    }
    // Wheel steps at a point (top-left coordinates).
    void Wheel(int steps, double x = 50, double y = 49)
    {
        Native::NativeEvent event;
        event.type = ENativeEventType::ScrollWheel;
        event.locationX = x;
        event.locationY = 200 - 1 - y;
        event.deltaY = steps;
        (void)m_window.Window().SendEvent(event);
    }
    TestSupport::CControlTestWindow m_window{300, 200};
    TestSupport::CFilledWidget m_parent;
    CScrollablePane m_pane;
};

} // namespace

TEST_F(ScrollablePane, LargerContentScrollsByLineAmountsWithinItsBounds)
{
    ASSERT_TRUE(m_pane.CreateInWidget(&m_parent));
    m_pane.SetHasVerticalScroller(true);
    m_pane.SetHasHorizontalScroller(true);
    m_pane.SetVerticalLineScroll(30);
    TestSupport::CFilledWidget content;
    content.SetSize({180, 400});
    ASSERT_TRUE(content.CreateInWidget(&m_pane));
    m_pane.SetContent(&content, false);
    EXPECT_TRUE(m_pane.IsVerticalScrollerShown());
    EXPECT_FALSE(m_pane.IsHorizontalScrollerShown()) << "180 fits beside the vertical scroller";

    auto* view = static_cast<Native::CNativeView*>(content.GetNativeHandle());
    ASSERT_TRUE(view->GetSuperview()->IsFlipped());
    EXPECT_EQ(view->GetFrame().y, 0.0) << "the content starts at the top";
    Wheel(-2);
    EXPECT_EQ(m_pane.GetScrollPosition().y, 60);
    EXPECT_EQ(view->GetFrame().y, -60.0);
    Wheel(-100);
    EXPECT_EQ(m_pane.GetScrollPosition().y, 300) << "no further than the content's end";
    Wheel(100);
    EXPECT_EQ(m_pane.GetScrollPosition().y, 0);

    content.SetSize({180, 50});
    EXPECT_FALSE(m_pane.IsVerticalScrollerShown()) << "scrollers hide when the content fits";
    m_pane.SetContent(nullptr, false);
}

TEST_F(ScrollablePane, OwnedContentIsDeletedWhenReplacedOrWithThePane)
{
    int deleted = 0;
    TestSupport::CFunctionCommand counter([&] { ++deleted; });
    {
        CScrollablePane pane;
        auto* first = new TestSupport::CFilledWidget;
        first->GetDeletedEvent().AddListenerRef(counter);
        pane.SetContent(first, true);
        pane.SetContent(first, true);
        EXPECT_EQ(deleted, 0) << "the same content again is kept";
        auto* second = new TestSupport::CFilledWidget;
        second->GetDeletedEvent().AddListenerRef(counter);
        pane.SetContent(second, true);
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(deleted, 2);
}

// One wheel step scrolls about three lines of the default font, also over a control inside the
// content that takes no wheel steps.
TEST_F(ScrollablePane, WheelStepsOverAControlScrollThePaneByLinesOfText)
{
    ASSERT_TRUE(m_pane.CreateInWidget(&m_parent));
    m_pane.SetHasVerticalScroller(true);
    TestSupport::CFilledWidget content;
    content.SetSize({180, 400});
    ASSERT_TRUE(content.CreateInWidget(&m_pane));
    m_pane.SetContent(&content, false);
    CButton button;
    (void)button.SetPosition({10, 10});
    ASSERT_TRUE(button.CreateInWidget(&content));

    Wheel(-1, 20, 20);
    const double line = Graphics::GetDefaultFont().GetSizeIn(nullptr);
    EXPECT_GE(m_pane.GetScrollPosition().y, 2.5 * line);
    EXPECT_LE(m_pane.GetScrollPosition().y, 4.5 * line);
    button.Destroy();
    m_pane.SetContent(nullptr, false);
}

// The vertical scroll bar of a 200 x 100 pane over 400 points of content: a 25-point thumb on a
// 100-point track. A click below the thumb scrolls a page; the thumb follows a drag.
TEST_F(ScrollablePane, ScrollBarsFollowTrackClicksAndThumbDrags)
{
    ASSERT_TRUE(m_pane.CreateInWidget(&m_parent));
    m_pane.SetHasVerticalScroller(true);
    TestSupport::CFilledWidget content;
    content.SetSize({180, 400});
    ASSERT_TRUE(content.CreateInWidget(&m_pane));
    m_pane.SetContent(&content, false);

    m_window.Click(192, 80);
    EXPECT_EQ(m_pane.GetScrollPosition().y, 90) << "a page: the visible height less a little overlap";
    // The thumb now starts at 75 * 90 / 300 = 22.5.
    (void)m_window.Mouse(ENativeEventType::LeftMouseDown, 192, 30);
    (void)m_window.Mouse(ENativeEventType::LeftMouseDragged, 192, 67.5, 0);
    EXPECT_NEAR(m_pane.GetScrollPosition().y, 240, 4) << "the thumb moved 37.5 of 75 points of travel";
    (void)m_window.Mouse(ENativeEventType::LeftMouseDragged, 192, 400, 0);
    EXPECT_EQ(m_pane.GetScrollPosition().y, 300) << "no further than the content";
    (void)m_window.Mouse(ENativeEventType::LeftMouseUp, 192, 400);
    (void)m_window.Mouse(ENativeEventType::LeftMouseDragged, 192, 10, 0);
    EXPECT_EQ(m_pane.GetScrollPosition().y, 300) << "the drag ended with the release";
    m_pane.SetContent(nullptr, false);
}
