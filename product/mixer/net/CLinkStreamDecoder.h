#pragma once

#include <atomic>
#include <vector>

#include "audio/dsp/core/CResampler.h"
#include "audio/dsp/core/IAudioData.h"
#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/system/CPreciseCPUWatch.h"
#include "product/mixer/net/AudioReceiveState.h"

namespace Vesk::Serialization {
class CMemDataObject;
}

namespace Vesk::Audio::IO::TCPIO {

// The receiving side's decoder of Stream messages: the audio (WavPack first, then the raw form,
// within the link's caps of 64 channels and 65,536 samples per channel) and the MIDI of one
// message, resampled to the receiver's rate when the rates differ, written into the receive state.
//
// With drift compensation on and equal rates, the samples are copied unchanged while the drift
// correction is exactly 1 and resampled otherwise. The copy is delayed by the resampler's latency
// (whole samples) to stay in step with it, and a change of path crossfades the two over
// kCrossfadeSamples. While the copy goes on the resampler rests (it cost a link on one clock a
// seventh of its time); the last input is kept, and a resampler that takes over is primed with it.
//
// Threads: Write runs on the server thread only; the resampling settings and the last stream
// ratio are atomics that any thread may set or read.
class CLinkStreamDecoder {
public:
    static constexpr int kMaxChannels = 64;
    static constexpr int64_t kMaxSamplesPerChannel = 65536;
    static constexpr int kCrossfadeSamples = 128;
    // The input kept for priming: twice the resampler's latency and this much more.
    static constexpr size_t kPrimingExtraSamples = 64;

    // The state outlives the decoder.
    CLinkStreamDecoder(AudioReceiveState& state, double sampleRate);
    ~CLinkStreamDecoder();
    CLinkStreamDecoder(const CLinkStreamDecoder&) = delete;
    CLinkStreamDecoder& operator=(const CLinkStreamDecoder&) = delete;

    enum class Result {
        kWritten,   // the message held audio (written unless its rate was unusable)
        kNoAudio,   // nothing to write
        kBeyondCaps // audio beyond the caps: the connection is to be dropped
    };

    // Server thread: writes the message's audio and MIDI into the state; the watch runs from the
    // message's arrival (its reading time counts as transfer time).
    [[nodiscard]] Result Write(const Serialization::CMemDataObject& message, const System::CPreciseCPUWatch& watch);
    // Server thread: writes one decoded block with its events (null: none) as a message that
    // held them would be, transferMs after it arrived; its first sample at senderPosition of the
    // sender's time line timeline, when told.
    void WriteBlock(const DSP::IAudioData& audio, const Containers::IConstVector<MIDI::IConstMIDIEvent>* events,
                    double transferMs, uint32_t timeline = 0, int64_t senderPosition = -1);
    // Server thread: a new sender starts with no drift correction and a ratio of 1.
    void ResetRatios();

    // Any thread.
    void SetDriftCorrection(double ratio) { m_driftCorrection.store(ratio); }
    [[nodiscard]] double GetDriftCorrection() const { return m_driftCorrection.load(); }
    void SetDriftCompensation(bool on) { m_driftCompensation.store(on); }
    [[nodiscard]] bool IsDriftCompensating() const { return m_driftCompensation.load(); }
    // 0 to 2 (fast to best); other values are held in that range.
    void SetResamplingQuality(int quality);
    // The ratio of the last Stream message (receiver rate / sender rate).
    [[nodiscard]] double GetLastStreamRatio() const { return m_resamplingRatio.load(); }
    // Server thread: whether the last message under drift compensation was copied unchanged.
    [[nodiscard]] bool IsCopying() const { return m_copying; }

private:
    // The message's audio, or null; false when it is beyond the caps.
    [[nodiscard]] bool ReadAudio(const Serialization::CMemDataObject& message, std::unique_ptr<DSP::IAudioData>& audio);
    void ReadMIDI(const Serialization::CMemDataObject& message);
    void ReadTimeline(const Serialization::CMemDataObject& message);
    // The audio (and the events read with it) into the state, resampled as the settings ask.
    void WriteDecoded(const DSP::IAudioData& audio, double transferMs);
    void WriteAudio(const DSP::IAudioData& audio, double transferMs);
    void WriteResampled(const DSP::IAudioData& audio, double ratio, double transferMs);
    void WriteCompensated(const DSP::IAudioData& audio, double correction, double transferMs);
    // Resamples the message's first channels into m_outputWork; the count made, or -1.
    [[nodiscard]] int Resample(const DSP::IAudioData& audio, int channels, double ratio);
    // The message's first channels into m_inputWork; false when there are none.
    [[nodiscard]] bool TakeInput(const DSP::IAudioData& audio, int channels);
    // m_inputWork's n samples resampled into m_outputWork; the count made, or -1.
    [[nodiscard]] int ResampleInput(int channels, int n, double ratio);
    void KeepForPriming(int channels, int n);
    void PrimeResampler(int channels, double ratio);
    void DelayCopy(int channels, int n);
    void Crossfade(int channels, int count, bool toCopy);
    void PrepareResampler(int channels, double ratio);
    void FreeResampler();

    AudioReceiveState& m_state;
    double m_sampleRate;
    std::atomic<bool> m_driftCompensation{false};
    std::atomic<double> m_driftCorrection{1.0};
    std::atomic<double> m_resamplingRatio{1.0};
    std::atomic<int> m_resamplingQuality{1};
    DSP::CResampler m_resampler;
    bool m_hasResampler = false;
    double m_resamplerLatency = 0.0;
    // Work space, reused from message to message.
    DSP::WavpackInterleaveBuffer m_decodeBuffer;
    MIDI::CBufferMIDITarget m_midi;
    std::vector<std::vector<float>> m_inputWork;
    std::vector<std::vector<float>> m_outputWork;
    // The copy path: the last samples each channel held back, and the delayed copy.
    std::vector<std::vector<float>> m_history;
    std::vector<std::vector<float>> m_copyWork;
    // The last input of every channel, for a resampler that takes over from the copy.
    std::vector<std::vector<float>> m_priming;
    bool m_copying = false;
    bool m_compensating = false;
    // The sender's time line and the position on it of the message's first sample.
    uint32_t m_timeline = 0;
    int64_t m_senderPosition = -1;
};

} // namespace Vesk::Audio::IO::TCPIO
