#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/PitchShiftEngine.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Pitch Bender" effect: all channels bent together by one rotating-tap voice, 4x
// oversampled, between "Lo Shift" (at "Position" 0 %) and "Hi Shift" (at 100 %), linear in
// semitones. While the bend rests at 0 semitones the wet part fades out (40 dB per 0.1 s) and
// comes back as soon as it leaves 0; the dry path is not delayed, so the bender reports neither
// latency nor tail. No locks: the DSP core calls it one operation at a time; processing
// allocates nothing.
class CPitchBender : public TFilterShell<CPitchBender> {
public:
    enum EParam { kPositionParam, kLoShiftParam, kHiShiftParam, kMixParam, kLookaheadParam, kModeParam, kParamsCount };

    explicit CPitchBender(int32_t channels);
    CPitchBender(const CPitchBender& other) = default;
    ~CPitchBender() override = default;

    static constexpr CFilterProductRow kProduct{"Pitch Bender", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    int32_t GetTailSize() const override { return 0; }

    // Audio thread: no allocation, no lock.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block routine's piece. Audio thread: no allocation, no lock. Record 1 or 2 from one ramp
    // order's per-sample increments, converted like the values (missing values step by 0).
    void SetVariationRecord(int record, const Containers::IConstValueVector<double>& increments) noexcept;

    // The processing state, for inspection.
    const Algorithm::PitchBenderEngine& GetEngine() const { return m_engine; }

private:
    void ConvertParams(const Containers::IConstValueVector<double>& values, Algorithm::PitchBenderValues& record) const noexcept;

    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    Algorithm::PitchBenderEngine m_engine;
};

} // namespace Vesk::Audio::DSP::Filters
