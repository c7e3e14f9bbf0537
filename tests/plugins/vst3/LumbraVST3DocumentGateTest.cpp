// LumbraVST3's document gate as a host restores a project: the module's state names plug-ins in
// folders of the user's own, and the host hands it over with setState before any editor opens.
// The plug-in an earlier session's scan listed in the standard scan folder loads; one in no list
// stays missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/CVST3Module.h"
#include "platform/vst3/Vst3Processing.h"
#include "tests/support/plugin/CDocumentGateScene.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vesk::TestSupport::CDocumentGateScene;

const std::string kProductBundle = std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3";

TEST(LumbraVST3DocumentGate, AStateNamingAPluginOfAnEarlierScanReloadsWithoutAnEditor)
{
    const CDocumentGateScene scene(LUMBRA_VST2_FIXTURES);
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    const std::string state = scene.State();
    ASSERT_FALSE(CDocumentGateScene::IsMapped(scene.scanned));

    Vesk::Audio::VST3Host::CVST3Module module;
    ASSERT_TRUE(module.Load(kProductBundle.c_str()));
    using Vesk::Audio::Plugin::Identifiers::kVST3ClassWords;
    const auto productClass = MakeIid(kVST3ClassWords[0], kVST3ClassWords[1], kVST3ClassWords[2], kVST3ClassWords[3]);
    void* object = nullptr;
    ASSERT_EQ(module.GetFactory()->createInstance(productClass.bytes, IComponent::iid.bytes, &object), kResultOk);
    auto* component = static_cast<IComponent*>(object);
    // The stream: the length of the text with its terminating NUL, then the text and the NUL.
    const auto length = static_cast<int32>(state.size() + 1);
    std::vector<char> bytes(sizeof length + state.size() + 1, '\0');
    std::memcpy(bytes.data(), &length, sizeof length);
    std::memcpy(bytes.data() + sizeof length, state.c_str(), state.size());
    auto* stream = new Vesk::Audio::VST3Host::CVST3MemoryStream(bytes.data(), bytes.size());
    EXPECT_EQ(component->setState(stream), kResultOk);
    stream->release();
    EXPECT_TRUE(CDocumentGateScene::IsMapped(scene.scanned)) << "the listed plug-in was not loaded";
    EXPECT_FALSE(CDocumentGateScene::IsMapped(scene.outside)) << "a plug-in in no list was loaded";
    component->release();
}

} // namespace
