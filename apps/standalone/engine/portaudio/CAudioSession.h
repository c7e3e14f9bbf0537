#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "apps/standalone/engine/portaudio/CStreamEndWatch.h"
#include "audio/dsp/core/CAudioStream.h"
#include "audio/io/IAudioSystem.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/system/CCriticalSection.h"

typedef void PaStream;

namespace Vesk::Audio::IOPortAudioImpl {

class CAudioDevice;

// An open PortAudio stream on one or two devices, non-interleaved 32-bit float, opened once. Its
// callback (PortAudio's real-time thread) cuts each device buffer into chunks of at most the
// session's buffer size and runs the audio callback on each, pointing the stream views at the
// device buffers without copying. A device that runs its own period (JACK) reads its buffers on
// its own clock, also while a callback is late: there the output is written aside and copied into
// the device buffer only when the block is done within its period, so that the device plays
// silence, never an old block, for a period the engine could not fill. The callback only
// try-locks: while the main thread replaces the audio callback, the buffer is written silent
// instead of waiting.
//
// A stream that ends without Stop (its device went away) is noticed by the session's watch
// thread, which tells the handler set with SetEndedHandler. When the host API dropped the stream
// itself (a JACK server that went away), PortAudio can neither stop nor close it any more: the
// session then leaves it to the end of the process and marks its driver lost (see
// CAudioSubSystem::HasLostServer).
class CAudioSession : public IO::IAudioSession {
public:
    // A session without a stream (Open attaches one); the stream views are sized here.
    CAudioSession(CAudioDevice* input, CAudioDevice* output, int32_t inputChannels, int32_t outputChannels);
    // Closes the stream.
    ~CAudioSession() override;
    CAudioSession(const CAudioSession&) = delete;
    CAudioSession& operator=(const CAudioSession&) = delete;

    // Opens a session (a channel count of -1 means all of the device's, 0 or less none); null
    // when the rate is 0 or PortAudio refuses. Main thread.
    static CAudioSession* Open(CAudioDevice* input, CAudioDevice* output, int32_t inputChannels, int32_t outputChannels,
                               int32_t bufferSize, double sampleRate);

    // One device buffer: frames of each channel of in and out (either may be null when the side
    // has no channels). rate is the stream's rate (0 unknown). On a device that runs its own
    // period the block is first written aside (the device buffer holds silence meanwhile) and
    // reaches the device buffer only through PublishDeviceBuffer.
    // Audio thread: no allocation; try-locks only.
    VESK_HOT_PATH bool ProcessDeviceBuffer(const float* const* in, float* const* out, int32_t frames, IO::CAudioIOTimes times,
                                           double rate) noexcept;
    // Ends a device buffer of a device that runs its own period: the block goes into the device
    // buffer, or, when it is late (finished after its period), the buffer stays silent. Nothing
    // for other devices. Audio thread: no allocation, no lock.
    VESK_HOT_PATH void PublishDeviceBuffer(float* const* out, int32_t frames, bool late) noexcept;
    // Whether a device buffer whose callback started at start (seconds on the stream's clock) and
    // ends at now took longer than its own period. Audio thread: no allocation, no lock.
    VESK_HOT_PATH [[nodiscard]] static bool IsPastItsPeriod(double start, double now, int32_t frames, double rate) noexcept;
    // Set-up only (not while processing): the chunk size used by ProcessDeviceBuffer.
    void SetBufferSize(int32_t frames) { m_bufferSize = frames; }

    double GetTime() override;
    int32_t GetInputChannelCount() const override { return static_cast<int32_t>(m_inputs.size()); }
    int32_t GetOutputChannelCount() const override { return static_cast<int32_t>(m_outputs.size()); }
    void SetAudioCallback(IO::IAudioIOCallback* callback) override;
    void SetEventsCallback(IO::IAudioSessionEventsCallback* callback) override { m_events = callback; }
    bool Start() override;
    bool Stop() override;
    bool Abort() override;
    bool IsRunning() const override;
    double GetSampleRate() const override;
    double GetInputLatency() const override;
    double GetOutputLatency() const override;
    int32_t GetBufferSize() const override { return m_bufferSize; }
    System::CWorkgroupHandle GetWorkgroup() const override { return {}; }
    double GetCPULoad() const override;

    // Heard once, on the session's watch thread, when the stream ends without Stop or Abort (no
    // blocking on the session there: the handler hands the news on). Main thread, before Start.
    void SetEndedHandler(std::function<void()> handler) { m_endedHandler = std::move(handler); }
    // Whether the stream ended without Stop or Abort. Any thread.
    [[nodiscard]] bool HasEndedOnItsOwn() const { return m_ended.load(std::memory_order_acquire); }
    // Whether the host API dropped the stream without ending it (JACK's server went away): the
    // stream is then never stopped or closed through PortAudio. Any thread.
    [[nodiscard]] bool WasDroppedByHost() const { return m_dropped.load(std::memory_order_acquire); }

    CAudioDevice* GetInputDevice() const { return m_inputDevice; }
    CAudioDevice* GetOutputDevice() const { return m_outputDevice; }
    // Whether the stream takes the device's own period (see CAudioDevice::RunsOwnPeriod).
    [[nodiscard]] bool RunsOwnPeriod() const { return m_ownPeriod; }
    // Set-up only (not while processing): sizes the blocks written aside for such a device.
    void SetOwnPeriod(bool ownPeriod);
    // The longest device buffer written aside; a longer one is written in place.
    static constexpr int32_t kMaxStagedFrames = 8192;
    // Frames of the last device buffer (0 before the first). Any thread.
    [[nodiscard]] int32_t GetDevicePeriod() const { return m_devicePeriod.load(std::memory_order_relaxed); }

private:
    VESK_HOT_PATH static int StreamCallback(const void* input, void* output, unsigned long frames, const void* timeInfo,
                                            unsigned long statusFlags, void* userData);
    // PortAudio's thread, once the stream has wound up its callbacks. No allocation, no lock.
    static void StreamFinished(void* userData);
    VESK_HOT_PATH void WriteSilence(float* const* out, int32_t frames) noexcept;
    // Watch thread: whether the stream ended without Stop, and what follows when it did.
    bool IsStreamEnded() const;
    void OnStreamEnded();

    PaStream* m_stream = nullptr;
    IO::IAudioIOCallback* m_callback = nullptr;
    System::CCriticalSection m_lock;
    std::vector<DSP::CAudioStream> m_inputs;
    std::vector<DSP::CAudioStream> m_outputs;
    int32_t m_bufferSize = 0;
    CAudioDevice* m_inputDevice;
    CAudioDevice* m_outputDevice;
    IO::IAudioSessionEventsCallback* m_events = nullptr;
    double m_streamRate = 0.0;
    bool m_ownPeriod = false;
    // One output channel's block written aside. Only the stretch that may hold samples is cleared
    // before a chunk and copied when the block is published, so a channel the callback flags
    // silent costs neither. Audio thread: no allocation, no lock.
    struct CStagedChannel {
        // Clears the chunk's stretch unless it already holds zeros.
        VESK_HOT_PATH void BeginChunk(int32_t start, int32_t length) noexcept;
        VESK_HOT_PATH void EndChunk(int32_t start, int32_t length, bool silent) noexcept;
        // After the chunks of a device buffer up to processed frames.
        VESK_HOT_PATH void EndBuffer(int32_t processed) noexcept;

        std::vector<float> samples;
        // The frames of the current device buffer up to the end of its last chunk not flagged
        // silent (reset before its first chunk).
        int32_t written = 0;
        // Every sample from here on is zero.
        int32_t dirty = 0;
    };

    // Audio thread: the blocks of the current device buffer, one per output channel.
    std::vector<CStagedChannel> m_staging;
    bool m_staged = false;
    std::atomic<int32_t> m_devicePeriod{0};
    std::function<void()> m_endedHandler;
    // Set by StreamFinished: the host API wound the stream up as PortAudio streams end.
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_dropped{false};
    CStreamEndWatch m_watch;
};

} // namespace Vesk::Audio::IOPortAudioImpl
