#pragma once
// The plug-in scan as the product's editor offers it: scans write below the product's own data
// folders (its data folder, its preferences and its documents, and the standard scan folder whose
// lists the document gates read from the start), in a process of their own.
// Main thread.

#include "audio/pluginhost/common/IPluginScanSupport.h"

namespace Vesk::Audio::Plugin {
class CAudioPluginSkinGUI;
}

namespace ProductEntry {

class CProductScanSupport : public Vesk::Audio::PluginHost::IPluginScanSupport {
public:
    void GetScanOutputRoots(Vesk::System::CRootPathList& roots) const override;
    [[nodiscard]] Vesk::AppEngine::ICustomAction* CreateScanAction(const char* outputFolder) override;

    // The one the product's editors share.
    [[nodiscard]] static CProductScanSupport& Get();
};

// The plug-in hosting's skin actions in an editor of the product: "load_plugin_action",
// "PluginHost::ShowPluginMenu", "PluginHost::LoadPluginPreset", "PluginHost::ScanPlugins", the
// learn and assign actions ("PluginHost::TogglePluginParamLearn", "PluginHost::TogglePluginParamsAssign")
// and the parameter list and value/text actions ("PluginHost::ListPluginParameters",
// "PluginHost::PluginParameterPositionToString", "PluginHost::PluginParameterStringToPosition"), and the
// "PLUGIN_EDITOR_WIDGET" element; and the define kScanPathDefine, the product's standard scan folder
// (whose lists alone the documents' gate reads), for the skins' scans.
inline constexpr const char* kScanPathDefine = "PLUGIN_SCAN_PATH";
void RegisterPluginHostActions(Vesk::Audio::Plugin::CAudioPluginSkinGUI& editor);

} // namespace ProductEntry
