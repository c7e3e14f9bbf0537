// The VST 2 module in Qtractor's plug-in scanner, headless: given "VST2:<path>" on its standard
// input it loads the module and prints one line of what it found. LSP's stereo compressor and
// DPF's MVerb, as Debian installs them, show the scanner reads as we expect.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CTimedChild.h"

namespace Vesk::Audio::VSTHost {
namespace {

using TestSupport::CTimedChild;

constexpr const char* kScanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";

struct SScanCase {
    const char* label;
    std::string module;
    // The line's fields between the name and the path: audio in:out, MIDI in:out, parameters
    // in:out, and the flags (an editor, chunks, real-time).
    std::string name;
    std::string fields;
    int32_t uniqueID;
    bool peer;
};

void PrintTo(const SScanCase& scan, std::ostream* stream)
{
    *stream << scan.label;
}

std::string Hex(int32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(id));
    return text;
}

// Our module's audio and parameter counts as our own host reads them from its effect record.
std::string OurFields(const std::string& module)
{
    auto adapter = CVSTPluginAdapter::Create(module.c_str(), 0);
    if (adapter == nullptr)
        return "(not loaded)";
    const auto* effect = adapter->GetEffect();
    return std::to_string(effect->numInputs) + ":" + std::to_string(effect->numOutputs) + "|1:1|" +
           std::to_string(effect->numParams) + ":0|GUI,EXT,RT";
}

class QtractorScanTest : public ::testing::TestWithParam<SScanCase> {};

TEST_P(QtractorScanTest, TheScannerPrintsTheNameBusesFlagsPathAndUniqueId)
{
    if (!CTimedChild::IsInstalled(kScanner))
        GTEST_SKIP() << "Qtractor (Debian package qtractor) is not installed";
    const SScanCase& scan = GetParam();
    if (!scan.peer && !Vesk::TestSupport::kPeersLoadOurModules)
        GTEST_SKIP() << Vesk::TestSupport::kPeersCannotLoadText;
    if (scan.peer && access(scan.module.c_str(), F_OK) != 0)
        GTEST_SKIP() << scan.module << " is not installed";
    TestSupport::CTempFolder folder;
    folder.MakeFolder("home");
    CTimedChild child(folder.GetPath(), 60);
    child.SetEnvironment("HOME", folder.Sub("home"));
    child.SetEnvironment("XDG_CONFIG_HOME", folder.Sub("home/.config"));
    // Our module carries the sanitizer runtime of its build (see CArdourPeer.h).
    child.SetEnvironment("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    child.SetInput("VST2:" + scan.module + "\n");
    const CTimedChild::SResult result = child.Run({kScanner});
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.status, 0) << result.Describe();
    EXPECT_FALSE(result.HasSanitizerReport()) << result.Describe();
    const std::string fields = scan.fields.empty() ? OurFields(scan.module) : scan.fields;
    EXPECT_EQ(result.out, "VST|" + scan.name + "|" + fields + "|" + scan.module + "|0|" + Hex(scan.uniqueID) + "\n")
        << result.Describe();
}

INSTANTIATE_TEST_SUITE_P(Plugins, QtractorScanTest,
                         ::testing::Values(SScanCase{"LSPCompressor", "/usr/lib/vst/lsp-plugins/compressor-stereo.so",
                                                     "Compressor Stereo", "2:2|0:0|35:0|GUI,EXT,RT", 0x756e7363, true},
                                           // DPF's modules keep no chunk.
                                           SScanCase{"MVerb", "/usr/lib/vst/MVerb-vst.so", "MVerb", "2:2|0:0|9:0|GUI,RT",
                                                     0x4d567262, true},
                                           // Ours: MIDI both ways, an editor and a chunk; the counts as our host reads them.
                                           SScanCase{"LumbraVST", std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so", "QV Lumbra",
                                                     "", Plugin::Identifiers::kProductCode, false}),
                         [](const ::testing::TestParamInfo<SScanCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace Vesk::Audio::VSTHost
