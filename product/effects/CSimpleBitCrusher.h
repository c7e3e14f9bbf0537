#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/OversamplingStageProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Bit Crusher" effect: every sample quantised to "Bit Depth" bits (rounded half away from
// zero to a multiple of 2^(1 - bits); 32 is off), then the rate lowered by "Decimation" halvings
// with a sample-and-hold, through half-band filters of the "Anti Alias" order on the way down
// and up when that is not None. The halvings count from 44.1 / 48 kHz: each doubling of the
// sample rate adds one. No latency is reported for the filters.
//
// CSimpleBitCrusher::CRateReducer holds one channel's rate reduction: up to ten 2x stages, each
// with a down ring (the last two samples that entered it), an up ring (the samples it produced
// at its input rate, sized for the most it can hold), a phase counter and a pending count.
class CSimpleBitCrusher : public TFilterShell<CSimpleBitCrusher> {
public:
    // The quantiser step that means "no quantisation".
    static constexpr double kQuantiserOff = -2147483648.0;

    class CRateReducer {
    public:
        static constexpr int kMaxStages = 10;

        // Ten stages of filter order 6 for one channel, rings sized, then Reset.
        // Set-up only (not while processing).
        CRateReducer();

        // Filter memories, rings, phase counters and pending counts cleared; stage count,
        // anti-alias and filter designs stay.
        // Audio thread: no allocation, no lock.
        void Reset() noexcept;
        // Stages that fall out of use forget their counters.
        // Audio thread: no allocation, no lock.
        void SetStageCount(int stages) noexcept;
        // order > 0 turns filtering on and designs every stage with min(order, 6); 0 turns it
        // off and keeps the designs.
        // Audio thread: no allocation, no lock.
        void SetAntiAlias(int order) noexcept;
        // One sample in, one out at the input rate.
        // Audio thread: no allocation, no lock.
        [[nodiscard]] double Process(double x) noexcept;

        int GetStageCount() const { return m_activeStages; }
        bool IsAntiAliased() const { return m_antiAlias; }
        const Algorithm::OversamplingStageProc& GetStage(int i) const { return m_stages[static_cast<size_t>(i)]; }

    private:
        void UpPass(double x) noexcept;
        // Appends both samples of a pair to stage g's up ring.
        void PushPair(int g, double first, double second) noexcept;
        // Takes the oldest pending sample of stage g's up ring.
        double TakeOldest(int g) noexcept;

        int m_activeStages = 0;
        bool m_antiAlias = false;
        std::array<Algorithm::OversamplingStageProc, kMaxStages> m_stages;
        std::array<Core::TCircularBuffer<double>, kMaxStages> m_downRings;
        std::array<Core::TCircularBuffer<double>, kMaxStages> m_upRings;
        std::array<int32_t, kMaxStages> m_phases{};
        std::array<int32_t, kMaxStages> m_pending{};
    };

    explicit CSimpleBitCrusher(int32_t channels);
    CSimpleBitCrusher(const CSimpleBitCrusher& other) = default;
    CSimpleBitCrusher& operator=(const CSimpleBitCrusher&) = delete;
    ~CSimpleBitCrusher() override = default;

    static constexpr CFilterProductRow kProduct{"Bit Crusher", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Three values replace the stored ones; any other count re-applies the stored ones.
    // Audio thread: no allocation, no lock.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    double GetQuantiserStep() const { return m_quantiserStep; }
    int GetOctaveOffset() const { return m_octaveOffset; }
    const std::vector<CRateReducer>& GetReducers() const { return m_reducers; }

    // v rounded half away from zero to a multiple of 1 / step (unchanged when step is
    // kQuantiserOff); inverse is 1 / step, exact for the power-of-two steps. Rounds in double, so
    // that no input overflows an integer.
    [[nodiscard]] static double Quantise(double v, double step, double inverse) noexcept
    {
        if (step == kQuantiserOff)
            return v;
        const double sign = v >= 0.0 ? 1.0 : -1.0;
        return std::trunc(v * step + 0.5 * sign) * inverse;
    }

    // The sample-frame steps (used by the frame driver).
    // Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept;
    void ProcessFrame(double* frame) noexcept;

private:
    using Values = std::array<double, 3>;

    void SetQuantiserStep(double step) noexcept;

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    // Bit depth, decimation and anti-alias as stored; entries 1 and 2 hold per-sample steps.
    Values m_ramp[3] = {{32.0, 0.0, 0.0}, {}, {}};
    double m_quantiserStep = 1.0;
    double m_inverseStep = 1.0;
    std::vector<CRateReducer> m_reducers;
    int m_octaveOffset = 0;
};

} // namespace Vesk::Audio::DSP::Filters
