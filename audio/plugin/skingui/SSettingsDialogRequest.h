#pragma once
// What the editor hands the plug-in settings dialog: working copies the dialog edits in place, the
// parameters they belong to, and where the dialog keeps its layout between openings. Main thread.
#include <string>

#include "audio/plugin/midicontrol/CMIDIControl.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Serialization {
class CMemDataObject;
}
namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::Audio::Plugin {

class CConstMIDICCMessageTimerProxy;

struct SSettingsDialogRequest {
    // The dialog's title ("<product> Current Preset Settings").
    std::string title;
    // The window the dialog belongs to (centred over it); may be null.
    GUI::IWidget* owner = nullptr;
    // The last CC message, for the dialog's learn buttons; may be null.
    CConstMIDICCMessageTimerProxy* messages = nullptr;
    // Edited in place.
    std::string skinFile;
    bool skinSelection = true;
    CMIDIControl::CInputParams* inputParams = nullptr;
    Containers::IVector<IMIDICCSetting>* inputSettings = nullptr;
    const CMIDIControl::COutputParams* outputParams = nullptr;
    Containers::IVector<IMIDICCSetting>* outputSettings = nullptr;
    // Null when the dialog shows no refresh rate.
    double* refreshRate = nullptr;
    // Null when the dialog shows no such switch.
    bool* useGlobalSkin = nullptr;
    bool* useGlobalInput = nullptr;
    bool* useGlobalOutput = nullptr;
    bool* midiOutForInputs = nullptr;
    // The tab to show first: 0 the general page, 1 the first input page, 2 the first output page;
    // -1 keeps the tab of the restored layout.
    int tab = -1;
    // The dialog's layout: restored from it before the dialog shows; cleared and saved into it
    // when the dialog closes, on OK and on cancel alike. Never null.
    Serialization::CMemDataObject* layout = nullptr;
};

} // namespace Vesk::Audio::Plugin
