// The module's scan entry, as the loader Runlet calls it: dlopen of LumbraVST3.so, then
// PluginsScanExec with (bundle path, "PluginsScanExec", output folder, VST folders).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace {

using ScanEntry = int (*)(int, char**);

const std::string kBundle = std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3";

TEST(LumbraVST3ScanEntryTest, TheModuleRunsTheScanIntoTheOutputFolder)
{
    Vesk::TestSupport::CTempFolder temp;
    Vesk::TestSupport::CScopedEnvironment home("HOME", temp.Sub("home").c_str());
    Vesk::TestSupport::CScopedEnvironment display("DISPLAY", nullptr);
    void* module = dlopen((kBundle + "/Contents/x86_64-linux/LumbraVST3.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto entry = reinterpret_cast<ScanEntry>(dlsym(module, "PluginsScanExec"));
    ASSERT_NE(entry, nullptr);

    // Too few arguments, or another function's name: nothing is scanned.
    std::string path = kBundle, name = "PluginsScanExec", other = "main", out = temp.Sub("out");
    std::vector<char*> shortArgs{path.data(), name.data()};
    EXPECT_EQ(entry(2, shortArgs.data()), 0);
    std::vector<char*> otherArgs{path.data(), other.data(), out.data()};
    EXPECT_EQ(entry(3, otherArgs.data()), 0);
    EXPECT_FALSE(std::filesystem::exists(out + "/last-scan.log"));

    temp.MakeFolder("out");
    std::string vstFolders = temp.Sub("no-vst");
    std::vector<char*> args{path.data(), name.data(), out.data(), vstFolders.data(), nullptr};
    EXPECT_EQ(entry(4, args.data()), 0);
    const std::string log = Vesk::TestSupport::CTempFolder::ReadFile(out + "/last-scan.log");
    EXPECT_NE(log.find("Scan Done"), std::string::npos) << log;
    if (std::filesystem::exists("/usr/lib/vst3/ZamComp.vst3")) {
        const std::string list = Vesk::TestSupport::CTempFolder::ReadFile(out + "/scanned-vst3.txt");
        EXPECT_NE(list.find("/usr/lib/vst3/ZamComp.vst3\t"), std::string::npos) << list;
    }
    dlclose(module);
}

} // namespace
