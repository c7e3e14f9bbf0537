// The order in which a light widget's mouse, touch and keyboard targets update the state, take
// the focus, call the handler and notify the listeners.
#include "framework/core/events/ICommand.h"
#include "tests/support/gui/CFakeInputManager.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using TestSupport::CFakeInputManager;
using TestSupport::CLoggingLightWidget;
using TestSupport::CTestKeyEvent;
using TestSupport::CTestMouseEvent;
using TestSupport::CTestTouchEvent;

namespace {

// Appends a fixed text on each notification, so the order of several calls can be compared as one
// string. The log is held by reference and the text by pointer, so both have to outlive the
// command; the string literals passed here do.
struct CLogCommand : Core::ICommand {
    CLogCommand(std::string& log, const char* text) : m_log(log), m_text(text) {}
    void Execute() override { m_log += m_text; }
    std::string& m_log;
    const char* m_text;
};

// The same for providers that pass an argument. The argument is ignored: what counts is that the
// call came, and when.
template <class Arg>
struct CLogArgCommand : Core::TIArgCommand<Arg> {
    CLogArgCommand(std::string& log, const char* text) : m_log(log), m_text(text) {}
    void Execute(Arg) override { m_log += m_text; }
    std::string& m_log;
    const char* m_text;
};

// A hosted widget "w" whose state, input, focus, button and double-click listeners write into
// the same log as its handler.
class LightWidgetTargets : public ::testing::Test {
protected:
    LightWidgetTargets()
    {
        // A widget outside a hosted tree cannot take the focus, so without this call the focus
        // entries of the press and touch tests would not appear.
        m_widget.SetHost(nullptr, &m_manager);
        m_widget.GetStateValue().GetValueChangedEventProvider().AddListenerRef(m_state);
        m_widget.GetInputEventProvider().AddListenerRef(m_input);
        m_widget.GetFocusChangedEvent().AddListenerRef(m_focus);
        m_widget.GetMouseButtonEvent().AddListenerRef(m_button);
        m_widget.GetMouseDoubleClickEvent().AddListenerRef(m_double);
    }
    // The listeners are declared after the widget and are destroyed before it. Taking them off
    // here keeps the widget from holding references to objects that are already gone.
    ~LightWidgetTargets() override
    {
        m_widget.GetStateValue().GetValueChangedEventProvider().RemoveListenerRef(m_state);
        m_widget.GetInputEventProvider().RemoveListenerRef(m_input);
        m_widget.GetFocusChangedEvent().RemoveListenerRef(m_focus);
        m_widget.GetMouseButtonEvent().RemoveListenerRef(m_button);
        m_widget.GetMouseDoubleClickEvent().RemoveListenerRef(m_double);
    }

    std::string m_log;
    // Declared before the widget because a hosted widget reports its own destruction to its input
    // manager, which must still exist then.
    CFakeInputManager m_manager;
    CLoggingLightWidget m_widget{m_log, "w"};
    CLogCommand m_state{m_log, "state;"};
    CLogArgCommand<const IEvent&> m_input{m_log, "input;"};
    CLogCommand m_focus{m_log, "focus;"};
    CLogArgCommand<const IMouseEvent&> m_button{m_log, "button;"};
    CLogArgCommand<const IMouseEvent&> m_double{m_log, "double;"};
};

} // namespace

TEST_F(LightWidgetTargets, PressTakesTheFocusBeforeTheHandlerAndButtonListenersRunLast)
{
    // The press changes the state and tells the input listeners before it takes the focus. Gaining
    // the focus adds its own three entries, w.gained;input;focus;, and only then does the handler
    // see the press.
    m_widget.GetMouseTarget().OnLeftButtonDown(CTestMouseEvent({1, 2}, true));
    EXPECT_EQ(m_log, "state;input;w.gained;input;focus;w.ldown@1,2;button;");
    // MouseOver outranks Focused, so the state does not show the focus the press has just taken.
    EXPECT_EQ(m_widget.GetStateValue().GetValue(), IWidgetBase::MouseOver);
    EXPECT_TRUE(m_widget.HasFocus());
}

TEST_F(LightWidgetTargets, EachMouseCallHasItsOwnOrder)
{
    struct Case {
        void (IMouseTarget::*call)(const IMouseEvent&);
        const char* log;
    };
    // The rows run in order on one widget. No row before OnMouseEnter changes the state, so that
    // one logs state;. It also tells the input listeners before the handler, while the others ask
    // the handler first. A right click reaches no button listener, although a right button release
    // does.
    const Case cases[] = {
        {&IMouseTarget::OnLeftButtonUp, "w.lup@3,4;input;button;"},
        {&IMouseTarget::OnLeftClick, "w.lclick@3,4;input;button;"},
        {&IMouseTarget::OnLeftDoubleClick, "w.ldouble@3,4;input;button;double;"},
        {&IMouseTarget::OnRightButtonUp, "w.rup@3,4;input;button;"},
        {&IMouseTarget::OnRightClick, "w.rclick@3,4;input;"},
        {&IMouseTarget::OnRightDoubleClick, "w.rdouble@3,4;input;"},
        {&IMouseTarget::OnMouseEnter, "state;input;w.enter@3,4;"},
        {&IMouseTarget::OnMouseHover, "w.hover@3,4;input;"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        (m_widget.GetMouseTarget().*c.call)(CTestMouseEvent({3, 4}));
        EXPECT_EQ(m_log, c.log);
    }
    m_log.clear();
    // Stands after the loop because it undoes the MouseOver state set by OnMouseEnter; that change
    // is what logs state; here.
    m_widget.GetMouseTarget().OnMouseLeave(CTestMouseEvent());
    EXPECT_EQ(m_log, "state;w.leave@;input;");
}

TEST_F(LightWidgetTargets, AcceptsKeyAsksHandlerThenFiltersAndAlwaysNotifies)
{
    IKeyboardTarget& keys = m_widget.GetKeyboardTarget();
    const CTestKeyEvent key('a');
    EXPECT_FALSE(keys.AcceptsKey(key));
    EXPECT_EQ(m_log, "w.accepts;input;");

    CLogArgCommand<const IKeyEvent&> filtered(m_log, "filtered;");
    // The removal at the end of the test relies on a second call with nullptr reaching the same
    // provider. The listener is a local and dies before the widget does.
    m_widget.AddKeyDownFilter(nullptr)->AddListenerRef(filtered);
    m_log.clear();
    EXPECT_TRUE(keys.AcceptsKey(key)) << "the handler refuses, the key-down filter takes it";
    EXPECT_EQ(m_log, "w.accepts;input;");
    m_log.clear();
    keys.OnKeyDown(key);
    keys.OnKeyUp(key);
    // The filter runs last, after the handler and the input listeners, and the key release passes
    // it by.
    EXPECT_EQ(m_log, "w.kdown;input;filtered;w.kup;input;");
    m_widget.AddKeyDownFilter(nullptr)->RemoveListenerRef(filtered);
}

TEST_F(LightWidgetTargets, TouchesGoToTheHandlersTouchTargetOrBecomeMouseCalls)
{
    IMouseTarget& mouse = m_widget.GetMouseTarget();
    IMultiTouchTarget* translator = mouse.GetMultiTouchTarget();
    ASSERT_NE(translator, nullptr);
    // The cast goes from the mouse interface to the touch interface of the same object, so the
    // comparison tells whether the mouse target returned itself or a separate object.
    EXPECT_NE(translator, dynamic_cast<IMultiTouchTarget*>(&mouse)) << "no touch handler: the translator";

    // The choice is made anew at each GetMultiTouchTarget call, so a handler may start to take
    // touches at any time.
    m_widget.handler.touch = true;
    IMultiTouchTarget* touch = mouse.GetMultiTouchTarget();
    ASSERT_EQ(touch, dynamic_cast<IMultiTouchTarget*>(&mouse));
    // Unlike a mouse press, a touch tells the input listeners about itself only after the handler
    // has seen it.
    touch->OnTouchBegin(CTestTouchEvent(7, {2, 3}));
    EXPECT_EQ(m_log, "state;w.gained;input;focus;w.tbegin@2,3;input;");
    m_log.clear();
    EXPECT_TRUE(touch->OnTouchMove(CTestTouchEvent(7, {4, 3})));
    touch->OnTouchEnd(CTestTouchEvent(7, {4, 3}));
    EXPECT_EQ(m_log, "w.tmove@4,3;input;w.tend@4,3;input;state;");
    EXPECT_EQ(m_widget.GetStateValue().GetValue(), IWidgetBase::Focused);
}
