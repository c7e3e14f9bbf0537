#pragma once
// The audio layer of the standalone program: an audio system lists sub-systems (driver
// families), each lists devices, and a device (or a pair of devices of one sub-system) opens a
// session that drives an audio callback once per block.
//
// IAudioIOCallback      what a session calls on its audio thread.
// IAudioSessionEventsCallback  told by a session that it needs to be reopened.
// IAudioSession         an open stream on one or two devices (also a clock: GetTime).
// IAudioDevice          one device of a sub-system.
// IAudioSubSystem       a driver family and its devices.
// IAudioSystem          the process-wide list of sub-systems.
#include <cstdint>

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/core/system/CWorkgroupHandle.h"
#include "framework/core/system/ITimeProvider.h"

namespace Vesk::Serialization {
class ISerializable;
}

namespace Vesk::Audio::IO {

class IAudioSubSystem;

using IAudioStreams = Containers::IVector<DSP::IAudioStream>;

// Seconds on the session's clock: when the block's first input sample was captured, now, and
// when its first output sample will be played.
struct CAudioIOTimes {
    double inputTime = 0.0;
    double currentTime = 0.0;
    double outputTime = 0.0;
};

class IAudioIOCallback {
public:
    // False stops the session's cutting of the current device buffer.
    // Audio thread: no allocation, no lock.
    virtual bool Process(IAudioStreams& inputs, IAudioStreams& outputs, int32_t frames, const CAudioIOTimes& times) noexcept = 0;
    // Samples. Any thread.
    virtual int32_t GetLatency() const = 0;
    virtual ~IAudioIOCallback() = default;
};

class IAudioSessionEventsCallback {
public:
    // The session's configuration changed under it. Any thread.
    virtual void OnAudioSessionEvent() = 0;
    virtual ~IAudioSessionEventsCallback() = default;
};

// Created stopped; the owner deletes it (which closes the stream).
class IAudioSession : public virtual System::ITimeProvider {
public:
    // Any thread.
    virtual int32_t GetInputChannelCount() const = 0;
    // Any thread.
    virtual int32_t GetOutputChannelCount() const = 0;
    // Waits for a running callback to finish (not owned; null removes it). Main thread.
    virtual void SetAudioCallback(IAudioIOCallback* callback) = 0;
    // Main thread.
    virtual void SetEventsCallback(IAudioSessionEventsCallback* callback) = 0;
    // Main thread.
    [[nodiscard]] virtual bool Start() = 0;
    // True also when already stopped. Main thread.
    virtual bool Stop() = 0;
    // Main thread.
    virtual bool Abort() = 0;
    // Any thread.
    virtual bool IsRunning() const = 0;
    // Any thread.
    virtual double GetSampleRate() const = 0;
    // Seconds. Any thread.
    virtual double GetInputLatency() const = 0;
    // Seconds. Any thread.
    virtual double GetOutputLatency() const = 0;
    // Frames. Any thread.
    virtual int32_t GetBufferSize() const = 0;
    // Empty when the session offers none. Any thread.
    virtual System::CWorkgroupHandle GetWorkgroup() const = 0;
    // Any thread.
    virtual double GetCPULoad() const = 0;
    ~IAudioSession() override = default;
};

// Main thread, all of it.
class IAudioDevice {
public:
    // Asked before the preferred buffer size is read; network devices answer true.
    virtual bool IsNetworkDevice() = 0;
    virtual const char* GetName() const = 0;
    virtual int32_t GetIndex() const = 0;
    virtual IAudioSubSystem* GetSubSystem() const = 0;
    virtual int32_t GetInputChannelCount() const = 0;
    // Null when the device names no channels.
    virtual const char* GetInputChannelName(int32_t channel) const = 0;
    virtual int32_t GetOutputChannelCount() const = 0;
    virtual const char* GetOutputChannelName(int32_t channel) const = 0;
    virtual bool HasSettingsDialog() const = 0;
    // parent: the native parent window, or null.
    virtual void ShowSettingsDialog(void* parent) = 0;
    virtual bool HasPreferredBufferSize() const = 0;
    virtual int32_t GetPreferredBufferSize() const = 0;
    virtual bool IsSampleRateSupported(double sampleRate) = 0;
    // The device on both sides; a channel count of -1 opens all, 0 none. Null on failure; the
    // caller owns the session.
    virtual IAudioSession* OpenSession(int32_t bufferSize, int32_t inputChannels, int32_t outputChannels, double sampleRate) = 0;
    // Null when the device keeps no settings.
    virtual Serialization::ISerializable* GetSettings() = 0;
    // Null when the device reports no changes.
    virtual Core::IEventProvider* GetSettingsChangedEvent() = 0;
    virtual ~IAudioDevice() = default;
};

// Main thread, all of it.
class IAudioSubSystem {
public:
    virtual const char* GetName() const = 0;
    virtual Containers::IVector<IAudioDevice>& GetDevices() = 0;
    virtual bool CanUseDifferentInputAndOutputDevices() const = 0;
    // Either device may be null.
    virtual bool IsSampleRateSupported(IAudioDevice* input, IAudioDevice* output, double sampleRate) = 0;
    // Either device may be null; null on failure, else the caller owns the session.
    virtual IAudioSession* OpenSession(IAudioDevice* input, IAudioDevice* output, int32_t bufferSize, int32_t inputChannels,
                                       int32_t outputChannels, double sampleRate) = 0;
    virtual ~IAudioSubSystem() = default;
};

// Main thread, all of it.
class IAudioSystem {
public:
    // True on success or when already done.
    virtual bool Initialize() = 0;
    // True on success or when not initialised.
    virtual bool Terminate() = 0;
    virtual bool IsInitialized() const = 0;
    virtual Containers::IVector<IAudioSubSystem>& GetSubSystems() = 0;
    virtual Containers::IVector<IAudioDevice>& GetDevices() = 0;
    virtual ~IAudioSystem() = default;
};

} // namespace Vesk::Audio::IO
