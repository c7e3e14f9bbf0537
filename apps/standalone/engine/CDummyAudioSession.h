#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/io/IAudioSystem.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMessageLoop.h"
#include "framework/core/system/CPreciseCPUWatch.h"

namespace VeskExt::StandAlonePlugin {

// A session without a device: a timer on a message loop's thread (priority 1) calls the
// audio callback with silent inputs every buffer-size period. A sample rate of 0 never ticks.
// The tick runs on the loop's thread; SetAudioCallback waits for a running tick.
class CDummyAudioSession : public Vesk::Audio::IO::IAudioSession, public Vesk::Core::ICommand {
public:
    CDummyAudioSession(int32_t inputs, int32_t outputs);
    ~CDummyAudioSession() override;
    CDummyAudioSession(const CDummyAudioSession&) = delete;
    CDummyAudioSession& operator=(const CDummyAudioSession&) = delete;

    // Set-up only (not while processing): the engine sets these before starting.
    void SetSampleRate(double rate) { m_sampleRate = rate; }
    // Set-up only (not while processing): also gives every stream that length.
    void SetBufferSize(int32_t frames);

    double GetTime() override;
    int32_t GetInputChannelCount() const override { return static_cast<int32_t>(m_inputs.size()); }
    int32_t GetOutputChannelCount() const override { return static_cast<int32_t>(m_outputs.size()); }
    void SetAudioCallback(Vesk::Audio::IO::IAudioIOCallback* callback) override;
    void SetEventsCallback(Vesk::Audio::IO::IAudioSessionEventsCallback*) override {}
    bool Start() override;
    bool Stop() override;
    bool Abort() override { return Stop(); }
    bool IsRunning() const override { return m_running.load(); }
    double GetSampleRate() const override { return m_sampleRate; }
    double GetInputLatency() const override { return BlockSeconds(); }
    double GetOutputLatency() const override { return BlockSeconds(); }
    int32_t GetBufferSize() const override { return m_bufferSize; }
    Vesk::System::CWorkgroupHandle GetWorkgroup() const override { return {}; }
    double GetCPULoad() const override { return 0.0; }

    // The timer tick. Loop thread.
    void Execute() override;

private:
    class CStreams : public Vesk::Audio::IO::IAudioStreams {
    public:
        explicit CStreams(std::vector<Vesk::Audio::DSP::CDynamicAudioStream>& streams) : m_streams(streams) {}
        int GetCount() const override { return static_cast<int>(m_streams.size()); }
        const Vesk::Audio::DSP::IAudioStream& GetAt(int index) const override { return m_streams[index]; }
        Vesk::Audio::DSP::IAudioStream& GetAt(int index) override { return m_streams[index]; }

    private:
        std::vector<Vesk::Audio::DSP::CDynamicAudioStream>& m_streams;
    };

    static constexpr int64_t kMaxCatchUp = 4;

    double BlockSeconds() const { return m_sampleRate > 0.0 ? m_bufferSize / m_sampleRate : 0.0; }

    double m_sampleRate = 0.0;
    Vesk::Audio::IO::IAudioIOCallback* m_callback = nullptr;
    Vesk::System::CCriticalSection m_callbackLock;
    Vesk::System::CMessageLoop m_loop;
    std::atomic<uint64_t> m_startTick{0};
    std::atomic<uint64_t> m_stopTick{0};
    std::atomic<bool> m_running{false};
    int32_t m_bufferSize = 0;
    // Blocks run since the start (loop thread).
    int64_t m_blocksDone = 0;
    std::vector<Vesk::Audio::DSP::CDynamicAudioStream> m_inputs;
    std::vector<Vesk::Audio::DSP::CDynamicAudioStream> m_outputs;
    CStreams m_inputStreams{m_inputs};
    CStreams m_outputStreams{m_outputs};
};

} // namespace VeskExt::StandAlonePlugin
