#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/standalone/engine/CEngineControl.h"
#include "apps/standalone/engine/CProcessorAudioIOCallback.h"
#include "apps/standalone/engine/CTempoSync.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/io/IAudioSystem.h"
#include "audio/midi/IMIDISystem.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Serialization {
class IReadDataStream;
class IWriteDataStream;
} // namespace Vesk::Serialization

namespace VeskExt::StandAlonePlugin {

// What a plug-in host is to a plug-in: the standalone program's audio session on the chosen
// devices (or a device-less timer session), its MIDI sessions, the transport and tempo, and the
// audio callback that runs the core's processor once per block. Devices are kept by name and
// resolved again at every opening.
//
// Threads: everything here is main-thread only, except RequestRestart (any thread) and the
// callback object, which runs on the session's audio thread. The maps, the transport and the
// MIDI session tables are shared with the audio thread under the callback's lock.
class CAudioMIDIEngine : public Vesk::Audio::IO::IAudioSessionEventsCallback {
public:
    using CTransportInfo = StandAlonePlugin::CTransportInfo;
    using CProcessorAudioIOCallback = StandAlonePlugin::CProcessorAudioIOCallback;
    using CEngineControl = StandAlonePlugin::CEngineControl;

    static constexpr int32_t kMaxBufferSize = 8192;
    // The stored driver name of the device-less driver (an empty name says the same).
    static constexpr const char* kNoDriverName = "None";
    static constexpr int kMIDISessionCapacity = 4096;
    // The rates the preferences offer, and the range of rates the engine takes from a set-up file:
    // the offered ones and any a device may run at that the engine offers in turn (a JACK
    // server's own).
    static constexpr double kSampleRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
    static constexpr double kMinSampleRate = 8000.0;
    static constexpr double kMaxSampleRate = 384000.0;
    // Tempo and time signature as the preferences offer them (a tempo of 0 stands still and is
    // refused).
    static constexpr double kMaxTempo = 400.0;
    static constexpr int32_t kMaxTimeSignature = 4096;

    enum EMIDIMode { kMIDINone = 0, kMIDIAll = 1, kMIDIList = 2 };

    // Null systems mean the process-wide PortAudio and MIDI systems; mainThread (not owned) runs
    // restarts, none means they run at once on the calling thread.
    CAudioMIDIEngine(Vesk::Audio::IO::IAudioSystem* audioSystem = nullptr, Vesk::Audio::MIDIIO::IMIDISystem* midiSystem = nullptr,
                     Vesk::System::IThreadInvoker* mainThread = nullptr);
    ~CAudioMIDIEngine() override;
    CAudioMIDIEngine(const CAudioMIDIEngine&) = delete;
    CAudioMIDIEngine& operator=(const CAudioMIDIEngine&) = delete;

    // Main thread, all that follows unless said otherwise.
    void Init();
    void SetProcessor(Vesk::Audio::Plugin::IAudioProcessor* processor);
    const Vesk::Audio::DSP::IProcessInfo& GetProcessor() const;
    void OpenAudio(bool adoptDeviceBufferSize);
    void CloseAudio();
    void Start();
    void Stop();
    bool IsAudioRunning() const;
    double GetIOLatencyMs() const;
    // Why the chosen audio device does not run, for the user (empty when it runs or when the
    // driver "None" is chosen); set by every OpenAudio.
    [[nodiscard]] const std::string& GetDeviceProblem() const { return m_deviceProblem; }
    // A rate the chosen device runs at when the engine's rate is why it does not run (0 otherwise).
    [[nodiscard]] double GetOfferedSampleRate() const { return m_offeredSampleRate; }
    [[nodiscard]] static bool IsValidSampleRate(double rate);
    // Any thread: at most one restart is pending at a time. The main-thread invoker must run or
    // drop a posted restart before the engine is destroyed.
    void RequestRestart();
    // The user's "Restart Audio Engine": reopens the chosen devices and starts. When no device
    // session is open and no driver is chosen ("None"), or the chosen one is not listed or lists no
    // device (a JACK server started after the engine), the audio system is initialised again
    // first, so that its lists show what runs now; the device-changed event then tells whoever
    // holds its devices to read them again.
    void Restart();
    // Any thread.
    void OnAudioSessionEvent() override { RequestRestart(); }
    // Told when the audio device stopped under the engine (its stream ended without Stop, as when
    // the JACK server goes away): the engine has stopped itself and GetDeviceProblem says why.
    // Notified on the main thread (on the session's watch thread without a main-thread invoker).
    Vesk::Core::IEventProvider* GetDeviceStoppedEvent() { return &m_deviceStoppedEvent; }

    int32_t GetConfigIndex() const { return m_configIndex; }
    void SetConfigIndex(int32_t index);
    int32_t GetSubSystemIndex() const { return m_subSystemIndex; }
    void SetSubSystemIndex(int32_t index);
    int32_t GetInputDeviceIndex() const { return m_inputDeviceIndex; }
    void SetInputDeviceIndex(int32_t index);
    int32_t GetOutputDeviceIndex() const { return m_outputDeviceIndex; }
    void SetOutputDeviceIndex(int32_t index);
    const std::string& GetSubSystemName() const { return m_subSystemName; }
    const std::string& GetInputDeviceName() const { return m_inputDeviceName; }
    const std::string& GetOutputDeviceName() const { return m_outputDeviceName; }
    // Names as the set-up file gives them: each clears its index so that the next opening
    // resolves by name.
    void SetSubSystemName(const std::string& name);
    void SetInputDeviceName(const std::string& name);
    void SetOutputDeviceName(const std::string& name);
    int32_t GetBufferSize() const { return m_bufferSize; }
    // False (nothing changes) for 0 and for sizes above kMaxBufferSize.
    bool SetBufferSize(int32_t frames);
    double GetSampleRate() const { return m_sampleRate; }
    void SetSampleRate(double rate);
    int32_t GetAudioInputMap(int32_t coreInput);
    void SetAudioInputMap(int32_t coreInput, int32_t deviceChannel);
    int32_t GetAudioOutputMap(int32_t coreOutput);
    void SetAudioOutputMap(int32_t coreOutput, int32_t deviceChannel);
    int32_t GetAudioInputMapSize();
    int32_t GetAudioOutputMapSize();

    int GetMIDIInputsMode() const { return m_midiInputsMode; }
    void SetMIDIInputsMode(int mode);
    bool IsMIDIInputDeviceActive(int device) const;
    void SetMIDIInputDeviceActive(int device, bool active);
    int GetMIDIOutputsMode() const { return m_midiOutputsMode; }
    void SetMIDIOutputsMode(int mode);
    bool IsMIDIOutputDeviceActive(int device) const;
    void SetMIDIOutputDeviceActive(int device, bool active);
    const std::string& GetMIDIInputListText() const { return m_midiInputList; }
    const std::string& GetMIDIOutputListText() const { return m_midiOutputList; }

    // The set-up file's keys (see CAudioMIDIEngineSetup.cpp).
    [[nodiscard]] bool WriteSetup(Vesk::Serialization::IWriteDataStream& stream);
    // False, with nothing applied, for a set-up that is not valid (ValidateSetup).
    [[nodiscard]] bool ReadSetup(const Vesk::Serialization::IReadDataStream& stream);
    // Whether the set-up's values lie within the ranges the preferences offer (a missing key is
    // no fault); false with the reason, naming the key, otherwise.
    [[nodiscard]] static bool ValidateSetup(const Vesk::Serialization::IReadDataStream& stream, std::string& reason);

    Vesk::Audio::IO::IAudioSubSystem* GetSelectedSubSystem();
    Vesk::Audio::IO::IAudioDevice* GetSelectedInputDevice();
    Vesk::Audio::IO::IAudioDevice* GetSelectedOutputDevice();

    double GetTempo() { return m_sync.GetTempo(); }
    void SetTempo(double bpm) { m_sync.SetTempo(bpm); }
    int32_t GetTimeSigTop() { return m_sync.GetTimeSigTop(); }
    void SetTimeSigTop(int32_t top) { m_sync.SetTimeSigTop(top); }
    int32_t GetTimeSigBottom() { return m_sync.GetTimeSigBottom(); }
    void SetTimeSigBottom(int32_t bottom) { m_sync.SetTimeSigBottom(bottom); }
    Vesk::Audio::Plugin::CMIDIActionTriggerSetting* GetTapTempoMIDISetting() { return &m_sync.GetTapTempoSetting(); }

    CEngineControl& GetEngineControl() { return m_control; }
    CTempoSync& GetTempoSync() { return m_sync; }
    CProcessorAudioIOCallback& GetAudioCallback() { return m_callback; }
    Vesk::Audio::IO::IAudioSession* GetSession() const { return m_session.get(); }
    Vesk::Audio::IO::IAudioSystem& GetAudioSystem() { return *m_audioSystem; }
    Vesk::Audio::MIDIIO::IMIDISystem& GetMIDISystem() { return *m_midiSystem; }

    Vesk::Core::IEventProvider* GetStateChangedEvent() { return &m_runningChangedEvent; }
    Vesk::Core::IEventProvider* GetDeviceChangedEvent() { return &m_deviceChangedEvent; }
    Vesk::Core::IEventProvider* GetBufferSizeChangedEvent() { return &m_bufferSizeChangedEvent; }
    Vesk::Core::IEventProvider* GetSampleRateChangedEvent() { return &m_sampleRateChangedEvent; }
    Vesk::Core::IEventProvider* GetTempoChangedEvent() { return &m_sync.GetTempoEvent(); }
    Vesk::Core::IEventProvider* GetTimeSigChangedEvent() { return &m_sync.GetTimeSigEvent(); }

    // The engine's running state as the control object drives it.
    void SetRunning(bool running);

private:
    void Reconfigure();
    void StartRunning();
    void OpenMIDI();
    void CloseMIDI();
    void OpenDeviceSession(Vesk::Audio::IO::IAudioSubSystem& subSystem, bool adopt);
    void AdoptBufferSize();
    void PrepareForSession();
    void PrepareWithoutSession();
    void WatchOpenedDevices();
    void ForgetOpenedDevices();
    const Vesk::Audio::DSP::IIOConfiguration& GetConfiguration() const;
    void ResizeMaps(bool identity);
    void SetIdentity(std::vector<int32_t>& map);
    void ReopenIfChannelCountDiffers(int32_t needed, bool input);
    void RebuildListTexts();
    bool ReadDevicesSetup(const Vesk::Serialization::IReadDataStream& stream);
    bool ReadMapsSetup(const Vesk::Serialization::IReadDataStream& stream);
    bool ReadTransportSetup(const Vesk::Serialization::IReadDataStream& stream);
    void ReadSyncSetup(const Vesk::Serialization::IReadDataStream& stream);
    void ReadMIDISetup(const Vesk::Serialization::IReadDataStream& stream, bool inputs);
    void ReopenMIDIIfActive();
    // Main thread: true when the audio system was initialised again (see Restart).
    bool ReinitializeIfDriverMissing();
    [[nodiscard]] bool IsDriverMissing();
    void OnDeviceChanged() { m_deviceChangedEvent.Notify(); }
    // Any thread: runs the command on the main thread (at once without a main-thread invoker)
    // unless it is pending already; the command clears pending as it runs.
    void PostOnce(std::atomic<int>& pending, Vesk::Core::TCommand<CAudioMIDIEngine>& command);
    // The session's watch thread: the stream ended without Stop; at most one handling is pending.
    void OnSessionEnded();
    // Main thread: stops the engine whose session ended and says why.
    void HandleDeviceStopped();
    void WatchSessionEnd();
    // CAudioMIDIEngineDevice.cpp.
    void FindDeviceProblem(Vesk::Audio::IO::IAudioSubSystem* subSystem);
    static double FindRunnableSampleRate(Vesk::Audio::IO::IAudioSubSystem& subSystem, Vesk::Audio::IO::IAudioDevice* input,
                                         Vesk::Audio::IO::IAudioDevice* output);
    void AdoptDevicePeriod();
    void SayDeviceStopped(bool serverLost);
    [[nodiscard]] std::string DescribeLostServer(const std::string& driver) const;
    Vesk::Audio::IO::IAudioDevice* ResolveDevice(int32_t& index, const std::string& name, bool input);

    Vesk::Audio::IO::IAudioSystem* m_audioSystem;
    Vesk::Audio::MIDIIO::IMIDISystem* m_midiSystem;
    Vesk::System::IThreadInvoker* m_mainThread;
    CProcessorAudioIOCallback m_callback;
    CTempoSync m_sync{m_callback};
    CEngineControl m_control{*this};
    Vesk::Core::TCommand<CAudioMIDIEngine> m_deviceChangedCommand{this, &CAudioMIDIEngine::OnDeviceChanged};
    Vesk::Audio::Plugin::IAudioProcessor* m_processor = nullptr;
    int32_t m_configIndex = -1;
    int32_t m_subSystemIndex = -1;
    std::string m_subSystemName;
    std::string m_inputDeviceName = "Input";
    std::string m_outputDeviceName = "Output";
    int32_t m_inputDeviceIndex = -1;
    int32_t m_outputDeviceIndex = -1;
    int32_t m_bufferSize = 256;
    double m_sampleRate = 44100.0;
    int m_midiInputsMode = kMIDIAll;
    std::vector<bool> m_midiInputActive;
    int m_midiOutputsMode = kMIDINone;
    std::vector<bool> m_midiOutputActive;
    std::string m_midiInputList;
    std::string m_midiOutputList;
    std::unique_ptr<Vesk::Audio::IO::IAudioSession> m_session;
    std::vector<std::unique_ptr<Vesk::Audio::MIDIIO::IMIDIInputSession>> m_midiInputSessions;
    std::vector<std::unique_ptr<Vesk::Audio::MIDIIO::IMIDIOutputSession>> m_midiOutputSessions;
    bool m_running = false;
    bool m_workgroupShared = false;
    Vesk::System::CMTEventProvider m_runningChangedEvent;
    Vesk::System::CMTEventProvider m_deviceChangedEvent;
    Vesk::System::CMTEventProvider m_deviceStoppedEvent;
    Vesk::Core::CEventProvider m_sampleRateChangedEvent;
    Vesk::Core::CEventProvider m_bufferSizeChangedEvent;
    Vesk::Audio::IO::IAudioDevice* m_openedInput = nullptr;
    Vesk::Audio::IO::IAudioDevice* m_openedOutput = nullptr;
    Vesk::Core::TCommand<CAudioMIDIEngine> m_restartCommand{this, &CAudioMIDIEngine::Restart};
    std::atomic<int> m_restartPending{0};
    Vesk::Core::TCommand<CAudioMIDIEngine> m_deviceStoppedCommand{this, &CAudioMIDIEngine::HandleDeviceStopped};
    std::atomic<int> m_stopPending{0};
    std::string m_deviceProblem;
    double m_offeredSampleRate = 0.0;
};

} // namespace VeskExt::StandAlonePlugin
