#pragma once

#include <array>

namespace Vesk::Audio::IO::TCPIO {

// The link's round trip as a sender keeps measuring it while it streams: a Ping every
// kIntervalSeconds, whose "Ok" is read when the sender next looks for replies. The reply came
// between the look before and that one, so the middle of the two counts as its arrival. The
// estimate is the mean of the last kSamples round trips (the one measured when connecting
// first), so that it follows the network rather than one moment of it. Plain arithmetic on a
// fixed array: no allocation, no lock (one thread owns it).
class CRoundTripEstimate {
public:
    static constexpr double kIntervalSeconds = 0.25;
    static constexpr int kSamples = 32;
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
    [[nodiscard]] double GetMs() const { return m_count == 0 ? 0.0 : m_sum / m_count; }

private:
    void Add(double ms) noexcept;

    std::array<double, kSamples> m_samples{};
    int m_count = 0;
    int m_next = 0;
    double m_sum = 0.0;
    bool m_outstanding = false;
    double m_pingSent = 0.0;
    double m_lastLook = 0.0;
};

} // namespace Vesk::Audio::IO::TCPIO
