#pragma once

#include <cstdint>

#include "audio/io/IAudioSystem.h"

namespace Vesk::Audio::IOPortAudioImpl {

class CAudioSubSystem;

// One PortAudio device (by PortAudio's global index) of one host API. Main thread.
class CAudioDevice : public IO::IAudioDevice {
public:
    CAudioDevice() = default;
    void Init(int32_t globalIndex, CAudioSubSystem* subSystem);

    bool IsNetworkDevice() override { return false; }
    const char* GetName() const override;
    int32_t GetIndex() const override { return m_globalIndex; }
    IO::IAudioSubSystem* GetSubSystem() const override;
    int32_t GetInputChannelCount() const override;
    const char* GetInputChannelName(int32_t) const override { return nullptr; }
    int32_t GetOutputChannelCount() const override;
    const char* GetOutputChannelName(int32_t) const override { return nullptr; }
    bool HasSettingsDialog() const override { return false; }
    void ShowSettingsDialog(void*) override {}
    bool HasPreferredBufferSize() const override { return false; }
    int32_t GetPreferredBufferSize() const override { return 0; }
    bool IsSampleRateSupported(double sampleRate) override;
    IO::IAudioSession* OpenSession(int32_t bufferSize, int32_t inputChannels, int32_t outputChannels, double sampleRate) override;
    Serialization::ISerializable* GetSettings() override { return nullptr; }
    Core::IEventProvider* GetSettingsChangedEvent() override { return nullptr; }

    // Whether the device runs a period of its own that a stream cannot choose (a JACK client:
    // the server's period). Such a stream takes the device's buffers as they come.
    [[nodiscard]] bool RunsOwnPeriod() const;
    // The host API's sub-system the device belongs to (null before Init).
    [[nodiscard]] CAudioSubSystem* GetOwner() const { return m_subSystem; }
    // Whether the device's host API lost its server (see CAudioSubSystem::HasLostServer).
    [[nodiscard]] bool HasLostServer() const;
    // The rate the device runs at by default (a JACK server's rate); 0 without information.
    [[nodiscard]] double GetDefaultSampleRate() const;

private:
    const void* m_info = nullptr;
    int32_t m_globalIndex = -1;
    CAudioSubSystem* m_subSystem = nullptr;
};

// Whether PortAudio accepts the devices (either may be null) at the rate with all their
// channels, 32-bit float non-interleaved. Main thread.
bool IsFormatSupported(CAudioDevice* input, CAudioDevice* output, double sampleRate);

} // namespace Vesk::Audio::IOPortAudioImpl
