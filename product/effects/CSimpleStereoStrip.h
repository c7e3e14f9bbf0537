#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Stereo Strip" effect: one pass over a stereo pair with crosstalk k = Xtalk / 100 (0 keeps
// the channels apart, 50 % makes both the mono mean, 100 % swaps them), spread s = Spread / 100 - 1
// (-1 mono, 0 unchanged, 1 side only), a squared level l = Level / 100 and a balance pan
// p = Pan / 100:
//   u = (1 - k) a + k b,  v = k a + (1 - k) b,
//   left = (u - s v) gL,  right = (v - s u) gR,
//   gL = (1 - p) c,  gR = (1 + p) c,  c = l^2 / ((|s| + 1)(|p| + 1)).
class CSimpleStereoStrip : public TFilterShell<CSimpleStereoStrip> {
public:
    // The processing values; entries 1 and 2 of the ramp hold per-sample steps.
    struct CValues {
        double crosstalk = 0.0;
        double spread = 0.0;
        double level = 1.0;
        double pan = 0.0;
    };

    CSimpleStereoStrip();
    CSimpleStereoStrip(const CSimpleStereoStrip& other);
    CSimpleStereoStrip& operator=(const CSimpleStereoStrip&) = delete;
    ~CSimpleStereoStrip() override = default;

    static constexpr CFilterProductRow kProduct{"Stereo Strip", "1.0"};
    // Reads the four params when any is flagged; the gains are recomputed then.
    // Audio thread: no allocation, no lock.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // One "Stereo" configuration, 2 x 2.
    const IProcessInfo& GetProcessInfo() const override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    double GetLeftGain() const { return m_leftGain; }
    double GetRightGain() const { return m_rightGain; }

    // The sample-frame steps (used by the frame driver).
    // Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept;
    void ProcessFrame(double* frame) noexcept;

private:
    TChannelWorkArrays<double> m_work;
    CValues m_ramp[3];
    double m_leftGain = 1.0;
    double m_rightGain = 1.0;
};

} // namespace Vesk::Audio::DSP::Filters
