#include "audio/dsp/algorithm/CPitchDetectorSettings.h"

#include <cmath>

namespace Vesk::Audio::DSP {

namespace {

// ln(10) / 2: a weight of exp(-kDecay / n) loses 10 dB over n samples.
constexpr double kDecay = 1.151292546497023;
// 12 / ln(2): semitones per natural-log unit of frequency.
constexpr double kSemitonesPerLog = 17.31234049066756;
// The set-up's chains bring the rate down to no less than this.
constexpr double kSetupMinRate = 16000.0;
constexpr double kThreshold = 0.9;

struct CRange {
    double lowest;
    double highest;
};
constexpr CRange kRanges[CPitchDetectorSettings::kRangesCount] = {{30.0, 1200.0}, {60.0, 2000.0}, {80.0, 1600.0}, {20.0, 2000.0}};

} // namespace

void CPitchDetectorSettings::Setup(double sampleRate, CDecimationChain* chains, CRunningAutocorrelation* correlations,
                                   int32_t count)
{
    m_stages = CDecimationChain::StagesFor(sampleRate, kSetupMinRate);
    m_detectorRate = sampleRate > 0.0 ? sampleRate / static_cast<double>(1 << m_stages) : 0.0;
    const double length = 0.05 * m_detectorRate;
    m_length = length >= 1.0 ? static_cast<int32_t>(length) : 0;
    m_coefficients.assign(static_cast<std::size_t>(m_length), m_length > 0 ? std::exp(-kDecay / m_length) : 0.0);
    m_firstLag = 1;
    m_endLag = 0;
    m_threshold = kThreshold;
    for (int32_t i = 0; i < count; ++i) {
        chains[i].Setup(m_stages);
        correlations[i].Setup(m_length);
    }
}

void CPitchDetectorSettings::ConfigureRange(double sampleRate, int range, CDecimationChain* chains, int32_t count) noexcept
{
    if (!(sampleRate > 0.0))
        return;
    range = range < 0 ? 0 : (range >= kRangesCount ? kRangesCount - 1 : range);
    const CRange& row = kRanges[range];
    m_stages = CDecimationChain::StagesFor(sampleRate, 4.0 * row.highest);
    for (int32_t i = 0; i < count; ++i)
        chains[i].SetActiveStages(m_stages);
    m_detectorRate = sampleRate / static_cast<double>(1 << m_stages);
    const double end = m_detectorRate / row.lowest;
    m_endLag = end < static_cast<double>(m_length) ? static_cast<int32_t>(end) : m_length;
    m_firstLag = 1;
    m_threshold = kThreshold;
    // A product loses 10 dB of weight over the longest period of the range: a memory much
    // shorter than a period lets single readings swing by semitones with the phase of the input.
    const double coefficient = m_endLag > 0 ? std::exp(-kDecay / static_cast<double>(m_endLag)) : 0.0;
    for (int32_t j = 0; j < m_endLag; ++j)
        m_coefficients[static_cast<std::size_t>(j)] = coefficient;
}

bool CPitchDetectorSettings::Push(CDecimationChain& chain, CRunningAutocorrelation& correlation, double x,
                                  CPitchDetection& detection) const noexcept
{
    if (!chain.Push(x) || m_length == 0 || correlation.GetLength() != m_length)
        return false;
    correlation.Update(x, m_coefficients.data(), m_firstLag, m_endLag);
    detection.period = correlation.FindPeriod(m_firstLag, m_endLag, m_threshold);
    detection.clarity = correlation.ClarityAt(detection.period);
    detection.note =
        detection.period > 0.0 ? std::log(m_detectorRate * (1.0 / 440.0) / detection.period) * kSemitonesPerLog + 69.0 : 0.0;
    return true;
}

} // namespace Vesk::Audio::DSP
