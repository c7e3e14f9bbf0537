#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/CHalfBandFilter.h"
#include "audio/dsp/algorithm/OversamplerProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Freq Shifter" effect. "Shift" mode moves every frequency of the input by "Shift" Hz with
// a Weaver single-sideband modulator (a carrier at a quarter of the processing rate, a
// half-band low-pass, a second carrier a quarter of the rate plus the shift); "Ring" mode
// multiplies the input by a carrier at the shift frequency (amplitude 2). "Spread" moves the
// first channel up and the last one down. Below 88 kHz the modulator runs 2x oversampled.
// 12th-order high-passes that follow the shift fade in over about 10 ms: before the modulator
// when shifting down (what would fold over 0 Hz), after it when shifting up. No locks: the DSP
// core calls it one operation at a time.
class CSimpleFrequencyShifter : public TFilterShell<CSimpleFrequencyShifter> {
public:
    enum EParam { kModeParam, kShiftParam, kSpreadParam, kMixParam, kGainParam, kParamsCount };
    // Slots of a value set: mode, shift (cycles per sample), spread, mix, gain (linear).
    enum ESlot { kMode, kShift, kSpread, kMix, kGain, kSlotsCount };
    static constexpr int32_t kSections = 6;

    explicit CSimpleFrequencyShifter(int32_t channels);
    CSimpleFrequencyShifter(const CSimpleFrequencyShifter& other) = default;
    ~CSimpleFrequencyShifter() override = default;

    static constexpr CFilterProductRow kProduct{"Freq Shifter", "1.1"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block driver's pieces. Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept { Design(); }
    void ProcessFrame(double* frame) noexcept;

    // 0.5 while the modulator runs oversampled, else 1.
    double GetRateFactor() const { return m_rateFactor; }

private:
    // A 12th-order Butterworth high-pass: six sections y = b0 x + b1 x1 + b2 x2 + f1 y1 + f2 y2.
    struct CHighPass {
        double c[kSections][5] = {};
        double m[kSections][4] = {};
        bool idle = false;
        void Design(double w) noexcept;
        // x + (high-pass of x - x) x weight, the weight gliding toward the target first; a
        // filter whose weight and target are both 0 is skipped.
        double Blend(double x, double& weight, double target, double glide) noexcept;
        double Process(double x) noexcept;
        void Clear() noexcept;
    };
    struct CChannel {
        Algorithm::HalfBandChannelState pathI;
        Algorithm::HalfBandChannelState pathQ;
        CHighPass pre;
        CHighPass post;
        double increment = 0.0; // the second carrier's, radians per processing sample
        double theta = 0.0;
        double psi = 0.0;
        double mode = 0.0;
        double preWeight = 0.0, preTarget = 0.0;
        double postWeight = 0.0, postTarget = 0.0;
    };

    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept;
    void Design() noexcept;
    void ModulateOnce(CChannel& channel, double& sample) noexcept;
    double ShiftSample(int32_t index, double x) noexcept;
    void WrapPhases() noexcept;

    double m_sets[3][kSlotsCount] = {{0.0, 0.0, 0.0, 1.0, 1.0}, {}, {}};
    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    Algorithm::CHalfBandFilter m_halfBand{0.5};
    CHalfBandOversampler m_oversampler;
    std::vector<CChannel> m_records;
    double m_glide = 1.0;
    double m_spreadGlide = 0.0;
    double m_spreadTarget = 0.0;
    double m_rateFactor = 1.0;
};

} // namespace Vesk::Audio::DSP::Filters
