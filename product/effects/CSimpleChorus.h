#pragma once

#include <vector>

#include "audio/dsp/core/TCircularBuffer.h"
#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/ModulatedDelay.h"
#include "product/effects/TModulationEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "Chorus" effect: every channel runs through its own delay line whose delay swings around
// "Delay" by "Depth" under a sine or triangle LFO ("Shape"); the delayed signal (linearly
// interpolated, so that a delay below one sample blends the current and the previous input) is
// mixed with the dry one by "Dry-Wet". A changed "Delay" glides (nine tenths in 50 ms); the
// first block after a reset or a skipped block starts on the target. A change of "Shape" hands
// the running phase to the other table.
class CSimpleChorus : public TFilterShell<CSimpleChorus, TModulationEffect<CSimpleChorus, 10>> {
public:
    // Slot order of the processing values.
    enum {
        kDelaySlot,
        kDepthSlot,
        kRateSlot,
        kSyncRateSlot,
        kShapeSlot,
        kSpreadSlot,
        kMixSlot,
        kSyncSlot,
        kDephaseSlot,
        kGainSlot,
        kSlotsCount
    };
    static_assert(kSlotsCount == 10);

    static constexpr double kPhaseConstant = 0.25;
    static constexpr double kOutputSign = 1.0;

    // A channel: both LFOs, the mix gains and the delay line.
    struct CChannelState {
        Algorithm::CLFO lfos[2]{Algorithm::CLFO(ModulationLFO::kTableLength), Algorithm::CLFO(ModulationLFO::kTableLength)};
        double dry = 1.0;
        double wet = 0.0;
        Core::TCircularBuffer<double> line;
    };

    explicit CSimpleChorus(const Config& config);
    CSimpleChorus(const CSimpleChorus& other) = default;
    ~CSimpleChorus() override = default;

    static constexpr CFilterProductRow kProduct{"Chorus", "1.1"};
    // Twice the glided delay: the longest modulated delay.
    int32_t GetTailSize() const override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t samplesCount) noexcept override;

    // The steps of the block routine. Audio thread: no allocation, no lock.
    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept;
    void Recompute() noexcept;
    void ProcessFrame(double* frame) noexcept;
    void StartBlock() noexcept { m_delay.Start(); }
    void WrapLFOs() noexcept;

    const Algorithm::CLFO& LeadLFO() const { return m_channels[0].lfos[m_shape]; }
    // Channel c's running LFO (c below the processed channel count).
    const Algorithm::CLFO& GetLFO(int32_t c) const { return m_channels[static_cast<size_t>(c)].lfos[m_shape]; }
    double GetSmoothedDelay() const { return m_delay.smoothed; }
    int GetShape() const { return m_shape; }

private:
    void SelectShape(double shape) noexcept;

    std::vector<CChannelState> m_channels;
    ModulatedDelay::CGlidedDelay m_delay;
    int m_shape = 0;
};

} // namespace Vesk::Audio::DSP::Filters
