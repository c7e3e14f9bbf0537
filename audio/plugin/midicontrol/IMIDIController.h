#pragma once

#include "audio/plugin/midicontrol/IMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/IMIDICCMessage.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Audio::Plugin {

// The MIDI control settings of one plug-in instance: one CC setting per input parameter (same
// order, "Bypass" first) and per output parameter, the four preset and bank triggers, the output
// switches and the last received control message. The editor changes them on the main thread;
// the audio thread reads them (every field is indivisible on its own).
class IMIDIController {
public:
    // Any thread.
    virtual bool IsParamsMIDIOutputEnabled() const = 0;
    // Main thread.
    virtual void SetParamsMIDIOutputEnabled(bool enabled) = 0;
    // Any thread.
    virtual bool IsProgramChangeOutputEnabled() const = 0;
    // Main thread.
    virtual void SetProgramChangeOutputEnabled(bool enabled) = 0;
    // Any thread.
    virtual bool IsBankSelectOutputEnabled() const = 0;
    // Main thread.
    virtual void SetBankSelectOutputEnabled(bool enabled) = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetInputCCSettings() = 0;
    virtual const Containers::IConstVector<IMIDICCSetting>& GetInputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() = 0;
    virtual const Containers::IConstVector<IMIDICCSetting>& GetOutputCCSettings() const = 0;
    virtual IMIDIActionTriggerSetting& GetNextPresetTrigger() = 0;
    virtual const IMIDIActionTriggerSetting& GetNextPresetTrigger() const = 0;
    virtual IMIDIActionTriggerSetting& GetPreviousPresetTrigger() = 0;
    virtual const IMIDIActionTriggerSetting& GetPreviousPresetTrigger() const = 0;
    virtual IMIDIActionTriggerSetting& GetNextBankTrigger() = 0;
    virtual const IMIDIActionTriggerSetting& GetNextBankTrigger() const = 0;
    virtual IMIDIActionTriggerSetting& GetPreviousBankTrigger() = 0;
    virtual const IMIDIActionTriggerSetting& GetPreviousBankTrigger() const = 0;
    virtual IMIDICCMessage& GetLastMessage() = 0;
    // Any thread: told after the changed event of any input setting, on the thread that changed
    // it; one listener here hears them all.
    virtual Core::IEventProvider& GetInputCCSettingsChangedEventProvider() = 0;
    virtual ~IMIDIController() = default;
    // Fired by the owner when the controller as a whole was replaced (a state load).
    virtual Core::IEventProvider& GetEventProvider() = 0;
};

} // namespace Vesk::Audio::Plugin
