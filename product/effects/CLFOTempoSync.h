#pragma once

namespace Vesk::Audio::DSP {
class ITransportInfo;
}

namespace Vesk::Audio::DSP::Filters {

// The tempo-sync record of an LFO effect: once per block Update compares the
// LFO with the host's musical position and sets the offset (in samples) that
// would align it; once per frame Tick glides the applied offset toward it, so
// that a jump of the transport never jumps the LFO. Owned by one effect and
// used on the thread that processes it.
class CLFOTempoSync {
public:
    // 100 x ln 10: the remaining gap falls to a tenth in 10 ms.
    static constexpr double kGlidePerSecond = 230.25850929940458;

    // Set-up only (not while processing). The glide coefficient for the sample
    // rate.
    void SetSampleRate(double sampleRate) noexcept;

    // Audio thread: no allocation, no lock. Reads the block's transport (null:
    // none) and returns whether the quarter-note rate changed (the first update
    // that sees a tempo does). lfoPosition is the LFO's position in samples,
    // cyclesPerQuarterNote the rate of the rounded division.
    [[nodiscard]] bool Update(const ITransportInfo* transport, double sampleRate, double lfoPosition,
                              double cyclesPerQuarterNote) noexcept;

    // Audio thread: no allocation, no lock. Once per sample frame.
    void Tick() noexcept;

    // Audio thread: no allocation, no lock. Both offsets to 0; the known tempo
    // stays.
    void Reset() noexcept;

    double GetTargetOffset() const { return m_targetOffset; }
    double GetSmoothedOffset() const { return m_smoothedOffset; }
    double GetSmoothing() const { return m_smoothing; }
    double GetQuarterNotesPerSecond() const { return m_quarterNotesPerSecond; }

private:
    void RescaleForRate(double q, double period, bool changed) noexcept;

    double m_targetOffset = 0.0;
    double m_smoothedOffset = 0.0;
    double m_smoothing = 0.0;
    double m_quarterNotesPerSecond = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
