// The start's pictures decoded ahead: what the thread decoded stays in the process's picture cache
// while the object holds it, even with its file gone, and goes with the next release of unused
// pictures once let go; the start's list is the splash image, then the skin folder's PNG files.
#include "apps/standalone/CPicturesAhead.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/IGraphicResourcesManager.h"
#include "framework/graphics/ISharedBitmap.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/graphics/PNGFixture.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CPicturesAhead;

Graphics::IGraphicResourcesManager& ProcessCache()
{
    return GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager();
}

// The image is let go on return, so a check does not itself keep the picture in use at the next
// ReleaseResources(false).
bool IsCached(const std::string& path, bool* transparent = nullptr)
{
    std::unique_ptr<Graphics::ISharedBitmap> image(ProcessCache().GetImage(path.c_str(), transparent, 1.0));
    return image != nullptr;
}

TEST(PicturesAhead, HoldsWhatItDecodedInTheProcessCacheUntilReleased)
{
    TestSupport::CTempFolder folder;
    const std::string clear = folder.Sub("ahead_clear.png");
    const std::string opaque = folder.Sub("ahead_opaque.png");
    const std::string missing = folder.Sub("ahead_missing.png");
    // The second pixel has alpha 0, which is what makes this picture count as transparent; the RGB
    // one below has no alpha channel.
    ASSERT_TRUE(TestSupport::WritePNGFixture(clear, 2, 1, PNG_COLOR_TYPE_RGBA, 8, {{255, 0, 0, 255, 0, 0, 255, 0}}));
    ASSERT_TRUE(TestSupport::WritePNGFixture(opaque, 2, 1, PNG_COLOR_TYPE_RGB, 8, {{0, 255, 0, 0, 0, 255}}));
    CPicturesAhead ahead({{clear, 1.0, true}, {opaque, 1.0, true}, {missing, 1.0, true}});
    // Decoding must be finished before the files are removed, or the thread could find them gone.
    ahead.Wait();
    // The files go: only what the cache holds can answer now.
    ASSERT_EQ(std::remove(clear.c_str()), 0);
    ASSERT_EQ(std::remove(opaque.c_str()), 0);
    // Drops the pictures nobody uses, so those still answering below are there because ahead holds
    // them.
    ProcessCache().ReleaseResources(false);
    bool transparent = false;
    EXPECT_TRUE(IsCached(clear, &transparent));
    EXPECT_TRUE(transparent);
    std::unique_ptr<Graphics::ISharedBitmap> mask(ProcessCache().GetAlphaMaskBitmap(clear.c_str(), 1.0));
    EXPECT_NE(mask, nullptr) << "the alpha mask of a transparent picture is decoded with it";
    // The test's own hold on the mask ends here, leaving ahead as the holder whose release is
    // checked below.
    mask.reset();
    EXPECT_TRUE(IsCached(opaque));
    EXPECT_FALSE(IsCached(missing));

    ahead.Release();
    ProcessCache().ReleaseResources(false);
    EXPECT_FALSE(IsCached(clear)) << "let go, the picture goes with the unused ones";
    EXPECT_FALSE(IsCached(opaque));
    // Empties the process-wide cache, including what the failed look-ups above left in it, for the
    // tests that follow.
    ProcessCache().ReleaseResources(true);
}

TEST(PicturesAhead, TheStartsPicturesAreTheSplashImageThenTheSkinFoldersPNGFilesByName)
{
    TestSupport::CTempFolder folder;
    // Written out of name order, so the expected a.png before b.png shows sorting. The content is
    // no real PNG: the list goes by name and does not need a decodable file.
    for (const char* name : {"b.png", "a.png", "notes.txt"})
        folder.WriteFile(name, "x");
    // A folder is not a picture, whatever its name.
    ASSERT_TRUE(std::filesystem::create_directory(folder.Sub("folder.png")));
    struct Case {
        const char* name;
        std::string splash;
        std::string skin;
        std::vector<std::string> paths;
    };
    // Each row expects the splash path first when there is one, then the skin files; an absent
    // skin folder adds nothing and is no error.
    const std::vector<Case> cases = {
        {"splash and skin", "/data/splash.png", folder.GetPath(), {"/data/splash.png", folder.Sub("a.png"), folder.Sub("b.png")}},
        {"no skin folder", "/data/splash.png", folder.Sub("none"), {"/data/splash.png"}},
        {"no splash image", "", folder.GetPath(), {folder.Sub("a.png"), folder.Sub("b.png")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPicturesAhead::SPicture> pictures = CPicturesAhead::StartPictures(c.splash, 0.5, c.skin);
        std::vector<std::string> paths;
        for (const CPicturesAhead::SPicture& picture : pictures) {
            paths.push_back(picture.path);
            // Only the splash image takes the scale handed in, 0.5, and goes without an alpha
            // mask; skin pictures get 1.0 and a mask. With an empty splash path no picture
            // matches, so every entry is checked as a skin picture.
            const bool splash = picture.path == c.splash;
            EXPECT_EQ(picture.scale, splash ? 0.5 : 1.0) << picture.path;
            EXPECT_EQ(picture.alphaMask, !splash) << picture.path;
        }
        EXPECT_EQ(paths, c.paths);
    }
}

} // namespace
