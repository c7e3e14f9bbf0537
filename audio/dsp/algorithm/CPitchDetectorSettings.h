#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/CDecimationChain.h"
#include "audio/dsp/algorithm/CRunningAutocorrelation.h"

namespace Vesk::Audio::DSP {

// One reading of the pitch detector: the period in detector samples, the note number (69 is
// 440 Hz) and the clarity (the normalized autocorrelation at the period).
struct CPitchDetection {
    double period = 0.0;
    double note = 0.0;
    double clarity = 0.0;
};

// The settings a group of pitch detectors shares (a decimation chain and a running
// autocorrelation each): the detector rate, the lag span of the selected range, the peak
// threshold and the per-lag forgetting coefficients. Sized on the set-up path; the range may
// change while processing (it allocates nothing).
class CPitchDetectorSettings {
public:
    // The detection ranges: "Bass", "Guitar", "Vocals", "Wide".
    static constexpr int kRangesCount = 4;
    // A reading counts when its clarity exceeds this.
    static constexpr double kMinClarity = 0.2;

    // Stage count from 16 kHz, the detector rate, L = integer part of (0.05 x detector rate)
    // and L coefficients of 10^(-1 / (2 L)); no lag span until a range is configured. Sets up
    // every chain and autocorrelation of [chains, chains + count) for it.
    // Set-up only (not while processing).
    void Setup(double sampleRate, CDecimationChain* chains, CRunningAutocorrelation* correlations, int32_t count);

    // The range (limited to 0 .. 3): stages from 4 x its highest frequency, end lag = detector
    // rate / its lowest frequency (at most L), threshold 0.9, and coefficients over the span
    // that take 10 dB off a product's weight in end-lag samples (one longest period). The
    // stage count goes to every chain of [chains, chains + count).
    // Audio thread: no allocation, no lock.
    void ConfigureRange(double sampleRate, int range, CDecimationChain* chains, int32_t count) noexcept;

    // One input sample through a detector. Returns true when a reading was made (at the
    // detector rate); whether it counts is the caller's choice (see Counts).
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool Push(CDecimationChain& chain, CRunningAutocorrelation& correlation, double x,
                            CPitchDetection& detection) const noexcept;

    [[nodiscard]] static bool Counts(const CPitchDetection& detection)
    {
        return detection.period > 0.0 && detection.clarity > kMinClarity;
    }

    double GetDetectorRate() const { return m_detectorRate; }
    int32_t GetFirstLag() const { return m_firstLag; }
    int32_t GetEndLag() const { return m_endLag; }
    int32_t GetLength() const { return m_length; }
    int GetStages() const { return m_stages; }
    double GetThreshold() const { return m_threshold; }
    const std::vector<double>& GetCoefficients() const { return m_coefficients; }

private:
    double m_detectorRate = 0.0;
    int32_t m_firstLag = 1;
    int32_t m_endLag = 0;
    double m_threshold = 0.9;
    std::vector<double> m_coefficients;
    int32_t m_length = 0;
    int m_stages = 0;
};

} // namespace Vesk::Audio::DSP
