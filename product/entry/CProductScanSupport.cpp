#include "product/entry/CProductScanSupport.h"

#include "product/entry/ProductEntry.h"

#include "audio/plugin/paths/DataFolders.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/pluginhost/common/CAssignPluginParametersActionFactory.h"
#include "audio/pluginhost/common/CLearnPluginParameterActionFactory.h"
#include "audio/pluginhost/common/CListPluginParametersActionFactory.h"
#include "audio/pluginhost/common/CLoadAudioPluginActionFactory.h"
#include "audio/pluginhost/common/CLoadPluginPresetActionFactory.h"
#include "audio/pluginhost/common/CPluginEditorWidgetFactory.h"
#include "audio/pluginhost/common/CPluginParameterStringToValueActionFactory.h"
#include "audio/pluginhost/common/CPluginParameterValueToStringActionFactory.h"
#include "audio/pluginhost/common/CScanPluginsAction.h"
#include "audio/pluginhost/common/CScanPluginsActionFactory.h"
#include "audio/pluginhost/common/CToolkitPluginLoadUI.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFileLoaders.h"
#include "framework/core/system/CRootPathList.h"

namespace ProductEntry {

namespace {

void AddRoot(Vesk::System::CRootPathList& roots, const Vesk::Core::CCharString& folder)
{
    if (!folder.IsEmpty())
        roots.AddFromText(folder.GetString(), ';');
}

} // namespace

void CProductScanSupport::GetScanOutputRoots(Vesk::System::CRootPathList& roots) const
{
    AddRoot(roots, Vesk::Audio::Plugin::GetModuleDataFolder());
    AddRoot(roots, Vesk::Audio::Plugin::GetUserPreferencesFolder("", false));
    AddRoot(roots, Vesk::Audio::Plugin::GetModuleDocumentsFolder("", false));
    // The folder above the standard scan folder, so that a skin may name that one.
    const std::string standard = Vesk::Audio::PluginHost::GetStandardScanOutputFolder();
    if (!standard.empty())
        AddRoot(roots, Vesk::Core::CCharString(standard.substr(0, standard.rfind('/')).c_str()));
    // The product's user folder, where its skins keep their scans: made when missing, since a root
    // is compared by its real path.
    const Vesk::Audio::Plugin::CPackageInfo& package = GetPackageInfo();
    AddRoot(roots, Vesk::Audio::Plugin::GetUserDocumentsFolder(package.GetVendor(), package.GetPackageName(), true));
}

Vesk::AppEngine::ICustomAction* CProductScanSupport::CreateScanAction(const char* outputFolder)
{
    auto* action = new Vesk::Audio::PluginHost::CScanPluginsAction(outputFolder != nullptr ? outputFolder : "");
    action->SetVSTPaths(GetVSTSearchPaths());
    return action;
}

CProductScanSupport& CProductScanSupport::Get()
{
    static CProductScanSupport support;
    return support;
}

void RegisterPluginHostActions(Vesk::Audio::Plugin::CAudioPluginSkinGUI& editor)
{
    using namespace Vesk::Audio::PluginHost;
    CProductScanSupport& support = CProductScanSupport::Get();
    // The slots' plug-in file loaders ask the user through the toolkit (once per process).
    RegisterPluginFileLoaderClasses(CToolkitPluginLoadUI::Get(), CToolkitPluginLoadUI::Get());
    // The editor's undo bracket and state-changed hook reach the actions through the editor's
    // connections later; the slot actions work without them (no undo steps recorded).
    (void)editor.RegisterCustomActionFactory("load_plugin_action", new CLoadAudioPluginActionFactory(nullptr, nullptr, &support),
                                             true);
    (void)editor.RegisterCustomActionFactory("PluginHost::ShowPluginMenu",
                                             new CLoadAudioPluginActionFactory(nullptr, nullptr, &support), true);
    (void)editor.RegisterCustomActionFactory("PluginHost::LoadPluginPreset", new CLoadPluginPresetActionFactory(), true);
    (void)editor.RegisterCustomActionFactory(CScanPluginsAction::kActionName, new CScanPluginsActionFactory(&support), true);
    (void)editor.RegisterCustomActionFactory(CLearnPluginParameterAction::kActionName, new CLearnPluginParameterActionFactory(),
                                             true);
    (void)editor.RegisterCustomActionFactory(CAssignPluginParametersAction::kActionName,
                                             new CAssignPluginParametersActionFactory(), true);
    (void)editor.RegisterCustomActionFactory(CListPluginParametersAction::kActionName, new CListPluginParametersActionFactory(),
                                             true);
    (void)editor.RegisterCustomActionFactory(CPluginParameterValueToStringAction::kActionName,
                                             new CPluginParameterValueToStringActionFactory(), true);
    (void)editor.RegisterCustomActionFactory(CPluginParameterStringToValueAction::kActionName,
                                             new CPluginParameterStringToValueActionFactory(), true);
    // The hosted plug-ins' editors shown inside the skin; the generic editors of hosted plug-ins
    // are built without it.
    (void)editor.RegisterCustomWidgetFactory(CPluginEditorWidgetFactory::kElementName, &CPluginEditorWidgetFactory::Instance(),
                                             false);
    // The folder of the product's own scans, the only one whose lists the documents' gate reads.
    editor.SetDefine(kScanPathDefine, GetStandardScanOutputFolder().c_str());
}

} // namespace ProductEntry
