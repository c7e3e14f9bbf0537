#pragma once
// Makes the window in which the user sets the MIDI message that fires one action trigger of the
// engine (its tap tempo): the plug-in core's action trigger set-up dialog. The preferences pane
// creates it on first use and shows it itself. Main thread.
#include <memory>

namespace Vesk::Audio::Plugin {
class IConstMIDICCMessage;
class IMIDIActionTriggerSetting;
} // namespace Vesk::Audio::Plugin
namespace Vesk::Core {
class ICapture;
}
namespace Vesk::GUI {
class CWindow;
}

namespace VeskExt::StandAlonePlugin {

class ITriggerSetupDialogFactory {
public:
    // The dialog over setting (not owned), the last MIDI control message received (null: no
    // learning), the trigger's name and a capture object (not owned); no native window yet.
    [[nodiscard]] virtual std::unique_ptr<Vesk::GUI::CWindow>
    CreateTriggerSetupDialog(Vesk::Audio::Plugin::IMIDIActionTriggerSetting& setting,
                             Vesk::Audio::Plugin::IConstMIDICCMessage* messages, const char* name,
                             Vesk::Core::ICapture& capture) = 0;
    virtual ~ITriggerSetupDialogFactory() = default;
};

} // namespace VeskExt::StandAlonePlugin
