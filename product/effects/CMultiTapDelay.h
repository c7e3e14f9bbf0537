#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/TDelayRings.h"
#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TDelayEffect.h"

namespace Vesk::Audio::DSP::Filters {

// The "MultiTap Delay" effect: each processed channel is repeated up to "Repeats" times at equal
// spacing without feedback (tap i, from 1, plays the input i x the delay late). "Decay" fades
// (positive) or swells (negative) the taps, "Spread" moves tap i toward channel i mod channels
// (at 100 % a stereo pair alternates the taps left and right). The spacing is "Delay" in ms or
// the "Sync Delay" division at the host's tempo; it glides, or in "Quiet Mode" fades out, jumps
// and fades in, as the echo does. Tempo-synced spacings too long for the rings are held at the
// longest spacing at which a full set of taps fits. No locks: the DSP core calls it one
// operation at a time.
class CMultiTapDelay : public TFilterShell<CMultiTapDelay, TDelayEffect<CMultiTapDelay, 8>> {
public:
    struct Create {
        int32_t channels = 2;
        int32_t taps = 8;
        double maxDelay = 5000.0; // ms
    };

    // Slots of a parameter set; the gain steps by a ratio, everything else by addition.
    enum ESlot { kRepeatsSlot, kDelaySlot, kSyncIndexSlot, kDecaySlot, kSpreadSlot, kMixSlot, kSyncSlot, kGainSlot, kSlotsCount };
    static_assert(kSlotsCount == 8);
    enum EParam {
        kRepeatsParam,
        kDelayParam,
        kSyncDelayParam,
        kDecayParam,
        kSpreadParam,
        kMixParam,
        kSyncParam,
        kGainParam,
        kSpilloverParam,
        kQuietModeParam,
        kParamsCount
    };

    explicit CMultiTapDelay(const Create& create);
    CMultiTapDelay(const CMultiTapDelay& other) = default;
    ~CMultiTapDelay() override = default;

    static constexpr CFilterProductRow kProduct{"MultiTap Delay", "1.3"};
    // Twice the span of a full set of taps at the larger of the current and target spacing.
    int32_t GetTailSize() const override;

    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t samplesCount) noexcept override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;

    // Audio thread: no allocation, no lock. Optionally clears the rings, then puts every tap on
    // the target spacing at once, with no fade running.
    virtual void ResetDelayLine(bool clear) noexcept;

    int32_t GetActiveTaps() const { return m_activeTaps; }
    double GetLongestSpacing() const { return m_longestSpacing; }
    // The gain of tap (from 0) in a processed channel.
    double GetTapGain(int32_t channel, int32_t tap) const { return m_tapGains[static_cast<size_t>(channel * m_capacity + tap)]; }

private:
    friend class TDelayEffect<CMultiTapDelay, 8>;

    // Per tap and channel: the sample the tap read one frame earlier (the fraction interpolates
    // toward it). The reader follows its ring's write position.
    struct CTapReader {
        double previous = 0.0;
    };

    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const;
    // Target spacing, fade, active taps and tap gains from set 0.
    void Recompute() noexcept;
    void UpdateTapGains(int32_t taps) noexcept;
    void SetTapDelay(int32_t tap) noexcept;
    void SyncReaders(int32_t tap) noexcept;
    // Every active tap on the target spacing at once.
    void PlaceDelay() noexcept;
    void StepFrame(double* frame) noexcept;
    // The channels the taps' readers and gains are sized for (0 before the first set-up).
    int32_t ProcessedChannels() const { return m_processed; }

    int32_t m_capacity;
    std::vector<int32_t> m_tapWhole;
    std::vector<double> m_tapFraction;
    std::vector<CTapReader> m_readers; // channel c, tap j at c x capacity + j
    Algorithm::TDelayRings<double> m_rings;
    std::vector<double> m_tapGains; // channel c, tap j at c x capacity + j
    double m_longestSpacing = 0.0;
    int32_t m_activeTaps = 1;
    int32_t m_processed = 0;
};

} // namespace Vesk::Audio::DSP::Filters
