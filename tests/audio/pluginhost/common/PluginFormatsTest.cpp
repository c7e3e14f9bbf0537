/*
 * Checks where plug-ins are looked for, how a bundle and its binary are told from each other, and
 * which files a scan takes as candidates. The path tests call the helper functions directly. The
 * scan test builds a folder tree, runs the whole scan over it and reads back the list file that it
 * wrote.
 */
#include "audio/pluginhost/common/PluginFormats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "tests/audio/pluginhost/common/FakePluginFormat.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::PluginHost;
using TestSupport::CTempFolder;

// Without HOME the user's entries are left out, so no path such as "/.vst3" appears at the root.
// Splitting a folder list drops its empty entries, wherever the extra semicolons stand.
TEST(PluginFormatsTest, TheLinuxFoldersOfEachFormatStartAtTheUsersHome)
{
    {
        TestSupport::CScopedEnvironment home("HOME", "/home/ann");
        EXPECT_EQ(GetDefaultVST3Folders(), "/home/ann/.vst3;/usr/lib/vst3;/usr/local/lib/vst3");
        EXPECT_EQ(GetDefaultVSTFolders(),
                  "/home/ann/.vst;/home/ann/.lxvst;/usr/lib/vst;/usr/lib/lxvst;/usr/local/lib/vst;/usr/local/lib/lxvst");
    }
    TestSupport::CScopedEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(GetDefaultVST3Folders(), "/usr/lib/vst3;/usr/local/lib/vst3");
    EXPECT_EQ(SplitFolderList(";/a;;/b;"), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_TRUE(SplitFolderList(";;").empty());
}

// The binary is found under the bundle's own name without its extension: Gain.vst3 leads to
// Gain.so. Both functions return a path unchanged when it is not part of a bundle, so callers can
// pass either kind.
TEST(PluginFormatsTest, ABundlesBinaryAndTheBundleOfABinaryAreFoundByTheCodeFolder)
{
    CTempFolder tree;
    tree.WriteFile("Gain.vst3/Contents/x86_64-linux/Gain.so");
    EXPECT_EQ(GetBundleBinaryPath(tree.Sub("Gain.vst3")), tree.Sub("Gain.vst3/Contents/x86_64-linux/Gain.so"));
    EXPECT_EQ(GetBundleBinaryPath("/usr/lib/lxvst/plain.so"), "/usr/lib/lxvst/plain.so");
    EXPECT_EQ(GetBundleOfBinary("/opt/Runlet.vst3/Contents/x86_64-linux/Runlet.so"), "/opt/Runlet.vst3");
    EXPECT_EQ(GetBundleOfBinary("/usr/lib/lxvst/plain.so"), "/usr/lib/lxvst/plain.so");
}

// The VST walk: ".so" files and ".vst" bundles are candidates, "VST" in upper case is not, and a
// format without folders leaves its list alone.
TEST(PluginFormatsTest, VSTCandidatesAreSharedObjectsAndVstBundlesInTheirExactCase)
{
    CTempFolder tree;
    tree.WriteFile("vst/plain.so");
    tree.WriteFile("vst/lsp/inner.so");
    tree.WriteFile("vst/Old.vst/Contents/x86_64-linux/Old.so");
    tree.WriteFile("vst/Upper.VST/Contents/x86_64-linux/Upper.so");
    tree.WriteFile("vst/readme.txt");
    // An earlier list for the second format, to be compared byte for byte after the scan.
    tree.WriteFile("out/scanned-vst3.txt", "/kept\t1-2-3\n");
    // The fake format supplies all the other fields, and only those that decide on folder, list
    // name and candidates come from the real VST format.
    SPluginFormat vst = TestSupport::FakeVST3Format("");
    const SPluginFormat vstDefaults = MakeVSTFormat();
    vst.folderName = vstDefaults.folderName;
    vst.listName = vstDefaults.listName;
    vst.extension = vstDefaults.extension;
    vst.alsoSharedObjects = vstDefaults.alsoSharedObjects;
    // The stray semicolons check that empty entries in the search path are skipped by the scan
    // too.
    vst.searchPaths = ";" + tree.Sub("vst") + ";;";
    SPluginFormat vst3 = TestSupport::FakeVST3Format("");
    CoreUtilities::CMemMessageLog log;
    std::atomic<bool> running{true};
    ASSERT_EQ(RunPluginsScan(tree.Sub("out"), {vst, vst3}, SScanContext{log, nullptr, running}), EScanResult::kDone);

    CScannedList list;
    ASSERT_TRUE(list.Load(tree.Sub("out/scanned-vst.txt").c_str()));
    std::vector<std::string> keys;
    for (const auto& entry : list.GetEntries())
        keys.push_back(entry.first);
    // Old.vst is listed as a bundle and the binary inside it is not listed again. Nothing under
    // Upper.VST appears, not even its ".so" file, while inner.so in a plain subfolder does. The
    // keys are in byte order, so the capital O comes before the small letters.
    EXPECT_EQ(keys, (std::vector<std::string>{tree.Sub("vst/Old.vst"), tree.Sub("vst/lsp/inner.so"), tree.Sub("vst/plain.so")}));
    EXPECT_EQ(CTempFolder::ReadFile(tree.Sub("out/scanned-vst3.txt")), "/kept\t1-2-3\n");
}

} // namespace
