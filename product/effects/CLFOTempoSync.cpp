#include "product/effects/CLFOTempoSync.h"

#include <cmath>

#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/ITransportInfo.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// The host's quarter notes per second; a tempo the host reports as infinite,
// NaN or negative counts as no tempo, so that no NaN can reach the LFO
// positions.
double ReadQuarterNotesPerSecond(const ITransportInfo& transport)
{
    const double q = QuarterNotesPerSecond(transport.GetTempo(), transport.GetTimeSignatureDenominator());
    return std::isfinite(q) && q > 0.0 ? q : 0.0;
}

} // namespace

void CLFOTempoSync::SetSampleRate(double sampleRate) noexcept
{
    m_smoothing = sampleRate > 0.0 ? 1.0 - std::exp(-kGlidePerSecond / sampleRate) : 0.0;
}

bool CLFOTempoSync::Update(const ITransportInfo* transport, double sampleRate, double lfoPosition,
                           double cyclesPerQuarterNote) noexcept
{
    if (transport == nullptr)
        return false;
    const double q = ReadQuarterNotesPerSecond(*transport);
    const bool changed = q != m_quarterNotesPerSecond;
    const double f = cyclesPerQuarterNote * q;
    const double period = f > 0.0 && sampleRate > 0.0 ? sampleRate / f : 0.0;
    RescaleForRate(q, period, changed);
    if (!transport->IsPlaying() || !(period > 0.0))
        return changed;
    double target = std::fmod(transport->GetPPQPosition() * sampleRate / q, period) - std::fmod(lfoPosition, period);
    if (!std::isfinite(target))
        return changed;
    // Successive targets stay within half a cycle of each other: the glide takes
    // the shorter way.
    if (std::fabs(target - m_targetOffset) > period * 0.5)
        target += target > m_targetOffset ? -period : period;
    m_targetOffset = target;
    return changed;
}

// A new tempo keeps the applied offset at the same fraction of an LFO cycle,
// within one period.
void CLFOTempoSync::RescaleForRate(double q, double period, bool changed) noexcept
{
    if (q != 0.0 && changed)
        m_smoothedOffset = m_smoothedOffset * m_quarterNotesPerSecond / q;
    m_quarterNotesPerSecond = q;
    if (period > 0.0 && changed)
        m_smoothedOffset = std::fmod(m_smoothedOffset, period);
}

void CLFOTempoSync::Tick() noexcept
{
    m_smoothedOffset = FlushTinyDouble(m_smoothedOffset + (m_targetOffset - m_smoothedOffset) * m_smoothing);
}

void CLFOTempoSync::Reset() noexcept
{
    m_targetOffset = 0.0;
    m_smoothedOffset = 0.0;
}

} // namespace Vesk::Audio::DSP::Filters
