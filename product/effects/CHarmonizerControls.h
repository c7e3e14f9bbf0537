#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/CPitchDetectorSettings.h"
#include "audio/dsp/algorithm/OversamplerProc.h"
#include "audio/dsp/algorithm/PitchShiftTapsProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP::Filters {

// What the two harmonizers share: their parameters, the key and interval rules that turn a
// detected note into a voice shift, the level and pan law, the processing-value records and
// their ramps, the oversampler behind the "Antialias" switch and the pitch detectors' settings.
// Each harmonizer owns one and keeps its own detectors and voices. Set up and fed parameters by
// its owner's set-up and parameter calls; used per sample on the audio thread; no locks.
class CHarmonizerControls {
public:
    enum EParam {
        kKeyParam,
        kDryLevelParam,
        kDryPanParam,
        kVoice1Param,
        kV1ShiftParam,
        kV1LevelParam,
        kV1PanParam,
        kVoice2Param,
        kV2ShiftParam,
        kV2LevelParam,
        kV2PanParam,
        kLookaheadParam,
        kAntialiasParam,
        kModeParam,
        kRangeParam,
        kParamsCount
    };
    static constexpr int kVoices = 2;
    // A line holds more than three windows of 80 ms at twice the rate.
    static constexpr double kLineSeconds = 0.16;

    // What a parameter set changed that the owner must act on.
    struct CParamsChange {
        bool turnedOn[kVoices] = {false, false};
        bool factorChanged = false;
        int mode = 1;
    };

    // Any thread. The 15 parameter descriptions both harmonizers share.
    [[nodiscard]] static const CBaseCoreDSPFilter::ParamInfos& GetParamInfos();

    // Semitones added to a note for a diatonic interval (-7 "-Oct" .. 7 "+Oct") in a major key,
    // position being (note - key) mod 12. Any thread.
    [[nodiscard]] static int ScaleSemitones(int interval, int position);

    // Delay-line size of a voice channel: 3 R + 1, R = kLineSeconds x rate rounded. Any thread.
    [[nodiscard]] static int32_t LineSize(double sampleRate);

    // Oversampler for channels (its stage count from the stored factor), gains for channels,
    // the detector settings and every detector of [chains, chains + count).
    // Set-up only (not while processing).
    void Setup(int32_t channels, int32_t inputs, double sampleRate, CDecimationChain* chains,
               CRunningAutocorrelation* correlations, int32_t count);

    // Key, range (to every chain), voice switches, "Antialias" (the oversampler reset on a
    // change) and record 0 from a full set. The owner resets what the result names, applies
    // the mode, then updates gains and windows.
    // Audio thread: no allocation, no lock.
    CParamsChange ApplyParams(const Containers::IConstValueVector<double>& values, double sampleRate, CDecimationChain* chains,
                              int32_t count) noexcept;

    // Record `record` from a set of parameter values or per-sample increments (a set of another
    // size clears the record: no ramp).
    // Audio thread: no allocation, no lock.
    void ConvertRampSet(const Containers::IConstValueVector<double>& values, int record, double sampleRate) noexcept;
    // Record k advances by record k + 1, from the highest order taken down.
    // Audio thread: no allocation, no lock.
    void AdvanceRamp(int orders) noexcept;
    // Dry, voice 1 and voice 2 gains of every channel from record 0.
    // Audio thread: no allocation, no lock.
    void UpdateGains() noexcept;

    // A voice's window in processing samples for its extra-tap count: (k + 1) x factor x
    // lookahead, the lookahead held within 0 .. 80 ms.
    [[nodiscard]] double WindowFor(int32_t extraTaps) const noexcept;
    // The tail of a voice of this window: window / factor, halves away from zero.
    [[nodiscard]] int32_t TailFor(double windowLength) const noexcept;
    // The tap rate of a voice for a detected note.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] double RateForNote(int voice, double note) const noexcept;

    // The per-channel wet signal of one input sample: each voice given (null: off) runs at the
    // oversampled rate and is weighted by its gain for the channel.
    // Audio thread: no allocation, no lock.
    double VoicesStep(int32_t channel, double x, CPitchShiftVoice* const taps[kVoices],
                      CPitchShiftVoiceChannel* const states[kVoices]) noexcept;

    double DryGain(int32_t channel) const { return m_gains[static_cast<std::size_t>(channel)][0]; }
    double VoiceGain(int32_t channel, int voice) const { return m_gains[static_cast<std::size_t>(channel)][1 + voice]; }
    bool IsVoiceOn(int voice) const { return m_voiceOn[voice]; }
    int GetKey() const { return m_key; }
    int GetFactor() const { return 1 << m_stages; }
    int GetActiveStages() const { return m_oversampler.GetStagesCount(); }
    int32_t GetChannels() const { return static_cast<int32_t>(m_gains.size()); }
    const CPitchDetectorSettings& GetDetector() const { return m_detector; }
    void ResetOversampler() noexcept { m_oversampler.Reset(); }

private:
    // Record slots: the param index of the value they hold.
    static constexpr int kLookaheadSlot = kLookaheadParam;

    std::array<double, kParamsCount> m_records[3] = {};
    std::vector<std::array<double, 3>> m_gains;
    CPitchDetectorSettings m_detector;
    CHalfBandOversampler m_oversampler{1, 2};
    int32_t m_inputs = 0;
    int m_key = 0;
    // Active oversampling stages: 1 while "Antialias" is on (factor 2), else 0.
    int32_t m_stages = 0;
    double m_maxLookahead = 0.0;
    bool m_voiceOn[kVoices] = {true, false};
};

} // namespace Vesk::Audio::DSP::Filters
