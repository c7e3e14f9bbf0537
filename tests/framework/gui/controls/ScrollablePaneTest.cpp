// The scroll pane: its content lies in a clip view from the top-left corner, scroll bars show only
// while the content is larger, wheel steps scroll by the line amounts within the content, and
// owned content is deleted when replaced.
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
    void Wheel(int steps)
    {
        Native::NativeEvent event;
        event.type = ENativeEventType::ScrollWheel;
        event.locationX = 50;
        event.locationY = 150;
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
