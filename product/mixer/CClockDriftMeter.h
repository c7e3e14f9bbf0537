#pragma once

#include <array>
#include <cstdint>

namespace Vesk::Audio::DSP::Filters {

// The rate difference between a sender's clock and the receiver's, measured from timing alone:
// how early the stream's blocks arrive against their stream time, and how early the receiver's
// reads come against the samples read. A stall of anything (the network, the sender, the
// receiver's thread or the whole machine) only ever makes an arrival or a read later, so the
// earliest of each over a segment of kSegmentSeconds follows the clocks alone; the line through
// the segments' earliest figures over the last kSegments of them has the drift as its slope.
// Plain arithmetic on fixed arrays: no allocation, no lock.
class CClockDriftMeter {
public:
    static constexpr double kSegmentSeconds = 1.0;
    static constexpr int kSegments = 40;
    // A drift is told only from this many segments on, and only within kMaxDrift.
    static constexpr int kMinSegments = 20;
    static constexpr double kMaxDrift = 0.001;
    // A drift stands out when it is beyond kStandOutSigmas of the line's own uncertainty and at
    // least kMinDrift.
    static constexpr double kStandOutSigmas = 5.0;
    static constexpr double kMinDrift = 10e-6;
    // A large drift stands out early: from kFastSegments segments on, when it is at least
    // kFastDrift and beyond kFastSigmas of the uncertainty (no change of a machine's scheduling
    // moves its delays that fast for that long).
    static constexpr int kFastSegments = 8;
    static constexpr double kFastDrift = 100e-6;
    static constexpr double kFastSigmas = 8.0;

    // Audio thread: no allocation, no lock.
    void Reset() noexcept;
    // Audio thread: no allocation, no lock. One read of n samples at fs, at readSeconds; the
    // earliest lateness of the arrivals since the last read (arrival time minus the stream time
    // of the block's last sample, seconds), when any arrived.
    void AddRead(double readSeconds, bool arrived, double arrivalLateness, int32_t n, double fs) noexcept;

    // Samples per sample the buffer grows by (positive: the sender's clock is the faster).
    [[nodiscard]] double GetDrift() const { return m_drift; }
    [[nodiscard]] double GetUncertainty() const { return m_uncertainty; }
    // Whether the last segment's fit spans kMinSegments, and whether it told a drift beyond its
    // uncertainty; a large one early.
    [[nodiscard]] bool HasLongFit() const { return m_count >= kMinSegments; }
    [[nodiscard]] bool StandsOut() const { return m_standsOut; }
    [[nodiscard]] bool StandsOutEarly() const { return m_standsOutEarly; }
    // Whether a segment ended with the last read.
    [[nodiscard]] bool TakeSegmentEnded() noexcept
    {
        const bool ended = m_segmentEnded;
        m_segmentEnded = false;
        return ended;
    }

private:
    struct Segment {
        double time = 0.0;
        double offset = 0.0;
    };

    void EndSegment() noexcept;
    void Fit() noexcept;

    std::array<Segment, kSegments> m_segments{};
    int m_count = 0;
    int m_next = 0;
    double m_readStream = 0.0;
    double m_segmentStart = 0.0;
    double m_earliestRead = 0.0;
    double m_earliestArrival = 0.0;
    bool m_anyRead = false;
    bool m_anyArrival = false;
    bool m_segmentEnded = false;
    bool m_standsOut = false;
    bool m_standsOutEarly = false;
    double m_drift = 0.0;
    double m_uncertainty = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
