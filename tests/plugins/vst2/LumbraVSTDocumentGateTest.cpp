// LumbraVST's document gate as a host restores a project: the module's state names plug-ins in
// folders of the user's own, and the host hands it over with effSetChunk before any editor opens.
// The plug-in an earlier session's scan listed in the standard scan folder loads; one in no list
// stays missing.
#include <gtest/gtest.h>

#include <string>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "tests/support/plugin/CDocumentGateScene.h"

namespace {

using namespace Vesk;
using Platform::Vst2::AEffect;
using TestSupport::CDocumentGateScene;

const std::string kProductModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";

TEST(LumbraVSTDocumentGate, AStateNamingAPluginOfAnEarlierScanReloadsWithoutAnEditor)
{
    const CDocumentGateScene scene(LUMBRA_VST2_FIXTURES);
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    const std::string state = scene.State();
    ASSERT_FALSE(CDocumentGateScene::IsMapped(scene.scanned));

    auto host = Audio::VSTHost::CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
    ASSERT_NE(host, nullptr);
    AEffect* effect = host->GetEffect();
    // The chunk is the document's text with its terminating NUL.
    EXPECT_EQ(effect->dispatcher(effect, Platform::Vst2::effSetChunk, 0, static_cast<Platform::Vst2::VstIntPtr>(state.size() + 1),
                                 const_cast<char*>(state.c_str()), 0.0f),
              1);
    EXPECT_TRUE(CDocumentGateScene::IsMapped(scene.scanned)) << "the listed plug-in was not loaded";
    EXPECT_FALSE(CDocumentGateScene::IsMapped(scene.outside)) << "a plug-in in no list was loaded";
}

} // namespace
