// The VST 2 module in a real host of another maker, headless: Ardour 7's VST 2 scanner indexes
// LumbraVST.so, and its Lua session interpreter, finding the module through LXVST_PATH, plays a
// sine through it on a track, saves and reloads the project. ZamComp's VST 2 module (of Debian's
// zam-plugins) runs beside ours, so that a fault of the harness shows on a plug-in that is not ours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "tests/support/CArdourPeer.h"
#include "tests/support/plugin/DummySinePeaks.h"

namespace Vesk::Audio::VSTHost {
namespace {

using TestSupport::CArdourPeer;
using TestSupport::CTimedChild;
using TestSupport::kDummySineLevel;

struct SHostedCase {
    const char* label;
    std::string module;
    const char* name; // the effect name Ardour lists
    std::vector<std::string> attributes;
    // A parameter that changes the level, and the value (VST 2 parameters run from 0 to 1) set in
    // both hosts.
    const char* parameter;
    double value;
    int inputs;
    int outputs;
    bool peer; // a module of another maker, skipped when its package is not installed
};

void PrintTo(const SHostedCase& hosted, std::ostream* stream)
{
    *stream << hosted.label;
}

std::vector<SHostedCase> Cases()
{
    return {
        // ZamComp: "Makeup" runs from 0 to 30 dB, so 0.2 gives +6 dB; the second input is the
        // side chain.
        {"ZamComp",
         "/usr/lib/vst/ZamComp-vst.so",
         "ZamComp",
         {R"(id="1514360144")", R"(name="ZamComp")", R"(n_inputs="2")", R"(n_outputs="1")", R"(has_editor="1")"},
         "Makeup",
         0.2,
         2,
         1,
         true},
        // The product: its code as the identifier, the plug-in mixer's four inputs and four outputs
        // (two stereo pairs each), MIDI both ways, an editor (its data folder is copied beside it).
        {"LumbraVST",
         std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so",
         "QV Lumbra",
         {"id=\"" + std::to_string(Plugin::Identifiers::kProductCode) + "\"", R"(name="QV Lumbra")",
          R"(creator="Tarnwick Audio")", R"(n_inputs="4")", R"(n_outputs="4")", R"(n_midi_inputs="1")", R"(n_midi_outputs="1")",
          R"(has_editor="1")"},
         "IN1 Trim",
         0.425,
         4,
         4,
         false},
    };
}

// What our own host measures through the plug-in with the parameter set.
std::vector<double> OurHostPeaks(const SHostedCase& hosted)
{
    std::string failure;
    auto adapter = CVSTPluginAdapter::Create(hosted.module.c_str(), 0, &failure);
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

class ArdourVSTHostTest : public ::testing::TestWithParam<SHostedCase> {
protected:
    void SetUp() override
    {
        if (!CTimedChild::IsInstalled(CArdourPeer::kVSTScanner) || !CTimedChild::IsInstalled(CArdourPeer::kLua))
            GTEST_SKIP() << "Ardour 7 (Debian package ardour) is not installed";
        if (GetParam().peer && access(GetParam().module.c_str(), F_OK) != 0)
            GTEST_SKIP() << GetParam().module << " is not installed (Debian package zam-plugins)";
        if (!GetParam().peer && !Vesk::TestSupport::kPeersLoadOurModules)
            GTEST_SKIP() << Vesk::TestSupport::kPeersCannotLoadText;
        // The session finds VST 2 modules in LXVST_PATH only, so the cache entry is the copy's.
        m_copy = m_peer.CopyInto(GetParam().module, "lxvst");
        // A module's data folder ("<name> data" beside it) goes with it, as it is installed.
        const std::filesystem::path module(GetParam().module);
        const std::filesystem::path data = module.parent_path() / (module.stem().string() + " data");
        if (std::filesystem::is_directory(data))
            (void)m_peer.CopyInto(data.string(), "lxvst");
        m_peer.SetEnvironment("LXVST_PATH", m_peer.GetHome() + "/lxvst");
        m_scan = m_peer.Scan(CArdourPeer::kVSTScanner, m_copy);
    }

    CArdourPeer m_peer;
    std::string m_copy;
    CTimedChild::SResult m_scan;
};

TEST_P(ArdourVSTHostTest, TheScannerIndexesTheModuleWithItsIdBusesAndEditor)
{
    ASSERT_TRUE(m_scan.started);
    ASSERT_EQ(m_scan.status, 0) << m_scan.Describe();
    EXPECT_FALSE(m_scan.HasSanitizerReport()) << m_scan.Describe();
    const std::vector<std::string> caches = m_peer.CacheFiles(".v2i");
    ASSERT_EQ(caches.size(), 1u) << m_scan.Describe();
    const std::string& cache = caches.front();
    EXPECT_NE(cache.find("binary=\"" + m_copy + "\""), std::string::npos) << cache;
    for (const std::string& attribute : GetParam().attributes)
        EXPECT_NE(cache.find(attribute), std::string::npos) << attribute << " in\n" << cache;
}

TEST_P(ArdourVSTHostTest, ATrackMetersWhatOurHostMeasuresAndTheReloadedProjectKeepsTheParameter)
{
    ASSERT_EQ(m_scan.status, 0) << m_scan.Describe();
    const SHostedCase& hosted = GetParam();
    const CArdourPeer::SSessionRun run = m_peer.PlayOnTrack(hosted.name, "LXVST", hosted.parameter, hosted.value);
    ASSERT_EQ(run.child.status, 0) << run.child.Describe();
    EXPECT_FALSE(run.child.HasSanitizerReport()) << run.child.Describe();
    ASSERT_EQ(run.error, "") << run.child.Describe();
    ASSERT_FALSE(run.meters.empty()) << run.child.Describe();

    const std::vector<double> ours = OurHostPeaks(hosted);
    ASSERT_FALSE(ours.empty());
    // The parameter moved the level away from the sine's own -18 dBFS.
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

INSTANTIATE_TEST_SUITE_P(Plugins, ArdourVSTHostTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SHostedCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace Vesk::Audio::VSTHost
