// Key filters of a widget, forwarding targets, native default targets and touch to mouse.
#include "framework/core/events/TArgCommand.h"
#include "framework/gui/events/IMultiTouchEvent.h"
#include "framework/gui/events/IMultiTouchTarget.h"
#include "framework/gui/input/CKeyEventsManager.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"
#include "framework/gui/input/CNativeKeyboardTarget.h"
#include "framework/gui/input/CNativeMouseTarget.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/COSXKeyEvent.h"
#include "framework/gui/native/COSXMouseEvent.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk::GUI;
using Vesk::GUI::Private::CDummyEvent;

namespace {

// Passes events whose char code equals the one given at construction, so CCharFilter('a') takes
// code 97 and refuses 98. That lets a test tell which registrations a key reaches.
class CCharFilter : public IKeyEventFilter {
public:
    explicit CCharFilter(int code) : m_code(code) {}
    bool AcceptsKeyEvent(const IKeyEvent& event) override { return event.GetCharCode() == m_code; }

private:
    int m_code;
};

class CCountingListener : public Vesk::Core::TIArgCommand<const IKeyEvent&> {
public:
    void Execute(const IKeyEvent&) override { ++calls; }
    int calls = 0;
};

// A key event for one character.
struct CKey {
    // The body fills native after call and event have been constructed from it. This works because
    // the event reads native when it is asked, not when it is built.
    explicit CKey(char c)
    {
        native.type = Native::ENativeEventType::KeyDown;
        native.characters[0] = native.charactersIgnoringModifiers[0] = c;
    }
    Native::NativeEvent native;
    // Takes the address of native, a member of the same object. The members are constructed in the
    // order native, call, event, and that order has to stay.
    Private::COSXNativeNSEvent call{nullptr, "keyDown:", &native};
    Private::COSXKeyEvent event{call};
};

} // namespace

TEST(KeyEventsManager, FiltersWithoutListenersArePrunedAndAFreshProviderFollows)
{
    CKeyEventsManager manager;
    CCharFilter filterA('a');
    CKey const a('a');
    CKey const b('b');
    EXPECT_FALSE(manager.AcceptsKeyEvent(a.event)); // nothing registered: the native handling gets it

    CCountingListener listener;
    auto* provider = manager.GetEvent(&filterA);
    // Asking twice with the same filter gives the same provider, so listeners added through either
    // pointer end up in one place.
    EXPECT_EQ(manager.GetEvent(&filterA), provider);
    provider->AddListenerRef(listener);
    EXPECT_TRUE(manager.AcceptsKeyEvent(a.event));
    EXPECT_FALSE(manager.AcceptsKeyEvent(b.event));
    // Both keys are sent, but the filter accepts just the first, which leaves the count at 1
    // rather than 2.
    manager.Notify(a.event);
    manager.Notify(b.event);
    EXPECT_EQ(listener.calls, 1);

    provider->RemoveListenerRef(listener);
    EXPECT_FALSE(manager.AcceptsKeyEvent(a.event)); // pruned on the way
    // The query above dropped the filter's entry along with its provider, so the old pointer is
    // not used again and a provider is requested anew.
    auto* fresh = manager.GetEvent(&filterA);
    CCountingListener later;
    fresh->AddListenerRef(later);
    manager.Notify(a.event);
    EXPECT_EQ(later.calls, 1);
}

TEST(KeyEventsManager, ANullFilterHearsEveryKeyAndAllAcceptingFiltersAreNotified)
{
    CKeyEventsManager manager;
    CCharFilter filterA('a');
    CCountingListener everyKey;
    CCountingListener onlyA;
    // A null filter stands for no restriction. It is the reason 'b' and 'c' are accepted below,
    // since filterA refuses both.
    manager.GetEvent(nullptr)->AddListenerRef(everyKey);
    manager.GetEvent(&filterA)->AddListenerRef(onlyA);
    for (char c : std::string("abc"))
        EXPECT_TRUE(manager.AcceptsKeyEvent(CKey(c).event));
    // Four characters, two of them 'a': the unfiltered listener counts 4 and the filtered one 2.
    // For 'a' both are told, so notification does not stop at the first filter that accepts.
    for (char c : std::string("abca"))
        manager.Notify(CKey(c).event);
    EXPECT_EQ(everyKey.calls, 4);
    EXPECT_EQ(onlyA.calls, 2);
}

TEST(ForwardingTargets, WithoutATargetTheyAnswerTheNeutralValues)
{
    // Neither object is given a target to forward to, so the answers below are their own: false
    // for the questions and null for the touch target.
    CKeyboardTarget keyboard;
    CMouseTarget mouse;
    CKey const key('x');
    Native::NativeEvent native;
    Private::COSXNativeNSEvent call(nullptr, "mouseDragged:", &native);
    Private::COSXMouseEvent const drag(call, true, false, false);
    EXPECT_FALSE(keyboard.AcceptsKey(key.event));
    EXPECT_FALSE(mouse.OnMouseDrag(drag));
    EXPECT_EQ(mouse.GetMultiTouchTarget(), nullptr);
    // These calls return nothing to compare. The test asks just that they come back when there is
    // no target.
    keyboard.OnKeyDown(key.event);
    mouse.OnLeftButtonDown(drag);
    mouse.OnMouseLeave(CDummyEvent());
}

namespace {

class CRecordingProc : public IWindowProc {
public:
    // A null selector is stored as an empty string, because a std::string must not be built from a
    // null pointer.
    void DefaultProc(INativeEvent& event) override { selectors.emplace_back(event.GetSelector() ? event.GetSelector() : ""); }
    std::vector<std::string> selectors;
};

} // namespace

TEST(NativeTargets, GiveEventsBackToTheDefaultHandlingExceptTheIgnoredOnes)
{
    CRecordingProc proc;
    // Both targets share one proc, so the recorded selectors show the order of calls across
    // keyboard and mouse.
    CNativeKeyboardTarget keyboard(&proc);
    CNativeMouseTarget mouse(&proc);
    CKey const key('k');
    EXPECT_TRUE(keyboard.AcceptsKey(key.event));
    keyboard.OnKeyDown(key.event);
    Native::NativeEvent native;
    Private::COSXNativeNSEvent call(nullptr, "mouseDown:", &native);
    Private::COSXMouseEvent const click(call, true, false, false);
    mouse.OnLeftButtonDown(click);
    EXPECT_FALSE(mouse.OnMouseDrag(click));
    mouse.OnRightClick(click);
    mouse.OnMouseEnter(click);
    mouse.OnMouseMove(click);
    mouse.OnMouseLeave(click);
    // The six mouse calls carry the same "mouseDown:" event. The list therefore proves that two of
    // them were passed on, but not which two.
    EXPECT_EQ(proc.selectors, (std::vector<std::string>{"keyDown:", "mouseDown:", "mouseDown:"}));
    EXPECT_EQ(mouse.GetMultiTouchTarget(), nullptr);
}

namespace {

// A touch whose id doubles as its x coordinate, so the log of mouse events shows which finger
// caused an entry: touch 3 gives "enter3".
class CTouch : public IMultiTouchEvent {
public:
    explicit CTouch(uint64_t id) : m_id(id) {}
    INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Vesk::Core::C2DPoint GetPosition() const override { return {static_cast<int32_t>(m_id), 7}; }
    uint64_t GetTouchId() const override { return m_id; }
    bool IsModifierDown(int) const override { return false; }
    double GetPressure() const override { return 1.0; }

private:
    uint64_t m_id;
    // Mutable because GetNativeEvent is const yet hands out a non-const reference.
    mutable CDummyEvent m_dummy;
};

// Writes the mouse calls it receives into one string. The translator it inherits from CMouseTarget
// turns touches into these calls, so the string is the translation in order.
class CMouseLog : public CMouseTarget {
public:
    void OnLeftButtonDown(const IMouseEvent& e) override { Log("down", e); }
    void OnLeftButtonUp(const IMouseEvent& e) override { Log("up", e); }
    void OnLeftClick(const IMouseEvent& e) override { Log("click", e); }
    void OnMouseEnter(const IMouseEvent& e) override { Log("enter", e); }
    void OnMouseMove(const IMouseEvent& e) override { Log("move", e); }
    bool OnMouseDrag(const IMouseEvent& e) override
    {
        Log("drag", e);
        // True differs from the false of a mouse target that has nothing to forward to, so the
        // test can see this answer come back out of OnTouchMove.
        return true;
    }
    void OnMouseLeave(const IEvent&) override { log += "leave;"; }
    std::string log;

private:
    void Log(const char* what, const IMouseEvent& e)
    {
        // A "+" means button 0 reads as held during the call. Touch 1 gives "down+1;" when it
        // begins and "up1;" once it is lifted.
        log += std::string(what) + (e.IsButtonDown(0) ? "+" : "") + std::to_string(e.GetPosition().x) + ";";
    }
};

} // namespace

TEST(TouchToMouse, OnlyTheFirstFingerIsFollowedAndACancelStopsTracking)
{
    CMouseLog mouse;
    IMultiTouchTarget* touch = mouse.GetTouchToMouseTranslator();
    EXPECT_EQ(mouse.GetTouchToMouseTranslator(), touch);
    touch->OnTouchBegin(CTouch(1));
    touch->OnTouchBegin(CTouch(2)); // a second finger: nothing
    EXPECT_TRUE(touch->OnTouchMove(CTouch(2)));
    touch->OnTouchEnd(CTouch(2));
    EXPECT_TRUE(touch->OnTouchMove(CTouch(1))); // the owner's drag answer
    touch->OnTouchEnd(CTouch(1));
    // Begin yields enter and down, the move yields move and drag, and the end yields up, click and
    // leave. No entry ends in 2, although the move of touch 2 was answered with true.
    EXPECT_EQ(mouse.log, "enter1;down+1;move+1;drag+1;up1;click1;leave;");

    mouse.log.clear();
    touch->OnTouchBegin(CTouch(3));
    touch->OnTouchCancel(CTouch(4)); // another touch: nothing sent, but tracking stops
    touch->OnTouchBegin(CTouch(5));
    // Touch 5 is followed because the cancel freed the slot. Without it, 5 would be ignored as
    // touch 2 was above. Touch 3 gets neither an up nor a leave.
    EXPECT_EQ(mouse.log, "enter3;down+3;enter5;down+5;");
}
