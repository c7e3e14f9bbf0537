/*
 * Passes calls from the plug-in side on to the engine, keeping no state of its own. Running state,
 * tempo and time signature go to the engine itself; transport, record arm, MIDI controls and sync
 * switches go to the tempo sync object it holds. A new call belongs with whichever of the two
 * holds the value, so that its setter, getter and event stay on the same object.
 */
#include "apps/standalone/engine/CEngineControl.h"

#include "apps/standalone/engine/CAudioMIDIEngine.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

void CEngineControl::SetRunning(bool running)
{
    m_engine.SetRunning(running);
}

// Asks for the state of the audio, not for the last value given to SetRunning. That call returns
// nothing, so this is where a caller learns whether the audio runs.
bool CEngineControl::IsRunning()
{
    return m_engine.IsAudioRunning();
}

Core::IEventProvider* CEngineControl::GetRunningEvent()
{
    return m_engine.GetStateChangedEvent();
}

// Hands out the address of the tempo sync's own setting, as the three getters below do. The caller
// must not delete it or keep it beyond the engine's life.
Audio::Plugin::CMIDICCSetting* CEngineControl::GetPlayControlSetting()
{
    return &m_engine.GetTempoSync().GetPlayControlSetting();
}

Audio::Plugin::CMIDICCSetting* CEngineControl::GetRecordControlSetting()
{
    return &m_engine.GetTempoSync().GetRecordControlSetting();
}

Audio::Plugin::CMIDIActionTriggerSetting* CEngineControl::GetRewindControlSetting()
{
    return &m_engine.GetTempoSync().GetRewindControlSetting();
}

Audio::Plugin::CMIDIActionTriggerSetting* CEngineControl::GetTapTempoSetting()
{
    return &m_engine.GetTempoSync().GetTapTempoSetting();
}

void CEngineControl::SetMTCSync(bool on)
{
    m_engine.GetTempoSync().SetMTCSync(on);
}

bool CEngineControl::IsMTCSync()
{
    return m_engine.GetTempoSync().IsMTCSync();
}

void CEngineControl::SetMIDIClockSync(bool on)
{
    m_engine.GetTempoSync().SetMIDIClockSync(on);
}

bool CEngineControl::IsMIDIClockSync()
{
    return m_engine.GetTempoSync().IsMIDIClockSync();
}

void CEngineControl::SetMTCSend(bool on)
{
    m_engine.GetTempoSync().SetMTCSend(on);
}

bool CEngineControl::IsMTCSend()
{
    return m_engine.GetTempoSync().IsMTCSend();
}

void CEngineControl::SetMIDIClockSend(bool on)
{
    m_engine.GetTempoSync().SetMIDIClockSend(on);
}

bool CEngineControl::IsMIDIClockSend()
{
    return m_engine.GetTempoSync().IsMIDIClockSend();
}

// One event serves the four sync and send switches above.
Core::IEventProvider* CEngineControl::GetSyncSettingsEvent()
{
    return &m_engine.GetTempoSync().GetSyncSettingsEvent();
}

bool CEngineControl::IsPlaying()
{
    return m_engine.GetTempoSync().IsPlaying();
}

void CEngineControl::SetPlaying(bool playing)
{
    m_engine.GetTempoSync().SetPlaying(playing);
}

Core::IEventProvider* CEngineControl::GetPlayingEvent()
{
    return &m_engine.GetTempoSync().GetPlayingEvent();
}

bool CEngineControl::IsRecording()
{
    return m_engine.GetTempoSync().IsRecording();
}

void CEngineControl::SetRecording(bool recording)
{
    m_engine.GetTempoSync().SetRecording(recording);
}

Core::IEventProvider* CEngineControl::GetRecordingEvent()
{
    return &m_engine.GetTempoSync().GetRecordingEvent();
}

// Counted in samples and 64 bits wide: at 48000 samples per second a signed 32-bit count would
// overflow after about 12.4 hours.
int64_t CEngineControl::GetPosition()
{
    return m_engine.GetTempoSync().GetPosition();
}

void CEngineControl::SetPosition(int64_t samples)
{
    m_engine.GetTempoSync().SetPosition(samples);
}

// Tempo is read from the engine and not from the tempo sync, unlike the position above.
double CEngineControl::GetTempo()
{
    return m_engine.GetTempo();
}

void CEngineControl::SetTempo(double bpm)
{
    m_engine.SetTempo(bpm);
}

Core::IEventProvider* CEngineControl::GetTempoEvent()
{
    return m_engine.GetTempoChangedEvent();
}

int32_t CEngineControl::GetTimeSigTop()
{
    return m_engine.GetTimeSigTop();
}

void CEngineControl::SetTimeSigTop(int32_t top)
{
    m_engine.SetTimeSigTop(top);
}

int32_t CEngineControl::GetTimeSigBottom()
{
    return m_engine.GetTimeSigBottom();
}

void CEngineControl::SetTimeSigBottom(int32_t bottom)
{
    m_engine.SetTimeSigBottom(bottom);
}

// One event covers both the top and the bottom number.
Core::IEventProvider* CEngineControl::GetTimeSigEvent()
{
    return m_engine.GetTimeSigChangedEvent();
}

bool CEngineControl::IsRecordArmed()
{
    return m_engine.GetTempoSync().IsRecordArmed();
}

void CEngineControl::SetRecordArmed(bool armed)
{
    m_engine.GetTempoSync().SetRecordArmed(armed);
}

Core::IEventProvider* CEngineControl::GetRecordArmedEvent()
{
    return &m_engine.GetTempoSync().GetRecordArmedEvent();
}

} // namespace VeskExt::StandAlonePlugin
