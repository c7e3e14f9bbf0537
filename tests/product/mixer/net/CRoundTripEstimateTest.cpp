// The sender's running round trip, on a fed sequence of times: no socket, no clock.
#include <gtest/gtest.h>

#include "product/mixer/net/CRoundTripEstimate.h"

using Vesk::Audio::IO::TCPIO::CRoundTripEstimate;

namespace {

// A Ping sent at 'sent', the sender looking for replies at 'before' (nothing yet) and at 'read'
// (the "Ok" there): it counts as arrived halfway between the two looks.
void PingAndRead(CRoundTripEstimate& estimate, double sent, double before, double read)
{
    ASSERT_TRUE(estimate.IsPingDue(sent));
    estimate.PingSent(sent);
    EXPECT_FALSE(estimate.IsPingDue(sent + CRoundTripEstimate::kIntervalSeconds)) << "one Ping at a time";
    estimate.Looked(before);
    estimate.OkRead(read);
}

TEST(CRoundTripEstimate, FollowsTheRoundTripsItMeasuresFromTheConnectionOn)
{
    CRoundTripEstimate estimate;
    estimate.Start(50.0, 100.0);
    EXPECT_EQ(estimate.GetMs(), 50.0);
    EXPECT_FALSE(estimate.IsPingDue(100.1));
    PingAndRead(estimate, 100.25, 100.286, 100.294); // arrived at 100.290: 40 ms
    EXPECT_NEAR(estimate.GetMs(), 45.0, 1e-9);
    // A look before the Ping left does not count: the reply came after it was sent.
    PingAndRead(estimate, 101.0, 100.5, 101.06); // 30 ms
    EXPECT_NEAR(estimate.GetMs(), 40.0, 1e-9);
    // Only the last round trips count: the connection's is forgotten once enough came.
    for (int i = 0; i < CRoundTripEstimate::kSamples; ++i)
        PingAndRead(estimate, 102.0 + i, 102.0 + i + 0.018, 102.0 + i + 0.022);
    EXPECT_NEAR(estimate.GetMs(), 20.0, 1e-9);
}

// A reply read late because the sender was held up while its Ping was out (here for half a
// second) is no round trip of the network: among steady ones it moves the estimate by nothing,
// where the mean of them all rose by 7 ms (and the latency the receiver tells by half that).
TEST(CRoundTripEstimate, AReplyReadAfterTheSenderWasHeldUpMovesNothing)
{
    CRoundTripEstimate estimate;
    estimate.Start(40.0, 0.0);
    double t = 0.0;
    for (int i = 1; i < CRoundTripEstimate::kSamples; ++i) {
        t += CRoundTripEstimate::kIntervalSeconds;
        // Replies read at the looks a block (5.3 ms) apart: counted as 37.3 or 42.6 ms.
        const double read = t + (i % 2 == 0 ? 0.0453 : 0.0400);
        PingAndRead(estimate, t, read - 0.00533, read);
    }
    EXPECT_NEAR(estimate.GetMs(), 40.0, 0.2);
    t += CRoundTripEstimate::kIntervalSeconds;
    PingAndRead(estimate, t, t + 0.001, t + 0.541); // no look from 1 ms to 541 ms after the Ping
    EXPECT_NEAR(estimate.GetMs(), 40.0, 0.2);
}

TEST(CRoundTripEstimate, AnOkWithoutAPingCountsNothingAndAnUnansweredPingIsGivenUp)
{
    CRoundTripEstimate estimate;
    estimate.Start(40.0, 0.0);
    estimate.OkRead(0.1);
    EXPECT_EQ(estimate.GetMs(), 40.0);
    estimate.PingSent(0.25);
    EXPECT_FALSE(estimate.IsPingDue(0.25 + CRoundTripEstimate::kGiveUpSeconds - 0.01));
    EXPECT_TRUE(estimate.IsPingDue(0.25 + CRoundTripEstimate::kGiveUpSeconds));
}

} // namespace
