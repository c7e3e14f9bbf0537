// A rescan of 500 unchanged plug-in bundles (every one listed with its stamp, so none is opened)
// against a plain walk of the same folder that reads each entry's status; both in one program so
// their ratio counts.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "audio/pluginhost/common/PluginFormatScan.h"
#include "framework/core/core/IMessageLog.h"
#include "tests/support/CTempFolder.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::PluginHost;

constexpr int kBundles = 500;

class CNullLog : public Core::IMessageLog {
public:
    void Log(int32_t, const char*, uint32_t) override {}
};

// A plug-in file that holds no plug-in.
class CEmptyPluginFile : public IPluginFileIterator {
public:
    void First() override {}
    void Next() override {}
    bool IsEnd() const override { return true; }
    const IAudioPluginPropertyValueFactory& GetValue() const override { std::abort(); }
};

// The fixture tree, scanned once so that every bundle is listed.
struct SBundleTree {
    SBundleTree()
    {
        for (int i = 0; i < kBundles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "P%03d", i);
            folder.WriteFile(std::string("plugins/") + name + ".vst3/Contents/x86_64-linux/" + name + ".so", "x");
        }
        format = MakeVST3Format();
        format.searchPaths = folder.Sub("plugins");
        format.openFile = [](const std::string&) { return std::make_unique<CEmptyPluginFile>(); };
        (void)Rescan();
    }
    EScanResult Rescan()
    {
        const SScanContext context{log, nullptr, running};
        return RunPluginsScan(folder.Sub("out"), {format}, context);
    }

    TestSupport::CTempFolder folder;
    SPluginFormat format;
    CNullLog log;
    std::atomic<bool> running{true};
};

SBundleTree& Tree()
{
    static SBundleTree tree;
    return tree;
}

void BM_PlainWalkWithStat(benchmark::State& state)
{
    const std::string plugins = Tree().folder.Sub("plugins");
    for (auto _ : state) {
        int found = 0;
        DIR* dir = ::opendir(plugins.c_str());
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            struct stat status {};
            found += ::stat((plugins + "/" + entry->d_name).c_str(), &status) == 0 ? 1 : 0;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainWalkWithStat)->Unit(benchmark::kMicrosecond);

void BM_RescanOfUnchangedBundles(benchmark::State& state)
{
    SBundleTree& tree = Tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Rescan());
}
BENCHMARK(BM_RescanOfUnchangedBundles)->Unit(benchmark::kMicrosecond);

} // namespace
