#pragma once

#include <cstdint>

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/TPeakGainFilter.h"

namespace Vesk::Audio::DSP::Filters {

// Keeps every output sample at or below full scale. It follows the loudest channel with an
// envelope that rises at once and falls over "Decay Time", and reduces all channels together:
// by a soft knee that begins "Knee" dB below full scale, and by the exact ratio that brings the
// envelope to 1.0 above it. No look-ahead, no latency: each frame's gain comes from that frame.
// Publishes the gain reduction as "Attenuation" (dB).
class CBrickwallLimiter : public TFilterShell<CBrickwallLimiter, TPeakGainFilter<CBrickwallLimiter>> {
public:
    struct Create {
        int32_t channels = 2;
        bool privateOutput = true;
    };
    // Decay in samples and knee threshold (linear); entries 1 and 2 hold the per-sample steps.
    struct CRampEntry {
        double decay = 0.0;
        double threshold = 1.0;
    };

    explicit CBrickwallLimiter(const Create& create);
    CBrickwallLimiter(const CBrickwallLimiter& other);
    CBrickwallLimiter& operator=(const CBrickwallLimiter&) = delete;
    ~CBrickwallLimiter() override = default;

    static constexpr CFilterProductRow kProduct{"Brickwall Limiter", "1"};
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    int32_t GetTailSize() const override { return static_cast<int32_t>(m_ramp[0].decay * 4.0 + 0.5); }
    void ComputeOutputParams() override;
    const FilterValues::Params& GetOutputParamsValues() const override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;

    // The attenuation shown: TodB of the gain, clamped to [-60, 0] dB (NaN reads -60).
    static double AttenuationDecibels(double gain);

    int32_t GetReleaseLength() const { return m_releaseLength; }

    // Audio thread: no allocation, no lock. A block without ramps on plain streams, each output
    // in place on its own input or apart from every input, runs by block (ProcessSteadyBlock);
    // any other block runs frame by frame. Both give the same samples and end in the same state.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The sample-frame steps (used by the frame driver).
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments);
    void AdvanceRamp(int orders);
    void Recompute();
    void ProcessFrame(double* frame);

private:
    // The most channels the block path takes; wider set-ups run frame by frame.
    static constexpr int32_t kBlockChannels = 8;
    // Frames whose gains the block path takes at a time.
    static constexpr int32_t kGainsRun = 64;

    // The block's plain sample pointers, or false when the block cannot run by block.
    bool BindPlainChannels(const CProcessData& data, const float** in, float** out) const noexcept;
    void ProcessSteadyBlock(const float* const* in, float* const* out, int32_t n) noexcept;
    // One run of n frames (n <= kGainsRun) from offset: the envelopes, the gains and their products.
    void LimitRun(const float* const* in, float* const* out, int32_t offset, int32_t n) noexcept;
    // The same for a stereo set-up on x86-64, both channels' envelopes followed together in one
    // register. A run whose envelopes stay below the knee has a gain of exactly one on every
    // frame: its samples are passed on as they are when that gain gives each of them back
    // unchanged, and nothing of the output waits for the envelopes.
    void LimitStereoRun(const float* const* in, float* const* out, int32_t offset, int32_t n) noexcept;
    // Follows the envelopes over n frames (n <= kGainsRun) and writes each frame's gain. kChannels
    // is the channel count, or 0 for the set-up's count (known at compile time, the envelopes stay
    // in registers).
    template <int32_t kChannels>
    void FollowGains(const float* const* in, int32_t offset, int32_t n, double* gains) noexcept;
    // The gain law: the soft knee from m_threshold up to 2 - m_threshold, 1 / envelope above.
    double GainFor(double f) const noexcept
    {
        const double t = m_threshold;
        if (f > 2.0 - t)
            return 1.0 / f;
        if (f > t)
            return (f + (f - t) * (f - t) / (4.0 * t - 4.0)) / f;
        return 1.0;
    }
    // Whether GainFor(f) is the literal 1.0 of its last step; then so is GainFor of every
    // envelope below f.
    bool IsBelowKnee(double f) const noexcept { return !(f > 2.0 - m_threshold) && !(f > m_threshold); }

    CRampEntry m_ramp[3];
};

} // namespace Vesk::Audio::DSP::Filters
