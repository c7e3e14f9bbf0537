// Our host against a real VST3 plug-in of another maker: ZamComp of Debian's zam-plugins.

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::Audio::VST3Host {
namespace {

constexpr const char* kZamComp = "/usr/lib/vst3/ZamComp.vst3";
constexpr int kBlock = 256;
constexpr double kRate = 48000.0;

// Tests for existence alone; this one bundle stands for the whole package in each test's skip
// check.
bool HaveZamPlugins()
{
    return access(kZamComp, F_OK) == 0;
}

// Loads the first class the bundle lists, or gives null when it lists none. The name is written
// before the adapter is created, so it can be filled in even if creation then fails. The iterator
// lives until Create has returned, which keeps it around while its class id is in use.
std::unique_ptr<CVST3PluginAdapter> LoadFirstClass(const std::string& path, std::string* name = nullptr)
{
    CVST3ShellIterator classes(path);
    classes.First();
    if (classes.IsEnd())
        return nullptr;
    if (name != nullptr)
        *name = classes.GetName();
    return CVST3PluginAdapter::Create(path.c_str(), classes.GetClassId());
}

// Linux shows each thread of the process as a numbered directory under /proc/self/task. Entries
// starting with a dot, "." and "..", are not counted. The result is 0 when the directory can't be
// opened.
int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    return count;
}

// Gives the index of the first parameter whose name matches exactly, case included, or -1 when
// there is no match or no parameter list.
int FindParam(Plugin::IAudioProcessor& processor, const char* name)
{
    auto* params = processor.GetParams();
    for (int i = 0; params != nullptr && i < params->GetCount(); ++i) {
        if (std::strcmp(params->GetAt(i).GetInfo().GetName(), name) == 0)
            return i;
    }
    return -1;
}

// Sets up one channel each way at the block size and rate that RunSine uses; it has to run before
// RunSine, which does no preparation itself.
void Prepare(Plugin::IAudioProcessor& processor)
{
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.ioConfigurationIndex = 0;
    setup.inputsCount = 1;
    setup.outputsCount = 1;
    processor.Prepare(setup, kRate);
}

// Ten seconds of a 1 kHz sine at -6 dBFS through the processor, in 256-frame blocks.
std::vector<float> RunSine(Plugin::IAudioProcessor& processor)
{
    TestSupport::CTestStreams in(1, kBlock), out(1, kBlock);
    std::vector<float> result;
    // -6 dB as a linear factor: 10^(-0.3), about 0.501.
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    // 480000 frames divided by 256 is exactly 1875 blocks, so the integer division drops nothing.
    const int blocks = static_cast<int>(10 * kRate) / kBlock;
    // Counts frames across blocks, so the sine's phase runs on without a jump at block borders;
    // one period is 48 frames.
    int64_t n = 0;
    for (int b = 0; b < blocks; ++b) {
        float* samples = in.Channel(0);
        for (int s = 0; s < kBlock; ++s, ++n)
            samples[s] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(n) / kRate));
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        processor.Process(data);
        // The same output buffer serves every block, so its frames are copied out before the next
        // call overwrites them.
        result.insert(result.end(), out.Read(0), out.Read(0) + kBlock);
    }
    return result;
}

bool AllFinite(const std::vector<float>& samples)
{
    for (float s : samples) {
        if (!std::isfinite(s))
            return false;
    }
    return true;
}

TEST(ZamCompTest, LoadsWithItsDescriptionAndBuses)
{
    if (!HaveZamPlugins())
        GTEST_SKIP() << "zam-plugins is not installed";
    std::string name;
    auto adapter = LoadFirstClass(kZamComp, &name);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(name, "ZamComp");
    EXPECT_STREQ(adapter->GetProductInfo().GetName(), "ZamComp");
    EXPECT_EQ(adapter->GetProductInfo().GetCode(), 4); // "Fx|Dynamics|Mono"
    const auto& main = adapter->GetProcessor()->GetProcessInfo();
    EXPECT_EQ(main.GetInputBusses().GetCount(), 2); // main and side-chain
    EXPECT_EQ(main.GetOutputBusses().GetCount(), 1);
    EXPECT_GE(FindParam(*adapter->GetProcessor(), "Threshold"), 0);
}

// Runs one instance at its defaults and one with a lowered threshold to show that the parameter
// reaches the sound. Then it carries the second one's state into a fresh instance and compares
// that with another fresh instance given the same values one by one.
TEST(ZamCompTest, ThresholdChangesTheOutputAndStateRestoresAFreshInstance)
{
    if (!HaveZamPlugins())
        GTEST_SKIP() << "zam-plugins is not installed";
    auto reference = LoadFirstClass(kZamComp);
    auto changed = LoadFirstClass(kZamComp);
    ASSERT_TRUE(reference && changed);
    Plugin::IAudioProcessor& a = *reference->GetProcessor();
    Plugin::IAudioProcessor& b = *changed->GetProcessor();
    Prepare(a);
    Prepare(b);
    const int threshold = FindParam(b, "Threshold");
    ASSERT_GE(threshold, 0);
    const auto& info = b.GetParams()->GetAt(threshold).GetInfo();
    // A tenth of the way up from the minimum: a range of -60 to 0 would give -54.
    b.GetParams()->GetAt(threshold).SetValue(info.GetMin() + 0.1 * (info.GetMax() - info.GetMin()));
    const std::vector<float> plain = RunSine(a);
    const std::vector<float> compressed = RunSine(b);
    // NaN compares unequal to everything, itself included, so without this check a broken output
    // would pass the inequality below.
    ASSERT_TRUE(AllFinite(plain) && AllFinite(compressed));
    EXPECT_NE(plain, compressed);

    // The state document of the changed instance, loaded into a fresh one, reads back every
    // parameter, and that instance sounds exactly like one set by hand.
    Serialization::CMemDataObject document;
    ASSERT_TRUE(changed->Serialize(document));
    auto restored = LoadFirstClass(kZamComp);
    auto byHand = LoadFirstClass(kZamComp);
    ASSERT_TRUE(restored && byHand);
    ASSERT_TRUE(restored->DeSerialize(document));
    auto* params = b.GetParams();
    for (int i = 0; i < params->GetCount(); ++i) {
        // The values are compared before the restored instance is prepared or processes a block,
        // so they come from the loaded document alone.
        EXPECT_DOUBLE_EQ(restored->GetProcessor()->GetParams()->GetAt(i).GetValue(), params->GetAt(i).GetValue())
            << params->GetAt(i).GetInfo().GetName();
        byHand->GetProcessor()->GetParams()->GetAt(i).SetValue(params->GetAt(i).GetValue());
    }
    Prepare(*restored->GetProcessor());
    Prepare(*byHand->GetProcessor());
    // Both instances start without any earlier audio, which is what allows a sample-exact
    // comparison. The changed instance is not used here because it already has ten seconds of
    // signal behind it.
    EXPECT_EQ(RunSine(*restored->GetProcessor()), RunSine(*byHand->GetProcessor()));
}

// Repeats load and unload over every bundle in the system folder, then checks that the process is
// back at its earlier number of threads, so a module that leaves a thread running is noticed.
TEST(ZamCompTest, EveryModuleOfThePackageLoadsAndUnloadsTenTimes)
{
    if (!HaveZamPlugins())
        GTEST_SKIP() << "zam-plugins is not installed";
    std::vector<std::string> modules;
    if (DIR* folder = opendir("/usr/lib/vst3")) {
        while (dirent* entry = readdir(folder)) {
            const std::string file = entry->d_name;
            // The size check keeps the subtraction from wrapping around on short names and also
            // leaves out a file called just ".vst3".
            if (file.size() > 5 && file.compare(file.size() - 5, 5, ".vst3") == 0)
                modules.push_back("/usr/lib/vst3/" + file);
        }
        closedir(folder);
    }
    ASSERT_FALSE(modules.empty());
    // One load first: a sanitizer starts a helper thread of its own at the first thread it sees
    // created, and that thread stays for the life of the process.
    ASSERT_NE(LoadFirstClass(modules.front()), nullptr);
    const int threadsBefore = ThreadCount();
    for (const std::string& module : modules) {
        for (int round = 0; round < 10; ++round) {
            // The adapter is destroyed at the end of each round, so the next round begins with a
            // new load.
            auto adapter = LoadFirstClass(module);
            ASSERT_NE(adapter, nullptr) << module;
        }
    }
    // A finished thread can take a moment to vanish from /proc, hence waiting for the count to
    // match instead of reading it once.
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return ThreadCount() == threadsBefore; }))
        << ThreadCount() << " threads against " << threadsBefore << " before";
}

} // namespace
} // namespace Vesk::Audio::VST3Host
