#pragma once

#include <vector>

#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TModulationEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "Tremolo" effect: every channel is multiplied by a gain that a sine LFO swings between 1
// and (1 - Depth)^2: a = (v - 1) x depth / 2 + 1 and the factor a^2 x gain, so that at 100 % it
// follows ((1 + v) / 2)^2. The LFO runs at "Rate" or, with "Sync" on, at the "Sync Rate" division
// of the host's tempo, aligned with the host's position (the sine starts at the beat, delayed by
// "Dephase"); "Spread" places the channels' LFOs apart. No audio memory.
class CSimpleTremolo : public TFilterShell<CSimpleTremolo, TModulationEffect<CSimpleTremolo, 7>> {
public:
    // Slot order of the processing values.
    enum { kDepthSlot, kRateSlot, kSyncRateSlot, kSpreadSlot, kSyncSlot, kDephaseSlot, kGainSlot, kSlotsCount };
    static_assert(kSlotsCount == 7);

    static constexpr double kPhaseConstant = 0.0;
    static constexpr double kOutputSign = 1.0;

    explicit CSimpleTremolo(const Config& config);
    CSimpleTremolo(const CSimpleTremolo& other) = default;
    ~CSimpleTremolo() override = default;

    static constexpr CFilterProductRow kProduct{"Tremolo", "1.1"};
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t samplesCount) noexcept override;

    // The steps of the block routine. Audio thread: no allocation, no lock.
    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept;
    void Recompute() noexcept;
    void ProcessFrame(double* frame) noexcept;
    void StartBlock() noexcept {}
    void WrapLFOs() noexcept;

    const Algorithm::CLFO& LeadLFO() const { return m_lfos[0]; }
    // Channel c's LFO (c below the processed channel count).
    const Algorithm::CLFO& GetLFO(int32_t c) const { return m_lfos[static_cast<size_t>(c)]; }

private:
    std::vector<Algorithm::CLFO> m_lfos;
};

} // namespace Vesk::Audio::DSP::Filters
