#pragma once

#include <vector>

#include "audio/dsp/core/TCircularBuffer.h"
#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/ModulatedDelay.h"
#include "product/effects/TModulationEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "Flanger" effect: every channel runs through a feedback comb whose delay swings around
// "Delay" by "Depth" under a sine LFO. The line stores the input plus the fed-back delayed signal
// and the output is half the gain times that sum, so with "Feedback" at 0 the output is the input
// at half the gain. The loop gain is held at kMaxLoopGain: at exactly 1 a steady input would
// build up without bound. Reset and skipped blocks clear the combs.
class CSimpleFlanger : public TFilterShell<CSimpleFlanger, TModulationEffect<CSimpleFlanger, 9>> {
public:
    // Slot order of the processing values.
    enum {
        kDelaySlot,
        kDepthSlot,
        kRateSlot,
        kSyncRateSlot,
        kSpreadSlot,
        kFeedbackSlot,
        kSyncSlot,
        kDephaseSlot,
        kGainSlot,
        kSlotsCount
    };
    static_assert(kSlotsCount == 9);

    static constexpr double kPhaseConstant = -0.25;
    static constexpr double kOutputSign = -1.0;

    // A channel: the LFO, the output and feedback coefficients and the comb's line.
    struct CChannelState {
        Algorithm::CLFO lfo{ModulationLFO::kTableLength};
        double inputGain = 0.5;
        double feedbackGain = 0.5;
        double feedback = 0.0;
        Core::TCircularBuffer<double> line;
    };

    explicit CSimpleFlanger(const Config& config);
    CSimpleFlanger(const CSimpleFlanger& other) = default;
    ~CSimpleFlanger() override = default;

    static constexpr CFilterProductRow kProduct{"Flanger", "1.1"};
    // Four times the glided delay.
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

    const Algorithm::CLFO& LeadLFO() const { return m_channels[0].lfo; }
    // Channel c's LFO (c below the processed channel count).
    const Algorithm::CLFO& GetLFO(int32_t c) const { return m_channels[static_cast<size_t>(c)].lfo; }
    // The feedback the comb runs with (channel c).
    double GetLoopGain(int32_t c) const { return m_channels[static_cast<size_t>(c)].feedback; }

private:
    void ClearLines() noexcept;

    std::vector<CChannelState> m_channels;
    ModulatedDelay::CGlidedDelay m_delay;
};

} // namespace Vesk::Audio::DSP::Filters
