#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// The host's (or the standalone engine's) view of the transport at the first sample of the
// current block. Everything a source does not know reads as 0 (false for the flags).
class ITransportInfo {
public:
    // Beats per minute.
    virtual double GetTempo() const = 0;
    virtual int32_t GetTimeSignatureNumerator() const = 0;
    // Note value of a beat (4 = quarter note).
    virtual int32_t GetTimeSignatureDenominator() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsCycleActive() const = 0;
    virtual bool IsRecording() const = 0;
    // Song position of the block's first sample.
    virtual int64_t GetSamplePosition() const = 0;
    virtual double GetTimeInSeconds() const = 0;
    // Positions in quarter notes.
    virtual double GetPPQPosition() const = 0;
    virtual double GetBarStartPPQPosition() const = 0;
    virtual double GetCycleStartPPQPosition() const = 0;
    virtual double GetCycleEndPPQPosition() const = 0;
    // 1 = 24 fps, 2 = 25, 3 = 29.97, 4 = 29.97 drop-frame, 5 = 30, 6 = 30 drop-frame; 0 unknown.
    virtual int32_t GetSMPTEFrameRate() const = 0;
    // In frames; fractions allowed.
    virtual double GetSMPTEOffset() const = 0;
    virtual ~ITransportInfo() = default;
};

// Quarter notes per second for a tempo and time-signature denominator: the tempo counts beats of
// the denominator's note value when there is one, quarter notes otherwise.
inline double QuarterNotesPerSecond(double tempo, int32_t denominator)
{
    if (denominator >= 1)
        return tempo * 0.06666666666666667 / denominator;
    return tempo * 0.016666666666666666;
}

// The quarter-note distance that a shift of the given seconds covers; exactly 0 when the rate
// is exactly 0 (so that an infinite shift of a stopped transport does not give a NaN).
inline double QuarterNotesForSeconds(double qps, double seconds)
{
    return qps == 0.0 ? 0.0 : qps * seconds;
}

} // namespace Vesk::Audio::DSP
