// Events a window routes to its widgets: click counts, clicks that need their own press, modifier
// order, pass-through where a widget does not take the mouse, and enter/leave with covered views.
#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::ENativeEventType;
using Native::NativeEvent;

namespace {

// A widget whose targets write what they hear into a log, its listeners too.
class CLoggingWidget : public TestSupport::CFilledWidget, IMouseTarget, IKeyboardTarget {
public:
    explicit CLoggingWidget(std::string name) : m_name(std::move(name))
    {
        GetMouseButtonEvent().AddListenerRef(m_buttonListener);
        GetMouseDoubleClickEvent().AddListenerRef(m_doubleListener);
    }
    ~CLoggingWidget() override
    {
        // The listeners are members of this class, while the events come from the base class and
        // outlive them during destruction. Without the removal the events would hold references to
        // dead listeners.
        GetMouseButtonEvent().RemoveListenerRef(m_buttonListener);
        GetMouseDoubleClickEvent().RemoveListenerRef(m_doubleListener);
    }
    IMouseTarget* GetMouseTarget() override { return this; }
    IKeyboardTarget* GetKeyboardTarget() override { return this; }
    std::string log;

private:
    struct CListener : Core::TIArgCommand<const IMouseEvent&> {
        // Keeps a reference to the widget's own log, so targets and listeners write into one
        // string and the tests can check their order: "a.ldown;button;" means the target heard the
        // press before the listener.
        CListener(std::string& log, const char* text) : m_log(log), m_text(text) {}
        void Execute(const IMouseEvent&) override { m_log += m_text; }
        std::string& m_log;
        const char* m_text;
    };
    // Widget "a" with "ldown" writes "a.ldown;". Listener entries carry no widget name.
    void Log(const char* what) { log += m_name + "." + what + ";"; }
    void OnLeftButtonDown(const IMouseEvent&) override { Log("ldown"); }
    void OnLeftButtonUp(const IMouseEvent&) override { Log("lup"); }
    void OnLeftClick(const IMouseEvent&) override { Log("lclick"); }
    void OnLeftDoubleClick(const IMouseEvent&) override { Log("ldouble"); }
    void OnRightButtonDown(const IMouseEvent&) override { Log("rdown"); }
    void OnRightButtonUp(const IMouseEvent&) override { Log("rup"); }
    void OnRightClick(const IMouseEvent&) override { Log("rclick"); }
    void OnRightDoubleClick(const IMouseEvent&) override { Log("rdouble"); }
    void OnMouseEnter(const IMouseEvent&) override { Log("enter"); }
    void OnMouseMove(const IMouseEvent&) override {}
    void OnMouseHover(const IMouseEvent&) override {}
    void OnMouseLeave(const IEvent&) override { Log("leave"); }
    // Answers true without logging, so a drag between a press and a release leaves no trace in the
    // expected logs.
    bool OnMouseDrag(const IMouseEvent&) override { return true; }
    void OnMouseWheel(const IMouseWheelEvent&) override { Log("wheel"); }
    IMultiTouchTarget* GetMultiTouchTarget() override { return nullptr; }
    // The number is the virtual key, not the character. The temporary string lives until the end
    // of the full expression, so its c_str() is valid throughout the call to Log.
    void OnKeyDown(const IKeyEvent& event) override { Log(("kdown" + std::to_string(event.GetVirtualKey())).c_str()); }
    void OnKeyUp(const IKeyEvent& event) override { Log(("kup" + std::to_string(event.GetVirtualKey())).c_str()); }
    void OnKeyChar(const IKeyEvent&) override {}
    bool AcceptsKey(const IKeyEvent&) override { return true; }
    void OnFocusGained(const IEvent&) override {}
    void OnFocusLost(const IEvent&) override {}

    std::string m_name;
    CListener m_buttonListener{log, "button;"};
    CListener m_doubleListener{log, "double;"};
};

// A 200 x 100 window: widget "a" at {10, 10} 80 x 40, widget "b" at {60, 20} 80 x 40 above it.
class WidgetDispatch : public ::testing::Test {
protected:
    WidgetDispatch() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 200, 100});
        m_a.SetPosition({10, 10});
        m_a.SetSize({80, 40});
        m_b.SetPosition({60, 20});
        m_b.SetSize({80, 40});
        EXPECT_TRUE(m_a.CreateIn(m_content));
        // Created after "a", so it lies on top. The two overlap from x 60 to 90 and y 20 to 50;
        // the point (70, 30) used below is in both, while (20, 20) is in "a" alone.
        EXPECT_TRUE(m_b.CreateIn(m_content));
    }
    // An event at a point of the window in top-left coordinates.
    void Send(ENativeEventType type, int x, int y, int clicks = 1, uint32_t flags = 0)
    {
        NativeEvent event;
        event.type = type;
        event.locationX = x;
        // Event locations count upwards from the bottom of the 100-high window, so row 20 from the
        // top becomes 79.
        event.locationY = 99 - y;
        event.clickCount = clicks;
        event.modifierFlags = flags;
        (void)m_window.SendEvent(event);
    }

    // The order of these members matters: the window is built on the content view, and the
    // widgets, declared last, are destroyed while both still exist.
    Native::CNativeView m_content;
    Native::CNativeWindow m_window;
    CLoggingWidget m_a{"a"};
    CLoggingWidget m_b{"b"};
};

TEST_F(WidgetDispatch, ClickCountsDecideWhatTheTargetHears)
{
    struct Case {
        std::vector<std::pair<ENativeEventType, int>> events; // type, click count
        const char* log;
    };
    // A count of 0 is silent, 2 gives a double click in place of the down, and 3 is a plain down
    // again. A release that completes a click calls the target twice, for the up and the click,
    // but the button listener once.
    const Case cases[] = {
        {{{ENativeEventType::LeftMouseDown, 0}}, ""},
        {{{ENativeEventType::LeftMouseDown, 2}}, "a.ldouble;button;double;"},
        {{{ENativeEventType::LeftMouseDown, 3}}, "a.ldown;button;"},
        {{{ENativeEventType::LeftMouseDown, 1}, {ENativeEventType::LeftMouseUp, 1}}, "a.ldown;button;a.lup;a.lclick;button;"},
        {{{ENativeEventType::RightMouseDown, 1}, {ENativeEventType::RightMouseUp, 1}}, "a.rdown;button;a.rup;a.rclick;button;"},
    };
    for (const Case& c : cases) {
        m_a.log.clear();
        // Several cases press without releasing; the reset keeps a held button from leaking into
        // the next case.
        m_a.ResetMouseButtons();
        for (auto [type, clicks] : c.events)
            Send(type, 20, 20, clicks);
        EXPECT_EQ(m_a.log, c.log);
    }
    // A down with no click count still holds the button; the capture needs the pointer tracked too.
    m_a.ResetMouseButtons();
    Send(ENativeEventType::LeftMouseDown, 20, 20, 0);
    EXPECT_FALSE(m_a.HasMouseCapture());
    Send(ENativeEventType::MouseMoved, 20, 20, 0);
    EXPECT_TRUE(m_a.HasMouseCapture());
    // The point (5, 95) is outside "a", which spans x 10 to 90 and y 10 to 50, so only the capture
    // ties the widget to the pointer here.
    Send(ENativeEventType::LeftMouseDragged, 5, 95, 0);
    EXPECT_TRUE(m_a.HasMouseCapture()) << "the capture survives leaving while the button is held";
    Send(ENativeEventType::LeftMouseUp, 5, 95, 1);
    EXPECT_FALSE(m_a.HasMouseCapture());
}

TEST_F(WidgetDispatch, AnUpWithoutItsOwnDownIsNoClick)
{
    NativeEvent up;
    up.type = ENativeEventType::LeftMouseUp;
    up.clickCount = 1;
    // This event goes straight to the widget, past the window's routing, so the view is filled in
    // by hand. The click count of 1 alone must not make a click: the widget has seen no press.
    up.view = static_cast<Native::CNativeView*>(m_a.GetNativeHandle());
    (void)m_a.DispatchNativeEvent(up);
    EXPECT_EQ(m_a.log, "a.lup;button;");
}

TEST_F(WidgetDispatch, ModifiersChangeInTheirOrder)
{
    m_a.SetFocus(true);
    ASSERT_TRUE(m_a.HasFocus());
    using namespace Native::ModifierFlags;
    // The flags give the full set of modifiers held, and key events come from the difference to
    // the previous set. The next event lacks both of these, so their releases are reported first
    // and the two new presses after them, each pair in a fixed order.
    Send(ENativeEventType::FlagsChanged, 0, 0, 0, kShift | kOption);
    Send(ENativeEventType::FlagsChanged, 0, 0, 0, kCommand | kControl);
    EXPECT_EQ(m_a.log, "a.kdown6;a.kdown5;a.kup6;a.kup5;a.kdown8;a.kdown7;");
}

TEST_F(WidgetDispatch, ReturnAlsoGivesALineFeedToTargetAndListeners)
{
    struct CKeyListener : Core::TIArgCommand<const IKeyEvent&> {
        void Execute(const IKeyEvent& event) override { log += std::to_string(event.GetCharCode()) + ";"; }
        std::string log;
    } listener;
    // The filter is null, and this listener hears all the keys sent below. The removal at the end
    // asks for the event with the same argument; it is needed because the listener is a local that
    // dies before the widget.
    m_a.AddKeyDownFilter(nullptr)->AddListenerRef(listener);
    m_a.SetFocus(true);
    ASSERT_TRUE(m_a.HasFocus());
    // Targets log virtual keys, listeners character codes. Return is heard twice, as 13 and then
    // as 10 with key 0. Tab is also heard twice, but with code 9 both times, and a plain letter is
    // heard once.
    const struct {
        const char* text;
        const char* target;
        const char* listeners;
    } cases[] = {{"\r", "a.kdown1;a.kdown0;", "13;10;"}, {"\t", "a.kdown3;a.kdown0;", "9;9;"}, {"a", "a.kdown0;", "97;"}};
    for (const auto& c : cases) {
        m_a.log.clear();
        listener.log.clear();
        NativeEvent event;
        event.type = ENativeEventType::KeyDown;
        event.characters[0] = event.charactersIgnoringModifiers[0] = c.text[0];
        (void)m_window.SendEvent(event);
        EXPECT_EQ(m_a.log, c.target) << c.text;
        EXPECT_EQ(listener.log, c.listeners) << c.text;
    }
    m_a.AddKeyDownFilter(nullptr)->RemoveListenerRef(listener);
}

TEST_F(WidgetDispatch, AWidgetWithoutTargetsPassesClicksToItsParentOnce)
{
    TestSupport::CFilledWidget inner;
    // The parent starts at (10, 10), so this widget covers the window from (15, 15) to (35, 35)
    // and the press at (20, 20) lands on it.
    inner.SetPosition({5, 5});
    inner.SetSize({20, 20});
    ASSERT_TRUE(inner.CreateInWidget(&m_a));
    struct CPoints : Core::TIArgCommand<const Core::C2DPoint&> {
        void Execute(const Core::C2DPoint& point) override
        {
            heard += std::to_string(point.x) + "," + std::to_string(point.y) + ";";
        }
        std::string heard;
    } points;
    inner.GetMouseMoveEvent().AddListenerRef(points);
    Send(ENativeEventType::LeftMouseDown, 20, 20);
    // In the inner widget's coordinates this is (21 - 15, 22 - 15), the "6,7;" expected below. The
    // press and the release add no move, so it is the only entry.
    Send(ENativeEventType::LeftMouseDragged, 21, 22);
    Send(ENativeEventType::LeftMouseUp, 20, 20);
    // Each entry appears once: the inner widget has no target, and its parent must not hear the
    // same event both passed on and directly.
    EXPECT_EQ(m_a.log, "a.ldown;button;a.lup;a.lclick;button;");
    // After passing the drag on, the inner widget still reads the point in its own coordinates.
    EXPECT_EQ(points.heard, "6,7;");
    // The listener is declared after the inner widget and so is destroyed before it; it has to be
    // detached first.
    inner.GetMouseMoveEvent().RemoveListenerRef(points);
}

TEST_F(WidgetDispatch, ClicksPassThroughWhereAWidgetDoesNotTakeTheMouse)
{
    Send(ENativeEventType::LeftMouseDown, 70, 30);
    EXPECT_EQ(m_b.log, "b.ldown;button;");
    EXPECT_EQ(m_a.log, "");
    m_b.SetMouseSensitive(false);
    m_b.log.clear();
    // The same point as before, now with "b" not taking the mouse: the press falls through to "a"
    // underneath, and the listeners of "b" stay silent as well.
    Send(ENativeEventType::LeftMouseDown, 70, 30);
    EXPECT_EQ(m_b.log, "");
    EXPECT_EQ(m_a.log, "a.ldown;button;");
}

TEST_F(WidgetDispatch, EnterAndLeaveHonourCoveringViews)
{
    Send(ENativeEventType::MouseMoved, 20, 20); // a only
    EXPECT_EQ(m_a.log, "a.enter;");
    // The pointer is still within the bounds of "a", so the leave comes from being covered and not
    // from the rectangle alone.
    Send(ENativeEventType::MouseMoved, 70, 30); // b covers a here
    EXPECT_EQ(m_a.log, "a.enter;a.leave;");
    EXPECT_EQ(m_b.log, "b.enter;");
    EXPECT_FALSE(m_a.IsMouseOver());
    Send(ENativeEventType::MouseMoved, 180, 90); // outside both
    EXPECT_EQ(m_b.log, "b.enter;b.leave;");
    // Unchanged since the second move: "a" was already left, so moving out of its bounds must not
    // report a second leave.
    EXPECT_EQ(m_a.log, "a.enter;a.leave;");
}

} // namespace
