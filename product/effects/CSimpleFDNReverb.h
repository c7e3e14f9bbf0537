#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Reverb" effect: a feedback delay network of 4, 8, 16 or 32 lines ("Density") mixed by
// a Walsh-Hadamard matrix. Line lengths spread geometrically from 15 ms to a longest line that
// follows "Length"; per-line gains make the network fall by 60 dB over "Length" ("Reflectivity"
// decides how evenly the lines decay); a slow sine moves the line lengths by up to ten per
// cent; four early taps and a fractional pre-delay feed the network, one-pole high and low cuts
// sit in the loop. From "Length" 60.01 s on the network rings on with a loop gain of
// kEndlessLoopGain. No locks: the DSP core calls it one operation at a time.
class CSimpleFDNReverb : public TFilterShell<CSimpleFDNReverb> {
public:
    enum EParam {
        kDensityParam,
        kPreDelayParam,
        kLengthParam,
        kReflectivityParam,
        kLoCutParam,
        kHiCutParam,
        kDryParam,
        kWetParam,
        kSpilloverParam,
        kParamsCount
    };
    // Slots of a value set (the processing values; "Spillover" is held apart).
    enum ESlot { kDensity, kPreDelay, kLength, kReflectivity, kLoCut, kHiCut, kDry, kWet, kSlotsCount };

    static constexpr int32_t kMaxLines = 32;
    static constexpr int32_t kTapsCount = 4;
    // The loop gain of the endless setting (Length from 60.01 s): a loop of exactly 1 would let
    // a steady input build up without bound, this one still rings for hours.
    static constexpr double kEndlessLoopGain = 0.9999;

    explicit CSimpleFDNReverb(int32_t channels);
    CSimpleFDNReverb(const CSimpleFDNReverb& other) = default;
    ~CSimpleFDNReverb() override = default;

    static constexpr CFilterProductRow kProduct{"Reverb", "1.2"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Samples: three decay times plus the pre-delay; -1 (endless) above 60 s.
    int32_t GetTailSize() const override { return m_tailSize; }
    bool IsSpilloverEnabled() const override { return m_spillover; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void OnReset() override { ResetNetwork(); }
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block driver's pieces. Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept;
    void AdvanceRamp(int orders) noexcept;
    void Recompute() noexcept { Apply(); }
    void ProcessFrame(double* frame) noexcept;

    int32_t GetLinesCount() const { return m_linesCount; }
    double GetLineDelay(int32_t line) const { return m_lineDelays[static_cast<size_t>(line)]; }
    double GetLineGain(int32_t line) const { return m_lineGains[static_cast<size_t>(line)]; }
    int32_t GetLineRingSize() const { return m_lines.empty() ? 0 : m_lines[0].ring.GetSize(); }

private:
    struct CLine {
        Core::TCircularBuffer<double> ring;
        double hiX1 = 0.0, hiY1 = 0.0, loX1 = 0.0, loY1 = 0.0;
    };
    struct CTap {
        Core::TCircularBuffer<double> ring;
        int32_t delay = 0;
        double gain = 0.0;
    };
    struct CChannel {
        Core::TCircularBuffer<double> ring;
        double previous = 0.0;
        double input = 0.0;
    };
    struct COnePole {
        double b0 = 1.0, b1 = 0.0, k = 0.0;
        bool active = false;
    };

    void ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept;
    void Apply() noexcept;
    void DesignLines() noexcept;
    void DesignCuts() noexcept;
    void ResetNetwork() noexcept;
    void FeedEarlyTaps(const double* frame) noexcept;
    void ReadLines() noexcept;
    void MixOutputs(double* frame) noexcept;
    void WriteLines() noexcept;

    double m_sets[3][kSlotsCount] = {};
    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    int32_t m_linesCount = 0;
    int32_t m_preDelayWhole = 0;
    double m_preDelayFraction = 0.0;
    double m_lineDelays[kMaxLines] = {};
    double m_lineGains[kMaxLines] = {};
    double m_lineOutputs[kMaxLines] = {};
    std::vector<CLine> m_lines;
    std::vector<CTap> m_taps;
    std::vector<CChannel> m_channelRecords;
    COnePole m_hiCut;
    COnePole m_loCut;
    float m_sine[256] = {};
    double m_lfoIncrement = 0.0;
    double m_lfoPosition = 0.0;
    double m_dry = 1.0;
    double m_wet = 1.0;
    bool m_spillover = false;
};

} // namespace Vesk::Audio::DSP::Filters
