// The tab widget: the stored and the shown selection, the user's choices through the delegate,
// removal without recording, the content insets with and without a view, pages sized to the
// content area, and the focus leaving a page that is switched away.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Widgets;
using Native::ENativeEventType;

namespace {

struct Insets {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const Insets&) const = default;
};

Insets InsetsOf(CTabWidget& tabs)
{
    Insets insets;
    tabs.GetContentInsets(insets.left, insets.top, insets.right, insets.bottom);
    return insets;
}

// A 300 x 250 key window; the tab widget (200 x 200) sits at its top-left corner.
class TabWidget : public ::testing::Test {
protected:
    TabWidget()
    {
        m_parent.SetSize({300, 250});
        EXPECT_TRUE(m_parent.CreateIn(m_window.Content()));
    }
    // A press on the tab at the index (tabs start 10 points in, 6 down; the row is 24 high).
    void PressTab(int index, int count)
    {
        const double width = std::min(110.0, 177.0 / count);
        (void)m_window.Mouse(ENativeEventType::LeftMouseDown, 10 + width * index + 5, 15);
        (void)m_window.Mouse(ENativeEventType::LeftMouseUp, 10 + width * index + 5, 15);
    }
    TestSupport::CControlTestWindow m_window{300, 250};
    TestSupport::CFilledWidget m_parent;
    CTabWidget m_tabs;
    TestSupport::CFilledWidget m_pages[3];
};

} // namespace

TEST_F(TabWidget, SelectTabStoresTheIndexButShowsOnlyATabThatExists)
{
    m_tabs.SelectTab(2);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 2) << "no view: the stored index";
    ASSERT_TRUE(m_tabs.CreateInWidget(&m_parent));
    m_tabs.AddTab(&m_pages[0], "One");
    EXPECT_EQ(m_tabs.GetTabCount(), 1);
    EXPECT_TRUE(m_pages[0].IsCreated());
    EXPECT_EQ(m_pages[0].GetPosition().x, 0);
    m_tabs.SelectTab(2);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 0) << "the first tab shows, and the question stores it";

    m_tabs.AddTab(&m_pages[1], "Two");
    m_tabs.AddTab(&m_pages[2], "Three");
    m_tabs.SelectTab(2);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 2);
    auto* shown = static_cast<Native::CNativeView*>(m_pages[2].GetNativeHandle());
    auto* hidden = static_cast<Native::CNativeView*>(m_pages[0].GetNativeHandle());
    EXPECT_FALSE(shown->IsHiddenOrHasHiddenAncestor());
    EXPECT_TRUE(hidden->IsHiddenOrHasHiddenAncestor());
}

TEST_F(TabWidget, UserChoicesAreRecordedAlsoAfterRemovingAllTabs)
{
    ASSERT_TRUE(m_tabs.CreateInWidget(&m_parent));
    m_tabs.RemoveAllTabs(); // empty: the delegate stays attached
    m_tabs.AddTab(&m_pages[0], "One");
    m_tabs.AddTab(&m_pages[1], "Two");
    PressTab(1, 2);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 1);
    m_tabs.RemoveAllTabs();
    EXPECT_EQ(m_tabs.GetTabCount(), 0);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 1) << "the removal's own selection changes are not recorded";
    m_tabs.AddTab(&m_pages[0], "One");
    m_tabs.AddTab(&m_pages[1], "Two");
    PressTab(1, 2);
    PressTab(0, 2);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 0);
}

TEST_F(TabWidget, ContentInsetsWithAndWithoutAView)
{
    EXPECT_EQ(InsetsOf(m_tabs), (Insets{10, 33, 13, 22}));
    m_tabs.SetSize({260, 180});
    ASSERT_TRUE(m_tabs.CreateInWidget(&m_parent));
    EXPECT_EQ(InsetsOf(m_tabs), (Insets{10, 33, 13, 22}));
    m_tabs.AddTab(&m_pages[0], "One");
    auto* page = static_cast<Native::CNativeView*>(m_pages[0].GetNativeHandle());
    ASSERT_NE(page->GetSuperview(), nullptr);
    EXPECT_EQ(page->GetSuperview()->GetFrame().width, 260 - 10 - 13);
    EXPECT_EQ(page->GetSuperview()->GetFrame().height, 180 - 33 - 22);
}

TEST_F(TabWidget, PagesTakeTheContentAreaAndFollowItsSize)
{
    ASSERT_TRUE(m_tabs.CreateInWidget(&m_parent));
    m_pages[0].SetSize({20, 20});
    m_tabs.AddTab(&m_pages[0], "One");
    m_tabs.AddTab(&m_pages[1], "Two");
    int left = 0, top = 0, right = 0, bottom = 0;
    m_tabs.GetContentInsets(left, top, right, bottom);
    for (auto& page : {&m_pages[0], &m_pages[1]}) {
        EXPECT_EQ(page->GetSize().width, 200 - left - right);
        EXPECT_EQ(page->GetSize().height, 200 - top - bottom);
    }
    m_tabs.SetSize({280, 240});
    EXPECT_EQ(m_pages[1].GetSize().width, 280 - left - right);
    EXPECT_EQ(m_pages[1].GetSize().height, 240 - top - bottom);
}

// Keys typed after switching tabs do not edit the edit box on the page now hidden.
TEST_F(TabWidget, SwitchingTabsTakesTheFocusFromTheHiddenPage)
{
    DataModel::CCaptureText text{"abc"};
    CTextEditBoxBase box{text};
    ASSERT_TRUE(m_tabs.CreateInWidget(&m_parent));
    m_tabs.AddTab(&m_pages[0], "One");
    m_tabs.AddTab(&m_pages[1], "Two");
    box.SetPosition({10, 10});
    ASSERT_TRUE(box.CreateInWidget(&m_pages[0]));
    int left = 0, top = 0, right = 0, bottom = 0;
    m_tabs.GetContentInsets(left, top, right, bottom);
    m_window.Click(left + 15, top + 15);
    ASSERT_TRUE(box.HasFocus());
    m_tabs.SelectTab(1);
    EXPECT_FALSE(box.HasFocus());
    m_window.Type("x");
    EXPECT_STREQ(text.GetValue(), "abc");
    box.Destroy();
}
