#pragma once
// The editor's own windows: the control and action-trigger set-up dialogs and the plug-in
// settings dialog, built over what the editor hands them. The editor made by
// CAudioPluginSkinGUI::Create uses these; tests hand the editor a fake instead. Main thread.
#include "audio/plugin/skingui/IEditorWindows.h"

namespace Vesk::Audio::Plugin {

class CEditorWindows final : public IEditorWindows {
public:
    [[nodiscard]] std::unique_ptr<IEditorSetupWindow> MakeControlSetupWindow(IMIDICCSetting& setting,
                                                                             CConstMIDICCMessageTimerProxy& messages,
                                                                             const DataModel::Objects::IConstParamInfo& param,
                                                                             Core::ICapture& capture, bool output) override;
    [[nodiscard]] std::unique_ptr<IEditorSetupWindow> MakeTriggerSetupWindow(IMIDIActionTriggerSetting& setting,
                                                                             CConstMIDICCMessageTimerProxy& messages,
                                                                             const char* name, Core::ICapture& capture) override;
    [[nodiscard]] bool RunSettingsDialog(SSettingsDialogRequest& request) override;
};

} // namespace Vesk::Audio::Plugin
