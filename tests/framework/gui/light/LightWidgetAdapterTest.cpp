// A tree of light widgets hosted by an adapter in an offscreen window: the routing of clicks,
// drags, moves, wheel and keys to the right light widget, focus through the native view, drop
// types and drop routing, and no reference left to widgets that leave the tree or are deleted.
#include "framework/core/system/CClipboard.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CLightWidgetAdapterDragSource.h"
#include "framework/gui/light/CLightWidgetAdapterDropTarget.h"
#include "framework/gui/light/LightWidgetSearch.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/gui/CFakeDragSource.h"
#include "tests/support/gui/CFakeDropTarget.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::ENativeEventType;
using TestSupport::CFakeDropTarget;
using TestSupport::CLoggingLightWidget;
using TestSupport::CTestLightWidget;
using TestSupport::CTestMouseEvent;

namespace {

// A 200 x 100 window: a plain widget filling it, and over it the adapter with a mouse-insensitive
// root holding "a" at {10, 10} and "b" at {50, 10}, both 40 x 30, side by side.
class LightWidgetAdapter : public ::testing::Test {
protected:
    // The window is built around m_content, so m_content has to be declared ahead of it among the
    // members.
    LightWidgetAdapter() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 200, 100});
        m_below.SetSize({200, 100});
        EXPECT_TRUE(m_below.CreateIn(m_content));
        // With an insensitive root, a point outside "a" and "b" finds no light widget, which lets
        // the pass-through test reach m_below.
        m_root.SetMouseSensitive(false);
        (void)m_a.SetPosition({10, 10});
        (void)m_b.SetPosition({50, 10});
        // The 0 lends the child to the root; a 1, as some tests pass for widgets made with new,
        // hands over ownership. These two are fixture members and must not be deleted by the tree.
        m_root.AddChild(&m_a, 0, nullptr);
        m_root.AddChild(&m_b, 0, nullptr);
        m_adapter = std::make_unique<CLightWidgetAdapter>(&m_root, 0);
        EXPECT_TRUE(m_adapter->CreateNativeView(&m_content));
        m_window.MakeKeyWindow();
    }
    // The adapter goes first, while the root and both children still exist. The children are then
    // detached before their own destructors run, so the root keeps no pointer to a destroyed
    // member.
    ~LightWidgetAdapter() override
    {
        m_adapter.reset();
        m_root.RemoveAllChildren();
    }
    // An event at a point of the window in top-left coordinates.
    void Send(ENativeEventType type, int x, int y, int clicks = 1)
    {
        Native::NativeEvent event;
        event.type = type;
        event.locationX = x;
        // Native locations count y from the bottom: in the 100 high window row 20 becomes 79 and
        // row 99 becomes 0.
        event.locationY = 99 - y;
        event.clickCount = clicks;
        (void)m_window.SendEvent(event);
    }
    // Reads the window's backing store, so the window must have been displayed before; a null
    // backing is not handled here. The mask drops the top byte, which lets results compare as
    // plain 0xRRGGBB values.
    [[nodiscard]] uint32_t Pixel(int x, int y) const
    {
        const Graphics::CBitmapContext* backing = m_window.GetBacking();
        // The row is found in bytes, since a bitmap row may be longer than its visible pixels; the
        // cast to 32-bit pixels comes after that.
        const auto* row = backing->GetData() + static_cast<size_t>(y) * backing->GetBytesPerRow();
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    // Returns the log and empties it, so each expectation sees just what happened since the
    // previous call.
    [[nodiscard]] std::string TakeLog() { return std::exchange(m_log, std::string()); }

    Native::CNativeView m_content;
    Native::CNativeWindow m_window;
    // The logging widgets write into this string for as long as they live, so it is declared
    // before them and destroyed after them.
    std::string m_log;
    TestSupport::CFilledWidget m_below;
    CTestLightWidget m_root{{200, 100}};
    CLoggingLightWidget m_a{m_log, "a", {40, 30}};
    CLoggingLightWidget m_b{m_log, "b", {40, 30}};
    std::unique_ptr<CLightWidgetAdapter> m_adapter;
};

// Counts button events that reach the widget it listens to. It is attached by reference and must
// be removed before it goes out of scope.
struct CCounter : Core::TIArgCommand<const IMouseEvent&> {
    void Execute(const IMouseEvent&) override { ++calls; }
    int calls = 0;
};

} // namespace

// The window shows the tree, and a moved widget is repainted at its new place.
TEST_F(LightWidgetAdapter, TheTreeIsPaintedAndRepaintedWhereItChanged)
{
    m_a.Fill().color = {255, 0, 0};
    m_b.Fill().color = {0, 0, 255};
    (void)m_window.DisplayIfNeeded();
    ASSERT_NE(m_window.GetBacking(), nullptr);
    EXPECT_EQ(Pixel(20, 20), 0xFF0000U);
    EXPECT_EQ(Pixel(60, 20), 0x0000FFU);
    // Neither light widget covers this point, so neither colour may show here.
    EXPECT_EQ(Pixel(150, 80), 0xFFFFFFU);
    // A move has to repaint two places: the one left behind, where red must vanish at {20, 20},
    // and the new one, where it must appear at {20, 70}.
    m_a.Move({0, 50});
    const Native::NativeRect damaged = m_window.DisplayIfNeeded();
    EXPECT_GT(damaged.width, 0.0);
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFU);
    EXPECT_EQ(Pixel(20, 70), 0xFF0000U);
}

TEST_F(LightWidgetAdapter, ClicksWhereNoLightWidgetTakesTheMousePassThrough)
{
    CCounter below;
    m_below.GetMouseButtonEvent().AddListenerRef(below);
    // {150, 80} lies right of "b", which ends at x = 90, and below both widgets, so the press
    // belongs to the plain widget underneath.
    Send(ENativeEventType::LeftMouseDown, 150, 80);
    EXPECT_EQ(below.calls, 1);
    EXPECT_EQ(TakeLog(), "");
    Send(ENativeEventType::LeftMouseDown, 20, 20);
    // Still 1: a press taken by a light widget does not also reach the widget below. The focus is
    // gained before the press is told, and {20, 20} becomes 10,10 by subtracting the position of
    // "a".
    EXPECT_EQ(below.calls, 1);
    EXPECT_EQ(TakeLog(), "a.gained;a.ldown@10,10;");
    // The counter is a local while m_below lives on until the fixture ends, so the listener must
    // not stay registered.
    m_below.GetMouseButtonEvent().RemoveListenerRef(below);
}

TEST_F(LightWidgetAdapter, PointsOnAChildsLeftOrTopEdgeBelongToTheParent)
{
    // x = 50 is both the right end of "a" (10 + 40) and the left edge of "b", and neither takes
    // it. The first column that hits "b" is 51.
    EXPECT_EQ(FindMouseTarget(m_root, {50, 20}), nullptr);
    EXPECT_EQ(FindMouseTarget(m_root, {51, 20}), &m_b);
    EXPECT_EQ(FindMouseTarget(m_root, {20, 10}), nullptr);
    m_b.SetSize({60, 30});
    // "b" now reaches from 50 to 110; at its old width of 40 it ended at 90 and would have missed
    // 105.
    EXPECT_EQ(FindMouseTarget(m_root, {105, 20}), &m_b) << "a resized widget is searched at its new size";
    m_b.Show(false);
    EXPECT_EQ(FindMouseTarget(m_root, {60, 20}), nullptr);
    m_root.SetMouseSensitive(true);
    // The same point that found nothing above now finds the root, because the root takes the mouse
    // itself once it is sensitive.
    EXPECT_EQ(FindMouseTarget(m_root, {50, 20}), &m_root);
    m_a.Enable(false);
    EXPECT_EQ(FindMouseTarget(m_root, {20, 20}), &m_root) << "a disabled widget falls through";
}

// The widget pressed keeps the mouse: it hears one leave, moves while outside, the release and
// the click; the widget under the release hears nothing.
TEST_F(LightWidgetAdapter, CaptureKeepsTheMouseUntilRelease)
{
    m_a.handler.logMoves = true;
    Send(ENativeEventType::MouseMoved, 20, 20);
    Send(ENativeEventType::LeftMouseDown, 20, 20);
    EXPECT_EQ(TakeLog(), "a.enter@10,10;a.move@10,10;a.gained;a.ldown@10,10;");
    Send(ENativeEventType::LeftMouseDragged, 60, 20);
    Send(ENativeEventType::LeftMouseDragged, 70, 20);
    // Both drags lie over "b" but go to "a", in its own coordinates: 60 - 10 = 50, which is beyond
    // its width of 40. The second drag brings no second leave.
    EXPECT_EQ(TakeLog(), "a.leave@;a.move@50,10;a.drag@50,10;a.move@60,10;a.drag@60,10;");
    Send(ENativeEventType::LeftMouseUp, 70, 20);
    EXPECT_EQ(TakeLog(), "a.lup@60,10;a.lclick@60,10;");
    // The release ends the capture, so later events follow the pointer again.
    EXPECT_EQ(m_adapter->GetInputManager().GetCapture(), nullptr);
}

TEST_F(LightWidgetAdapter, ReleaseWithoutPressReachesTheWidgetButMakesNoClick)
{
    // Called on the target directly, with no press before it. The release goes to the widget under
    // the pointer, 60 - 50 = 10, but a click also needs the press on that widget.
    m_adapter->GetMouseTarget()->OnLeftButtonUp(CTestMouseEvent({60, 20}));
    EXPECT_EQ(TakeLog(), "b.lup@10,10;");
}

TEST_F(LightWidgetAdapter, LeftDoubleClickFollowsThePointerRightOneTheCapture)
{
    // Pressed and not released: "a" holds the capture for the rest of the test, which is what
    // tells the two double clicks apart.
    Send(ENativeEventType::LeftMouseDown, 20, 20);
    (void)TakeLog();
    Send(ENativeEventType::LeftMouseDown, 60, 20, 2);
    EXPECT_EQ(TakeLog(), "b.ldouble@10,10;");
    // Same point as the left double click, yet the captured "a" gets it, at 60 - 10 = 50.
    Send(ENativeEventType::RightMouseDown, 60, 20, 2);
    EXPECT_EQ(TakeLog(), "a.rdouble@50,10;");
}

TEST_F(LightWidgetAdapter, MovingAcrossWidgetsLeavesBeforeItEnters)
{
    // Plain moves are kept out of the log so that it shows just the enters and leaves.
    m_a.handler.logMoves = m_b.handler.logMoves = false;
    Send(ENativeEventType::MouseMoved, 20, 20);
    EXPECT_EQ(TakeLog(), "a.enter@10,10;");
    Send(ENativeEventType::MouseMoved, 60, 20);
    EXPECT_EQ(TakeLog(), "a.leave;b.enter@10,10;") << "the leave carries no position";
    EXPECT_EQ(m_adapter->GetCursor(), m_b.GetCursor());
    // Over the insensitive root nothing is entered, so the leave stands alone.
    Send(ENativeEventType::MouseMoved, 150, 80);
    EXPECT_EQ(TakeLog(), "b.leave;");
}

TEST_F(LightWidgetAdapter, WheelFollowsTheFocusNotThePointer)
{
    // Press and release together leave "a" with the focus but without the capture, so the wheel
    // below can reach it by focus alone.
    Send(ENativeEventType::LeftMouseDown, 20, 20);
    Send(ENativeEventType::LeftMouseUp, 20, 20);
    (void)TakeLog();
    Send(ENativeEventType::ScrollWheel, 60, 20);
    EXPECT_EQ(TakeLog(), "a.wheel;");
    m_a.SetFocus(false);
    EXPECT_EQ(TakeLog(), "a.lost;");
    // The pointer is still over "b", but without a focused light widget the wheel reaches none of
    // them.
    Send(ENativeEventType::ScrollWheel, 60, 20);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(LightWidgetAdapter, FocusGoesThroughTheNativeViewAndIsToldAgainWhenRepeated)
{
    m_a.SetFocus(true);
    EXPECT_TRUE(m_adapter->HasFocus());
    EXPECT_EQ(TakeLog(), "a.gained;");
    // Setting the focus on the widget that has it tells the gain again, without a loss in between.
    m_a.SetFocus(true);
    EXPECT_EQ(TakeLog(), "a.gained;");
    m_b.SetFocus(true);
    // The old widget hears its loss before the new one hears its gain.
    EXPECT_EQ(TakeLog(), "a.lost;b.gained;");
    EXPECT_EQ(m_a.GetStateValue().GetValue(), IWidgetBase::Normal);
    EXPECT_EQ(m_b.GetStateValue().GetValue(), IWidgetBase::Focused);
    (void)m_window.MakeFirstResponder(nullptr);
    EXPECT_EQ(TakeLog(), "b.lost;") << "the view lost the native focus";
    EXPECT_EQ(m_adapter->GetInputManager().GetFocus(), nullptr);
}

// Called on the adapter's target directly: the native widget counts the pointer inside its view
// as a mouse capture, which holds automatic focus back.
TEST_F(LightWidgetAdapter, AutoFocusOnEnterRespectsAWidgetThatKeepsItsFocus)
{
    m_a.handler.logMoves = m_b.handler.logMoves = false;
    IMouseTarget& mouse = *m_adapter->GetMouseTarget();
    m_b.SetAutoFocus(true);
    mouse.OnMouseEnter(CTestMouseEvent({60, 20}));
    // Automatic focus is given before the enter is told, so the widget already has the focus when
    // it handles the enter.
    EXPECT_EQ(TakeLog(), "b.gained;b.enter@10,10;");
    m_a.SetFocus(true);
    m_a.SetAllowFocusLoss(false);
    // The adapter answers for its focused light widget, here "a", which has just refused to lose
    // the focus.
    EXPECT_FALSE(m_adapter->AllowsFocusLoss());
    mouse.OnMouseMove(CTestMouseEvent({20, 20}));
    mouse.OnMouseMove(CTestMouseEvent({60, 20}));
    // The second move enters "b", which has automatic focus, but no "a.lost;b.gained;" follows the
    // enter: hover moves on while the focus stays with "a".
    EXPECT_EQ(TakeLog(), "b.lost;a.gained;b.leave;a.enter@10,10;a.leave;b.enter@10,10;");
    EXPECT_TRUE(m_a.HasFocus());
}

TEST_F(LightWidgetAdapter, KeysGoToTheFocusedWidgetOnly)
{
    IKeyboardTarget& keys = *m_adapter->GetKeyboardTarget();
    const TestSupport::CTestKeyEvent key('x');
    EXPECT_FALSE(keys.AcceptsKey(key)) << "no focus: the native handling takes the key";
    m_b.SetFocus(true);
    m_b.handler.acceptsKeys = true;
    (void)TakeLog();
    // The question is passed on to the focused widget, which logs it as "b.accepts" before the key
    // itself arrives.
    EXPECT_TRUE(keys.AcceptsKey(key));
    keys.OnKeyDown(key);
    EXPECT_EQ(TakeLog(), "b.accepts;b.kdown;");
}

TEST_F(LightWidgetAdapter, SizeAndEnabledStateStayInStepWithTheRoot)
{
    // Size and enabled state are each changed once from the root and once from the adapter, since
    // either side has to carry the change to the other.
    m_root.SetSize({150, 60});
    EXPECT_EQ(m_adapter->GetSize().width, 150);
    m_adapter->SetSize({120, 50});
    EXPECT_EQ(m_root.GetSize().height, 50);
    m_adapter->Enable(false);
    EXPECT_FALSE(m_root.IsEnabled());
    m_root.Enable(true);
    EXPECT_TRUE(m_adapter->IsEnabled());
}

TEST_F(LightWidgetAdapter, DropTypesLiveAsLongAsAWidgetRegistersThem)
{
    CFakeDropTarget text({"text"});
    CFakeDropTarget both({"text", "image"});
    CLightWidgetAdapter::CInputManager& manager = m_adapter->GetInputManager();
    // The manager has a drop target just while some widget in the tree registers a type, so it is
    // fetched afresh after each change here.
    EXPECT_EQ(manager.GetDropTarget(), nullptr);
    EXPECT_TRUE(m_a.RegisterDropTarget(&text));
    ASSERT_NE(manager.GetDropTarget(), nullptr);
    EXPECT_TRUE(m_b.RegisterDropTarget(&both));
    // Types are counted per registration: "text" comes from both targets and counts 2, "image"
    // from one. Removing the first target lowers "text" to 1 and must not drop it.
    EXPECT_EQ(manager.GetDropTarget()->GetTypes(), (std::map<std::string, int>{{"image", 1}, {"text", 2}}));
    EXPECT_TRUE(m_a.UnregisterDropTarget(&text));
    ASSERT_NE(manager.GetDropTarget(), nullptr);
    EXPECT_EQ(manager.GetDropTarget()->GetTypes().count("text"), 1U);
    EXPECT_TRUE(m_b.UnregisterDropTarget(&both));
    EXPECT_EQ(manager.GetDropTarget(), nullptr);
}

TEST_F(LightWidgetAdapter, DropNotificationsReachTheTargetUnderThePointer)
{
    CFakeDropTarget target({"text"}, "b");
    ASSERT_TRUE(m_b.RegisterDropTarget(&target));
    IDragDropTarget& drop = *m_adapter->GetInputManager().GetDropTarget();
    System::CClipboard clipboard;
    EXPECT_EQ(drop.OnDragEnter(clipboard, CTestMouseEvent({60, 20}), DragDrop::kCopy), DragDrop::kCopy);
    EXPECT_EQ(drop.OnDragOver(clipboard, CTestMouseEvent({61, 20}), DragDrop::kCopy), DragDrop::kCopy);
    // {20, 20} is over "a", which registered no target, so the answer is none and the target of
    // "b" hears a leave.
    EXPECT_EQ(drop.OnDragOver(clipboard, CTestMouseEvent({20, 20}), DragDrop::kCopy), DragDrop::kNone);
    EXPECT_EQ(drop.OnDragOver(clipboard, CTestMouseEvent({62, 21}), DragDrop::kCopy), DragDrop::kCopy);
    EXPECT_EQ(drop.Drop(clipboard, CTestMouseEvent({62, 21}), DragDrop::kCopy), DragDrop::kCopy);
    // Coming back counts as a fresh enter and not as an over; {62, 21} minus the position {50, 10}
    // gives 12,11.
    EXPECT_EQ(target.log, "b.enter@10,10;b.over@11,10;b.leave;b.enter@12,11;b.drop@12,11;");
    EXPECT_TRUE(m_b.UnregisterDropTarget(&target));
}

TEST_F(LightWidgetAdapter, TouchesStayWithTheWidgetTheyBeganOn)
{
    m_b.handler.touch = true;
    IMultiTouchTarget& touch = *m_adapter->GetMouseTarget()->GetMultiTouchTarget();
    using TestSupport::CTestTouchEvent;
    touch.OnTouchBegin(CTestTouchEvent(1, {60, 20}));
    // The touch is now over "a" but still goes to "b", in its coordinates: 20 - 50 = -30.
    EXPECT_TRUE(touch.OnTouchMove(CTestTouchEvent(1, {20, 20})));
    EXPECT_FALSE(touch.OnTouchMove(CTestTouchEvent(2, {60, 20}))) << "an unknown touch is ignored";
    touch.OnTouchEnd(CTestTouchEvent(1, {20, 20}));
    // The first end has already forgotten touch 1, so this repeated one adds nothing to the log.
    touch.OnTouchEnd(CTestTouchEvent(1, {20, 20}));
    EXPECT_EQ(TakeLog(), "b.gained;b.tbegin@10,10;b.tmove@-30,10;b.tend@-30,10;");
}

TEST_F(LightWidgetAdapter, DragStartsFromTheSourceUnderThePressInItsWidgetsCoordinates)
{
    TestSupport::CFakeDragSource source;
    ASSERT_TRUE(m_b.RegisterDragSource(&source));
    CLightWidgetAdapterDragSource& drag = *m_adapter->GetInputManager().GetDragSource();
    EXPECT_FALSE(drag.CanDragFrom({20, 20}));
    // No source under the press means no drag starts, and the result is none.
    EXPECT_EQ(drag.BeginDrag({20, 20}, CTestMouseEvent({20, 20}, true)), DragDrop::kNone);
    EXPECT_EQ(drag.BeginDrag({61, 22}, CTestMouseEvent({61, 22}, true)), DragDrop::kCopy);
    // The source is told the press in the coordinates of "b": 61 - 50 = 11 and 22 - 10 = 12.
    EXPECT_EQ(source.begun.x, 11);
    EXPECT_EQ(source.begun.y, 12);
    EXPECT_EQ(drag.GetDragImageOffset().x, 50);
    drag.EndDrag(DragDrop::kCopy);
    EXPECT_EQ(source.ended, 1);
    // Ending the drag tells the source once and then releases the widget it came from.
    EXPECT_EQ(drag.GetCurrentWidget(), nullptr);
    EXPECT_TRUE(m_b.UnregisterDragSource(&source));
    EXPECT_EQ(m_adapter->GetInputManager().GetDragSource(), nullptr);
}

TEST_F(LightWidgetAdapter, ClearingTheContentsDropsFocusHoverAndCaptureFirst)
{
    // This child is owned by the root (1), in contrast to the lent "a" and "b", so clearing has to
    // handle both kinds.
    m_root.AddChild(new CTestLightWidget(), 1, nullptr);
    m_a.handler.logMoves = m_b.handler.logMoves = false;
    Send(ENativeEventType::MouseMoved, 20, 20);
    Send(ENativeEventType::LeftMouseDown, 20, 20);
    (void)TakeLog();
    m_adapter->ClearLightWidgets();
    // Just the loss of focus is told; the end of hover and capture shows in the null cursor and
    // capture below.
    EXPECT_EQ(TakeLog(), "a.lost;");
    EXPECT_EQ(m_adapter->GetInputManager().GetFocus(), nullptr);
    EXPECT_EQ(m_adapter->GetInputManager().GetCapture(), nullptr);
    EXPECT_EQ(m_adapter->GetCursor(), nullptr);
    EXPECT_FALSE(m_adapter->HasFocus());
    EXPECT_EQ(m_a.GetParent(), nullptr) << "the lent widgets are detached, the owned one deleted";
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children{m_root.CreateChildIterator()};
    children->First();
    EXPECT_TRUE(children->IsEnd());
}

// A subtree that leaves the tree, or is deleted with its parent's children, leaves no focus,
// capture, hover, touch or drop reference behind, to any of its widgets.
TEST_F(LightWidgetAdapter, WidgetsThatLeaveOrDieAreForgottenWithTheirDescendants)
{
    // The holder is a local and is lent to the root, while group and leaf are owned by their
    // parents and die with them.
    CTestLightWidget holder({100, 50});
    auto* group = new CTestLightWidget({100, 50});
    auto* leaf = new CLoggingLightWidget(m_log, "leaf", {20, 20});
    (void)holder.SetPosition({0, 50});
    holder.AddChild(group, 1, nullptr);
    group->AddChild(leaf, 1, nullptr);
    CFakeDropTarget target({"text"}, "leaf");
    ASSERT_TRUE(leaf->RegisterDropTarget(&target));
    m_root.AddChild(&holder, 0, nullptr);
    // The drop target was registered before the subtree joined the tree, so adding a child must
    // also collect the registrations of its descendants.
    ASSERT_NE(m_adapter->GetInputManager().GetDropTarget(), nullptr);

    leaf->handler.touch = true;
    Send(ENativeEventType::MouseMoved, 5, 55);
    Send(ENativeEventType::LeftMouseDown, 5, 55);
    IMultiTouchTarget& touch = *m_adapter->GetMouseTarget()->GetMultiTouchTarget();
    touch.OnTouchBegin(TestSupport::CTestTouchEvent(3, {5, 55}));
    CLightWidgetAdapter::CInputManager& manager = m_adapter->GetInputManager();
    // These asserts make sure that focus, capture and touch all point at the leaf; otherwise the
    // null checks after the removal would prove nothing.
    ASSERT_EQ(manager.GetFocus(), leaf);
    ASSERT_EQ(manager.GetCapture(), leaf);
    ASSERT_EQ(manager.GetTouchTarget(3), leaf);

    // Deletes the group and with it the leaf, so both pointers dangle from here on and must not be
    // used again. The holder itself stays in the root.
    holder.RemoveAllChildren();
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_EQ(manager.GetCapture(), nullptr);
    EXPECT_EQ(manager.GetTouchTarget(3), nullptr);
    EXPECT_EQ(m_adapter->GetCursor(), nullptr) << "nothing hovered";
    EXPECT_EQ(manager.GetDropTarget(), nullptr) << "the deleted widget's drop types are gone";
    // Events that would have gone to the deleted widgets find nothing.
    (void)TakeLog();
    Send(ENativeEventType::LeftMouseDragged, 6, 56);
    Send(ENativeEventType::LeftMouseUp, 6, 56);
    Send(ENativeEventType::ScrollWheel, 6, 56);
    touch.OnTouchEnd(TestSupport::CTestTouchEvent(3, {5, 55}));
    EXPECT_EQ(TakeLog(), "");
    // The root outlives the local holder, so the holder has to be detached before this scope ends.
    m_root.RemoveAllChildren();
}

// An adapter that owns its root deletes it, with the focused widget and the registrations of the
// tree, after its view is gone.
TEST(LightWidgetAdapterLifetime, OwnedRootGoesWithTheAdapter)
{
    Native::CNativeView content;
    content.SetFrame({0, 0, 100, 100});
    Native::CNativeWindow window(&content);
    std::string log;
    // Made with new because the adapter takes the root over; the test must not delete it or the
    // child.
    auto* root = new CTestLightWidget({100, 100});
    auto* child = new CLoggingLightWidget(log, "c");
    root->AddChild(child, 1, nullptr);
    // Target and source are declared outside the adapter's scope, so they still exist when the
    // tree that registers them is deleted.
    CFakeDropTarget target({"text"});
    TestSupport::CFakeDragSource source;
    ASSERT_TRUE(child->RegisterDropTarget(&target));
    ASSERT_TRUE(child->RegisterDragSource(&source));
    {
        CLightWidgetAdapter adapter(root, 1);
        ASSERT_TRUE(adapter.CreateNativeView(&content));
        // The registrations were made before there was an adapter, so it has to pick them up from
        // the tree it is given.
        ASSERT_NE(adapter.GetInputManager().GetDropTarget(), nullptr);
        child->SetFocus(true);
        ASSERT_TRUE(adapter.HasFocus());
    }
    // The loss is told exactly once while the adapter goes away, and the child is still alive to
    // log it. The window must then hold no responder from the destroyed view.
    EXPECT_EQ(log, "c.gained;c.lost;");
    EXPECT_EQ(window.GetFirstResponder(), nullptr);
}
