#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/CDecimationChain.h"
#include "audio/dsp/algorithm/CMultiChannelPitchShiftVoice.h"
#include "audio/dsp/algorithm/CPitchDetectorSettings.h"
#include "audio/dsp/algorithm/CRunningAutocorrelation.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/CHarmonizerControls.h"

namespace Vesk::Audio::DSP::Filters {

// The "Harmonizer" effect: up to two harmony voices that follow the pitch of the input (one
// detector on the sum of the input channels) and shift each detected note by a diatonic
// interval that stays in the selected key. Every channel shares the detector and both voices'
// rate, window and mode; dry and voices have their own level and pan. No locks: the DSP core
// calls it one operation at a time.
class CSimpleHarmonizer : public TFilterShell<CSimpleHarmonizer> {
public:
    using EParam = CHarmonizerControls::EParam;
    static constexpr int kVoices = CHarmonizerControls::kVoices;

    explicit CSimpleHarmonizer(int32_t channels);
    CSimpleHarmonizer(const CSimpleHarmonizer& other) = default;
    ~CSimpleHarmonizer() override = default;

    static constexpr CFilterProductRow kProduct{"Harmonizer", "1.0"};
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
    const CMultiChannelPitchShiftVoice& GetVoice(int voice) const { return m_voices[voice]; }
    // The last reading of the detector (counting or not).
    const CPitchDetection& GetLastDetection() const { return m_detection; }

private:
    void ReducePhases() noexcept;

    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    CDecimationChain m_chain;
    CRunningAutocorrelation m_correlation;
    CPitchDetection m_detection;
    CHarmonizerControls m_controls;
    CMultiChannelPitchShiftVoice m_voices[kVoices];
};

} // namespace Vesk::Audio::DSP::Filters
