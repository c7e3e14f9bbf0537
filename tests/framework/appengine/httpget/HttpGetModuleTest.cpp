#include <gtest/gtest.h>

#include <string>

#include "framework/appengine/httpget/HttpGetModule.h"

namespace Vesk::AppEngine {
namespace {

// A deliverable's own copy comes first ("lib" in its data folder), the build tree's after it.
TEST(HttpGetModuleTest, TheDeliverablesOwnCopyInItsDataFolderIsLookedForFirst)
{
    const auto candidates = GetHttpGetModuleCandidates("/opt/x/LumbraVST3.vst3/Contents/x86_64-linux/LumbraVST3.so");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], "/opt/x/LumbraVST3.vst3/Contents/Resources/LumbraVST3 data/lib/liblumbra_httpget.so");
    EXPECT_EQ(candidates[1], std::string(LUMBRA_HTTP_GET_BUILD_FOLDER) + "/liblumbra_httpget.so");
}

// This program has no data folder: it loads the build tree's module, which speaks our interface
// and fails a GET of a malformed base without throwing.
TEST(HttpGetModuleTest, TheBuildTreesModuleLoadsOnceAndFailsAMalformedBase)
{
    std::string failure;
    IHttpGetLibrary* library = LoadHttpGetLibrary(failure);
    ASSERT_NE(library, nullptr) << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(LoadHttpGetLibrary(failure), library);

    struct CNoEvents : IHttpGetEvents {
        bool OnResponse(int, const IHttpHeaders&) override { return true; }
        bool OnContent(const char*, std::size_t) override { return true; }
        bool OnProgress(std::uint64_t, std::uint64_t) override { return true; }
    } events;
    SHttpGetRequest request;
    request.base = "not a url";
    EXPECT_NE(library->Get(request, events), EHttpGetResult::kCompleted);
}

} // namespace
} // namespace Vesk::AppEngine
