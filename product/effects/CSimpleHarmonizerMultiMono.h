#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/CDecimationChain.h"
#include "audio/dsp/algorithm/CPitchDetectorSettings.h"
#include "audio/dsp/algorithm/CRunningAutocorrelation.h"
#include "audio/dsp/algorithm/PitchShiftTapsProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/CHarmonizerControls.h"

namespace Vesk::Audio::DSP::Filters {

// The "Harmonizer MC" effect: the harmonizer with every channel treated as its own mono signal.
// Each channel has its own pitch detector and its own two voices (rate, window and mode of
// their own), so channels carrying different instruments are harmonized separately; parameters,
// key rules, levels and pan law are the harmonizer's. No locks: the DSP core calls it one
// operation at a time.
class CSimpleHarmonizerMultiMono : public TFilterShell<CSimpleHarmonizerMultiMono> {
public:
    using EParam = CHarmonizerControls::EParam;
    static constexpr int kVoices = CHarmonizerControls::kVoices;

    explicit CSimpleHarmonizerMultiMono(int32_t channels);
    CSimpleHarmonizerMultiMono(const CSimpleHarmonizerMultiMono& other) = default;
    ~CSimpleHarmonizerMultiMono() override = default;

    static constexpr CFilterProductRow kProduct{"Harmonizer MC", "1.0"};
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
    void AdvanceRamp(int orders) noexcept { m_controls.AdvanceRamp(orders); }
    void Recompute() noexcept { UpdateGainsAndWindows(); }
    void ProcessFrame(double* frame) noexcept;
    void UpdateGainsAndWindows() noexcept;

    // What the effect runs with, for inspection.
    const CHarmonizerControls& GetControls() const { return m_controls; }
    const CSingleChannelPitchShiftVoice& GetVoice(int voice, int32_t channel) const
    {
        return m_voices[voice][static_cast<std::size_t>(channel)];
    }

private:
    void ResetVoices(int voice) noexcept;

    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    std::vector<CDecimationChain> m_chains;
    std::vector<CRunningAutocorrelation> m_correlations;
    CHarmonizerControls m_controls;
    std::vector<CSingleChannelPitchShiftVoice> m_voices[kVoices];
};

} // namespace Vesk::Audio::DSP::Filters
