#pragma once

#include <mutex>

#include "audio/dsp/core/ITransportInfo.h"
#include "platform/audiounit/AudioUnitTypes.h"

namespace VeskExt::AUPlugin {

// The transport of one processed block, from the host's callbacks: each of the three groups
// (beat and tempo, musical time, transport state) is asked of the host at most once, on its
// first question; a group the host does not give, or whose call fails, reads as 0 (false).
// Made on the render thread for one block; the core's worker threads may ask at the same time.
class CAUTransportInfo : public Vesk::Audio::DSP::ITransportInfo {
public:
    CAUTransportInfo(const Vesk::Platform::AU::HostCallbackInfo& host, double sampleRate,
                     const Vesk::Platform::AU::AudioTimeStamp& timeStamp);

    double GetTempo() const override;
    int32_t GetTimeSignatureNumerator() const override;
    int32_t GetTimeSignatureDenominator() const override;
    bool IsPlaying() const override;
    bool IsCycleActive() const override;
    bool IsRecording() const override;
    int64_t GetSamplePosition() const override;
    double GetTimeInSeconds() const override;
    double GetPPQPosition() const override;
    double GetBarStartPPQPosition() const override;
    double GetCycleStartPPQPosition() const override;
    double GetCycleEndPPQPosition() const override;
    int32_t GetSMPTEFrameRate() const override;
    double GetSMPTEOffset() const override;

    // The frame-rate code of an SMPTE type (0 for a type outside 0 to 11).
    [[nodiscard]] static int32_t FrameRateCode(uint32_t smpteType);

private:
    void FetchBeatAndTempo() const;
    void FetchMusicalTime() const;
    void FetchTransport() const;

    Vesk::Platform::AU::HostCallbackInfo m_host;
    double m_sampleRate;
    Vesk::Platform::AU::AudioTimeStamp m_timeStamp;
    mutable std::mutex m_lock;
    mutable bool m_beatFetched = false, m_musicFetched = false, m_transportFetched = false;
    mutable bool m_beatValid = false, m_musicValid = false, m_transportValid = false;
    mutable double m_beat = 0.0, m_tempo = 0.0, m_downBeat = 0.0;
    mutable int32_t m_numerator = 0, m_denominator = 0;
    mutable bool m_playing = false, m_cycling = false, m_recording = false;
    mutable int64_t m_samplePosition = 0;
    mutable double m_seconds = 0.0, m_cycleStart = 0.0, m_cycleEnd = 0.0;
};

} // namespace VeskExt::AUPlugin
