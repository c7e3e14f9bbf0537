#pragma once
// The windows the editor opens but does not build: the set-up windows of controls and action
// triggers, and the modal plug-in settings dialog ("Current Preset Settings", "Global Settings").
// The product hands the editor its implementation; without one, nothing opens. Main thread.
#include <memory>

#include "audio/plugin/skingui/IEditorSetupWindow.h"
#include "audio/plugin/skingui/SSettingsDialogRequest.h"

namespace Vesk::Core {
class ICapture;
}
namespace Vesk::DataModel::Objects {
class IConstParamInfo;
}

namespace Vesk::Audio::Plugin {

class CConstMIDICCMessageTimerProxy;
class IMIDIActionTriggerSetting;
class IMIDICCSetting;

class IEditorWindows {
public:
    // The set-up window of one control's CC setting (output: an output parameter); everything
    // given outlives the window. Null when none can be made.
    [[nodiscard]] virtual std::unique_ptr<IEditorSetupWindow>
    MakeControlSetupWindow(IMIDICCSetting& setting, CConstMIDICCMessageTimerProxy& messages,
                           const DataModel::Objects::IConstParamInfo& param, Core::ICapture& capture, bool output) = 0;
    // The set-up window of one action trigger, titled with its name ("Next Preset").
    [[nodiscard]] virtual std::unique_ptr<IEditorSetupWindow> MakeTriggerSetupWindow(IMIDIActionTriggerSetting& setting,
                                                                                     CConstMIDICCMessageTimerProxy& messages,
                                                                                     const char* name,
                                                                                     Core::ICapture& capture) = 0;
    // Runs the plug-in settings dialog modally over the request (see there); true on OK.
    [[nodiscard]] virtual bool RunSettingsDialog(SSettingsDialogRequest& request) = 0;
    virtual ~IEditorWindows() = default;
};

} // namespace Vesk::Audio::Plugin
