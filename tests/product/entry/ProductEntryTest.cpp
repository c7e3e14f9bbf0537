// The product entry: the registered factory builds complete, independent plug-ins only for its
// own class and the plug-in interface, without an editor while no default skin exists and with
// the skinned editor once it does.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IPluginEditor.h"
#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "product/entry/ProductEntry.h"
#include "product/mixer/CNetMixer.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFixtureDefaultSkin.h"
#include "tests/support/plugin/CPluginStereoBlock.h"

using Vesk::Audio::Plugin::IAudioPlugin;

namespace {

// Drives the product through the same global object factory a host would use: a test registers the
// product's factory, asks for an object by class and interface id, and checks or runs what comes
// back. The fixture points the documents and configuration variables at a temporary folder first,
// so a test body starts with both already redirected. Registration is left to the tests, which do
// it before their first create. The last test needs neither folders nor factory and reads the
// product's descriptions directly.
class ProductEntryFixture : public testing::Test {
protected:
    ProductEntryFixture()
        : m_documents("XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str()),
          m_config("XDG_CONFIG_HOME", m_folder.Sub("config").c_str())
    {
    }

    // The cast is right only when interfaceId names IAudioPlugin, so other interface ids go to
    // CreateObject directly. A refused request gives an empty pointer, which callers check before
    // use; otherwise the caller owns the plug-in.
    static std::unique_ptr<IAudioPlugin> Create(const char* classId, const char* interfaceId)
    {
        return std::unique_ptr<IAudioPlugin>(static_cast<IAudioPlugin*>(Vesk::Runtime::CreateObject(classId, interfaceId)));
    }

    // Declared ahead of the two variables because members are built in declaration order and both
    // initialisers call Sub on it. It is also destroyed after them.
    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents;
    Vesk::TestSupport::CScopedEnvironment m_config;
};

TEST_F(ProductEntryFixture, FactoryAnswersOnlyItsClassAndThePluginInterface)
{
    // Several tests repeat this call, so registering again in the same process has to report
    // success too.
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    // One id is varied at a time: here the class is the registered one and only the interface
    // differs, next the interface is right and the class is unknown.
    EXPECT_EQ(Vesk::Runtime::CreateObject(ProductEntry::kClassId, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(Vesk::Runtime::CreateObject("{7FF85D30-9F1C-4372-A4EE-12FC5C831D46}", IAudioPlugin::InterfaceId), nullptr);
}

TEST_F(ProductEntryFixture, EachCreateBuildsItsOwnCoreWithoutEditor)
{
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    auto first = Create(ProductEntry::kClassId, IAudioPlugin::InterfaceId);
    // Made while the first is still alive, so differing addresses prove two objects and not one
    // address used again.
    auto second = Create(ProductEntry::kClassId, IAudioPlugin::InterfaceId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->GetProcessor(), second->GetProcessor());
    EXPECT_EQ(first->GetEditor(), nullptr) << "no default skin, no editor";
    EXPECT_STREQ(first->GetProductInfo().GetName(), second->GetProductInfo().GetName());
}

TEST_F(ProductEntryFixture, StartingTheProductMakesEveryBuiltInEffectCreatable)
{
    // Nothing in this program registers the effects but the product's entry.
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    for (const auto& row : Vesk::Audio::Plugin::GetBuiltInEffectRows()) {
        // Names the effect in any failure below, as the loop's line number is the same for all
        // rows.
        SCOPED_TRACE(row.effectName);
        auto effect = Create(row.classId, IAudioPlugin::InterfaceId);
        // A null effect ends the whole test here, leaving the later rows unchecked.
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->GetProcessor(), nullptr);
    }
}

// The path every host takes first: the entry's plug-in prepared for stereo 64-sample blocks at
// 48 kHz, then run (the status texts its filters publish change during the prepare).
TEST_F(ProductEntryFixture, PreparesAndRunsBlocksThroughTheEntry)
{
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    auto plugin = Create(ProductEntry::kClassId, IAudioPlugin::InterfaceId);
    ASSERT_NE(plugin, nullptr);
    Vesk::TestSupport::CPluginStereoBlock block;
    Vesk::TestSupport::CPluginStereoBlock::Prepare(*plugin);
    plugin->GetProcessor()->Start();
    // 32 blocks of 64 samples are 2048 samples, about 43 ms at 48 kHz.
    for (int i = 0; i < 32; ++i)
        block.Run(*plugin);
    // Needed only as the output argument; the test sets no bound on the level.
    double peak = 0.0;
    EXPECT_TRUE(block.OutputIsFinite(peak));
    plugin->GetProcessor()->Stop();
    // A second prepare refreshes the published texts again.
    Vesk::TestSupport::CPluginStereoBlock::Prepare(*plugin);
    block.Run(*plugin);
}

TEST_F(ProductEntryFixture, WithADefaultSkinTheMixerOpensItsSkinnedEditorOffscreen)
{
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    // The suite runs its tests one at a time: the other tests see no skin.
    const Vesk::TestSupport::CFixtureDefaultSkin skin;
    // Created after the skin and therefore destroyed before it, so the skin outlasts the plug-in
    // and its editor.
    auto plugin = Create(ProductEntry::kClassId, IAudioPlugin::InterfaceId);
    ASSERT_NE(plugin, nullptr);
    Vesk::Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Declared before the window that takes its address, so the window is destroyed first.
    Vesk::GUI::Native::CNativeView content;
    content.SetFrame({0, 0, 320, 240});
    Vesk::GUI::Native::CNativeWindow window(&content);
    ASSERT_TRUE(editor->Open(&content));
    editor->SetZoom(1.0);
    // Closed while the parent view given to Open still exists; the view and window go at the end
    // of the scope, before the plug-in.
    editor->Close();
}

TEST(ProductEntry, DescribesTheProduct)
{
    EXPECT_EQ(ProductEntry::GetDefaultOutputRefreshRate(), 50.0);
    EXPECT_STREQ(ProductEntry::GetProductInfo().GetVendor(), "Tarnwick Audio");
    EXPECT_STREQ(ProductEntry::GetProductInfo().GetName(), "Tarnwick's Lumbra");
    EXPECT_STREQ(ProductEntry::GetProductInfo().GetVersion(), "1.41");
    EXPECT_EQ(ProductEntry::GetProductInfo().GetCode(), 14);
    EXPECT_STREQ(ProductEntry::GetProductInfo().GetShortName(), "QV Lumbra");
    EXPECT_STREQ(ProductEntry::GetPackageInfo().GetVendor(), "Tarnwick Audio");
    Vesk::Audio::Plugin::CAudioPluginFeatures features;
    // Fills the caller's structure in place, so the checks below read what the product chose.
    ProductEntry::InitIOFeatures(features);
    EXPECT_EQ(features.factoryPresetPathMode, 2);
    EXPECT_TRUE(features.cleanupOnMainThread);
    EXPECT_TRUE(features.presetRequestsOnMainThread);
    EXPECT_FALSE(features.ioConfigurationSelection);
}

} // namespace
