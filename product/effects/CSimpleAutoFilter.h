#pragma once

#include <vector>

#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TModulationEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "Sweep Filter" effect: one resonant section per channel (low-pass, high-pass, band-pass or
// notch, with the multi-mode filter's shapes and resonance laws) whose angle is swept by a sine
// LFO: with v = depth x LFO the angle is w = mu x 2 pi Freq / rate, mu = 1 + v^2 above the
// centre and sqrt(1 + v) below it, so that a full swing doubles the frequency at the peak and
// closes it toward 0 at the trough. The angle is held within 0.9 rad per sample (and the shared
// design limit) and above the angle of kMinFrequency, the lowest "Freq": at 0 the poles would
// sit on the unit circle, and a section left standing there with memory would ramp without
// bound. The coefficients are rebuilt every sample.
class CSimpleAutoFilter : public TFilterShell<CSimpleAutoFilter, TModulationEffect<CSimpleAutoFilter, 10>> {
public:
    // Slot order of the processing values.
    enum {
        kTypeSlot,
        kOmegaSlot,
        kResonanceSlot,
        kDepthSlot,
        kRateSlot,
        kSyncRateSlot,
        kSpreadSlot,
        kSyncSlot,
        kDephaseSlot,
        kGainSlot,
        kSlotsCount
    };
    static_assert(kSlotsCount == 10);

    static constexpr double kPhaseConstant = 0.0;
    static constexpr double kOutputSign = 1.0;
    // The widest swept angle in radians per sample (about 6875 Hz at 48 kHz).
    static constexpr double kMaxAngle = 0.9;
    // The lowest swept frequency in Hz: the section stays stable at the trough.
    static constexpr double kMinFrequency = 20.0;

    // A channel: the LFO and the section's memories.
    struct CChannelState {
        Algorithm::CLFO lfo{ModulationLFO::kTableLength};
        double x1 = 0.0;
        double x2 = 0.0;
        double y1 = 0.0;
        double y2 = 0.0;
    };

    explicit CSimpleAutoFilter(const Config& config);
    CSimpleAutoFilter(const CSimpleAutoFilter& other) = default;
    ~CSimpleAutoFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Sweep Filter", "1.1"};
    int32_t GetTailSize() const override { return 0; }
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
    // Channel c's LFO (c below the processed channel count).
    const Algorithm::CLFO& GetLFO(int32_t c) const { return m_channels[static_cast<size_t>(c)].lfo; }
    // The angle the last frame ran channel 0 at.
    double GetLastAngle() const { return m_lastAngle; }

    // Audio thread: no allocation, no lock. The swept angle for an LFO value v (depth applied)
    // around the centre angle omega, held within minAngle .. kMaxAngle.
    [[nodiscard]] static double SweptAngle(double omega, double v, double minAngle) noexcept;

private:
    double RunSection(CChannelState& channel, double w, double x) const noexcept;

    std::vector<CChannelState> m_channels;
    int m_mode = 0;
    double m_k = 1.0;
    double m_outputGain = 1.0;
    double m_lastAngle = 0.0;
    double m_minAngle = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
