#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/PitchShiftEngine.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Pitch Shifter" effect: every channel transposed by up to an octave either way through its
// own rotating-tap voice ("Spread" moves the last channel's shift toward the opposite one), the
// shifted signal mixed with the dry one (delayed by the lookahead while "Compensate" is on, which
// is then the reported latency) and an output gain. "Antialias" runs the voices 2x oversampled.
// No locks: the DSP core calls it one operation at a time; processing allocates nothing.
class CSimplePitchShifter : public TFilterShell<CSimplePitchShifter> {
public:
    enum EParam {
        kShiftParam,
        kLookaheadParam,
        kSpreadParam,
        kMixParam,
        kCompensateParam,
        kAntialiasParam,
        kModeParam,
        kGainParam,
        kParamsCount
    };

    explicit CSimplePitchShifter(int32_t channels);
    CSimplePitchShifter(const CSimplePitchShifter& other) = default;
    ~CSimplePitchShifter() override = default;

    static constexpr CFilterProductRow kProduct{"Pitch Shifter", "1.1"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    // Audio thread: no allocation, no lock.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block routine's pieces. Audio thread: no allocation, no lock.
    // Record 1 or 2 from one ramp order's per-sample increments, converted like the values; a
    // set of another size than the parameter count leaves the record as it is.
    void SetVariationRecord(int record, const Containers::IConstValueVector<double>& increments) noexcept;
    void SetLatency(int32_t samples) noexcept { m_latency = samples; }

    // The processing state, for inspection.
    const Algorithm::PitchShifterEngine& GetEngine() const { return m_engine; }

private:
    void ConvertParams(const Containers::IConstValueVector<double>& values, Algorithm::PitchShifterValues& record) const noexcept;
    void ApplyDerived() noexcept;

    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    Algorithm::PitchShifterEngine m_engine;
};

} // namespace Vesk::Audio::DSP::Filters
