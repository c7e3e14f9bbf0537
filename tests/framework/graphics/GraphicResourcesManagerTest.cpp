/*
 * Checks the picture cache behind skins: pictures are looked up by name and scale, decoded once,
 * counted by their holders and let go when nobody but the cache holds them. The fixture writes
 * small PNG and SVG files into a temporary skin folder and uses a manager that counts image file
 * reads, so a read count tells whether a picture came from the cache or from disk. Resources draw
 * these pictures, and their copies must outlive the manager's caches. A proxy stands in front of a
 * target manager, with a cache and a pixel limit of its own.
 */
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/graphics/CGraphicResourcesManager.h"
#include "framework/graphics/CGraphicResourcesManagerProxy.h"
#include "framework/graphics/CImageCopyRoom.h"
#include "framework/graphics/CSharedBitmapResource.h"
#include "framework/graphics/CSharedSVGResource.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/PNGFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// The rectangle fills the whole 10 by 6 picture, so tests can derive sizes from the scale alone:
// 20 wide at scale 2.
constexpr const char* kSquareSVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"6\"><rect width=\"10\" height=\"6\" fill=\"#fff\"/></svg>";

// Counts the files the manager reads, by file name.
class CCountingManager : public CGraphicResourcesManager {
public:
    // Looking up a name with the index operator inserts it with 0. A test that checks the size of
    // this map must therefore not index it first.
    std::map<std::string, int> reads;

protected:
    // Counts before delegating, so a read that fails is counted too.
    CBitmapContext* ReadImageFile(const char* path, bool& transparent) override
    {
        std::string const name = path;
        // Keeps what follows the last slash. Without a slash, rfind gives npos, adding 1 wraps to
        // 0, and the whole name is used.
        ++reads[name.substr(name.rfind('/') + 1)];
        return CGraphicResourcesManager::ReadImageFile(path, transparent);
    }
};

// The pixel at (1, 1) of the resource drawn alone at the device scale 1.
std::uint32_t DrawnPixel(ISharedImageResource& resource)
{
    // The surface is exactly as large as the resource, which therefore has to be at least 2 by 2
    // for the pixel read below.
    const Core::C2DSize size = resource.GetSize();
    TestSupport::CPixelSurface pixels(size.width, size.height, 1.0);
    resource.Draw(pixels.Surface());
    return pixels.Pixel(1, 1);
}

class GraphicResourcesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each row holds four RGBA pixels of 4 bytes, all set to 200. The alpha of 200 makes the
        // picture translucent, yet it still counts as hit in the hit tests.
        std::vector<std::vector<unsigned char>> rows(4, std::vector<unsigned char>(16, 200));
        ASSERT_TRUE(TestSupport::WritePNGFixture(m_folder.Sub("knob.png"), 4, 4, PNG_COLOR_TYPE_RGBA, 8, rows));
        // One grey byte a pixel, at full value throughout.
        std::vector<std::vector<unsigned char>> grey(4, std::vector<unsigned char>(4, 255));
        ASSERT_TRUE(TestSupport::WritePNGFixture(m_folder.Sub("mask.png"), 4, 4, PNG_COLOR_TYPE_GRAY, 8, grey));
        m_folder.WriteFile("shape.svg", kSquareSVG);
        // Same content as shape.svg; only the case of the extension differs, which
        // ResourceFactories relies on.
        m_folder.WriteFile("upper.SVG", kSquareSVG);
        m_manager.SetSkinFolder(m_folder.GetPath().c_str());
        m_manager.SetMessageLog(&m_log);
    }

    // Members are destroyed in reverse order, so the manager goes first, while the log it points
    // to and the skin folder still exist. Keep it last.
    TestSupport::CTempFolder m_folder;
    CoreUtilities::CMemMessageLog m_log;
    CCountingManager m_manager;
};

TEST_F(GraphicResourcesManagerTest, ReadsEachFileOncePerKeyAndCountsShares)
{
    bool transparent = true;
    std::unique_ptr<ISharedBitmap> first(m_manager.GetImage("knob.png", &transparent, 1.0));
    std::unique_ptr<ISharedBitmap> second(m_manager.GetImage("knob.png", &transparent, 1.0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(m_manager.reads["knob.png"], 1);
    // The cache holds one share of its own beside the two taken here.
    EXPECT_EQ(second->GetRefCount(), 3);
    EXPECT_TRUE(transparent);
    // Another scale is an entry of its own, made from the picture already decoded, so the file
    // isn't read again.
    std::unique_ptr<ISharedBitmap> twice(m_manager.GetImage("knob.png", nullptr, 2.0));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->GetSize().width, 8);
    EXPECT_EQ(m_manager.reads["knob.png"], 1);
    // Four bytes a pixel: 64 for the original and 256 for the 8 by 8 copy.
    EXPECT_EQ(m_manager.GetCachedBytes(), 4 * 4 * 4 + 8 * 8 * 4);
}

TEST_F(GraphicResourcesManagerTest, FailedLoadsAreCachedAsNull)
{
    EXPECT_EQ(m_manager.GetImage("missing.png", nullptr, 1.0), nullptr);
    EXPECT_EQ(m_manager.GetImage("missing.png", nullptr, 1.0), nullptr);
    EXPECT_EQ(m_manager.reads["missing.png"], 1);
    // A partial release keeps the remembered failure; only the full release below forgets it and
    // lets the file be tried again. A file added later under a name that failed is not found
    // before that.
    m_manager.ReleaseResources(false);
    EXPECT_EQ(m_manager.GetImage("missing.png", nullptr, 1.0), nullptr);
    EXPECT_EQ(m_manager.reads["missing.png"], 1);
    m_manager.ReleaseResources(true);
    EXPECT_EQ(m_manager.GetImage("missing.png", nullptr, 1.0), nullptr);
    EXPECT_EQ(m_manager.reads["missing.png"], 2);
}

TEST_F(GraphicResourcesManagerTest, ReleasingKeepsWhatOthersHold)
{
    std::unique_ptr<ISharedBitmap> held(m_manager.GetImage("knob.png", nullptr, 1.0));
    // Loads the mask and gives it back at once, so the cache is left as its only holder.
    std::unique_ptr<ISharedBitmap>(m_manager.GetMaskBitmap("mask.png", 1.0)).reset();
    m_manager.TrimToMemoryLimit();
    // Only the 64 bytes of the held picture remain; the unused mask has gone although the test
    // sets no limit.
    EXPECT_EQ(m_manager.GetCachedBytes(), 4 * 4 * 4);
    std::unique_ptr<ISharedBitmap> again(m_manager.GetImage("knob.png", nullptr, 1.0));
    EXPECT_EQ(m_manager.reads["knob.png"], 1);
    EXPECT_EQ(m_manager.reads["mask.png"], 1);
}

// Resources of a picture share its name with the manager; each still finds its picture by that
// name (a copy for another screen scale) once the manager has let go of the unused names, or of
// everything, and the other resources of the name are gone (the pictures loaded again).
TEST_F(GraphicResourcesManagerTest, ResourcesFindTheirPictureByNameAfterTheCachesLetGo)
{
    std::unique_ptr<ISharedImageResource> kept(m_manager.CreateImageResource("knob.png", 1.0));
    std::unique_ptr<ISharedImageResource> keptMask(m_manager.CreateMaskResource("knob.png", 1.0));
    ASSERT_TRUE(kept && keptMask);
    for (const bool all : {false, true}) {
        // Another resource of the same name comes and goes before each release, so the name's last
        // remaining users are the kept ones.
        std::unique_ptr<ISharedImageResource> other(m_manager.CreateImageResource("knob.png", 1.0));
        other.reset();
        m_manager.ReleaseResources(all);
        other.reset(m_manager.CreateImageResource("knob.png", 1.0));
        std::unique_ptr<ISharedImageResource> otherMask(m_manager.CreateMaskResource("knob.png", 1.0));
        ASSERT_TRUE(other && otherMask) << all;
        for (ISharedImageResource* resource : {kept.get(), keptMask.get()}) {
            // The copy is made from the picture found by its name: 4 pixels at scale 2 are 8 wide.
            std::unique_ptr<ISharedBitmap> scaled(resource->CreateScaledBitmap(2.0));
            ASSERT_TRUE(scaled) << all;
            EXPECT_EQ(scaled->GetSize().width, 8) << all;
        }
    }
}

// The resources of a picture hold the cache's share of it: releasing the unused pictures keeps
// one while a resource of it (or of its alpha mask) lives, directly or through a proxy, and lets
// it go with the last one.
TEST_F(GraphicResourcesManagerTest, ResourcesKeepTheirPictureCachedUntilTheLastGoes)
{
    for (const bool throughProxy : {false, true}) {
        SCOPED_TRACE(throughProxy);
        // Both passes share the fixture's manager, so each starts with an empty cache and fresh
        // counts.
        m_manager.ReleaseResources(true);
        m_manager.reads.clear();
        // Declared before the resources so that it is destroyed after them.
        CGraphicResourcesManagerProxy proxy(m_manager);
        // The cast gives both branches the base type, so the reference binds to the chosen manager
        // itself.
        CGraphicResourcesManagerBase& manager = throughProxy ? static_cast<CGraphicResourcesManagerBase&>(proxy) : m_manager;
        std::unique_ptr<ISharedImageResource> image(manager.CreateImageResource("knob.png", 1.0));
        std::unique_ptr<ISharedImageResource> alpha(manager.CreateAlphaMaskResource("knob.png", 1.0));
        std::unique_ptr<ISharedImageResource> second(manager.CreateImageResource("knob.png", 2.0));
        ASSERT_TRUE(image && alpha && second);
        EXPECT_EQ(second->GetSize().width, 8);
        image.reset();
        // The resource at scale 2 still holds the picture, so the request that follows must be
        // served without a read.
        manager.ReleaseResources(false);
        // The temporary is freed at once: the look-up shows whether the picture was cached without
        // adding a lasting holder.
        std::unique_ptr<ISharedImageResource>(manager.CreateImageResource("knob.png", 1.0)).reset();
        EXPECT_EQ(m_manager.reads["knob.png"], 1) << "held by the other resource of the picture";
        // From here on only the alpha mask resource is left, and the release must spare its entry.
        second.reset();
        manager.ReleaseResources(false);
        std::unique_ptr<ISharedBitmap>(manager.GetAlphaMaskBitmap("knob.png", 1.0)).reset();
        EXPECT_EQ(m_manager.reads["knob.png"], 1) << "the alpha mask held by its resource";
        alpha.reset();
        manager.ReleaseResources(false);
        // With the last resource gone nothing stays cached, and the next request has to go to
        // disk, bringing the reads to 2.
        EXPECT_EQ(manager.GetCachedBytes(), 0);
        std::unique_ptr<ISharedImageResource>(manager.CreateImageResource("knob.png", 1.0)).reset();
        EXPECT_EQ(m_manager.reads["knob.png"], 2) << "let go with the last resource";
    }
}

TEST_F(GraphicResourcesManagerTest, ResourceFactories)
{
    std::unique_ptr<ISharedImageResource> svg(m_manager.CreateImageResource("shape.svg", 2.0));
    // The lower-case extension selects the vector resource, whose size of 10 is multiplied by the
    // scale.
    ASSERT_NE(dynamic_cast<CSharedSVGResource*>(svg.get()), nullptr);
    EXPECT_EQ(svg->GetSize().width, 20);
    std::unique_ptr<ISharedImageResource> upper(m_manager.CreateImageResource("upper.SVG", 1.0));
    // The extension is matched by case here: ".SVG" goes the bitmap way, but the file is still
    // rendered at its own width of 10.
    ASSERT_NE(dynamic_cast<CSharedBitmapResource*>(upper.get()), nullptr);
    EXPECT_EQ(upper->GetSize().width, 10);
    std::unique_ptr<ISharedImageResource> mask(m_manager.CreateMaskResource("knob.png", 2.0));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetSize().width, 8);
    std::unique_ptr<ISharedImageResource> plain(m_manager.CreateMaskedImageResource("knob.png", "", 1.0));
    ASSERT_TRUE(plain);
    // A mask that can't be loaded doesn't make the whole resource fail; the picture is still
    // delivered.
    std::unique_ptr<ISharedImageResource> noMask(m_manager.CreateMaskedImageResource("knob.png", "nomask.png", 1.0));
    std::unique_ptr<ISharedImageResource> noMaskAgain(m_manager.CreateMaskedImageResource("knob.png", "nomask.png", 1.0));
    ASSERT_TRUE(noMask);
    EXPECT_EQ(m_manager.reads["nomask.png"], 1) << "a missing mask is cached as null";
    std::unique_ptr<ISharedImageResource> masked(m_manager.CreateMaskedImageResource("knob.png", "mask.png", 1.0));
    ASSERT_TRUE(masked);
    EXPECT_TRUE(masked->IsTransparent());
}

// A copy shows the same picture at the same size, drawn with none of the state its original was
// given (opacity, stretching, a device copy at scale 2); it holds its picture on its own, so it
// still draws on another thread, and is freed there, after the original and the caches are gone.
TEST_F(GraphicResourcesManagerTest, ACopyDrawsWithAStateOfItsOwnAndOutlivesTheCaches)
{
    using Make = ISharedImageResource* (*)(CGraphicResourcesManagerBase&);
    // Lambdas without captures convert to plain function pointers, so every kind can be made
    // twice: once to record the expected pixel and once to be altered.
    const std::pair<const char*, Make> kinds[] = {
        {"image", [](CGraphicResourcesManagerBase& m) { return m.CreateImageResource("knob.png", 2.0); }},
        {"masked", [](CGraphicResourcesManagerBase& m) { return m.CreateMaskedImageResource("knob.png", "mask.png", 1.0); }},
        {"alpha mask", [](CGraphicResourcesManagerBase& m) { return m.CreateAlphaMaskResource("knob.png", 1.0); }},
        {"svg", [](CGraphicResourcesManagerBase& m) { return m.CreateImageResource("shape.svg", 2.0); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        std::unique_ptr<ISharedImageResource> fresh(make(m_manager));
        ASSERT_TRUE(fresh);
        // Taken from a resource nobody has altered, since the copy must draw as if new.
        const std::uint32_t expected = DrawnPixel(*fresh);
        const bool expectedHit = fresh->HitTest(Core::C2DPoint(1, 1));
        fresh.reset();
        std::unique_ptr<ISharedImageResource> original(make(m_manager));
        // Not every kind need accept an opacity; for one that returns false the comparison is left
        // out.
        if (original->SetOpacity(0.25)) {
            EXPECT_NE(DrawnPixel(*original), expected) << "the original draws at its opacity";
        }
        original->SetStretched(true);
        TestSupport::CPixelSurface doubled(original->GetSize().width, original->GetSize().height, 2.0);
        original->Draw(doubled.Surface());
        original->Draw(doubled.Surface());
        std::unique_ptr<ISharedImageResource> copy(original->CreateCopy());
        ASSERT_TRUE(copy);
        // The copy shares the picture with its original and doesn't duplicate it.
        EXPECT_EQ(copy->GetSource(), original->GetSource());
        EXPECT_FALSE(copy->GetSize().Differs(original->GetSize()));
        EXPECT_EQ(copy->IsTransparent(), original->IsTransparent());
        original.reset();
        m_manager.ReleaseResources(true);
        std::uint32_t drawn = 0;
        // Starts as the opposite of what is expected, so the check passes only if the thread has
        // really set it.
        bool hit = !expectedHit;
        std::thread other([&, &copy = copy] {
            drawn = DrawnPixel(*copy);
            hit = copy->HitTest(Core::C2DPoint(1, 1));
            // Captured by reference, so the copy is destroyed on this thread and the pointer
            // outside is null afterwards.
            copy.reset();
        });
        // The results are plain variables written by the thread; joining is what makes them ready
        // to read.
        other.join();
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(hit, expectedHit);
    }
}

// Copies placed in a room, more than one of its blocks holds, each draw with a state of their own
// after the original, the caches and the room are gone, and each is deleted on its own: the opacity
// one is given shows on no other, and those left draw after their neighbours are deleted.
TEST_F(GraphicResourcesManagerTest, CopiesInARoomDrawWithAStateOfTheirOwnAfterTheRoomIsGone)
{
    std::unique_ptr<ISharedImageResource> original(m_manager.CreateImageResource("knob.png", 1.0));
    ASSERT_TRUE(original);
    const std::uint32_t expected = DrawnPixel(*original);
    // Held by pointer so that the room can be destroyed in the middle of the test, while its
    // copies live on.
    auto room = std::make_unique<CImageCopyRoom>();
    std::vector<std::unique_ptr<ISharedImageResource>> copies;
    for (int i = 0; i < 20; ++i)
        copies.emplace_back(original->CreateCopy(*room));
    std::unique_ptr<ISharedImageResource> originalMask(m_manager.CreateAlphaMaskResource("knob.png", 1.0));
    ASSERT_TRUE(originalMask);
    const bool expectedHit = originalMask->HitTest(Core::C2DPoint(1, 1));
    // Kept as an I2DDrawer, so a copy placed in the room must also be deletable through that base
    // class. It shares the room with copies of another kind.
    std::unique_ptr<I2DDrawer> mask(originalMask->CreateCopy(*room));
    original.reset();
    originalMask.reset();
    room.reset();
    m_manager.ReleaseResources(true);
    // Copy 7 has an odd index, so it survives the deletion of the even ones and its faded pixel
    // can be checked a second time.
    ASSERT_TRUE(copies[7]->SetOpacity(0.25));
    const std::uint32_t faded = DrawnPixel(*copies[7]);
    EXPECT_NE(faded, expected);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (i != 7) {
            EXPECT_EQ(DrawnPixel(*copies[i]), expected) << "copy " << i;
        }
    }
    // Deleting every second copy leaves each survivor without the ones next to it, while the
    // blocks they share must stay alive.
    for (std::size_t i = 0; i < copies.size(); i += 2)
        copies[i].reset();
    for (std::size_t i = 1; i < copies.size(); i += 2)
        EXPECT_EQ(DrawnPixel(*copies[i]), i == 7 ? faded : expected) << "copy " << i;
    EXPECT_EQ(mask->HitTest(Core::C2DPoint(1, 1)), expectedHit);
    // The remaining copies are freed on another thread, long after their room has gone.
    std::thread other([&] { copies.clear(); });
    other.join();
}

// The alpha mask and the masked image of a name are cache entries of their own, found again
// whether their key fits the look-up's stack buffer or not.
TEST_F(GraphicResourcesManagerTest, AlphaMasksAndMaskedImagesAreCachedUnderNamesOfAnyLength)
{
    // The name is 305 characters long. It is split into a folder and a file because a single name
    // of that length would exceed the 255 bytes common file systems allow.
    const std::string deep = std::string(200, 'd') + "/" + std::string(100, 'k') + ".png";
    std::filesystem::create_directories(m_folder.Sub(std::string(200, 'd')));
    std::vector<std::vector<unsigned char>> rows(4, std::vector<unsigned char>(16, 100));
    ASSERT_TRUE(TestSupport::WritePNGFixture(m_folder.Sub(deep), 4, 4, PNG_COLOR_TYPE_RGBA, 8, rows));
    for (const std::string& name : {std::string("knob.png"), deep}) {
        SCOPED_TRACE(name.size());
        const std::string file = name.substr(name.rfind('/') + 1);
        std::unique_ptr<ISharedBitmap> alpha(m_manager.GetAlphaMaskBitmap(name.c_str(), 1.0));
        std::unique_ptr<ISharedBitmap> alphaAgain(m_manager.GetAlphaMaskBitmap(name.c_str(), 1.0));
        ASSERT_TRUE(alpha && alphaAgain);
        // One share for the cache and one for each of the two pointers, which shows that the
        // second look-up found the first entry.
        EXPECT_EQ(alphaAgain->GetRefCount(), 3);
        std::unique_ptr<ISharedBitmap> mask(m_manager.GetMaskBitmap(name.c_str(), 1.0));
        ASSERT_TRUE(mask);
        // Only the cache and this pointer: had the key been confused with that of the alpha mask,
        // its holders would count here as well.
        EXPECT_EQ(mask->GetRefCount(), 2) << "the plain mask is not the alpha mask's entry";
        std::unique_ptr<ISharedBitmap> masked(m_manager.GetMaskedImage(name.c_str(), "mask.png", nullptr, 1.0));
        std::unique_ptr<ISharedBitmap> maskedAgain(m_manager.GetMaskedImage(name.c_str(), "mask.png", nullptr, 1.0));
        ASSERT_TRUE(masked && maskedAgain);
        EXPECT_EQ(maskedAgain->GetRefCount(), 3);
        // Alpha mask, plain mask and masked image all start from one decoded picture.
        EXPECT_EQ(m_manager.reads[file], 1);
    }
}

TEST_F(GraphicResourcesManagerTest, HitTestScalesByTheFactor)
{
    std::unique_ptr<ISharedImageResource> resource(m_manager.CreateImageResource("knob.png", 2.0));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->GetSize().width, 8);
    // The point is divided by the scale before the picture is asked: 6 becomes 3, inside the 4
    // pixels, while 8 becomes 4, just past the edge.
    EXPECT_TRUE(resource->HitTest(Core::C2DPoint(6, 6)));
    EXPECT_FALSE(resource->HitTest(Core::C2DPoint(8, 0)));
}

TEST_F(GraphicResourcesManagerTest, NamesThatLeaveTheSkinFolderAreRefused)
{
    m_folder.WriteFile("outside.png", "");
    // The skin folder is now one level below the fixture's pictures. Those files do exist, so the
    // failures below are due to the names and not to missing files.
    m_manager.SetSkinFolder(m_folder.Sub("skin").c_str());
    m_folder.MakeFolder("skin");
    EXPECT_EQ(m_manager.GetImage("../knob.png", nullptr, 1.0), nullptr);
    EXPECT_EQ(m_manager.GetImage(m_folder.Sub("knob.png").c_str(), nullptr, 1.0), nullptr);
    EXPECT_EQ(m_manager.CreateImageResource("../shape.svg", 1.0), nullptr);
    // The names are refused before any image file is read, and each of the three leaves one
    // message.
    EXPECT_EQ(m_manager.reads.size(), 0u);
    EXPECT_EQ(m_log.CountMessages(), 3);
}

TEST_F(GraphicResourcesManagerTest, ProxyReleasesCascadeToTheTarget)
{
    auto proxy = std::make_unique<CGraphicResourcesManagerProxy>(m_manager);
    std::unique_ptr<ISharedBitmap> bitmap(proxy->GetImage("knob.png", nullptr, 1.0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetRefCount(), 2);
    std::unique_ptr<ISharedBitmap>(proxy->GetImage("knob.png", nullptr, 1.0)).reset();
    EXPECT_EQ(m_manager.reads["knob.png"], 1);
    // The release reaches the target as well, but the picture is still held by the caller, so the
    // target must keep its entry.
    proxy->ReleaseResources(false);
    std::unique_ptr<ISharedBitmap>(m_manager.GetImage("knob.png", nullptr, 1.0)).reset();
    EXPECT_EQ(m_manager.reads["knob.png"], 1) << "held through the proxy";
    bitmap.reset();
    // With the last holder gone, one release through the proxy empties both caches, and asking the
    // target directly reads the file again.
    proxy->ReleaseResources(false);
    std::unique_ptr<ISharedBitmap>(m_manager.GetImage("knob.png", nullptr, 1.0)).reset();
    EXPECT_EQ(m_manager.reads["knob.png"], 2) << "dropped by both";
    proxy.reset();
}

// A skin's proxy with a cap on its decoded pixels: what fits loads; a picture beyond the cap is
// refused once, logged once, not decoded again by its name, and its target drops the copy it
// decoded; scaled copies count as well.
TEST_F(GraphicResourcesManagerTest, AProxysPicturesStayWithinItsCap)
{
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        std::vector<std::vector<unsigned char>> rows(4, std::vector<unsigned char>(16, 90));
        ASSERT_TRUE(TestSupport::WritePNGFixture(m_folder.Sub(name), 4, 4, PNG_COLOR_TYPE_RGBA, 8, rows));
    }
    // Declared before the proxy, which is given its address, so it is still there when the proxy
    // is destroyed.
    CoreUtilities::CMemMessageLog log;
    CGraphicResourcesManagerProxy proxy(m_manager);
    proxy.SetMessageLog(&log);
    // 128 bytes, exactly two pictures of 4 by 4 at four bytes a pixel. Both must load, so reaching
    // the limit is allowed and only going beyond it is refused.
    proxy.SetPictureBytesLimit(2 * 4 * 4 * 4);
    std::unique_ptr<ISharedBitmap> a(proxy.GetImage("a.png", nullptr, 1.0));
    std::unique_ptr<ISharedBitmap> b(proxy.GetImage("b.png", nullptr, 1.0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(proxy.GetImage("c.png", nullptr, 1.0), nullptr);
    EXPECT_EQ(proxy.GetImage("c.png", nullptr, 1.0), nullptr);
    // The copy at scale 2 would add 256 bytes. Its original is already held, but that doesn't
    // exempt it.
    EXPECT_EQ(proxy.GetImage("a.png", nullptr, 2.0), nullptr) << "a scaled copy beyond the cap";
    EXPECT_EQ(m_manager.reads["c.png"], 1);
    // Three requests were refused by now, two for c.png and one for the scaled copy, yet there is
    // one message.
    EXPECT_EQ(log.CountMessages(), 1) << "logged once";
    EXPECT_EQ(m_manager.GetCachedBytes(), 2 * 4 * 4 * 4) << "the target kept the refused picture";
    EXPECT_EQ(proxy.GetCachedBytes(), 2 * 4 * 4 * 4);
    // Zero means no limit. The scaled copy refused before must now be made, so a refusal doesn't
    // outlast the limit that caused it.
    proxy.SetPictureBytesLimit(0);
    std::unique_ptr<ISharedBitmap> scaled(proxy.GetImage("a.png", nullptr, 2.0));
    EXPECT_TRUE(scaled) << "without a cap";
}

} // namespace

namespace {

TEST_F(GraphicResourcesManagerTest, SVGResourcesShareTheParsedFile)
{
    // Only the left half of the 20 by 10 picture is painted, which gives the hit tests a point
    // that is inside the bounds but on nothing.
    m_folder.WriteFile("half.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                                   "<rect width=\"10\" height=\"10\" fill=\"#ffffff\"/></svg>");
    std::unique_ptr<ISharedImageResource> a(m_manager.CreateImageResource("half.svg", 1.0));
    std::unique_ptr<ISharedImageResource> b(m_manager.CreateImageResource("half.svg", 2.0));
    ASSERT_TRUE(a && b);
    // The scale belongs to the resource, not to the parsed file, so both scales can share one
    // source.
    EXPECT_EQ(a->GetSource(), b->GetSource());
    EXPECT_TRUE(a->IsTransparent());
    EXPECT_TRUE(a->HitTest(Core::C2DPoint(5, 5)));
    EXPECT_FALSE(a->HitTest(Core::C2DPoint(15, 5)));
    // x 20 is the first column past the right edge.
    EXPECT_FALSE(a->HitTest(Core::C2DPoint(20, 5)));
    // The argument multiplies the resource's own scale: 20 units at scale 2 stay 40 wide for a
    // screen scale of 1.
    std::unique_ptr<ISharedBitmap> scaled(b->CreateScaledBitmap(1.0));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->GetSize().width, 40);
    a.reset();
    b.reset();
    m_manager.ReleaseResources(false);
    // The test writes no such file, so the factory returns null instead of an empty resource.
    EXPECT_EQ(m_manager.CreateImageResource("broken.svg", 1.0), nullptr);
}

} // namespace
