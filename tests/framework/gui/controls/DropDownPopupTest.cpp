// The drop-down list's pop-up in a frame window of the offscreen back end: where it opens, how a
// press, drag and release or two clicks choose, and that the list, its window or its pop-up menu
// may go while the pop-up runs (from the list's own handler or from other code) without the pop-up
// touching what went or running a handler of a closed window.
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/controls/CDropDownListWidgetBase.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Widgets;
using Native::ENativeEventType;
using namespace std::chrono_literals;

namespace {

class CLoggingList : public CDropDownListWidgetBase, IDropDownListEventsHandler {
public:
    explicit CLoggingList(std::string& log) : m_log(log) {}
    ~CLoggingList() override { Destroy(); }
    IDropDownListEventsHandler* GetEventsHandler() override { return this; }
    // Runs after the selection was logged; it may destroy the list.
    std::function<void()> onChanged;

private:
    void OnBeginChange() override { m_log += "begin;"; }
    void OnSelectionChanged(int index) override
    {
        m_log += "changed(" + std::to_string(index) + ");";
        if (onChanged)
            onChanged();
    }
    void OnEndChange() override { m_log += "end;"; }
    std::string& m_log;
};

// What a test does while the pop-up runs: each step acts once its condition holds.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

// A frame window at (100, 50) on the screen with a list at (20, 30), 100 x 25, of three items, the
// second one selected.
class DropDownPopup : public ::testing::Test {
protected:
    DropDownPopup()
    {
        m_window.SetPosition({100, 50});
        m_back.SetSize({300, 200});
        m_window.SetContent(&m_back, false);
        EXPECT_TRUE(m_window.CreateNative(nullptr));
        m_window.Show(true);
        m_list = std::make_unique<CLoggingList>(log);
        (void)m_list->SetPosition({20, 30});
        m_list->SetSize({100, 25});
        EXPECT_TRUE(m_list->CreateInWidget(&m_back));
        for (const char* title : {"one", "two", "three"})
            (void)m_list->AddItem(title);
        m_list->SelectItem(1);
    }
    ~DropDownPopup() override
    {
        m_list.reset();
        m_window.SetContent(nullptr, false);
        m_window.Destroy();
        (void)m_loop.RunUntil([&] { return m_loop.GetQueuedCount() == 0; }, 10s);
    }
    [[nodiscard]] bool IsOpen() const { return m_backend.GetWindowCount() > 1; }
    [[nodiscard]] Native::CMenuPopupWindow* Popup() const
    {
        return m_list && m_list->GetNativeMenu() ? m_list->GetNativeMenu()->GetPopupWindow() : nullptr;
    }
    // A mouse event at a point of the window or of the open pop-up (top-left coordinates).
    void Mouse(ENativeEventType type, double x, double y, bool toPopup = false)
    {
        Native::CNativeWindow& window =
            toPopup ? Popup()->GetWindow() : *static_cast<Native::CNativeWindow*>(m_window.GetNativeHandle());
        Native::NativeEvent event;
        event.type = type;
        event.window = window.GetBackendWindow();
        event.locationX = x;
        event.locationY = window.GetContentView()->GetFrame().height - 1 - y;
        event.clickCount = 1;
        m_backend.PostEvent(event);
    }
    // Presses the list, then runs the steps from a timer of the loop (it fires inside the pop-up's
    // own loop) until every step ran and the pop-up is closed.
    bool PressAndRun(std::vector<Step> steps)
    {
        Mouse(ENativeEventType::LeftMouseDown, 30, 40);
        size_t next = 0;
        const auto timer = m_loop.AddTimer(
            0.001,
            [&] {
                if (next < steps.size() && steps[next].ready()) {
                    steps[next].act();
                    ++next;
                }
            },
            Native::kCommonRunLoopModes);
        const bool done = m_loop.RunUntil([&] { return next == steps.size() && !IsOpen(); }, 20s);
        m_loop.RemoveTimer(timer);
        return done;
    }
    // The pop-up's screen point at the middle of an item's row.
    void RowCentre(int index, double& x, double& y) const
    {
        Popup()->GetWindow().GetScreenOrigin(x, y);
        double top = 0.0;
        double height = 0.0;
        Popup()->GetRow(index, top, height);
        x += 20.0;
        y += top + height / 2.0;
    }

    Native::CNativeLoop& m_loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend m_backend;
    Native::CBackendWindows m_windows{m_backend, m_loop};
    CFrameWindow m_window;
    TestSupport::CFilledWidget m_back;
    std::string log;
    std::unique_ptr<CLoggingList> m_list;
};

} // namespace

// The pop-up opens below the control with the current item marked and highlighted.
TEST_F(DropDownPopup, OpensAtTheControlAndChoosesByDragAndReleaseOrByTwoClicks)
{
    struct Case {
        const char* name;
        std::function<std::vector<Step>()> steps;
        int chosen;
    };
    const auto open = [this] { return Popup() != nullptr; };
    const auto always = [] { return true; };
    const auto checkPlace = [this] {
        double x = 0.0;
        double y = 0.0;
        Popup()->GetWindow().GetScreenOrigin(x, y);
        EXPECT_EQ(x, 120.0);
        EXPECT_NEAR(y, 50.0 + 30.0 + 25.0, 1.0) << "the list opens below the control";
        EXPECT_EQ(Popup()->GetHighlighted(), 1);
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(m_list->GetNativeMenu()->GetItem(index)->checked, index == 1);
    };
    const Case cases[] = {
        {"press, drag to the third item, release",
         [&] {
             return std::vector<Step>{{open, [&] {
                                           checkPlace();
                                           double x = 0.0;
                                           double y = 0.0;
                                           RowCentre(2, x, y);
                                           Mouse(ENativeEventType::LeftMouseDragged, x - 100.0, y - 50.0);
                                           Mouse(ENativeEventType::LeftMouseUp, x - 100.0, y - 50.0);
                                       }}};
         },
         2},
        {"a click opens it and stays open, a click on the first item chooses",
         [&] {
             return std::vector<Step>{{open, [&] { Mouse(ENativeEventType::LeftMouseUp, 30, 40); }},
                                      {always, [&] {
                                           EXPECT_TRUE(IsOpen()) << "the release of the opening click chooses nothing";
                                           checkPlace();
                                           double top = 0.0;
                                           double height = 0.0;
                                           Popup()->GetRow(0, top, height);
                                           Mouse(ENativeEventType::LeftMouseDown, 20, top + 5, true);
                                           Mouse(ENativeEventType::LeftMouseUp, 20, top + 5, true);
                                       }}};
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        m_list->SelectItem(1);
        ASSERT_TRUE(PressAndRun(c.steps()));
        EXPECT_EQ(m_list->GetSelectedIndex(), c.chosen);
        EXPECT_EQ(log, "begin;changed(" + std::to_string(c.chosen) + ");end;");
    }
}

// The list may be destroyed by its own selection handler or by other code while its pop-up runs,
// and its window may close: the pop-up ends and touches nothing that went (run under ASan).
TEST_F(DropDownPopup, TheListOrItsWindowMayGoWhileThePopupRuns)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* log;
    };
    const Case cases[] = {
        {"its selection handler destroys it",
         [this] {
             m_list->onChanged = [this] { m_list.reset(); };
             double x = 0.0;
             double y = 0.0;
             RowCentre(2, x, y);
             Mouse(ENativeEventType::LeftMouseDragged, x - 100.0, y - 50.0);
             Mouse(ENativeEventType::LeftMouseUp, x - 100.0, y - 50.0);
         },
         "begin;changed(2);"},
        {"other code destroys it", [this] { m_list.reset(); }, ""},
        {"its window closes and a choice follows in the same pass",
         [this] {
             Native::CNativeMenu* menu = m_list->GetNativeMenu();
             m_window.Destroy();
             EXPECT_FALSE(menu->ChooseItem(0)) << "no handler of a closed window runs";
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        if (!m_window.IsCreated()) {
            ASSERT_TRUE(m_window.CreateNative(nullptr));
            m_window.Show(true);
        }
        if (!m_list) {
            m_list = std::make_unique<CLoggingList>(log);
            (void)m_list->SetPosition({20, 30});
            m_list->SetSize({100, 25});
            ASSERT_TRUE(m_list->CreateInWidget(&m_back));
            for (const char* title : {"one", "two", "three"})
                (void)m_list->AddItem(title);
        }
        ASSERT_TRUE(PressAndRun({{[this] { return Popup() != nullptr; }, c.act}}));
        EXPECT_EQ(log, c.log);
    }
}

// A pop-up menu over a widget closes with the widget's window and runs none of its items after.
TEST_F(DropDownPopup, APopupMenuClosesWithItsWindow)
{
    int runs = 0;
    TestSupport::CFunctionCommand count([&] { ++runs; });
    CPopupMenu menu;
    (void)menu.AddItem(new DataModel::Objects::CAction(&count, false), true, "");
    const auto timer = m_loop.AddTimer(
        0.001,
        [&] {
            if (!menu.GetNativeMenu().GetPopupWindow() || !m_window.IsCreated())
                return;
            m_window.Destroy();
            EXPECT_FALSE(menu.GetNativeMenu().ChooseItem(0));
        },
        Native::kCommonRunLoopModes);
    EXPECT_EQ(menu.PopupOverWidget(m_back, {130, 90}), -1);
    m_loop.RemoveTimer(timer);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(IsOpen());
}
