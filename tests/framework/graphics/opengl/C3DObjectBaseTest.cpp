// Scene objects: stored state and when it notifies, change propagation through visible and hidden
// branches, drawing order with hidden subtrees skipped, insertion order and ownership.
#include "framework/graphics/opengl/C3DCompositeObject.h"
#include "tests/support/CFunctionCommand.h"
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using Vesk::GUI::OpenGL::C3DCompositeObject;
using Vesk::GUI::OpenGL::C3DObjectBase;
using Vesk::GUI::OpenGL::I3DObject;

namespace {

// Writes its name into a log when it draws, and sets a flag when it dies.
class CLoggingObject : public C3DObjectBase {
public:
    // Keeps references to the log and the flag, so both must outlive the object; the tests declare
    // them before the objects that use them.
    CLoggingObject(std::string& log, std::string name, bool* deleted = nullptr)
        : m_log(log), m_name(std::move(name)), m_deleted(deleted)
    {
    }
    ~CLoggingObject() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    // Writes just the object's own name. Names of children get into the log through Draw, which
    // makes the log a record of the drawing order.
    void DrawObject() override { m_log += m_name + ";"; }

private:
    std::string& m_log;
    std::string m_name;
    bool* m_deleted;
};

// Counts the change notifications of one object.
struct CChangeCounter {
    // The command captures this, so a copied counter would still count into the first one. The
    // object must outlive the counter, whose destructor takes the listener off again.
    explicit CChangeCounter(I3DObject& object) : object(object), command([this] { ++count; })
    {
        object.GetChangeEvent().AddListenerRef(command);
    }
    ~CChangeCounter() { object.GetChangeEvent().RemoveListenerRef(command); }
    I3DObject& object;
    int count = 0;
    TestSupport::CFunctionCommand command;
};

TEST(C3DObjectBaseTest, OpacityIsClampedAndNotifiesOnlyWhenItChanges)
{
    struct Case {
        float set;
        float stored;
        int events;
    };
    // The rows build on each other. An object starts at 1, so 1.7 is clamped to the value already
    // stored and notifies nobody; -3 then becomes 0, which is a change. The comparison is thus
    // made after clamping.
    const Case cases[] = {{1.7F, 1.0F, 0}, {-3.0F, 0.0F, 1}, {0.25F, 0.25F, 1}, {0.25F, 0.25F, 0}, {2.0F, 1.0F, 1}};
    C3DCompositeObject object;
    CChangeCounter counter(object);
    for (const Case& c : cases) {
        const int before = counter.count;
        object.SetOpacity(c.set);
        EXPECT_EQ(object.GetOpacity(), c.stored) << c.set;
        EXPECT_EQ(counter.count - before, c.events) << c.set;
    }
}

TEST(C3DObjectBaseTest, HiddenObjectChangesSilentlyUntilShown)
{
    C3DCompositeObject object;
    CChangeCounter counter(object);
    object.SetVisible(true);
    EXPECT_EQ(counter.count, 0);
    object.SetVisible(false);
    EXPECT_EQ(counter.count, 1);
    object.SetVisible(false);
    object.SetOpacity(0.5F);
    object.SetPosition(1.0F, 2.0F, 3.0F);
    // While hidden, the object stores new values without notifying, as the two getters below
    // confirm. Showing it again sends a single event, however many changes were made meanwhile.
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(object.GetOpacity(), 0.5F);
    EXPECT_EQ(object.GetPositionZ(), 3.0F);
    object.SetVisible(true);
    EXPECT_EQ(counter.count, 2);
    // The same position as before still notifies, unlike an opacity that stays the same.
    object.SetPosition(1.0F, 2.0F, 3.0F);
    EXPECT_EQ(counter.count, 3);
}

TEST(C3DObjectBaseTest, ChangesReachTheRootOnlyThroughVisibleObjects)
{
    std::string log;
    auto* root = new C3DCompositeObject;
    auto* middle = new C3DCompositeObject;
    auto* leaf = new CLoggingObject(log, "leaf");
    {
        // Lives in an inner block because its destructor removes the listener from root, which
        // must happen before root is deleted.
        CChangeCounter rootCounter(*root);
        root->AddChild(middle, nullptr);
        middle->AddChild(leaf, nullptr);
        // One event for adding middle, and one passed up through middle when leaf is added to it.
        EXPECT_EQ(rootCounter.count, 2);
        leaf->SetOpacity(0.5F);
        EXPECT_EQ(rootCounter.count, 3);

        // Hiding is itself reported to the root, since the picture changes; only what happens
        // below middle afterwards stays silent. Showing it again reports once, which also covers
        // the leaf's silent change.
        middle->SetVisible(false);
        EXPECT_EQ(rootCounter.count, 4);
        leaf->SetOpacity(0.2F);
        EXPECT_EQ(rootCounter.count, 4);
        middle->SetVisible(true);
        EXPECT_EQ(rootCounter.count, 5);
    }
    delete root;
}

TEST(C3DObjectBaseTest, DrawsVisibleChildrenInOrderAndSkipsHiddenSubtrees)
{
    std::string log;
    C3DCompositeObject root;
    auto* a = new CLoggingObject(log, "a");
    auto* b = new CLoggingObject(log, "b");
    auto* c = new CLoggingObject(log, "c");
    auto* underB = new CLoggingObject(log, "b1");
    // Is never added to root, so it is not deleted by it and may live on the stack.
    C3DCompositeObject stranger;
    root.AddChild(a, nullptr);
    root.AddChild(c, &stranger); // not a child: appended
    root.AddChild(b, c);         // before c
    b->AddChild(underB, nullptr);
    root.Draw();
    // A parent is drawn before its children, and its whole subtree before its next sibling, so b1
    // comes between b and c.
    EXPECT_EQ(log, "a;b;b1;c;");

    log.clear();
    b->SetVisible(false);
    root.Draw();
    EXPECT_EQ(log, "a;c;");
}

TEST(C3DObjectBaseTest, RefusesToAdoptItselfOrAChildTwice)
{
    std::string log;
    C3DCompositeObject root;
    auto* child = new CLoggingObject(log, "x");
    root.AddChild(child, nullptr);
    // Attached after the first, valid AddChild, so the count must stay 0 through the three refused
    // calls.
    CChangeCounter counter(root);
    root.AddChild(child, nullptr);
    root.AddChild(&root, nullptr);
    root.AddChild(nullptr, nullptr);
    EXPECT_EQ(counter.count, 0);
    root.Draw();
    // A child held twice would be drawn twice here and deleted twice at the end; a root that held
    // itself would never finish drawing.
    EXPECT_EQ(log, "x;");
}

TEST(C3DObjectBaseTest, DeletesItsChildrenWithItself)
{
    std::string log;
    // Both flags are declared outside the objects, because they are written by the destructors and
    // read after the deletion.
    bool childDeleted = false;
    bool grandchildDeleted = false;
    auto* root = new C3DCompositeObject;
    auto* child = new CLoggingObject(log, "child", &childDeleted);
    root->AddChild(child, nullptr);
    child->AddChild(new CLoggingObject(log, "grandchild", &grandchildDeleted), nullptr);
    // Deletes root alone; the grandchild goes because its parent deletes its own children in turn.
    delete root;
    EXPECT_TRUE(childDeleted);
    EXPECT_TRUE(grandchildDeleted);
}

} // namespace
