// The VST3 modules in a real host of another maker, headless: Ardour 7's VST3 scanner indexes the
// bundle, and its Lua session interpreter plays a sine through the plug-in on a track, saves and
// reloads the project. ZamComp (of Debian's zam-plugins) runs beside ours, so that a fault of the
// harness shows on a plug-in that is not ours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"
#include "tests/support/CArdourPeer.h"
#include "tests/support/plugin/DummySinePeaks.h"

namespace Vesk::Audio::VST3Host {
namespace {

using TestSupport::CArdourPeer;
using TestSupport::CTimedChild;
using TestSupport::kDummySineLevel;

struct SHostedCase {
    const char* label;
    std::string bundle;
    const char* name; // the class name Ardour lists
    // The cache entry's attributes, as the scanner writes them.
    std::vector<std::string> attributes;
    // A parameter that changes the level, and the plain value set in both hosts.
    const char* parameter;
    double value;
    int inputs;
    int outputs;
    bool peer; // a module of another maker, skipped when its package is not installed
};

std::vector<SHostedCase> Cases()
{
    return {
        {"ZamComp",
         "/usr/lib/vst3/ZamComp.vst3",
         "ZamComp",
         {R"(name="ZamComp")", R"(vendor="Damien Zammit")", R"(category="Fx|Dynamics|Mono")", R"(n_inputs="1")",
          R"(n_outputs="1")", R"(n_aux_inputs="1")", R"(n_aux_outputs="0")"},
         "Makeup",
         6.0,
         1,
         1,
         true},
        // The product: the plug-in mixer's two stereo buses each way (the first the main one), one
        // event bus each way.
        {"LumbraVST3",
         std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3",
         "Tarnwick's Lumbra",
         {R"(name="Tarnwick's Lumbra")", R"(vendor="Tarnwick Audio")", R"(category="Fx")", R"(n_inputs="2")", R"(n_outputs="2")",
          R"(n_aux_inputs="2")", R"(n_aux_outputs="2")", R"(n_midi_inputs="1")", R"(n_midi_outputs="1")"},
         "IN1 Trim",
         -6.0,
         2,
         2,
         false},
    };
}

void PrintTo(const SHostedCase& hosted, std::ostream* stream)
{
    *stream << hosted.label;
}

bool Installed(const std::string& path)
{
    return CTimedChild::IsInstalled(path);
}

// What our own host measures through the plug-in with the parameter set.
std::vector<double> OurHostPeaks(const SHostedCase& hosted)
{
    CVST3ShellIterator classes(hosted.bundle);
    classes.First();
    if (classes.IsEnd())
        return {};
    auto adapter = CVST3PluginAdapter::Create(hosted.bundle.c_str(), classes.GetClassId());
    if (adapter == nullptr)
        return {};
    Plugin::IAudioProcessor& processor = *adapter->GetProcessor();
    auto* params = processor.GetParams();
    for (int i = 0; params != nullptr && i < params->GetCount(); ++i) {
        if (std::strcmp(params->GetAt(i).GetInfo().GetName(), hosted.parameter) == 0)
            params->GetAt(i).SetValue(hosted.value);
    }
    return TestSupport::DummySinePeaks(processor, hosted.inputs, hosted.outputs);
}

class ArdourVST3HostTest : public ::testing::TestWithParam<SHostedCase> {
protected:
    void SetUp() override
    {
        if (!Installed(CArdourPeer::kVST3Scanner) || !Installed(CArdourPeer::kLua))
            GTEST_SKIP() << "Ardour 7 (Debian package ardour) is not installed";
        if (GetParam().peer && access(GetParam().bundle.c_str(), F_OK) != 0)
            GTEST_SKIP() << GetParam().bundle << " is not installed (Debian package zam-plugins)";
        if (!GetParam().peer && !Vesk::TestSupport::kPeersLoadOurModules)
            GTEST_SKIP() << Vesk::TestSupport::kPeersCannotLoadText;
        // Ardour keys its cache by the bundle's path: the copy under HOME is the one it finds.
        m_copy = m_peer.CopyInto(GetParam().bundle, ".vst3");
        m_scan = m_peer.Scan(CArdourPeer::kVST3Scanner, m_copy);
    }

    CArdourPeer m_peer;
    std::string m_copy;
    CTimedChild::SResult m_scan;
};

TEST_P(ArdourVST3HostTest, TheScannerIndexesTheBundleWithItsNameVendorCategoryAndBuses)
{
    ASSERT_TRUE(m_scan.started);
    ASSERT_EQ(m_scan.status, 0) << m_scan.Describe();
    EXPECT_FALSE(m_scan.HasSanitizerReport()) << m_scan.Describe();
    const std::vector<std::string> caches = m_peer.CacheFiles(".v3i");
    ASSERT_EQ(caches.size(), 1u) << m_scan.Describe();
    const std::string& cache = caches.front();
    EXPECT_NE(cache.find("bundle=\"" + m_copy + "\""), std::string::npos) << cache;
    for (const std::string& attribute : GetParam().attributes)
        EXPECT_NE(cache.find(attribute), std::string::npos) << attribute << " in\n" << cache;
}

TEST_P(ArdourVST3HostTest, ATrackMetersWhatOurHostMeasuresAndTheReloadedProjectKeepsTheParameter)
{
    ASSERT_EQ(m_scan.status, 0) << m_scan.Describe();
    const SHostedCase& hosted = GetParam();
    const CArdourPeer::SSessionRun run = m_peer.PlayOnTrack(hosted.name, "VST3", hosted.parameter, hosted.value);
    ASSERT_EQ(run.child.status, 0) << run.child.Describe();
    EXPECT_FALSE(run.child.HasSanitizerReport()) << run.child.Describe();
    ASSERT_EQ(run.error, "") << run.child.Describe();
    ASSERT_FALSE(run.meters.empty()) << run.child.Describe();

    const std::vector<double> ours = OurHostPeaks(hosted);
    ASSERT_FALSE(ours.empty());
    // The parameter moved the level away from the sine's own -18 dBFS, so a host that ignored it,
    // or a plug-in that passed its input through, would not match.
    EXPECT_GT(std::fabs(ours[0] - kDummySineLevel), 3.0) << ours[0];
    // The gains agree: the peer's sine may miss its crest between samples, by as much at the input.
    EXPECT_NEAR(run.input, kDummySineLevel, 1.0) << "the peer's sine reached the track\n" << run.child.Describe();
    EXPECT_NEAR(run.meters[0] - run.input, ours[0] - kDummySineLevel, 0.1) << run.child.Describe();

    ASSERT_TRUE(run.reloaded) << run.child.Describe();
    EXPECT_NEAR(run.reloadedParam, hosted.value, 1e-4);
    ASSERT_FALSE(run.reloadedMeters.empty()) << run.child.Describe();
    EXPECT_NEAR(run.reloadedMeters[0] - run.reloadedInput, ours[0] - kDummySineLevel, 0.1)
        << "the reloaded project sounds as the saved one\n"
        << run.child.Describe();
}

INSTANTIATE_TEST_SUITE_P(Plugins, ArdourVST3HostTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SHostedCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace Vesk::Audio::VST3Host
