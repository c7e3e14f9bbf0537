#pragma once

#include <cstdint>
#include <mutex>

#include "audio/dsp/core/ITransportInfo.h"
#include "platform/aax/IAaxTransport.h"

namespace VeskExt::AAXPlugin {

// The core's transport questions answered from the host's transport for one block (null: no
// transport, every answer 0 or false). Tick values are divided by the host's ticks per beat,
// asked once at construction (kDefaultTicksPerBeat when the host cannot tell). The loop, bar and
// time-code answers are fetched once per block, on first use, under a lock. Audio thread (and
// the DSP's helper threads), for the block only.
class CAAXTransportInfo : public Vesk::Audio::DSP::ITransportInfo {
public:
    static constexpr double kDefaultTicksPerBeat = 960000.0;

    CAAXTransportInfo(const Vesk::Platform::Aax::IAaxTransport* transport, double sampleRate, bool recording);

    double GetTempo() const override;
    int32_t GetTimeSignatureNumerator() const override;
    int32_t GetTimeSignatureDenominator() const override;
    bool IsPlaying() const override;
    bool IsCycleActive() const override;
    bool IsRecording() const override { return m_recording; }
    int64_t GetSamplePosition() const override;
    double GetTimeInSeconds() const override;
    double GetPPQPosition() const override;
    double GetBarStartPPQPosition() const override;
    double GetCycleStartPPQPosition() const override;
    double GetCycleEndPPQPosition() const override;
    int32_t GetSMPTEFrameRate() const override;
    double GetSMPTEOffset() const override;

    [[nodiscard]] double GetTicksPerBeat() const { return m_ticksPerBeat; }

private:
    struct CLoop {
        bool fetched = false;
        bool valid = false;
        bool looping = false;
        int64_t start = 0;
        int64_t end = 0;
    };
    struct CBar {
        bool fetched = false;
        bool valid = false;
        double start = 0.0;
    };
    struct CTimeCode {
        bool fetched = false;
        bool valid = false;
        int32_t rate = 0;
        int32_t offset = 0;
    };

    const CLoop& Loop() const;
    const CTimeCode& TimeCode() const;

    const Vesk::Platform::Aax::IAaxTransport* m_transport;
    double m_sampleRate;
    bool m_recording;
    double m_ticksPerBeat = kDefaultTicksPerBeat;
    mutable std::mutex m_mutex;
    mutable CLoop m_loop;
    mutable CBar m_bar;
    mutable CTimeCode m_timeCode;
};

} // namespace VeskExt::AAXPlugin
