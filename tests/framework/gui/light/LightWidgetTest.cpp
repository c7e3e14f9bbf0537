// The light widget's own behaviour: state rule, position and opacity changes, invalidation that
// climbs clipped to each parent once the tree has been drawn, the child list and its ownership,
// hit testing, the drag and drop registrations a tree's input manager counts as widgets come
// and go, and the providers a widget makes only when they are first asked for.
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/gui/CFakeDragSource.h"
#include "tests/support/gui/CFakeDropTarget.h"
#include "tests/support/gui/CFakeInputManager.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
using TestSupport::CFakeDragSource;
using TestSupport::CFakeDropTarget;
using TestSupport::CFakeInputManager;
using TestSupport::CTestKeyEvent;
using TestSupport::CTestLightWidget;
using TestSupport::CTestMouseEvent;
using TestSupport::CTestWheelEvent;

namespace {

// Counts a provider's notifications.
struct CCounter : Core::ICommand {
    void Execute() override { ++calls; }
    int calls = 0;
};

// Records the rectangles an invalidate-rectangle provider announces.
struct CRectLog : Core::TIArgCommand<const Core::C2DRectangle&> {
    void Execute(const Core::C2DRectangle& r) override { rects.push_back(r); }
    // Kept in order of arrival and never merged, so a test can tell the area a widget left from
    // the one it moved to.
    std::vector<Core::C2DRectangle> rects;
};

bool Same(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Paints the tree once, as the first paint of its host does: from then on its invalidations climb.
void DrawOnce(ILightWidget& root)
{
    const Core::C2DSize size = root.GetSize();
    TestSupport::CPixelSurface surface(size.width, size.height, 1.0);
    // Only the root is asked to draw, yet the paint counts for the whole subtree, hidden children
    // included. Tests that expect rectangles at a parent have to call this first.
    root.GetDrawGraphics().Draw(surface.Surface());
}

// Lists the children from the back of the z-order to the front, so a widget that was just raised
// comes last. The pointers are borrowed and say nothing about ownership.
std::vector<ILightWidget*> Children(ILightWidget& parent)
{
    std::vector<ILightWidget*> children;
    // The caller has to delete the iterator, hence the unique_ptr.
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it{parent.CreateChildIterator()};
    for (it->First(); !it->IsEnd(); it->Next())
        children.push_back(&it->GetValue());
    return children;
}

} // namespace

TEST(LightWidget, StateFollowsEnabledMouseOverAndFocusInThatOrder)
{
    // Declared before the widget so that it outlives it: the widget needs the manager to take the
    // focus and reports its destruction to it.
    CFakeInputManager manager;
    CTestLightWidget widget;
    widget.SetHost(nullptr, &manager);
    struct Case {
        bool enabled, over, focus;
        IWidgetBase::EWidgetState state;
    };
    // The first condition that holds decides: disabled, then mouse over, then focus, else normal.
    // With all three inputs true the state is MouseOver; with only enabled turned off it is
    // Disabled. Each row sets all three inputs again on the same widget.
    const Case cases[] = {
        {true, false, false, IWidgetBase::Normal},  {true, false, true, IWidgetBase::Focused},
        {true, true, true, IWidgetBase::MouseOver}, {true, true, false, IWidgetBase::MouseOver},
        {false, true, true, IWidgetBase::Disabled}, {false, false, false, IWidgetBase::Disabled},
    };
    const CTestMouseEvent event({1, 1});
    for (const Case& c : cases) {
        widget.Enable(c.enabled);
        widget.SetFocus(c.focus);
        if (c.over)
            widget.GetMouseTarget().OnMouseEnter(event);
        else
            widget.GetMouseTarget().OnMouseLeave(event);
        EXPECT_EQ(widget.GetStateValue().GetValue(), c.state) << c.enabled << c.over << c.focus;
    }
}

TEST(LightWidget, PositionAndOpacityChangesNotifyOnlyRealChanges)
{
    CTestLightWidget parent({50, 50});
    CTestLightWidget child({10, 10});
    parent.AddChild(&child, 0, nullptr);
    // Without this paint the parent would hear of no invalidation, and the check for an empty list
    // below would prove nothing.
    DrawOnce(parent);
    CCounter moved;
    CCounter opacity;
    CRectLog invalidated;
    child.GetPositionInHostChangedEvent().AddListenerRef(moved);
    child.GetOpacityChangedEvent().AddListenerRef(opacity);
    parent.GetInvalidateRectEvent().AddListenerRef(invalidated);

    // The child already stands at 0,0, so neither way of setting the position is a change.
    child.Move({0, 0});
    (void)child.SetPosition({0, 0});
    EXPECT_EQ(moved.calls, 0);
    EXPECT_TRUE(invalidated.rects.empty());

    child.Move({5, 5});
    EXPECT_EQ(moved.calls, 1);
    // A move invalidates two areas in the parent's coordinates: first the place left, so that what
    // lies beneath is painted again, then the new place.
    ASSERT_EQ(invalidated.rects.size(), 2U);
    EXPECT_TRUE(Same(invalidated.rects[0], {0, 0, 10, 10}));
    EXPECT_TRUE(Same(invalidated.rects[1], {5, 5, 10, 10}));

    invalidated.rects.clear();
    child.Show(false);
    // Drops whatever Show(false) itself announced, so that only the move of the hidden widget is
    // measured.
    invalidated.rects.clear();
    (void)child.SetPosition({20, 20});
    EXPECT_EQ(moved.calls, 2) << "a hidden widget still announces its move";
    EXPECT_TRUE(invalidated.rects.empty()) << "but invalidates nothing";

    child.SetOpacity(1.5F);
    EXPECT_EQ(opacity.calls, 0) << "1.5 is clamped to the stored 1.0";
    // Stored as 0.0, which differs from 1.0 and fires once. The explicit 0.0 that follows finds
    // the same value and stays silent, so the count ends at one.
    child.SetOpacity(-1.0F);
    EXPECT_EQ(child.GetOpacity(), 0.0F);
    child.SetOpacity(0.0F);
    EXPECT_EQ(opacity.calls, 1);
    // The counters and the rectangle log are declared after the widgets and die before them, so
    // they have to be taken off the providers first.
    child.GetPositionInHostChangedEvent().RemoveListenerRef(moved);
    child.GetOpacityChangedEvent().RemoveListenerRef(opacity);
    parent.GetInvalidateRectEvent().RemoveListenerRef(invalidated);
    // The child is lent and is destroyed before the parent, so the parent has to let go of it
    // here.
    parent.RemoveAllChildren();
}

TEST(LightWidget, InvalidationClimbsClippedToEveryParent)
{
    CTestLightWidget root({40, 40});
    CTestLightWidget group({20, 20});
    CTestLightWidget leaf({10, 10});
    root.AddChild(&group, 0, nullptr);
    group.AddChild(&leaf, 0, nullptr);
    (void)group.SetPosition({30, 5});
    (void)leaf.SetPosition({-4, 15});
    DrawOnce(root);
    CRectLog atRoot;
    CRectLog atGroup;
    root.GetInvalidateRectEvent().AddListenerRef(atRoot);
    group.GetInvalidateRectEvent().AddListenerRef(atGroup);

    // The leaf lies at -4,15 in the 20 x 20 group, so its area is -4,15,10,10 there. The group
    // cuts off 4 on the left and 5 at the bottom, leaving 0,15,6,5. The group's own position 30,5
    // then makes it 30,20,6,5 in the root, where it fits whole.
    leaf.Fill().Announce({0, 0, 10, 10});
    ASSERT_EQ(atGroup.rects.size(), 1U);
    EXPECT_TRUE(Same(atGroup.rects[0], {0, 15, 6, 5}));
    ASSERT_EQ(atRoot.rects.size(), 1U);
    EXPECT_TRUE(Same(atRoot.rects[0], {30, 20, 6, 5}));
    // The climb does more than tell listeners: it also leaves the group's graphics marked as
    // needing a paint.
    EXPECT_TRUE(group.GetRecursiveGraphics().IsDirty());

    atRoot.rects.clear();
    leaf.InvalidateRect({0, 0, 0, 5});
    group.Show(false);
    // Clears what the calls above may have announced, so that the check sees only the leaf's
    // InvalidateAll. The leaf itself is still shown; its hidden parent is what stops the climb.
    atRoot.rects.clear();
    leaf.InvalidateAll();
    EXPECT_TRUE(atRoot.rects.empty()) << "a hidden ancestor propagates nothing";
    root.GetInvalidateRectEvent().RemoveListenerRef(atRoot);
    group.GetInvalidateRectEvent().RemoveListenerRef(atGroup);
    group.RemoveAllChildren();
    root.RemoveAllChildren();
}

// Before its first paint nothing of a tree is on a screen: an invalidation stays with the widget
// (its own listeners still hear it). A paint counts for the whole subtree, the children it skipped
// too, and a child that joins a painted tree climbs at once.
TEST(LightWidget, InvalidationClimbsOnlyOnceTheTreeHasBeenDrawn)
{
    CTestLightWidget root({40, 40});
    CTestLightWidget shown({10, 10});
    CTestLightWidget hidden({10, 10});
    CTestLightWidget late({10, 10});
    root.AddChild(&shown, 0, nullptr);
    root.AddChild(&hidden, 0, nullptr);
    // Hidden before the paint, so that DrawOnce has a child to skip.
    hidden.Show(false);
    (void)shown.SetPosition({5, 5});
    CRectLog atRoot;
    CRectLog atShown;
    root.GetInvalidateRectEvent().AddListenerRef(atRoot);
    shown.GetInvalidateRectEvent().AddListenerRef(atShown);

    shown.InvalidateAll();
    EXPECT_TRUE(atRoot.rects.empty()) << "a tree not drawn yet collects no rectangles";
    // The widget's own provider fires even now; only the way up to the root is closed.
    ASSERT_EQ(atShown.rects.size(), 1U);

    DrawOnce(root);
    atRoot.rects.clear();
    shown.InvalidateAll();
    ASSERT_EQ(atRoot.rects.size(), 1U);
    EXPECT_TRUE(Same(atRoot.rects[0], {5, 5, 10, 10}));

    hidden.Show(true);
    // Showing the widget may announce its area as well. Clearing here makes the count of one
    // belong to InvalidateAll alone.
    atRoot.rects.clear();
    hidden.InvalidateAll();
    EXPECT_EQ(atRoot.rects.size(), 1U) << "the paint skipped the hidden child, yet it counts as drawn";

    atRoot.rects.clear();
    // This child has never been painted itself. It takes over the drawn state of the tree it
    // joins; otherwise a widget added later could not ask for its first paint. Its position is
    // still 0,0, hence the rectangle below.
    root.AddChild(&late, 0, nullptr);
    ASSERT_EQ(atRoot.rects.size(), 1U) << "a child joining a drawn tree announces its area";
    EXPECT_TRUE(Same(atRoot.rects[0], {0, 0, 10, 10}));
    root.GetInvalidateRectEvent().RemoveListenerRef(atRoot);
    shown.GetInvalidateRectEvent().RemoveListenerRef(atShown);
    root.RemoveAllChildren();
}

TEST(LightWidget, ChildListKeepsZOrderAndOwnership)
{
    CTestLightWidget parent;
    CTestLightWidget a, b, c;
    parent.AddChild(&a, 0, nullptr);
    parent.AddChild(&b, 0, nullptr);
    // The last argument names the sibling to insert behind, and nullptr appends. The list a, b
    // becomes a, c, b.
    parent.AddChild(&c, 0, &a);
    EXPECT_EQ(Children(parent), (std::vector<ILightWidget*>{&a, &c, &b}));
    parent.AddChild(&a, 0, &b);
    EXPECT_EQ(Children(parent), (std::vector<ILightWidget*>{&a, &c, &b})) << "re-adding changes no place";
    // Both calls name a useless place for a widget that is already in the list: behind itself, and
    // behind the parent, which is no child at all. The list must stay as it is, with b last.
    parent.AddChild(&b, 0, &b);
    parent.AddChild(&b, 0, &parent);
    EXPECT_EQ(Children(parent).back(), &b);

    CTestLightWidget stranger;
    // RemoveChild returns the ownership the child was added with, which tells the caller whether
    // it now has to delete the widget. A widget that is no child gives 0 too, so 0 means there is
    // nothing to take over.
    EXPECT_EQ(parent.RemoveChild(&stranger), 0);
    EXPECT_EQ(parent.RemoveChild(&c), 0) << "added with ownership 0";
    EXPECT_EQ(c.GetParent(), nullptr);
    // The raised widget moves to the end of the list, since the front of the z-order comes last:
    // a, b becomes b, a.
    a.BringToFront();
    EXPECT_EQ(Children(parent), (std::vector<ILightWidget*>{&b, &a}));

    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it{parent.CreateChildIterator()};
    it->Last();
    EXPECT_EQ(&it->GetValue(), &a);
    // With two children, the first step back from a reaches b and the second runs off the start,
    // which counts as the end just as running off the back does.
    it->Previous();
    it->Previous();
    EXPECT_TRUE(it->IsEnd());
    parent.RemoveAllChildren();
}

TEST(LightWidget, BringToFrontKeepsOwnershipAndRemoveAllChildrenDeletesOnlyOwned)
{
    // On the heap so that the parent can be destroyed in the middle of the test while the lent
    // child lives on.
    auto parent = std::make_unique<CTestLightWidget>();
    auto* owned = new CTestLightWidget();
    CTestLightWidget lent;
    CCounter deleted;
    parent->AddChild(owned, 1, nullptr);
    parent->AddChild(&lent, 0, nullptr);
    // The ownership flag has to move along with the child to its new place. If it were lost, the
    // parent would no longer delete the widget.
    owned->BringToFront();
    EXPECT_EQ(Children(*parent).back(), owned);
    EXPECT_EQ(parent->RemoveChild(owned), 1) << "ownership survives bring-to-front";
    // RemoveChild gave the widget back to the test; adding it with 1 hands it over again.
    // RemoveAllChildren below deletes it, so the pointer must not be used after that.
    parent->AddChild(owned, 1, nullptr);

    parent->RemoveAllChildren();
    EXPECT_TRUE(Children(*parent).empty());
    // The lent child no longer points at its old parent: using it after the parent is gone is safe.
    EXPECT_EQ(lent.GetParent(), nullptr);
    parent.reset();
    // Both getters have to cope without a parent: the position is still the widget's own, and
    // there is no input manager to find.
    EXPECT_EQ(lent.GetPositionInHost().x, 0);
    EXPECT_EQ(lent.GetInputManager(), nullptr);
}

// Owned children stay alive while the list around them grows, shifts for an insertion or a removal
// and reorders, and each is deleted exactly once when the parent goes.
TEST(LightWidget, OwnedChildrenSurviveEveryChangeOfTheListAndGoOnceWithTheParent)
{
    // Counts its destruction in a slot of a list owned by the test, so a child that was never
    // deleted leaves a 0 behind. The list is held by reference and has to outlive each of these
    // widgets.
    struct CCountedWidget : CTestLightWidget {
        explicit CCountedWidget(std::vector<int>& deletions, int index) : m_deletions(deletions), m_index(index) {}
        ~CCountedWidget() override { ++m_deletions[static_cast<std::size_t>(m_index)]; }
        std::vector<int>& m_deletions;
        int m_index;
    };
    constexpr int kCount = 20;
    // Slots 0 to 19 belong to the children appended in the loop, and slot 20 to the one inserted
    // afterwards.
    std::vector<int> deletions(kCount + 1, 0);
    auto parent = std::make_unique<CTestLightWidget>();
    std::vector<CCountedWidget*> children;
    for (int i = 0; i < kCount; ++i) {
        children.push_back(new CCountedWidget(deletions, i));
        parent->AddChild(children.back(), 1, nullptr);
    }
    auto* inserted = new CCountedWidget(deletions, kCount);
    // Goes behind the first child, so the 19 others move up by one place.
    parent->AddChild(inserted, 1, children.front());
    EXPECT_EQ(Children(*parent)[1], inserted);
    // The vector keeps the order of creation, not that of the list: children[5] now stands at
    // place 6, behind the inserted widget. The returned 1 hands this widget back to the test.
    EXPECT_EQ(parent->RemoveChild(children[5]), 1);
    children[2]->BringToFront();
    EXPECT_EQ(Children(*parent).back(), children[2]);
    EXPECT_EQ(deletions, std::vector<int>(kCount + 1, 0)) << "no child went while the list changed";

    // Takes over the removed widget before the parent goes. It is declared after the deletions
    // list, so the list still exists when this widget is finally destroyed.
    std::unique_ptr<CCountedWidget> removed{children[5]};
    parent.reset();
    std::vector<int> expected(kCount + 1, 1);
    // The removed widget is still alive in its unique_ptr at this point, so its slot must be
    // untouched.
    expected[5] = 0;
    EXPECT_EQ(deletions, expected) << "the parent deletes each owned child once, the removed one not";
}

TEST(LightWidget, HitTestIsLimitedToTheWidgetRectangle)
{
    // The right and bottom edges do not belong to the widget: at 10 x 5, x may run from 0 to 9 and
    // y from 0 to 4, so 10,0 and 0,5 are the first points outside.
    CTestLightWidget widget({10, 5});
    EXPECT_TRUE(widget.HitTest({0, 0}));
    EXPECT_TRUE(widget.HitTest({9, 4}));
    EXPECT_FALSE(widget.HitTest({10, 0}));
    EXPECT_FALSE(widget.HitTest({0, 5}));
    EXPECT_FALSE(widget.HitTest({-1, 2}));
    // Lying inside the rectangle is not enough. The graphics is asked as well and can refuse a
    // point such as 1,1.
    widget.Fill().hits = false;
    EXPECT_FALSE(widget.HitTest({1, 1}));
}

// Registrations follow the widgets: a move takes them from the old tree and gives them to the
// new one, a subtree attached later brings its descendants', and raising a widget counts nothing.
TEST(LightWidget, RegistrationCountsFollowTheWidgetsBetweenTrees)
{
    // The managers are declared before the widgets, which still refer to them while they are being
    // destroyed.
    CFakeInputManager first, second;
    CTestLightWidget rootA, rootB, group, leaf;
    rootA.SetHost(nullptr, &first);
    rootB.SetHost(nullptr, &second);
    // Two types, so that the manager has to count each type of one target separately.
    CFakeDropTarget target({"text", "image"});
    CFakeDragSource source;
    group.AddChild(&leaf, 0, nullptr);
    EXPECT_TRUE(leaf.RegisterDropTarget(&target));
    EXPECT_TRUE(group.RegisterDragSource(&source));
    EXPECT_EQ(first.countCalls, 0) << "detached: nothing to count yet";

    // Attaching the group delivers both registrations at once: its own drag source and the drop
    // target of the leaf one level below.
    rootA.AddChild(&group, 0, nullptr);
    EXPECT_EQ(first.dragSources, 1);
    EXPECT_EQ(first.dropTypes, (std::map<std::string, int>{{"image", 1}, {"text", 1}}));

    // The number of calls is compared, not the counts. Taking the registrations away and giving
    // them back would leave the same counts but would show up here.
    const int calls = first.countCalls;
    CTestLightWidget sibling;
    rootA.AddChild(&sibling, 0, nullptr);
    group.BringToFront();
    EXPECT_EQ(first.countCalls, calls) << "raising a widget leaves the counts alone";

    // No RemoveChild comes before this: adding a widget that has another parent takes it out of
    // the old tree first.
    rootB.AddChild(&group, 0, nullptr);
    EXPECT_EQ(first.dragSources, 0);
    EXPECT_TRUE(first.dropTypes.empty());
    EXPECT_EQ(second.dragSources, 1);
    EXPECT_EQ(second.dropTypes.size(), 2U);

    EXPECT_TRUE(leaf.UnregisterDropTarget(&target));
    EXPECT_TRUE(second.dropTypes.empty());
    // Giving a root another manager moves the registrations of its whole tree. The first manager
    // counts the group's drag source again, this time through rootB.
    rootB.SetHost(nullptr, &first);
    EXPECT_EQ(second.dragSources, 0);
    EXPECT_EQ(first.dragSources, 1);
    EXPECT_FALSE(leaf.RegisterDropTarget(nullptr));
    rootB.RemoveAllChildren();
    EXPECT_EQ(first.dragSources, 0);
    rootA.RemoveAllChildren();
    group.RemoveAllChildren();
}

TEST(LightWidget, FocusNeedsAManagerAndAWidgetThatAcceptsIt)
{
    CFakeInputManager manager;
    CTestLightWidget root, child;
    child.SetFocus(true);
    EXPECT_FALSE(child.HasFocus()) << "outside a hosted tree";
    root.SetHost(nullptr, &manager);
    root.AddChild(&child, 0, nullptr);
    // A widget that does not accept the focus ignores the request, and the manager's focus stays
    // empty.
    child.SetAcceptFocus(false);
    child.SetFocus(true);
    EXPECT_EQ(manager.focus, nullptr);
    child.SetAcceptFocus(true);
    child.SetFocus(true);
    EXPECT_TRUE(child.HasFocus());
    // The root does not have the focus, so this call must leave the manager alone; otherwise one
    // widget could take the focus away from another by giving up its own.
    root.SetFocus(false);
    EXPECT_TRUE(child.HasFocus()) << "only the focused widget gives the focus up";
    // The focus goes nowhere else when it is given up: neither the parent nor a sibling receives
    // it.
    child.SetFocus(false);
    EXPECT_EQ(manager.focus, nullptr);
    root.RemoveAllChildren();
}

namespace {

// Writes its name into a log whichever of the widget's providers it listens to.
struct CHeard : Core::ICommand,
                Core::TIArgCommand<const Core::C2DPoint&>,
                Core::TIArgCommand<const IMouseEvent&>,
                Core::TIArgCommand<const IMouseWheelEvent&>,
                Core::TIArgCommand<const IEvent&>,
                Core::TIArgCommand<const IKeyEvent&> {
    CHeard(std::string& log, const char* name) : m_log(log), m_name(name) {}
    // One overload for each kind of argument lets the same listener object serve every row of the
    // table below; the provider's type selects the base class it is attached through.
    void Execute() override { m_log += m_name; }
    void Execute(const Core::C2DPoint&) override { m_log += m_name; }
    void Execute(const IMouseEvent&) override { m_log += m_name; }
    void Execute(const IMouseWheelEvent&) override { m_log += m_name; }
    void Execute(const IEvent&) override { m_log += m_name; }
    void Execute(const IKeyEvent&) override { m_log += m_name; }
    std::string& m_log;
    const char* m_name;
};

} // namespace

// The providers few widgets listen to are made when first asked for. Each one is asked for twice:
// before the widget is in a shown tree (after one notification nobody could hear yet) and once it
// is; both listeners hear the next notification, in the order they came. Where a neighbouring
// provider could be confused with it, the trigger first makes a call that must not reach it.
TEST(LightWidget, ProvidersMadeOnDemandKeepTheirListenersForTheWidgetsLife)
{
    using Widget = CTestLightWidget;
    // Both functions take the widget as an argument because each row runs on a widget of its own.
    struct Case {
        const char* name;
        std::function<void(Widget&, CHeard&)> listen;
        std::function<void(Widget&)> trigger;
    };
    // The lambdas in the table capture these two events by reference, so they have to stay alive
    // as long as the table.
    const CTestMouseEvent mouse({1, 1});
    const CTestKeyEvent key('a');
    // Triggers that set a value flip the current one, because each runs twice on the same widget
    // and setting an unchanged value may announce nothing.
    const Case cases[] = {
        {"show", [](Widget& w, CHeard& h) { w.GetShowChangedEvent().AddListenerRef(h); },
         [](Widget& w) { w.Show(!w.IsShown()); }},
        {"enable", [](Widget& w, CHeard& h) { w.GetEnableEventProvider()->AddListenerRef(h); },
         [](Widget& w) { w.Enable(!w.IsEnabled()); }},
        {"invalidated", [](Widget& w, CHeard& h) { w.GetInvalidatedEvent().AddListenerRef(h); },
         [](Widget& w) { w.InvalidateAll(); }},
        {"enter", [](Widget& w, CHeard& h) { w.GetMouseEnterLeaveEvent().AddListenerRef(h); },
         [&](Widget& w) { w.GetMouseTarget().OnMouseEnter(mouse); }},
        {"focus", [](Widget& w, CHeard& h) { w.GetFocusChangedEvent().AddListenerRef(h); },
         [](Widget& w) { w.SetFocus(!w.HasFocus()); }},
        {"opacity", [](Widget& w, CHeard& h) { w.GetOpacityChangedEvent().AddListenerRef(h); },
         [](Widget& w) { w.SetOpacity(w.GetOpacity() == 1.0F ? 0.5F : 1.0F); }},
        {"point", [](Widget& w, CHeard& h) { w.GetMousePointEvent().AddListenerRef(h); },
         [&](Widget& w) { w.GetMouseTarget().OnMouseHover(mouse); }},
        {"move", [](Widget& w, CHeard& h) { w.GetMouseMoveEvent().AddListenerRef(h); },
         [&](Widget& w) { w.GetMouseTarget().OnMouseMove(mouse); }},
        {"button", [](Widget& w, CHeard& h) { w.GetMouseButtonEvent().AddListenerRef(h); },
         [&](Widget& w) { w.GetMouseTarget().OnLeftButtonUp(mouse); }},
        {"double", [](Widget& w, CHeard& h) { w.GetMouseDoubleClickEvent().AddListenerRef(h); },
         [&](Widget& w) {
             // A button release belongs to the button provider. If it reached the double-click
             // listeners too, each name would stand in the log twice.
             w.GetMouseTarget().OnRightButtonUp(mouse);
             w.GetMouseTarget().OnLeftDoubleClick(mouse);
         }},
        {"wheel", [](Widget& w, CHeard& h) { w.GetMouseWheelEvent().AddListenerRef(h); },
         [](Widget& w) { w.GetMouseTarget().OnMouseWheel(CTestWheelEvent()); }},
        {"input", [](Widget& w, CHeard& h) { w.GetInputEventProvider().AddListenerRef(h); },
         [&](Widget& w) { w.GetKeyboardTarget().OnKeyChar(key); }},
        {"key down", [](Widget& w, CHeard& h) { w.AddKeyDownFilter(nullptr)->AddListenerRef(h); },
         [&](Widget& w) {
             // The key release comes first and must not reach the key-down filter; the next row
             // makes the same check the other way round.
             w.GetKeyboardTarget().OnKeyUp(key);
             w.GetKeyboardTarget().OnKeyDown(key);
         }},
        {"key up", [](Widget& w, CHeard& h) { w.AddKeyUpFilter(nullptr)->AddListenerRef(h); },
         [&](Widget& w) {
             w.GetKeyboardTarget().OnKeyDown(key);
             w.GetKeyboardTarget().OnKeyUp(key);
         }},
    };
    for (const Case& c : cases) {
        std::string log;
        // The listeners are declared before the widget and so outlive it, which is why this test
        // never takes them off.
        CHeard early(log, "early;");
        CHeard late(log, "late;");
        CFakeInputManager manager;
        CTestLightWidget root({50, 50});
        // The focus row needs the manager. Its first trigger, made while the widget is still
        // detached, has no effect.
        root.SetHost(nullptr, &manager);
        CTestLightWidget widget;
        widget.Show(false);
        c.trigger(widget);
        c.listen(widget, early);
        root.AddChild(&widget, 0, nullptr);
        widget.Show(true);
        DrawOnce(root);
        c.listen(widget, late);
        // Joining the tree, being shown and being drawn may already have reached the early
        // listener. Only the next trigger is to count.
        log.clear();
        c.trigger(widget);
        EXPECT_EQ(log, "early;late;") << c.name;
        root.RemoveAllChildren();
    }
}

// A widget nobody asked for a rarely used provider, key filter or drag registration goes through
// every change, every input call and its removal from a hosted tree without them.
TEST(LightWidget, AWidgetWithoutItsRarelyUsedPartsLivesAWholeLife)
{
    CFakeInputManager first, second;
    CTestLightWidget rootA({50, 50}), rootB({50, 50});
    rootA.SetHost(nullptr, &first);
    rootB.SetHost(nullptr, &second);
    // On the heap so that its destruction can be observed while both managers still exist.
    auto widget = std::make_unique<CTestLightWidget>();
    // Taken while the widget is alive and used later only for comparison, never to reach the
    // object.
    ILightWidget* const address = widget.get();
    CFakeDropTarget target({"text"});
    CFakeDragSource source;
    // Taking off something that was never registered is answered with false, even though no
    // registration list has been needed so far.
    EXPECT_FALSE(widget->UnregisterDropTarget(&target));
    EXPECT_FALSE(widget->UnregisterDragSource(&source));

    rootA.AddChild(widget.get(), 0, nullptr);
    DrawOnce(rootA);
    widget->InvalidateAll();
    widget->Move({3, 3});
    widget->Show(false);
    widget->Show(true);
    widget->Enable(false);
    widget->Enable(true);
    widget->SetOpacity(0.5F);
    widget->SetFocus(true);
    const CTestMouseEvent mouse({1, 1});
    IMouseTarget& pointer = widget->GetMouseTarget();
    pointer.OnMouseEnter(mouse);
    pointer.OnMouseMove(mouse);
    pointer.OnMouseHover(mouse);
    pointer.OnLeftButtonDown(mouse);
    pointer.OnLeftButtonUp(mouse);
    pointer.OnLeftDoubleClick(mouse);
    pointer.OnMouseWheel(CTestWheelEvent());
    pointer.OnMouseLeave(mouse);
    const CTestKeyEvent key('a');
    IKeyboardTarget& keys = widget->GetKeyboardTarget();
    // The handler refuses the key and there is no filter to accept it instead.
    EXPECT_FALSE(keys.AcceptsKey(key));
    keys.OnKeyDown(key);
    keys.OnKeyUp(key);
    keys.OnKeyChar(key);
    // Without a registration, null is the answer at any point, even at 1,1 inside the widget.
    EXPECT_EQ(widget->GetDragSource({1, 1}), nullptr);
    EXPECT_EQ(widget->GetDropTarget({1, 1}), nullptr);
    EXPECT_TRUE(first.dropTypes.empty());

    // Moves the widget directly from one hosted tree to the other. With nothing registered,
    // neither manager may be asked to count, on leaving or on joining.
    rootB.AddChild(widget.get(), 0, nullptr);
    EXPECT_EQ(first.countCalls + second.countCalls, 0) << "no registration to count";
    EXPECT_EQ(rootB.RemoveChild(widget.get()), 0);
    // The widget has just left its tree. As a hosted root of its own it has a manager again, which
    // its destructor can report to.
    widget->SetHost(nullptr, &second);
    widget.reset();
    // Checked with ASSERT because back() on an empty vector is undefined. The destructor tells the
    // manager to forget the widget, so that no pointer to it is kept there.
    ASSERT_FALSE(second.forgotten.empty());
    EXPECT_EQ(second.forgotten.back(), address);
    EXPECT_EQ(second.countCalls, 0);
}
