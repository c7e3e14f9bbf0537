/*
 * Estimates how fast the reading clock drifts against the arrivals. Each read updates the smallest
 * read and arrival lateness of the current segment; a finished segment leaves one point in a ring,
 * and a least-squares line through the points gives the drift as its slope.
 */
#include "product/mixer/CClockDriftMeter.h"

#include <algorithm>
#include <cmath>

namespace Vesk::Audio::DSP::Filters {

void CClockDriftMeter::Reset() noexcept
{
    *this = CClockDriftMeter();
}

void CClockDriftMeter::AddRead(double readSeconds, bool arrived, double arrivalLateness, int32_t n, double fs) noexcept
{
    if (fs <= 0.0 || n <= 0 || !std::isfinite(readSeconds))
        return;
    // A late read is late against the samples read before it.
    const double readLateness = readSeconds - m_readStream;
    // The minimum is kept because a delay only adds lateness, so the earliest read is the least
    // disturbed one.
    m_earliestRead = m_anyRead ? std::min(m_earliestRead, readLateness) : readLateness;
    m_anyRead = true;
    if (arrived && std::isfinite(arrivalLateness)) {
        m_earliestArrival = m_anyArrival ? std::min(m_earliestArrival, arrivalLateness) : arrivalLateness;
        m_anyArrival = true;
    }
    // Advanced after the lateness is taken: 480 samples at 48000 Hz add 0.01 s.
    m_readStream += double(n) / fs;
    if (m_readStream - m_segmentStart >= kSegmentSeconds)
        EndSegment();
}

// A segment without arrivals (a sender gone quiet) tells nothing and is left out.
void CClockDriftMeter::EndSegment() noexcept
{
    if (m_anyArrival) {
        // The buffer grows as the reads come later against the arrivals.
        m_segments[size_t(m_next)] = {0.5 * (m_segmentStart + m_readStream), m_earliestRead - m_earliestArrival};
        // Once the ring is full the oldest point is overwritten; Fit uses sums only, so the order
        // of the points does not matter.
        m_next = (m_next + 1) % kSegments;
        m_count = std::min(m_count + 1, kSegments);
        Fit();
    }
    m_segmentStart = m_readStream;
    m_anyRead = false;
    m_anyArrival = false;
    m_segmentEnded = true;
}

void CClockDriftMeter::Fit() noexcept
{
    // Cleared first, so an early return reports no drift, though m_drift and m_uncertainty keep
    // their last values.
    m_standsOut = false;
    m_standsOutEarly = false;
    if (m_count < std::min(kMinSegments, kFastSegments))
        return;
    double meanT = 0.0;
    double meanY = 0.0;
    for (int i = 0; i < m_count; ++i) {
        meanT += m_segments[size_t(i)].time;
        meanY += m_segments[size_t(i)].offset;
    }
    meanT /= m_count;
    meanY /= m_count;
    double tt = 0.0;
    double ty = 0.0;
    for (int i = 0; i < m_count; ++i) {
        const double t = m_segments[size_t(i)].time - meanT;
        tt += t * t;
        ty += t * (m_segments[size_t(i)].offset - meanY);
    }
    if (tt <= 0.0)
        return;
    // Offsets 0, 0.001 and 0.002 s at 0, 10 and 20 s give tt = 200 and ty = 0.02, a drift of
    // 0.0001 seconds per second.
    m_drift = ty / tt;
    double residual = 0.0;
    for (int i = 0; i < m_count; ++i) {
        const double t = m_segments[size_t(i)].time - meanT;
        const double r = m_segments[size_t(i)].offset - meanY - m_drift * t;
        residual += r * r;
    }
    // The standard error of the slope; two is subtracted because the line has two fitted values,
    // mean and slope.
    m_uncertainty = std::sqrt(residual / double(m_count - 2) / tt);
    const double size = std::fabs(m_drift);
    m_standsOut = m_count >= kMinSegments && size <= kMaxDrift && size >= kMinDrift && size > kStandOutSigmas * m_uncertainty;
    m_standsOutEarly = size <= kMaxDrift && size >= kFastDrift && size > kFastSigmas * m_uncertainty;
}

} // namespace Vesk::Audio::DSP::Filters
