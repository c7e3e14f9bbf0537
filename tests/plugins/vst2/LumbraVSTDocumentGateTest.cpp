// LumbraVST's document gate as a host restores a project: the module's state names plug-ins in
// folders of the user's own, and the host hands it over with effSetChunk before any editor opens.
// The plug-in an earlier session's scan listed in the standard scan folder loads; one in no list
// stays missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CInternalsHarness.h"

namespace {

using namespace Vesk;
using Platform::Vst2::AEffect;
using TestSupport::CTempFolder;

const std::string kProductModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";

// The plain VST 2 fixture, copied to a path of the tree.
std::string Place(const CTempFolder& tree, const std::string& relative)
{
    const std::string path = tree.Sub(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(std::string(LUMBRA_VST2_FIXTURES) + "/Vst2FixturePlain.so", path);
    return path;
}

// A slot value naming the plug-in at path as a saved slot does, without loading it here.
Audio::VSTHost::CVSTPluginPropertyValue SlotNaming(const std::string& path)
{
    Serialization::CMemDataObject document;
    Audio::VSTHost::CVSTPluginPropertyValue named;
    named.SetIdentity(path, Platform::Vst2::FourCharCode('F', 'x', 'P', 'l'), "Plain");
    EXPECT_TRUE(named.Serialize(document));
    EXPECT_TRUE(document.WriteString("path", path.substr(0, path.size() - 3).c_str()));
    Audio::VSTHost::CVSTPluginPropertyValue value;
    (void)value.DeSerialize(document);
    return value;
}

// The product's state with the first two slots naming the plug-ins, as the product writes it.
std::string StateNaming(const CTempFolder& tree, const std::string& first, const std::string& second)
{
    TestSupport::CInternalsHarness harness;
    Audio::Plugin::CAudioPluginInternalsBase& internals = harness.Build(ProductEntry::MakePluginRecord());
    internals.GetInputCustomProperties().GetFactory(0).SetValue(SlotNaming(first));
    internals.GetInputCustomProperties().GetFactory(1).SetValue(SlotNaming(second));
    const std::string preset = tree.Sub("project.preset");
    EXPECT_TRUE(internals.SavePresetFile(preset.c_str(), "Init"));
    std::ostringstream text;
    text << std::ifstream(preset).rdbuf();
    return text.str();
}

// Whether this process has the file mapped: a plug-in binary that was loaded.
bool IsMapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    }
    return false;
}

TEST(LumbraVSTDocumentGate, AStateNamingAPluginOfAnEarlierScanReloadsWithoutAnEditor)
{
    CTempFolder tree;
    TestSupport::CScopedEnvironment home("HOME", tree.Sub("home").c_str());
    TestSupport::CScopedEnvironment config("XDG_CONFIG_HOME", tree.Sub("config").c_str());
    TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", tree.Sub("documents").c_str());
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    const std::string scanned = Place(tree, "mine/Scanned.so");
    const std::string outside = Place(tree, "downloads/Outside.so");
    // What an earlier session's scan left behind.
    tree.WriteFile("config/" + std::string(Audio::PluginHost::kStandardScanFolder) + "/scanned-vst.txt",
                   scanned + "\t" + Audio::PluginHost::MakeBundleStamp(scanned.c_str()) + "\n");
    const std::string state = StateNaming(tree, scanned, outside);
    ASSERT_FALSE(IsMapped(scanned));

    auto host = Audio::VSTHost::CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
    ASSERT_NE(host, nullptr);
    AEffect* effect = host->GetEffect();
    // The chunk is the document's text with its terminating NUL.
    EXPECT_EQ(effect->dispatcher(effect, Platform::Vst2::effSetChunk, 0, static_cast<Platform::Vst2::VstIntPtr>(state.size() + 1),
                                 const_cast<char*>(state.c_str()), 0.0f),
              1);
    EXPECT_TRUE(IsMapped(scanned)) << "the listed plug-in was not loaded";
    EXPECT_FALSE(IsMapped(outside)) << "a plug-in in no list was loaded";
}

} // namespace
