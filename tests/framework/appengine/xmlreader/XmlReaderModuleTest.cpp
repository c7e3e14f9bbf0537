#include <gtest/gtest.h>

#include <string>

#include "framework/appengine/xmlreader/XmlReaderModule.h"

namespace Vesk::AppEngine {
namespace {

// A deliverable's own copy comes first: "lib" in its data folder, inside a bundle's resources or
// beside a plain program or module; the build tree's copy after it.
TEST(XmlReaderModuleTest, TheDeliverablesOwnCopyInItsDataFolderIsLookedForFirst)
{
    const struct {
        const char* image;
        const char* first;
    } cases[] = {
        {"/opt/x/LumbraVST3.vst3/Contents/x86_64-linux/LumbraVST3.so",
         "/opt/x/LumbraVST3.vst3/Contents/Resources/LumbraVST3 data/lib/liblumbra_xmlreader.so"},
        {"/opt/x/LumbraVST.so", "/opt/x/LumbraVST data/lib/liblumbra_xmlreader.so"},
        {"/usr/bin/Lumbra", "/usr/bin/Lumbra data/lib/liblumbra_xmlreader.so"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.image);
        const auto candidates = GetXmlReaderModuleCandidates(test.image);
        ASSERT_EQ(candidates.size(), 2u);
        EXPECT_EQ(candidates[0], test.first);
        EXPECT_EQ(candidates[1], std::string(LUMBRA_XML_READER_BUILD_FOLDER) + "/liblumbra_xmlreader.so");
    }
    EXPECT_EQ(GetXmlReaderModuleCandidates("").size(), 1u) << "an image without a path has no data folder";
}

// This program has no data folder: it loads the build tree's module, which speaks our interface.
TEST(XmlReaderModuleTest, TheBuildTreesModuleLoadsOnceAndSpeaksThisInterface)
{
    std::string failure;
    IXmlReaderLibrary* library = LoadXmlReaderLibrary(failure);
    ASSERT_NE(library, nullptr) << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(LoadXmlReaderLibrary(failure), library);
    IXmlReaderSession* session = library->CreateSession(SXmlReaderLimits{1 << 20, 100});
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetLineNumber(), 0);
    session->Destroy();
}

} // namespace
} // namespace Vesk::AppEngine
