#pragma once

#include "audio/plugin/ITransportControl.h"

namespace Vesk::Audio::Plugin {

class CMIDICCSetting;
class CMIDIActionTriggerSetting;

// What a plug-in core sees of the standalone engine that hosts it: running state, transport,
// the MIDI controls of the transport and the MIDI sync switches. Main thread.
class IAudioEngineControl {
public:
    virtual void SetRunning(bool running) = 0;
    virtual bool IsRunning() = 0;
    virtual Core::IEventProvider* GetRunningEvent() = 0;
    virtual ITransportControl* GetTransportControl() = 0;
    virtual CMIDICCSetting* GetPlayControlSetting() = 0;
    virtual CMIDICCSetting* GetRecordControlSetting() = 0;
    virtual CMIDIActionTriggerSetting* GetRewindControlSetting() = 0;
    virtual CMIDIActionTriggerSetting* GetTapTempoSetting() = 0;
    virtual void SetMTCSync(bool on) = 0;
    virtual bool IsMTCSync() = 0;
    virtual void SetMIDIClockSync(bool on) = 0;
    virtual bool IsMIDIClockSync() = 0;
    virtual void SetMTCSend(bool on) = 0;
    virtual bool IsMTCSend() = 0;
    virtual void SetMIDIClockSend(bool on) = 0;
    virtual bool IsMIDIClockSend() = 0;
    virtual Core::IEventProvider* GetSyncSettingsEvent() = 0;
    virtual ~IAudioEngineControl() = default;
};

} // namespace Vesk::Audio::Plugin
