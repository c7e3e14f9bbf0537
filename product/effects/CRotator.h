#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CLFO.h"
#include "product/effects/CLFOTempoSync.h"
#include "product/effects/CRotatorState.h"

namespace Vesk::Audio::DSP::Filters {

// The "Rotator" effect, a rotating loudspeaker: per channel an LFO stands for the rotation and
// drives a Doppler delay, an amplitude tremolo and a low-pass whose cutoff follows the
// rotation. The rotor turns at "Lo Rate" or "Hi Rate" (or their tempo divisions), gliding
// between them with the "Accel" and "Decel" times; "Brake" stops it at once, and the angle a
// braked rotor stands at is saved with the state and restored on the first braked block after
// a load. It keeps running on silent input (the rotation goes on; the output is silence). The
// hi cut is held below 0.49 x the sample rate. No locks: the DSP core calls it one operation at
// a time.
class CRotator : public TFilterShell<CRotator> {
public:
    struct Config {
        int32_t channels = 2;
    };
    enum EParam {
        kTremolo,
        kDoppler,
        kHiCut,
        kSpeed,
        kBrake,
        kReverse,
        kWarping,
        kLoRate,
        kHiRate,
        kSyncLoRate,
        kSyncHiRate,
        kAccel,
        kDecel,
        kLevel,
        kSpread,
        kDryWet,
        kSync,
        kDephase,
        kResetLFO,
        kParamsCount
    };
    enum EOutput { kLFOOutput, kAngleOutput, kOutputsCount };
    static constexpr int32_t kTableSize = 4096;

    explicit CRotator(const Config& config);
    CRotator(const CRotator& other) = default;
    ~CRotator() override = default;

    static constexpr CFilterProductRow kProduct{"Rotator", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Two Doppler depths, in samples.
    int32_t GetTailSize() const override;
    Serialization::ISerializable* GetPersistentState() override { return &m_state; }
    // Main thread. Records where a braked rotor stands (none while it turns).
    void UpdatePersistentState() override;
    // Main thread. The loaded position waits for the first block processed with Brake on.
    void ApplyPersistentState() override { m_pendingPosition = m_state.GetPosition(); }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }
    bool IsGenerating() const override { return true; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void ComputeOutputParams() override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block driver's pieces. Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept;
    void ProcessFrame(double* frame) noexcept;

    double GetCurrentRate() const { return m_currentRate; }
    double GetTargetRate() const { return m_targetRate; }
    double GetCurrentDopplerDepth() const { return m_currentDoppler; }
    // Channel 0's normalized LFO position, -1 without channels.
    double GetPosition() const;

private:
    struct CChannel {
        Algorithm::CLFO lfoA{kTableSize};
        Algorithm::CLFO lfoB{kTableSize};
        float warp = 0.0f;
        Core::TCircularBuffer<double> line;
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, f1 = 0.0, f2 = 0.0;
        double s1 = 0.0, s2 = 0.0, o1 = 0.0, o2 = 0.0;
    };

    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept;
    void GlideRotation() noexcept;
    void AdvanceLFOs(CChannel& channel, double phase, double& pA, double& pB) const noexcept;
    double ProcessChannel(CChannel& channel, double x, double pA, double pB) noexcept;
    double HiCut(CChannel& channel, double s, double v) noexcept;
    double ReadRotation(const CChannel& channel, double pA, double pB, float warp) const noexcept;
    void StartBlock(const CProcessData& data) noexcept;

    double m_sets[3][kParamsCount] = {};
    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    double m_twoMs = 0.0;
    double m_maxOmega = 1.0;
    double m_hiCutOmega = 0.0;    // "Hi Cut" held below 0.49 x the rate
    double m_hiCutLogRatio = 0.0; // ln(maximum cutoff / hi cut)
    double m_dopplerSmoothing = 1.0;
    double m_currentDoppler = 0.0;
    double m_targetDoppler = 0.0;
    double m_accel = 1.0;
    double m_decel = 1.0;
    double m_currentRate = 0.0;
    double m_targetRate = 0.0;
    double m_appliedOffset = 0.0;
    bool m_started = false;
    CLFOTempoSync m_tempoSync;
    CRotatorState m_state;
    double m_pendingPosition = CRotatorState::kNone;
    bool m_resetState = false;
    bool m_silent = false;
    std::vector<CChannel> m_channelStates;
    CParamsValues m_outputValues{2};
};

} // namespace Vesk::Audio::DSP::Filters
