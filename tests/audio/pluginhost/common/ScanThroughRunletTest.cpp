// A plug-in module's out-of-process scan: the scan action inside the module starts the Runlet of
// the module's data folder on the module's own path, and the module's scan entry runs in it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/audio/pluginhost/common/FakePluginFormat.h"
#include "tests/support/CTempFolder.h"

namespace {

using Vesk::TestSupport::CTempFolder;

TEST(ScanThroughRunlet, AModulesScanRunsInTheRunletOfItsDataFolder)
{
    CTempFolder tree;
    tree.MakeFolder("out");
    Vesk::TestSupport::WriteFakeBundle(tree, "plugins/alpha.vst3", "Acme\tAlpha\n");
    void* module = ::dlopen(LUMBRA_SCAN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    using RunScan = int (*)(const char*, const char*);
    auto run = reinterpret_cast<RunScan>(::dlsym(module, "RunScanAction"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run(tree.Sub("out").c_str(), tree.Sub("plugins").c_str()), 1);
    const std::string log = CTempFolder::ReadFile(tree.Sub("out/last-scan.log"));
    EXPECT_NE(log.find("Adding "), std::string::npos) << log;
    EXPECT_FALSE(CTempFolder::ReadFile(tree.Sub("out/Plugins/VST3/Acme/Alpha [VST3].plgnfo")).empty()) << log;
    // The module stays loaded: its statics may still be referenced by the process's exit handlers.
}

} // namespace
