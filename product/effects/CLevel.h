#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Level" effect: every channel scaled by x^2, x = Level / 100 (50 % is a quarter of the
// amplitude). At exactly 100 % without a ramp a block is a plain copy, bit for bit. "Level"
// carries a largest slope of 1250 %/s, so a full sweep takes at least 80 ms.
class CLevel : public TFilterShell<CLevel> {
public:
    explicit CLevel(int32_t channels);
    CLevel(const CLevel& other);
    CLevel& operator=(const CLevel&) = delete;
    ~CLevel() override = default;

    static constexpr CFilterProductRow kProduct{"Level", "1.0"};
    // Every hand-over with exactly one value sets the level; the gain is recomputed either way.
    // Audio thread: no allocation, no lock.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    double GetGain() const { return m_gain; }

    // The sample-frame steps (used by the frame driver).
    // Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept { m_gain = m_ramp[0] * m_ramp[0]; }
    void ProcessFrame(double* frame) noexcept;

private:
    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    // The level fraction x, its per-sample step and the step of that step.
    double m_ramp[3] = {1.0, 0.0, 0.0};
    double m_gain = 1.0;
};

} // namespace Vesk::Audio::DSP::Filters
