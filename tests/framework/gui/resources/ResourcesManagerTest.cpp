// The GUI resources manager: the named-cursor cache (clones of one cached handle, nothing cached
// for names that load nothing, emptied by every release) and a skin's proxy, whose release
// cascades to the shared manager's unheld graphic resources.
#include "framework/graphics/CGraphicResourcesManagerBase.h"
#include "framework/graphics/ISharedBitmap.h"
#include "framework/gui/input/ICursor.h"
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "framework/gui/resources/CResourcesManagerProxy.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/graphics/PNGFixture.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;

namespace {

// Loads a crosshair for the name "cross" and nothing else, counting the loads.
class CFakeCursorResources : public CResourcesManager {
public:
    int loads = 0;

protected:
    Native::CNativeCursor* LoadCursor(const char* name) override
    {
        // Counted before the name is looked at, so a failed load counts too.
        ++loads;
        return std::string(name) == "cross" ? Native::CNativeCursor::Create(Native::ECursorShape::Crosshair) : nullptr;
    }
};

} // namespace

// The load counter tells a cache hit from a new load: each request that the cache can't answer
// raises it by one.
TEST(ResourcesManager, CachedCursorsAreClonesOfOneNativeCursor)
{
    CFakeCursorResources manager;
    EXPECT_EQ(manager.GetCursor(""), nullptr);
    EXPECT_EQ(manager.GetCursor(nullptr), nullptr);
    EXPECT_EQ(manager.loads, 0) << "an empty name never reaches the loader";
    // This request does reach the loader and takes the count to 1, which is why the first load of
    // "cross" below makes it 2.
    EXPECT_EQ(manager.GetCursor("missing"), nullptr);
    EXPECT_EQ(manager.GetCachedCursorCount(), 0u) << "a name that loads nothing is not cached";

    std::unique_ptr<ICursor> first(manager.GetCursor("cross"));
    std::unique_ptr<ICursor> second(manager.GetCursor("cross"));
    ASSERT_TRUE(first && second);
    // Each request gives the caller a cursor object of its own to delete, while the native handle
    // behind the two is the same.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetNativeCursor(), second->GetNativeCursor());
    EXPECT_EQ(manager.loads, 2) << "the second request came from the cache";

    manager.ReleaseResources(false);
    EXPECT_EQ(manager.GetCachedCursorCount(), 0u);
    // The first cursor is still alive here, so emptying the cache must not take the handle away
    // from it.
    EXPECT_NE(first->GetNativeCursor(), nullptr) << "handles given out stay valid";
    std::unique_ptr<ICursor> third(manager.GetCursor("cross"));
    EXPECT_EQ(manager.loads, 3);
    // Trimming empties the cache as well, even though the third cursor is still held.
    manager.TrimToMemoryLimit();
    EXPECT_EQ(manager.GetCachedCursorCount(), 0u);
}

// The shared manager has a loader that yields nothing for "arrow", so callers have to cope with a
// null cursor.
TEST(ResourcesManager, ThePlatformHasNoCursorResources)
{
    IResourcesManager& shared = CResourcesManager::GetInstance();
    EXPECT_EQ(&shared, &CResourcesManager::GetInstance());
    EXPECT_EQ(shared.GetCursor("arrow"), nullptr);
}

TEST(ResourcesManager, DeletingASkinsProxyReleasesItsResourcesAndTheSharedUnheldOnes)
{
    TestSupport::CTempFolder folder;
    // Four rows of 16 bytes: 4 pixels of 4 channels at 8 bits each.
    std::vector<std::vector<unsigned char>> rows(4, std::vector<unsigned char>(16, 200));
    ASSERT_TRUE(TestSupport::WritePNGFixture(folder.Sub("knob.png"), 4, 4, PNG_COLOR_TYPE_RGBA, 8, rows));
    CResourcesManager shared;
    auto& graphics = dynamic_cast<Graphics::CGraphicResourcesManagerBase&>(shared.GetGraphicResourcesManager());
    graphics.SetSkinFolder(folder.GetPath().c_str());

    auto skin = std::make_unique<CResourcesManagerProxy>(shared);
    auto other = std::make_unique<CResourcesManagerProxy>(shared);
    // The image is dropped at once, so the first skin asks for it without holding it when its
    // proxy is deleted.
    std::unique_ptr<Graphics::ISharedBitmap>(skin->GetGraphicResourcesManager().GetImage("knob.png", nullptr, 1.0)).reset();
    std::unique_ptr<Graphics::ISharedBitmap> held(other->GetGraphicResourcesManager().GetImage("knob.png", nullptr, 1.0));
    ASSERT_TRUE(held);
    skin.reset();
    EXPECT_GT(graphics.GetCachedBytes(), 0) << "still held through the other skin";
    // The image goes before the proxy, because deleting the proxy is what sets off the release and
    // only images nobody holds are freed then.
    held.reset();
    other.reset();
    EXPECT_EQ(graphics.GetCachedBytes(), 0);
}
