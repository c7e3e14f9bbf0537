/*
 * Joins two plug-in interfaces, engine control and transport control, in one object that holds
 * nothing but a reference to the engine. A caller starts from the engine side and gets the
 * transport side of the same object through GetTransportControl.
 */
#pragma once

#include "audio/plugin/IAudioEngineControl.h"
#include "audio/plugin/ITransportControl.h"

namespace VeskExt::StandAlonePlugin {

// A forward declaration is enough here, as the class just stores a reference; the source file
// includes the full type to make the calls.
class CAudioMIDIEngine;

// How the plug-in core and its skin reach the standalone engine: running state, transport,
// tempo, time signature, record arm, the transport's MIDI controls and the sync switches.
// Main thread (the engine's own threads rules apply to what it forwards to).
class CEngineControl : public Vesk::Audio::Plugin::IAudioEngineControl, public Vesk::Audio::Plugin::ITransportControl {
public:
    explicit CEngineControl(CAudioMIDIEngine& engine) : m_engine(engine) {}

    void SetRunning(bool running) override;
    bool IsRunning() override;
    Vesk::Core::IEventProvider* GetRunningEvent() override;
    // The transport is this same object seen through its other base, so the pointer is never null,
    // must not be deleted and ends with this object.
    ITransportControl* GetTransportControl() override { return this; }
    Vesk::Audio::Plugin::CMIDICCSetting* GetPlayControlSetting() override;
    Vesk::Audio::Plugin::CMIDICCSetting* GetRecordControlSetting() override;
    Vesk::Audio::Plugin::CMIDIActionTriggerSetting* GetRewindControlSetting() override;
    Vesk::Audio::Plugin::CMIDIActionTriggerSetting* GetTapTempoSetting() override;
    void SetMTCSync(bool on) override;
    bool IsMTCSync() override;
    void SetMIDIClockSync(bool on) override;
    bool IsMIDIClockSync() override;
    void SetMTCSend(bool on) override;
    bool IsMTCSend() override;
    void SetMIDIClockSend(bool on) override;
    bool IsMIDIClockSend() override;
    Vesk::Core::IEventProvider* GetSyncSettingsEvent() override;

    bool IsPlaying() override;
    void SetPlaying(bool playing) override;
    Vesk::Core::IEventProvider* GetPlayingEvent() override;
    bool IsRecording() override;
    void SetRecording(bool recording) override;
    Vesk::Core::IEventProvider* GetRecordingEvent() override;
    int64_t GetPosition() override;
    void SetPosition(int64_t samples) override;
    double GetTempo() override;
    void SetTempo(double bpm) override;
    Vesk::Core::IEventProvider* GetTempoEvent() override;
    int32_t GetTimeSigTop() override;
    void SetTimeSigTop(int32_t top) override;
    int32_t GetTimeSigBottom() override;
    void SetTimeSigBottom(int32_t bottom) override;
    Vesk::Core::IEventProvider* GetTimeSigEvent() override;
    bool IsRecordArmed() override;
    void SetRecordArmed(bool armed) override;
    Vesk::Core::IEventProvider* GetRecordArmedEvent() override;

private:
    // Not owned: the engine has to outlive this object and cannot be exchanged after construction.
    CAudioMIDIEngine& m_engine;
};

} // namespace VeskExt::StandAlonePlugin
