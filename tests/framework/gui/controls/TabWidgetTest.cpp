// The tab widget: the stored and the shown selection, the user's choices through the delegate,
// removal without recording, the content insets with and without a view, pages sized to the
// content area, the focus leaving a page that is switched away, and labels that are shown whole
// where the row has room, else shortened with the whole label in the tab's tooltip.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    // A press inside the tab at the index (its left end; the row is 24 high).
    void PressTab(int index)
    {
        const CTabWidget::STabBox box = m_tabs.GetTabBox(index);
        ASSERT_GT(box.width, 0.0);
        (void)m_window.Mouse(ENativeEventType::LeftMouseDown, box.x + 5, box.y + 9);
        (void)m_window.Mouse(ENativeEventType::LeftMouseUp, box.x + 5, box.y + 9);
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
    PressTab(1);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 1);
    m_tabs.RemoveAllTabs();
    EXPECT_EQ(m_tabs.GetTabCount(), 0);
    EXPECT_EQ(m_tabs.GetSelectedTab(), 1) << "the removal's own selection changes are not recorded";
    m_tabs.AddTab(&m_pages[0], "One");
    m_tabs.AddTab(&m_pages[1], "Two");
    PressTab(1);
    PressTab(0);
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

// The tab widget is 200 wide: its row (177) holds three short labels whole, side by side; two long
// ones and a short one do not fit, and the long ones share the room the short one leaves.
TEST_F(TabWidget, LabelsShowWholeWhereTheRowHasRoomElseShortenedWithTheirTooltip)
{
    ASSERT_TRUE(m_tabs.CreateInWidget(&m_parent));
    struct Case {
        std::vector<std::string> labels;
        std::vector<bool> whole;
    };
    const Case cases[] = {
        {{"One", "Two", "Three"}, {true, true, true}},
        {{"Control Input", "In", "Control Output"}, {false, true, false}},
    };
    auto* view = static_cast<Native::CNativeView*>(m_tabs.GetNativeHandle());
    ASSERT_NE(view, nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.labels.front());
        m_tabs.RemoveAllTabs();
        for (size_t i = 0; i < test.labels.size(); ++i)
            m_tabs.AddTab(&m_pages[i], test.labels[i].c_str());
        double right = 10.0;
        for (int i = 0; i < m_tabs.GetTabCount(); ++i) {
            const std::string& label = test.labels[static_cast<size_t>(i)];
            const CTabWidget::STabBox box = m_tabs.GetTabBox(i);
            EXPECT_DOUBLE_EQ(box.x, right) << label << ": the tabs stand side by side";
            right = box.x + box.width;
            const std::string shown = m_tabs.GetShownTabLabel(i);
            const double y = view->IsFlipped() ? box.y + 9 : view->GetFrame().height - box.y - 9;
            const char* tip = view->ToolTipAt(box.x + box.width / 2, y);
            if (test.whole[static_cast<size_t>(i)]) {
                EXPECT_EQ(shown, label);
                EXPECT_EQ(tip, nullptr) << label << ": a whole label needs no tooltip";
            } else {
                EXPECT_NE(shown, label);
                EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
                EXPECT_EQ(label.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown << ": the label's start";
                ASSERT_NE(tip, nullptr) << label;
                EXPECT_STREQ(tip, label.c_str());
            }
        }
        EXPECT_LE(right, 10.0 + 177.0 + 0.001) << "the row holds every tab";
    }
}
