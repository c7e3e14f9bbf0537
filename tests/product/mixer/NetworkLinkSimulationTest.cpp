// The receive filter at its default settings over minutes of a simulated link (simulated clock,
// network and sender; the real filter, receive state, stream decoder and drift estimator): no
// silence once the stream plays, a latency that comes back after stalls and never passes the
// ceiling, the latency told equal to the latency heard after every change, drift followed within
// seconds and held, no resampling on one clock, and every MIDI note once, at its sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "product/mixer/net/AudioReceiveState.h"
#include "tests/support/mixer/CSimulatedLink.h"

using Vesk::Audio::IO::TCPIO::AudioReceiveState;
using Vesk::TestSupport::CSimulatedHoldBack;
using Vesk::TestSupport::CSimulatedLink;
using Vesk::TestSupport::CSimulatedLinkSettings;
using Vesk::TestSupport::CSimulatedStall;

namespace {

constexpr double kRate = 48000.0;

void Print(const char* name, const CSimulatedLink& link)
{
    const CSimulatedLink::CHeard& heard = link.Heard();
    auto counts = const_cast<CSimulatedLink&>(link).Receiver().GetPlayoutCounts();
    std::printf("%s: %lld silent samples, %d interruptions, %d splices (%lld dropped, %lld repeated), %lld covered; "
                "notes %d sent, %d lost, %d doubled, %d misplaced\n",
                name, static_cast<long long>(heard.silentSamples), heard.interruptions, counts.splices,
                static_cast<long long>(counts.dropped), static_cast<long long>(counts.repeated),
                static_cast<long long>(counts.concealed), heard.notesSent, heard.notesLost, heard.notesDoubled,
                heard.notesMisplaced);
    for (size_t s = 0; s < heard.seconds.size(); s += 10)
        std::printf("  %3zu s: lag %.1f, told %.1f\n", s, heard.seconds[s].lag, heard.seconds[s].reported);
}

// The latency told and the latency heard, at the end of every second in which the lag held (a
// second in which the offset moved is left out), within a tenth of a block (half a block when
// the receiver resamples: it cannot tell where in its period it reads).
void ExpectToldAsHeard(const CSimulatedLink::CHeard& heard, double tolerance, size_t from)
{
    int wrong = 0;
    for (size_t s = from; s < heard.seconds.size(); ++s) {
        const auto& now = heard.seconds[s];
        if (!now.IsSteady())
            continue;
        if (std::fabs(now.reported - now.lag) > tolerance && ++wrong <= 5)
            ADD_FAILURE() << "at " << s << " s the receiver told " << now.reported << " samples for " << now.lag << " heard";
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NetworkLinkSimulation, TenMinutesWithAStallEveryMinuteNeverFallSilentAndComeBack)
{
    CSimulatedLinkSettings settings;
    CSimulatedLink link(settings);
    // A stall every minute, each kind in turn: the network, the sender, the receiver's thread.
    const CSimulatedStall::Kind kinds[] = {CSimulatedStall::kNetwork, CSimulatedStall::kSender, CSimulatedStall::kReceiver};
    for (int minute = 1; minute <= 9; ++minute)
        link.AddStall({60.0 * minute, minute % 2 == 0 ? 0.25 : 0.08, kinds[minute % 3]});
    link.Run(600.0);
    Print("10 minutes", link);
    const CSimulatedLink::CHeard& heard = link.Heard();
    ASSERT_GE(heard.firstArrival, 0);
    ASSERT_GE(heard.seconds.size(), 599u);
    EXPECT_EQ(heard.silentSamples, 0);
    const double first = heard.seconds[30].lag;
    for (size_t s = 30; s < heard.seconds.size(); ++s)
        if (heard.seconds[s].heard) {
            EXPECT_LE(heard.seconds[s].lagMost, first + AudioReceiveState::kCeilingSeconds * kRate) << "at " << s << " s";
        }
    // A quiet minute after each stall brings the latency back within 2 ms of where it started.
    for (int minute = 1; minute <= 9; ++minute) {
        const auto& back = heard.seconds[size_t(60 * minute + 55)];
        EXPECT_NEAR(back.lag, first, 0.002 * kRate) << "55 s after the stall at " << 60 * minute << " s";
    }
    ExpectToldAsHeard(heard, settings.receiverBlock / 10.0, 5);
    EXPECT_EQ(heard.notesLost, 0);
    EXPECT_EQ(heard.notesDoubled, 0);
}

TEST(NetworkLinkSimulation, ADriftIsFollowedWithinTenSecondsAndHeld)
{
    CSimulatedLinkSettings settings;
    settings.drift = 187.5e-6;
    CSimulatedLink link(settings);
    link.Run(300.0);
    Print("drift", link);
    const CSimulatedLink::CHeard& heard = link.Heard();
    ASSERT_GE(heard.seconds.size(), 299u);
    EXPECT_EQ(heard.silentSamples, 0);
    // From 10 s on the lag holds within 2 ms: without following, it would change by 9 samples a
    // second (a minute: 11 ms). Nothing is covered.
    const double held = heard.seconds[10].lag;
    for (size_t s = 10; s < heard.seconds.size(); ++s)
        if (heard.seconds[s].heard) {
            EXPECT_NEAR(heard.seconds[s].lag, held, 0.002 * kRate) << "at " << s << " s";
        }
    EXPECT_EQ(link.Receiver().GetPlayoutCounts().concealed, 0);
    ExpectToldAsHeard(heard, settings.receiverBlock / 2.0, 12);
    EXPECT_EQ(heard.notesLost + heard.notesDoubled + heard.notesMisplaced, 0);
}

TEST(NetworkLinkSimulation, OneClockIsNeverResampled)
{
    CSimulatedLinkSettings settings;
    CSimulatedLink link(settings);
    link.Run(450.0);
    Print("one clock", link);
    const CSimulatedLink::CHeard& heard = link.Heard();
    EXPECT_EQ(heard.silentSamples, 0);
    EXPECT_EQ(heard.interruptions, 0);
    EXPECT_TRUE(link.Server().IsCopying());
    EXPECT_EQ(link.Receiver().GetPlayoutCounts().splices, 0);
    ExpectToldAsHeard(heard, settings.receiverBlock / 10.0, 5);
    EXPECT_EQ(heard.notesLost + heard.notesDoubled + heard.notesMisplaced, 0);
}

} // namespace

namespace {

// A loaded machine holds the receiver's network thread back further and further (the blocks come
// later and later, in bursts), then lets it go: the arrivals move as a slow sender's would, for a
// while. Two ends on one clock are not resampled for it, or, for a hold of a minute that two
// windows take for a drift, no longer once the arrivals are on time again; and the lag comes back
// to where it began (resampled samples left the reads a block behind the blocks' ends).
TEST(NetworkLinkSimulation, ANetworkThreadHeldBackUnderLoadIsNoDrift)
{
    struct Case {
        CSimulatedHoldBack hold;
        bool resampledAWhile;
    };
    for (const Case c : {Case{{60.0, 20.0, 4.0}, false}, Case{{60.0, 30.0, 3.0}, false}, Case{{60.0, 60.0, 6.0}, true}}) {
        SCOPED_TRACE(testing::Message() << "held back " << c.hold.ms << " ms more over " << c.hold.seconds << " s");
        CSimulatedLinkSettings settings;
        CSimulatedLink link(settings);
        link.AddHoldBack(c.hold);
        for (double t = c.hold.at; t < c.hold.at + c.hold.seconds; t += 0.7)
            link.AddStall({t, 0.03, CSimulatedStall::kNetwork});
        bool resampled = false;
        for (int s = 1; s <= 240; ++s) {
            link.Run(double(s));
            resampled = resampled || link.Server().GetResamplingRatio() != 1.0;
        }
        const CSimulatedLink::CHeard& heard = link.Heard();
        ASSERT_GE(heard.seconds.size(), 239u);
        EXPECT_EQ(heard.silentSamples, 0);
        EXPECT_EQ(resampled, c.resampledAWhile);
        EXPECT_TRUE(link.Server().IsCopying());
        EXPECT_NEAR(heard.seconds[235].lag, heard.seconds[50].lag, 0.002 * kRate);
        ExpectToldAsHeard(heard, settings.receiverBlock / 10.0, 180);
    }
}

} // namespace
