/*
 * Tests CAUEditorAdapter with fake views in place of real windows. A factory registered under the
 * fixture's bundle and class names makes a CFakeView when the editor opens, and the editor adds it
 * to a CFakeParent. The tests then change the view's size, call Idle and watch the editor's size
 * and its notifications. Views are raw pointers: a view deletes itself when removed, and the
 * parent deletes those still attached.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUEditorAdapter.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::AUHost {

using namespace TestSupport;
namespace TS = ::Vesk::TestSupport;

namespace {

class CFakeParent;

// A view that changes its own size when told to.
class CFakeView : public AU::IAUView {
public:
    CFakeView(int32_t width, int32_t height) : width(width), height(height) {}
    void GetNativeSize(int32_t& w, int32_t& h) const override
    {
        w = width;
        h = height;
    }
    void RemoveFromSuperview() override;
    int32_t width;
    int32_t height;
    CFakeParent* parent = nullptr;
};

class CFakeParent : public AU::IAUParentView {
public:
    // Deletes the views directly, since RemoveFromSuperview would erase from the vector during
    // this loop.
    ~CFakeParent() override
    {
        for (CFakeView* view : views)
            delete view;
    }
    void AddSubview(AU::IAUView* view) override
    {
        // The cast is valid because MakeView, the registered factory, creates nothing but
        // CFakeView objects.
        auto* fake = static_cast<CFakeView*>(view);
        fake->parent = this;
        views.push_back(fake);
    }
    void SetAutoresizesSubviews(bool resizes) override { autoresizes = resizes; }
    std::vector<CFakeView*> views;
    bool autoresizes = true;
};

// Defined after CFakeParent, as it needs that class's list. The view is gone when this returns, so
// callers must not use it again; a view that was never added has no parent to leave.
void CFakeView::RemoveFromSuperview()
{
    if (parent)
        std::erase(parent->views, this);
    delete this;
}

AU::IAUView* MakeView(AU::AudioUnit, int32_t, int32_t)
{
    return new CFakeView(400, 300);
}

struct CAUEditorAdapterTest : ::testing::Test {
    CAUEditorAdapterTest()
    {
        // The editor can build a view only while this factory is registered. The editor pointer is
        // borrowed from the adapter and stays null if creation fails, which is why the tests check
        // it first.
        AU::AUViewFactoryRegister(AUFixture::kViewBundle, AUFixture::kViewClass, &MakeView);
        UseFixtureFolder();
        adapter = CreateAUPluginAdapter(Description("aufx", "extn"));
        editor = adapter ? dynamic_cast<CAUEditorAdapter*>(adapter->GetEditor()) : nullptr;
    }
    ~CAUEditorAdapterTest() override { AU::AUViewFactoryUnregister(AUFixture::kViewBundle, AUFixture::kViewClass); }
    std::unique_ptr<CAUPluginAdapter> adapter;
    CAUEditorAdapter* editor = nullptr;
};

} // namespace

TEST_F(CAUEditorAdapterTest, OpeningAddsOneViewAndTheSizeFollowsItOnIdle)
{
    ASSERT_NE(editor, nullptr);
    int sizes = 0;
    TS::CFunctionCommand onSize([&] { ++sizes; });
    editor->GetSizeEvents().AddListenerRef(onSize);
    CFakeParent parent;
    ASSERT_TRUE(editor->Open(&parent));
    ASSERT_TRUE(editor->Open(&parent));
    ASSERT_EQ(parent.views.size(), 1u) << "opening again leaves one view";
    EXPECT_EQ(editor->GetSize().width, 400);
    EXPECT_EQ(editor->GetSize().height, 300);
    // The tests count from here because opening may itself notify; what matters is the difference
    // afterwards.
    int afterOpen = sizes;
    editor->Idle();
    EXPECT_EQ(sizes, afterOpen) << "an unchanged view notifies nothing";
    // The view changes its width without telling anyone. The editor finds out when Idle compares
    // sizes, and it notifies once.
    parent.views[0]->width = 640;
    editor->Idle();
    EXPECT_EQ(editor->GetSize().width, 640);
    EXPECT_EQ(sizes, afterOpen + 1);
    EXPECT_FALSE(parent.autoresizes);
    editor->Close();
    EXPECT_TRUE(parent.views.empty());
    EXPECT_EQ(editor->GetSize().width, 0);
    int afterClose = sizes;
    editor->Close();
    EXPECT_EQ(sizes, afterClose) << "closing a closed editor notifies nothing";
    editor->GetSizeEvents().RemoveListenerRef(onSize);
}

TEST_F(CAUEditorAdapterTest, ZoomReachesUnitsWithTheExtensionOnly)
{
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ApplyZoom(1.5));
    EXPECT_EQ(Read<AUFixture::ExtensionRecord>(adapter->GetAUProcessor().GetUnit(), AUFixture::kExtensionLog).zoom, 1.5);
    // The plain unit has neither the extension nor view information, so zooming and opening both
    // report failure. This test created it and disposes of it.
    AU::AudioUnit plain = NewUnit();
    ASSERT_NE(plain, nullptr);
    CAUEditorAdapter other(plain, 0);
    EXPECT_FALSE(other.ApplyZoom(1.5));
    EXPECT_FALSE(HasCocoaView(plain));
    CFakeParent parent;
    EXPECT_FALSE(other.Open(&parent)) << "a unit without view information gives no view";
    AU::AudioComponentInstanceDispose(plain);
}

TEST_F(CAUEditorAdapterTest, WithoutARegisteredFactoryClassThereIsNoView)
{
    ASSERT_NE(editor, nullptr);
    // The unit still names its view class, but nothing is registered under that name now, so
    // opening fails and the size stays 0. The fixture's destructor unregisters the same names once
    // more.
    AU::AUViewFactoryUnregister(AUFixture::kViewBundle, AUFixture::kViewClass);
    CFakeParent parent;
    EXPECT_FALSE(editor->Open(&parent));
    EXPECT_TRUE(parent.views.empty());
    EXPECT_EQ(editor->GetSize().width, 0);
}

} // namespace Vesk::Audio::AUHost
