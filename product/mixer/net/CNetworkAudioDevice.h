#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "audio/io/IAudioSystem.h"
#include "audio/midi/IMIDITarget.h"
#include "audio/midi/INetworkMIDIDeviceSource.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::Audio::MIDIIO {
class IMIDIInputSession;
class CNetworkMIDISession;
} // namespace Vesk::Audio::MIDIIO

namespace Vesk::Audio::IO {

// Shows the network device's settings (the dialog comes with the program's windows).
class INetworkAudioDeviceSettingsDialog {
public:
    // Main thread: runs modally over parent.
    virtual void Run(class CNetworkAudioDevice& device, void* parent) = 0;
    virtual ~INetworkAudioDeviceSettingsDialog() = default;
};

// The audio/MIDI link as the standalone program's audio interface ("Wayline Slave"): a receive
// server whose stream clocks the program, and a send filter that returns its output. Keeps its
// own settings, serialised with the program's audio set-up. Settings: main thread; the running
// flag and the MIDI registrations: any thread (atomics).
class CNetworkAudioDevice : public IAudioDevice, public Serialization::ISerializable {
public:
    static constexpr int32_t kChannels = 32;
    static constexpr const char* kName = "Wayline Slave";

    explicit CNetworkAudioDevice(IAudioSubSystem* subSystem);

    bool IsNetworkDevice() override { return true; }
    const char* GetName() const override { return kName; }
    int32_t GetIndex() const override { return 0; }
    IAudioSubSystem* GetSubSystem() const override { return m_subSystem; }
    int32_t GetInputChannelCount() const override { return kChannels; }
    const char* GetInputChannelName(int32_t channel) const override;
    int32_t GetOutputChannelCount() const override { return m_clientEnabled ? kChannels : 0; }
    const char* GetOutputChannelName(int32_t channel) const override;
    bool HasSettingsDialog() const override { return true; }
    void ShowSettingsDialog(void* parent) override;
    bool HasPreferredBufferSize() const override { return false; }
    int32_t GetPreferredBufferSize() const override { return m_bufferSize; }
    bool IsSampleRateSupported(double) override { return true; }
    IAudioSession* OpenSession(int32_t bufferSize, int32_t inputChannels, int32_t outputChannels, double sampleRate) override;
    Serialization::ISerializable* GetSettings() override { return this; }
    Core::IEventProvider* GetSettingsChangedEvent() override { return &m_changedEvent; }

    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The executable's file name without ".app", then " Server".
    static std::string DefaultDisplayName();

    // Settings. Main thread. Ports outside 1-65,535 and values outside their ranges keep the
    // current value.
    const std::string& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const std::string& name) { m_displayName = name; }
    bool IsLocalServer() const { return m_localServer; }
    void SetLocalServer(bool local) { m_localServer = local; }
    int32_t GetServerPort() const { return m_serverPort; }
    void SetServerPort(int32_t port);
    int32_t GetServerResamplingQuality() const { return m_serverResamplingQuality; }
    void SetServerResamplingQuality(int32_t quality);
    bool IsServerUPnPEnabled() const { return m_serverUpnpEnabled; }
    void SetServerUPnPEnabled(bool enabled) { m_serverUpnpEnabled = enabled; }
    bool IsClientEnabled() const { return m_clientEnabled; }
    void SetClientEnabled(bool enabled) { m_clientEnabled = enabled; }
    bool IsLocalClient() const { return m_localClient; }
    void SetLocalClient(bool local) { m_localClient = local; }
    const std::string& GetClientHostName() const { return m_clientHostName; }
    void SetClientHostName(const std::string& host) { m_clientHostName = host; }
    int32_t GetClientPort() const { return m_clientPort; }
    void SetClientPort(int32_t port);
    int32_t GetClientAudioCompression() const { return m_clientAudioCompression; }
    void SetClientAudioCompression(int32_t compression);
    // This device offers neither a buffer size nor a drift compensation choice: no effect.
    void SetBufferSize(int32_t) {}
    void SetDriftCompensation(bool) {}
    // Main thread: the dialog ShowSettingsDialog runs (not owned; null: none).
    void SetSettingsDialog(INetworkAudioDeviceSettingsDialog* dialog) { m_dialog = dialog; }
    // Main thread: after the dialog applied changes.
    void NotifySettingsChanged() { m_changedEvent.Notify(); }

    // Any thread.
    bool IsRunning() const { return m_running.load(); }
    void SetRunning(bool running) { m_running.store(running); }
    // Registrations of the network MIDI sessions (not owned). Any thread.
    MIDI::IMIDITarget* GetMIDIInputTarget() const { return m_midiInput.load(); }
    void SetMIDIInputTarget(MIDI::IMIDITarget* target) { m_midiInput.store(target); }
    MIDIIO::CNetworkMIDISession* GetMIDIOutputSession() const { return m_midiOutput.load(); }
    void SetMIDIOutputSession(MIDIIO::CNetworkMIDISession* session) { m_midiOutput.store(session); }
    // Clears a registration only when it is still the given one. Any thread.
    void ClearMIDIInputTarget(MIDI::IMIDITarget* target);
    void ClearMIDIOutputSession(MIDIIO::CNetworkMIDISession* session);

private:
    IAudioSubSystem* m_subSystem;
    std::atomic<bool> m_running{false};
    std::atomic<MIDI::IMIDITarget*> m_midiInput{nullptr};
    std::atomic<MIDIIO::CNetworkMIDISession*> m_midiOutput{nullptr};
    INetworkAudioDeviceSettingsDialog* m_dialog = nullptr;
    Core::CEventProvider m_changedEvent;

    std::string m_displayName;
    int32_t m_bufferSize = 0;
    bool m_localServer = true;
    int32_t m_serverPort = 8080;
    int32_t m_serverResamplingQuality = 0;
    bool m_serverUpnpEnabled = false;
    bool m_clientEnabled = true;
    bool m_localClient = true;
    std::string m_clientHostName = "localhost";
    int32_t m_clientPort = 8081;
    int32_t m_clientAudioCompression = 1;
};

// The "Network Audio" sub-system: one process-wide instance with its one device, which also
// gives the MIDI system its network MIDI device. Main thread.
class CNetworkAudioSubSystem : public IAudioSubSystem, public MIDIIO::INetworkMIDIDeviceSource {
public:
    CNetworkAudioSubSystem();
    static CNetworkAudioSubSystem& GetInstance();

    const char* GetName() const override { return "Network Audio"; }
    Containers::IVector<IAudioDevice>& GetDevices() override { return m_list; }
    bool CanUseDifferentInputAndOutputDevices() const override { return false; }
    bool IsSampleRateSupported(IAudioDevice* input, IAudioDevice* output, double sampleRate) override;
    IAudioSession* OpenSession(IAudioDevice* input, IAudioDevice* output, int32_t bufferSize, int32_t inputChannels,
                               int32_t outputChannels, double sampleRate) override;
    CNetworkAudioDevice& GetDevice() { return m_device; }
    int GetNetworkDeviceCount() override { return 1; }
    MIDIIO::IMIDIDevice* CreateNetworkMIDIDevice(int index) override;

private:
    class CList : public Containers::IVector<IAudioDevice> {
    public:
        explicit CList(CNetworkAudioDevice& device) : m_device(device) {}
        int GetCount() const override { return 1; }
        const IAudioDevice& GetAt(int) const override { return m_device; }
        IAudioDevice& GetAt(int) override { return m_device; }

    private:
        CNetworkAudioDevice& m_device;
    };

    CNetworkAudioDevice m_device;
    CList m_list{m_device};
};

} // namespace Vesk::Audio::IO
