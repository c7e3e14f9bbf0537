#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CLFO.h"
#include "audio/dsp/filters/TFunctionPointers.h"
#include "audio/dsp/functions/CBiquadGain.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/math/CFunctionsComposition.h"
#include "product/effects/CLFOTempoSync.h"

namespace Vesk::Audio::DSP::Filters {

// The "Swoop Wah" effect: one peaking section per channel whose centre frequency, bandwidth,
// peak and output gain glide geometrically from the "Lo" setting (pedal at 0) to the "Hi"
// setting (pedal at 1). The pedal stands at "Position" or is moved by an envelope follower of
// the channels' mean ("Auto Wah") or by an LFO mixing a cosine and a swing wave that can lock to
// the host's tempo ("LFO Wah"). Publishes the pedal as "Pedal Position" and the responses at
// the Lo setting, at the current pedal and at the Hi setting. Centre frequencies are held below
// 0.49 x the sample rate. No locks: the DSP core calls it one operation at a time.
class CSwoopWah : public TFilterShell<CSwoopWah> {
public:
    enum EParam {
        kInGain,
        kOutGain,
        kPosition,
        kAutoMode,
        kDepth,
        kSensitivity,
        kAttack,
        kRelease,
        kLoFreq,
        kLoBW,
        kLoPeak,
        kLoGain,
        kHiFreq,
        kHiBW,
        kHiPeak,
        kHiGain,
        kAutoType,
        kRate,
        kSyncRate,
        kSwing,
        kSync,
        kPhase,
        kParamsCount
    };
    static constexpr int32_t kTableSize = 4096;

    // The section at one pedal position: y = b0 x + b1 x1 + b2 x2 + f1 y1 + f2 y2, times g.
    struct Section {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, f1 = 0.0, f2 = 0.0, g = 1.0;
    };
    // The Lo and Hi design values: linear gain, radians per sample, half octaves, peak factor.
    struct Design {
        double loGain = 1.0, loFreq = 0.1, loBW = 0.1, loPeak = 1.0;
        double hiGain = 1.0, hiFreq = 0.5, hiBW = 0.5, hiPeak = 1.0;
    };

    explicit CSwoopWah(int32_t channels);
    // A full copy (envelope, LFO tables and phases included) that continues where the original
    // stands; only the curve bindings are made anew.
    CSwoopWah(const CSwoopWah& other);
    ~CSwoopWah() override = default;

    static constexpr CFilterProductRow kProduct{"Swoop Wah", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Three release times while an automatic source moves the pedal, else 0.
    int32_t GetTailSize() const override { return m_auto ? 3 * m_releaseLength : 0; }
    bool UpdateOutputParams() override;
    bool UpdateOutputData() override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t samplesCount) noexcept override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block driver's pieces. Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept { Apply(); }
    void ProcessFrame(double* frame) noexcept;

    // The pedal position (0 .. 1) the next frame starts from, state unchanged.
    [[nodiscard]] double GetCurrentPosition() const noexcept;
    // Any thread. The section of a design at pedal position p (centre held below 0.49 x rate).
    [[nodiscard]] static Section DesignAt(const Design& design, double p) noexcept;
    double GetEnvelope() const { return m_envelope; }
    const CLFOTempoSync& GetTempoSync() const { return m_tempoSync; }

private:
    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept;
    void Apply() noexcept;
    void ApplyLFO() noexcept;
    [[nodiscard]] double Movement(double pedal, double movement) const noexcept;
    [[nodiscard]] double EnvelopeMovement(double envelope) const noexcept;
    [[nodiscard]] double LFOMovement(double xA, double xB) const noexcept;
    [[nodiscard]] double NextPosition(double sum, int32_t count) noexcept;
    void LinkCurves();
    void StoreCurve(int32_t index, const Section& section);

    double m_sets[3][kParamsCount] = {};
    int32_t m_channels;
    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    Design m_design;
    double m_envelope = 0.0;
    double m_attackCoeff = 0.0;
    double m_releaseCoeff = 0.0;
    int32_t m_releaseLength = 0;
    bool m_auto = false;
    bool m_lfoType = false;
    bool m_curvesChanged = false;
    Algorithm::CLFO m_lfoA{kTableSize};
    Algorithm::CLFO m_lfoB{kTableSize};
    float m_swing = 0.0f;
    CLFOTempoSync m_tempoSync;
    Section m_section;
    std::vector<double> m_memories; // x1, x2, y1, y2 per processed channel
    double m_invSampleRate = 0.0;
    CParamsValues m_outputValues{1};
    Functions::CBiquadGain m_gains[3];
    Math::CFunctionsComposition m_gainsDb[3] = {Math::CFunctionsComposition(2, 0), Math::CFunctionsComposition(2, 0),
                                                Math::CFunctionsComposition(2, 0)};
    TFunctionPointers<3> m_curveValues;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curveFlags{3};
};

} // namespace Vesk::Audio::DSP::Filters
