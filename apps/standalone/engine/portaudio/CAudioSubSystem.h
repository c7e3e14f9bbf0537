#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "apps/standalone/engine/portaudio/CAudioDevice.h"
#include "audio/io/IAudioSystem.h"

namespace Vesk::Audio::IOPortAudioImpl {

// One PortAudio host API and its devices, in the host API's order. Main thread, except the
// lost-server mark (any thread).
class CAudioSubSystem : public IO::IAudioSubSystem {
public:
    CAudioSubSystem() = default;
    CAudioSubSystem(const CAudioSubSystem&) = delete;
    CAudioSubSystem& operator=(const CAudioSubSystem&) = delete;
    void Init(int32_t hostApiIndex);

    const char* GetName() const override;
    Containers::IVector<IO::IAudioDevice>& GetDevices() override { return m_deviceList; }
    bool CanUseDifferentInputAndOutputDevices() const override;
    bool IsSampleRateSupported(IO::IAudioDevice* input, IO::IAudioDevice* output, double sampleRate) override;
    IO::IAudioSession* OpenSession(IO::IAudioDevice* input, IO::IAudioDevice* output, int32_t bufferSize, int32_t inputChannels,
                                   int32_t outputChannels, double sampleRate) override;

    // The host API's server went away under one of its streams (JACK): PortAudio's client of it
    // is dead for the rest of the process, since neither its streams nor the host API can be
    // wound up any more without PortAudio asserting (and JACK frees the dead client once another
    // client of the process opens on a new server). Nothing asks the host API's client from then
    // on: no session opens on it, no format is checked and the audio system is not terminated.
    // Any thread.
    void MarkServerLost() { m_serverLost.store(true, std::memory_order_release); }
    [[nodiscard]] bool HasLostServer() const { return m_serverLost.load(std::memory_order_acquire); }

private:
    class CDeviceList : public Containers::IVector<IO::IAudioDevice> {
    public:
        explicit CDeviceList(std::vector<CAudioDevice>& devices) : m_devices(devices) {}
        int GetCount() const override { return static_cast<int>(m_devices.size()); }
        const IO::IAudioDevice& GetAt(int index) const override { return m_devices[index]; }
        IO::IAudioDevice& GetAt(int index) override { return m_devices[index]; }

    private:
        std::vector<CAudioDevice>& m_devices;
    };

    std::vector<CAudioDevice> m_devices;
    CDeviceList m_deviceList{m_devices};
    const void* m_info = nullptr;
    int32_t m_hostApiIndex = -1;
    std::atomic<bool> m_serverLost{false};
};

} // namespace Vesk::Audio::IOPortAudioImpl
