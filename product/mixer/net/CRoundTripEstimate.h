#pragma once

#include <array>

namespace Vesk::Audio::IO::TCPIO {

// The link's round trip as a sender keeps measuring it while it streams: a Ping every
// kIntervalSeconds, whose "Ok" is read when the sender next looks for replies. The reply came
// between the look before and that one, so the middle of the two counts as its arrival. The
// estimate is the mean of the last kSamples round trips (the one measured when connecting
// first), so that it follows the network rather than one moment of it, leaving out the highest
// and the lowest kTrimmedShare of them: a reply read long after it came (the sender's thread, the
// receiver's or the machine held up while a Ping was out) is no round trip of the network, and
// one of them would move the mean by many milliseconds for as long as it is kept. Plain
// arithmetic on fixed arrays: no allocation, no lock (one thread owns it).
class CRoundTripEstimate {
public:
    static constexpr double kIntervalSeconds = 0.25;
    static constexpr int kSamples = 32;
    // Of the round trips kept, this share at each end is left out of the mean (none while fewer
    // than 1 / kTrimmedShare are kept).
    static constexpr double kTrimmedShare = 0.125;
    // A Ping unanswered this long (its "Ok" read elsewhere, or lost with the connection) is
    // given up, and the next one goes out.
    static constexpr double kGiveUpSeconds = 2.0;

    // A new connection whose exchange took connectMs, at nowSeconds (any steady clock).
    void Start(double connectMs, double nowSeconds) noexcept;
    [[nodiscard]] bool IsPingDue(double nowSeconds) const
    {
        return nowSeconds - m_pingSent >= (m_outstanding ? kGiveUpSeconds : kIntervalSeconds);
    }
    void PingSent(double nowSeconds) noexcept;
    // A look for replies at nowSeconds found nothing more to read.
    void Looked(double nowSeconds) noexcept { m_lastLook = nowSeconds; }
    // An "Ok" read at nowSeconds.
    void OkRead(double nowSeconds) noexcept;
    // The estimate in milliseconds.
    [[nodiscard]] double GetMs() const { return m_ms; }

private:
    void Add(double ms) noexcept;
    // The mean of the round trips kept but their highest and lowest share.
    [[nodiscard]] double TrimmedMean() const noexcept;

    std::array<double, kSamples> m_samples{};
    int m_count = 0;
    int m_next = 0;
    double m_ms = 0.0;
    bool m_outstanding = false;
    double m_pingSent = 0.0;
    double m_lastLook = 0.0;
};

} // namespace Vesk::Audio::IO::TCPIO
