/*
 * Forwards transport queries to a source and adds a constant shift, held in samples and in
 * seconds, to the values that state a current position. Tempo, time signature, play state, cycle
 * bounds and frame rate pass through unshifted. The shift in quarter notes is not stored but
 * worked out from the source's tempo and denominator at each query. Without a source, the sample
 * and seconds positions are the bare offsets, and the other queries give zero or false.
 */
#include "audio/dsp/core/CTransportInfoAdapter.h"

#include <cmath>

namespace Vesk::Audio::DSP {

// A negative count shifts back: -4800 samples at 48000 Hz give -0.1 seconds. The seconds are fixed
// here, so a new sample rate needs another call.
void CTransportInfoAdapter::SetOffset(int64_t samples, double sampleRate)
{
    m_sampleOffset = samples;
    m_secondsOffset = sampleRate == 0.0 ? 0.0 : static_cast<double>(samples) / sampleRate;
}

double CTransportInfoAdapter::GetTempo() const
{
    return m_source ? m_source->GetTempo() : 0.0;
}

int32_t CTransportInfoAdapter::GetTimeSignatureNumerator() const
{
    return m_source ? m_source->GetTimeSignatureNumerator() : 0;
}

int32_t CTransportInfoAdapter::GetTimeSignatureDenominator() const
{
    return m_source ? m_source->GetTimeSignatureDenominator() : 0;
}

bool CTransportInfoAdapter::IsPlaying() const
{
    return m_source ? m_source->IsPlaying() : false;
}

bool CTransportInfoAdapter::IsCycleActive() const
{
    return m_source ? m_source->IsCycleActive() : false;
}

bool CTransportInfoAdapter::IsRecording() const
{
    return m_source ? m_source->IsRecording() : false;
}

int64_t CTransportInfoAdapter::GetSamplePosition() const
{
    return m_source ? m_source->GetSamplePosition() + m_sampleOffset : m_sampleOffset;
}

double CTransportInfoAdapter::GetTimeInSeconds() const
{
    return m_source ? m_source->GetTimeInSeconds() + m_secondsOffset : m_secondsOffset;
}

// Callers check the source for null first. The tempo at the time of the query is taken to hold
// across the whole shift.
double CTransportInfoAdapter::GetQuarterNotesShift() const
{
    const double qps = QuarterNotesPerSecond(m_source->GetTempo(), m_source->GetTimeSignatureDenominator());
    return QuarterNotesForSeconds(qps, m_secondsOffset);
}

double CTransportInfoAdapter::GetPPQPosition() const
{
    if (!m_source)
        return 0.0;
    return m_source->GetPPQPosition() + GetQuarterNotesShift();
}

double CTransportInfoAdapter::GetBarStartPPQPosition() const
{
    if (!m_source)
        return 0.0;
    const double barStart = m_source->GetBarStartPPQPosition();
    const int32_t numerator = m_source->GetTimeSignatureNumerator();
    const int32_t denominator = m_source->GetTimeSignatureDenominator();
    // Without a time signature the bar length is unknown: keep the host's bar start.
    if (numerator < 1 || denominator < 1)
        return barStart;
    // In quarter notes: 7/8 gives 3.5, which integer arithmetic would cut to 3.
    const double barLength = numerator * 4.0 / denominator;
    const double position = m_source->GetPPQPosition() + GetQuarterNotesShift();
    // Rounding down also serves a position shifted before the source's bar start: bar start 8,
    // length 4 and position 7.5 give -1 bars, hence 4.
    const double bars = std::floor((position - barStart) / barLength);
    if (!std::isfinite(bars))
        return barStart;
    return barStart + bars * barLength;
}

double CTransportInfoAdapter::GetCycleStartPPQPosition() const
{
    return m_source ? m_source->GetCycleStartPPQPosition() : 0.0;
}

double CTransportInfoAdapter::GetCycleEndPPQPosition() const
{
    return m_source ? m_source->GetCycleEndPPQPosition() : 0.0;
}

int32_t CTransportInfoAdapter::GetSMPTEFrameRate() const
{
    return m_source ? m_source->GetSMPTEFrameRate() : 0;
}

double CTransportInfoAdapter::FramesPerSecond(int32_t frameRateCode)
{
    switch (frameRateCode) {
    case 1: return 24.0;
    case 2: return 25.0;
    case 3:
    case 4: return 30000.0 / 1001.0;
    case 5:
    case 6: return 30.0;
    default: return 0.0;
    }
}

double CTransportInfoAdapter::GetSMPTEOffset() const
{
    if (!m_source)
        return 0.0;
    // An unknown frame rate (codes beyond 6 come from some hosts) cannot be shifted.
    const double fps = FramesPerSecond(m_source->GetSMPTEFrameRate());
    // An unknown code gives 0 frames per second, which leaves the offset unchanged; at 25, a shift
    // of -0.1 seconds moves it by -2.5 frames.
    return m_source->GetSMPTEOffset() + fps * m_secondsOffset;
}

} // namespace Vesk::Audio::DSP
