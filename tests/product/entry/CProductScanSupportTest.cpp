// The product's editor offers the plug-in hosting's skin actions and its editor element, and its scans write only below
// the product's own folders.
#include "product/entry/CProductScanSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/plugin/paths/DataFolders.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/pluginhost/common/CPluginEditorWidgetFactory.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/core/system/CRootPathList.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace {

TEST(ProductScanSupport, TheEditorMakesThePluginHostActionsByName)
{
    std::unique_ptr<Vesk::Audio::Plugin::ICustomPluginGUI> gui(ProductEntry::CreatePluginGUI());
    auto& editor = static_cast<Vesk::Audio::Plugin::CAudioPluginSkinGUI&>(*gui);
    auto& factory = editor.GetSkinWidget().GetUIFactory().GetElementsHandler().GetModelFactory();
    for (const char* name :
         {"load_plugin_action", "PluginHost::ShowPluginMenu", "PluginHost::LoadPluginPreset", "PluginHost::ScanPlugins",
          "PluginHost::TogglePluginParamLearn", "PluginHost::TogglePluginParamsAssign", "PluginHost::ListPluginParameters",
          "PluginHost::PluginParameterPositionToString", "PluginHost::PluginParameterStringToPosition"})
        EXPECT_NE(factory.FindActionFactory(name), nullptr) << name;
    // The plug-in editor element is taken already: a second registration is refused.
    EXPECT_FALSE(editor.RegisterCustomWidgetFactory("PLUGIN_EDITOR_WIDGET",
                                                    &Vesk::Audio::PluginHost::CPluginEditorWidgetFactory::Instance(), false));
}

TEST(ProductScanSupport, ScansWriteOnlyBelowTheProductsFolders)
{
    Vesk::TestSupport::CTempFolder folder;
    folder.MakeFolder("config");
    Vesk::TestSupport::CScopedEnvironment config("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    const std::string preferences = Vesk::Audio::Plugin::GetUserPreferencesFolder("", true).GetString();
    Vesk::System::CRootPathList roots;
    ProductEntry::CProductScanSupport::Get().GetScanOutputRoots(roots);
    using Vesk::AppEngine::ActionAttributes::IsInsideRoots;
    EXPECT_TRUE(IsInsideRoots(roots, preferences + "/Scan")) << preferences;
    EXPECT_FALSE(IsInsideRoots(roots, "/tmp/scan"));
    // The product's user folder, where the default skin keeps its scan, even before it exists.
    const std::string user = folder.Sub("documents") + "/Tarnwick Audio/Tarnwick's Lumbra";
    EXPECT_TRUE(IsInsideRoots(roots, user + "/Plug-In Scan")) << user;
    EXPECT_FALSE(IsInsideRoots(roots, preferences + "/../../scan"));
    // The folder whose lists the document gates read from the start.
    EXPECT_TRUE(IsInsideRoots(roots, folder.Sub("config/Tarnwick Audio/Tarnwick's Lumbra/Plug-In Scan")));
    EXPECT_EQ(Vesk::Audio::PluginHost::GetStandardScanOutputFolder(),
              folder.Sub("config/Tarnwick Audio/Tarnwick's Lumbra/Plug-In Scan"));
    std::unique_ptr<Vesk::AppEngine::ICustomAction> action(ProductEntry::CProductScanSupport::Get().CreateScanAction("/x"));
    EXPECT_NE(action, nullptr);
}

} // namespace
