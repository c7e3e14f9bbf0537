// The deliverable's out-of-process scan: the Runlet copied into LumbraVST's data folder loads the
// module, calls its "PluginsScanExec" and the scan writes its list and description files, as the
// scan action starts it from inside a host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/CTempFolder.h"
#include "tests/support/CTimedChild.h"

namespace {

using Vesk::TestSupport::CTempFolder;
using Vesk::TestSupport::CTimedChild;

const std::string kModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";
const std::string kRunlet = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST data/bin/Runlet";

TEST(LumbraVSTScan, TheRunletOfItsDataFolderRunsTheModulesScanEntry)
{
    ASSERT_TRUE(CTimedChild::IsInstalled(kRunlet)) << kRunlet;
    CTempFolder tree;
    tree.MakeFolder("out");
    tree.MakeFolder("vst");
    std::filesystem::copy_file(std::string(LUMBRA_VST2_FIXTURES) + "/Vst2FixturePlain.so", tree.Sub("vst/Plain.so"));

    CTimedChild child(tree.GetPath(), 120);
    child.SetEnvironment("HOME", tree.GetPath());
    child.SetEnvironment("XDG_CONFIG_HOME", tree.Sub("config"));
    child.SetEnvironment("ASAN_OPTIONS", "detect_leaks=0");
    const CTimedChild::SResult run = child.Run({kRunlet, kModule, "PluginsScanExec", tree.Sub("out"), tree.Sub("vst")});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 0) << run.Describe();
    EXPECT_FALSE(run.HasSanitizerReport()) << run.Describe();
    EXPECT_NE(run.out.find("Executing PluginsScanExec"), std::string::npos) << run.Describe();

    const std::string log = CTempFolder::ReadFile(tree.Sub("out/last-scan.log"));
    EXPECT_NE(log.find("Plain.so"), std::string::npos) << log;
    bool described = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Sub("out/Plugins/VST")))
        described = described || entry.path().extension() == ".plgnfo";
    EXPECT_TRUE(described) << log;
}

} // namespace
