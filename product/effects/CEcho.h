#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/FeedbackDelayProc.h"
#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TDelayEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "Echo" effect: every processed channel runs through one feedback delay line whose length
// is "Delay" in ms or, with "Sync" on, the "Sync Delay" division at the host's tempo. The wet
// path carries the feedback, so the first repeat comes at feedback x wet level and each further
// one is multiplied by the feedback (no repeats at 0 %). A changing delay glides (the remaining
// gap falls to a tenth in 100 ms); in "Quiet Mode" the wet signal fades out instead, the delay
// jumps while silent and the wet signal fades back in. Tempo-synced delays longer than the rings
// are held at the longest delay the rings keep, and the loop gain never exceeds kMaxLoopGain.
// No locks: the DSP core calls it one operation at a time.
class CEcho : public TFilterShell<CEcho, TDelayEffect<CEcho, 6>> {
public:
    struct Create {
        int32_t channels = 2;
        double maxDelay = 8000.0; // ms
    };

    // Slots of a parameter set; the gain steps by a ratio, everything else by addition.
    enum ESlot { kDelaySlot, kSyncIndexSlot, kFeedbackSlot, kMixSlot, kSyncSlot, kGainSlot, kSlotsCount };
    static_assert(kSlotsCount == 6);
    enum EParam {
        kDelayParam,
        kSyncDelayParam,
        kFeedbackParam,
        kMixParam,
        kSyncParam,
        kGainParam,
        kSpilloverParam,
        kQuietModeParam,
        kParamsCount
    };

    explicit CEcho(const Create& create);
    CEcho(const CEcho& other) = default;
    ~CEcho() override = default;

    static constexpr CFilterProductRow kProduct{"Echo", "1.3"};
    // Samples until the repeats of the longest delay fall by e^4.5 (about 39 dB) at the loop gain
    // of the last processed frame; -1 (endless) above a loop gain of 0.99, 0 without feedback.
    int32_t GetTailSize() const override;

    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t samplesCount) noexcept override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;

    // Audio thread: no allocation, no lock. Optionally clears the rings, then puts the delay on
    // its target at once, with no fade running.
    virtual void ResetDelayLine(bool clear) noexcept;

    double GetLongestDelay() const { return m_longestDelay; }
    double GetLoopGain() const { return m_line.loopGain; }

private:
    friend class TDelayEffect<CEcho, 6>;

    // Parameter values, or their per-sample increments, into a set (dB become a gain or a ratio).
    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const;
    // Derived values from set 0: gains, target delay, and a fade-out in Quiet Mode.
    void Recompute() noexcept;
    void PlaceDelay() noexcept;
    void StepFrame(double* frame) noexcept;

    Algorithm::FeedbackDelayProc<double> m_line;
    double m_longestDelay = 0.0;
    double m_feedback = 0.0;
    double m_lastLoopGain = 0.0;
    int32_t m_channels;
};

} // namespace Vesk::Audio::DSP::Filters
