#pragma once

#include <vector>

#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TModulationEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "Phaser" effect: every channel runs through a chain of up to 32 first-order all-pass
// stages y[n] = x[n-1] + a (y[n-1] - x[n]) with the common coefficient a = depth x LFO, with
// feedback from the chain's output to its input, mixed with the dry signal by "Dry-Wet". The
// stage count is "Intensity" x 0.32; a fractional count blends the outputs of its two
// neighbouring whole counts. Every all-pass passes DC at gain 1, so the feedback is held at
// kMaxLoopGain: at 1 the loop would integrate a steady input without bound.
class CSimplePhaser : public TFilterShell<CSimplePhaser, TModulationEffect<CSimplePhaser, 10>> {
public:
    // Slot order of the processing values.
    enum {
        kStagesSlot,
        kDepthSlot,
        kRateSlot,
        kSyncRateSlot,
        kSpreadSlot,
        kFeedbackSlot,
        kMixSlot,
        kSyncSlot,
        kDephaseSlot,
        kGainSlot,
        kSlotsCount
    };
    static_assert(kSlotsCount == 10);

    static constexpr double kPhaseConstant = -0.25;
    static constexpr double kOutputSign = -1.0;
    static constexpr int kMaxStages = 32;

    // A channel: the LFO, the chain's memories, and the frame's coefficient and running
    // signal (scratch).
    struct CChannelState {
        Algorithm::CLFO lfo{ModulationLFO::kTableLength};
        double coefficient = 0.0;
        double signal = 0.0;
        double feedbackMemory = 0.0;
        double inputs[kMaxStages] = {};
        double outputs[kMaxStages] = {};
    };

    explicit CSimplePhaser(const Config& config);
    CSimplePhaser(const CSimplePhaser& other) = default;
    ~CSimplePhaser() override = default;

    static constexpr CFilterProductRow kProduct{"Phaser", "1.1"};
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

    const Algorithm::CLFO& LeadLFO() const { return m_channels[0].lfo; }
    // Channel c (c below the processed channel count).
    const CChannelState& GetChannel(int32_t c) const { return m_channels[static_cast<size_t>(c)]; }
    const Algorithm::CLFO& GetLFO(int32_t c) const { return GetChannel(c).lfo; }
    double GetFeedback() const { return m_feedback; }
    int GetWholeStages() const { return m_wholeStages; }
    double GetStageFraction() const { return m_fraction; }

private:
    void ClearChains() noexcept;
    void StartChains(const double* frame) noexcept;
    template <int N>
    void RunWholeStages(int32_t first) noexcept;
    double FinishChain(CChannelState& channel) noexcept;

    std::vector<CChannelState> m_channels;
    double m_feedback = 0.0;
    // The stage count: whole stages (0 .. 32) and the fraction blending in one more (0 at 32).
    int m_wholeStages = 0;
    double m_fraction = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
