#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/OversamplingStageProc.h"
#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP {

// Brings a signal down by 2^N (N active stages, at most five) for the pitch detector: each
// stage keeps its last two samples and hands on every second one, through its half-band
// decimator while the filter switch is on. Owned by one detector; set up on the set-up path,
// pushed on the audio thread.
class CDecimationChain {
public:
    static constexpr int kMaxStages = 5;

    // Five one-channel stages, two-sample rings, counters 0, filter switch on, no active stage.
    // Set-up only (not while processing).
    CDecimationChain();

    // The stage count that brings rate down to no less than minRate, integer part of
    // log2(rate / minRate) limited to 0 .. 5 (0 for a rate or limit that is not positive).
    // Any thread.
    [[nodiscard]] static int StagesFor(double rate, double minRate);

    // Every stage designed at order 3 (normal set), the filter switch on, then SetActiveStages.
    // Set-up only (not while processing).
    void Setup(int stages);
    // The active stage count (limited to 0 .. 5); counters of the stages at and above it go
    // back to 0.
    // Audio thread: no allocation, no lock.
    void SetActiveStages(int stages) noexcept;
    int GetActiveStages() const { return m_active; }
    void SetFilterOn(bool on) { m_filterOn = on; }

    // One sample in. Returns true when it came out at the decimated rate, x then holding the
    // decimated sample; false while a stage waits for the second sample of its pair.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool Push(double& x) noexcept;

private:
    Algorithm::OversamplingStageProc m_stages[kMaxStages];
    Core::TCircularBuffer<double> m_rings[kMaxStages];
    int m_counters[kMaxStages] = {};
    int m_active = 0;
    bool m_filterOn = true;
};

} // namespace Vesk::Audio::DSP
