// Tooltips shown by the back end connection: the text of the area under a resting pointer shows
// in a window of its own near the pointer once the wait ends (a fake timer ends it), and leaving,
// a click, a wheel step or a key hides it; moving within the area keeps it.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/CToolTipPresenter.h"
#include "framework/gui/native/PopupPlacement.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/gui/CFilledWidget.h"
#include <chrono>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

// A frame window at (100, 50) of 300 x 200 with a widget at (20, 30), 100 x 40, that has the
// tooltip "Gain".
class ToolTipPresenter : public ::testing::Test {
protected:
    ToolTipPresenter()
    {
        m_windows.GetToolTips().SetTimerProvider(&m_timers);
        m_window.SetPosition({100, 50});
        m_back.SetSize({300, 200});
        m_window.SetContent(&m_back, false);
        EXPECT_TRUE(m_window.CreateNative(nullptr));
        m_window.Show(true);
        (void)m_knob.SetPosition({20, 30});
        m_knob.SetSize({100, 40});
        EXPECT_TRUE(m_knob.CreateInWidget(&m_back));
        EXPECT_TRUE(m_tooltip.CreateInWidget(&m_knob));
    }
    ~ToolTipPresenter() override
    {
        m_tooltip.Destroy();
        m_knob.Destroy();
        m_window.SetContent(nullptr, false);
        m_window.Destroy();
        (void)m_loop.RunUntil([&] { return m_loop.GetQueuedCount() == 0; }, 10s);
    }
    CToolTipPresenter& ToolTips() { return m_windows.GetToolTips(); }
    // An event at a point of the window (top-left coordinates), handled at once.
    void Send(ENativeEventType type, double x, double y, const char* characters = "")
    {
        NativeEvent event;
        event.type = type;
        event.window = static_cast<CNativeWindow*>(m_window.GetNativeHandle())->GetBackendWindow();
        event.locationX = x;
        event.locationY = 200 - 1 - y;
        event.clickCount = 1;
        std::snprintf(event.characters, sizeof event.characters, "%s", characters);
        m_backend.PostEvent(event);
        (void)m_loop.RunOnce(0ms);
    }
    // Rests the pointer at the point until the wait ends.
    void Rest(double x, double y)
    {
        Send(ENativeEventType::MouseMoved, x, y);
        m_timers.Tick();
    }

    CNativeLoop& m_loop = CNativeLoop::Main();
    COffscreenBackend m_backend;
    CBackendWindows m_windows{m_backend, m_loop};
    TestSupport::CFakeTimerProvider m_timers;
    CFrameWindow m_window;
    TestSupport::CFilledWidget m_back;
    TestSupport::CFilledWidget m_knob;
    DataModel::CCaptureText m_text{"Gain"};
    Widgets::CTooltipBase m_tooltip{&m_text, false, false};
};

} // namespace

TEST_F(ToolTipPresenter, ShowsTheAreasTextNearTheRestingPointer)
{
    Send(ENativeEventType::MouseMoved, 30, 40);
    EXPECT_FALSE(ToolTips().IsShown()) << "not before the pointer has rested";
    EXPECT_EQ(m_timers.GetTimerCount(), 1);
    Send(ENativeEventType::MouseMoved, 32, 41);
    EXPECT_EQ(m_timers.GetTimerCount(), 1) << "a move restarts the one wait";
    m_timers.Tick();
    ASSERT_TRUE(ToolTips().IsShown());
    EXPECT_EQ(ToolTips().GetText(), "Gain");
    double x = 0.0;
    double y = 0.0;
    ToolTips().GetToolTipWindow()->GetScreenOrigin(x, y);
    EXPECT_GT(x, 100.0 + 32.0);
    EXPECT_GT(y, 50.0 + 41.0);
    EXPECT_LT(x, 100.0 + 32.0 + 30.0);
    EXPECT_LT(y, 50.0 + 41.0 + 30.0);
    EXPECT_EQ(m_backend.GetWindowCount(), 2u);
    EXPECT_TRUE(m_backend.IsWindowUndecorated(m_backend.GetNewestWindow()));

    Send(ENativeEventType::MouseMoved, 60, 50);
    EXPECT_TRUE(ToolTips().IsShown()) << "moving within the area keeps it";
    m_text.SetValue("Gain 3 dB");
    Send(ENativeEventType::MouseMoved, 200, 150);
    EXPECT_FALSE(ToolTips().IsShown()) << "out of the area";
    EXPECT_EQ(m_backend.GetWindowCount(), 1u);
    m_timers.Tick();
    EXPECT_FALSE(ToolTips().IsShown()) << "no area where the pointer rests";
    Rest(30, 40);
    EXPECT_EQ(ToolTips().GetText(), "Gain 3 dB") << "the text is read when it shows";
}

TEST_F(ToolTipPresenter, LeavingClickingScrollingOrTypingHidesIt)
{
    struct Case {
        const char* name;
        ENativeEventType type;
        const char* characters;
    };
    const Case cases[] = {
        {"leaving the window", ENativeEventType::MouseExited, ""},
        {"a click", ENativeEventType::LeftMouseDown, ""},
        {"a right click", ENativeEventType::RightMouseDown, ""},
        {"a wheel step", ENativeEventType::ScrollWheel, ""},
        {"a key", ENativeEventType::KeyDown, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rest(30, 40);
        ASSERT_TRUE(ToolTips().IsShown());
        Send(c.type, 30, 40, c.characters);
        EXPECT_FALSE(ToolTips().IsShown());
        EXPECT_EQ(m_backend.GetWindowCount(), 1u);
        m_timers.Tick();
        EXPECT_FALSE(ToolTips().IsShown()) << "it comes back only after the pointer moves and rests again";
        Send(ENativeEventType::LeftMouseUp, 30, 40);
    }
}

// A text of several lines shows as as many lines (not one line with a sign for each break), and
// the tip stays on the screen by the screen's right and lower edges.
TEST_F(ToolTipPresenter, TheTextsLinesShowAsLinesAndTheTipStaysOnTheScreen)
{
    auto shownSize = [&] { return ToolTips().GetToolTipWindow()->GetContentView()->GetFrame(); };
    Rest(30, 40);
    ASSERT_TRUE(ToolTips().IsShown());
    const double oneLine = shownSize().height;
    Send(ENativeEventType::MouseMoved, 200, 150);
    m_text.SetValue("Gain\nDrag up or down to change it.\nDouble-click to type a value.");
    Rest(30, 40);
    ASSERT_TRUE(ToolTips().IsShown());
    EXPECT_GE(shownSize().height, 2.0 * oneLine) << "three lines";
    Send(ENativeEventType::MouseMoved, 200, 150);

    const NativeSize screen = GetScreenSize();
    static_cast<CNativeWindow*>(m_window.GetNativeHandle())->SetScreenOrigin(screen.width - 60.0, screen.height - 60.0);
    m_text.SetValue("A tooltip whose one line is a good deal wider than what is left of the screen on the right");
    Rest(30, 40);
    ASSERT_TRUE(ToolTips().IsShown());
    double x = 0.0;
    double y = 0.0;
    ToolTips().GetToolTipWindow()->GetScreenOrigin(x, y);
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x + shownSize().width, screen.width) << "off the screen on the right";
    EXPECT_LE(y + shownSize().height, screen.height) << "off the screen below";
}
