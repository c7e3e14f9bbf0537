// The background wrapper of a skin's root light widget: what it answers without an inner
// graphics, what it relays from one, and that it owns it.
#include "framework/appengine/ui/GraphicsWrapper.h"

#include <gtest/gtest.h>

#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CTestLightWidget.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using AppEngine::GraphicsWrapper;
using TestSupport::CNotificationCounter;

namespace {

// A test graphics that counts its destruction.
class CCountedGraphics : public TestSupport::CTestGraphics {
public:
    explicit CCountedGraphics(int& destroyed) : m_destroyed(destroyed) {}
    ~CCountedGraphics() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

} // namespace

TEST(GraphicsWrapper, WithoutInnerGraphicsItIsAnEmptyTransparentBackground)
{
    GraphicsWrapper wrapper;
    wrapper.SetSize({100, 50});
    EXPECT_EQ(wrapper.GetSize().width, 0);
    EXPECT_EQ(wrapper.GetSize().height, 0);
    EXPECT_FALSE(wrapper.HitTest({1, 1}));
    EXPECT_TRUE(wrapper.IsTransparent());
    EXPECT_TRUE(wrapper.SetOpacity(0.5)) << "nothing to draw: the opacity is applied";
}

TEST(GraphicsWrapper, RelaysTheInnerGraphicsAndDestroysTheOneItReplaces)
{
    int destroyed = 0;
    GraphicsWrapper wrapper;
    CNotificationCounter sizeChanges(wrapper.GetSizeChangedEvent());
    int invalidations = 0;
    struct SInvalidations : Core::TIArgCommand<const Core::C2DRectangle&> {
        int* count;
        void Execute(const Core::C2DRectangle&) override { ++*count; }
    } listener;
    listener.count = &invalidations;
    wrapper.GetInvalidateEvent().AddListenerRef(listener);

    auto* first = new CCountedGraphics(destroyed);
    wrapper.SetInner(first);
    wrapper.SetSize({40, 30});
    EXPECT_EQ(wrapper.GetSize().width, 40);
    EXPECT_EQ(sizeChanges.Count(), 1);
    first->Announce({0, 0, 5, 5});
    EXPECT_EQ(invalidations, 1);
    EXPECT_TRUE(wrapper.HitTest({1, 1}));
    EXPECT_FALSE(wrapper.IsTransparent());

    auto* second = new CCountedGraphics(destroyed);
    wrapper.SetInner(second);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(wrapper.GetInner(), second);
    wrapper.SetInner(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(invalidations, 1);
    wrapper.GetInvalidateEvent().RemoveListenerRef(listener);
}
