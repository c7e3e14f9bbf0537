// Two programs linked as a user links them (bus B1, SCOPE "Local Machine", SEND on A, RECV on B,
// every other setting the default), both on the test's JACK server, and an independent JACK client
// that plays a signal whose samples name their frames into A's first input and watches B's first
// output: once the signal comes back it plays without a gap (silence) that no xrun explains (of the
// server, or a cycle the watch itself missed), and its latency ends within 2 ms of the lowest it
// played at away from xruns (a link that began a block later on a loaded machine and came down to
// its usual latency ends where it should; one that stays above it after a stall does not). What
// moved the lag (a late block covered by the samples before it, the splices that bring the latency
// back) is told, with every xrun near it.
//
// The watch's log of what it heard is tried on its own first: a stretch of samples that name no
// frame, as a resampled stretch plays them, takes a run of events and not one per sample, so that
// a gap long after it is still seen.
//
// LUMBRA_LINK_SOAK_SECONDS lengthens the run (a soak outside CI: 1800 for half an hour), and
// LUMBRA_LINK_PROGRAM runs another build of the program (the optimised one users run).
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/WaitFor.h"
#include "tests/support/standalone/CJackPeer.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CProgramRun.h"
#include "tests/support/standalone/CSignalLog.h"
#include "tests/support/standalone/CSignalWatch.h"
#include "tests/support/standalone/ProgramPresets.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CJackPeer;
using TestSupport::Standalone::CJackServer;
using TestSupport::Standalone::CProgramRun;
using TestSupport::Standalone::CSignalLog;
using TestSupport::Standalone::CSignalWatch;

constexpr double kLocalMachine = 1.0;
// The link settles this long after the signal first came back: the receiver's window of arrivals
// (8 s) no longer holds the sender's first blocks, and a decision came after it. An xrun explains
// what happens within kXRunReach of it.
constexpr double kSettleSeconds = 10.0;
constexpr double kXRunReach = 1.0;
// Events this close together are one incident.
constexpr double kIncidentGap = 0.25;

int RunSeconds()
{
    const char* text = std::getenv("LUMBRA_LINK_SOAK_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

const char* OtherProgram()
{
    const char* other = std::getenv("LUMBRA_LINK_PROGRAM");
    return other != nullptr && *other != '\0' ? other : nullptr;
}

std::string Program()
{
    return OtherProgram() != nullptr ? OtherProgram() : LUMBRA_PROGRAM;
}

// The server's period. The two programs and the watch take their blocks one after another in
// each period, and the sender's block must reach the receiver 2 ms (its margin) before the
// receiver's next block. Unoptimised and sanitized, each program spends about a millisecond
// of a 256-frame period (5.3 ms) on its block, so whether that margin holds at one block or
// takes a second depends on the machine's load, and the link may start at either and move
// between them as the load changes. Those builds run the server at four times the period;
// the optimised program, which users run (and the soak), at 256.
int PeriodFrames()
{
#ifdef NDEBUG
    constexpr bool kOptimised = true;
#else
    constexpr bool kOptimised = false;
#endif
    return kOptimised || OtherProgram() != nullptr ? CJackServer::kPeriodFrames : 4 * CJackServer::kPeriodFrames;
}

// What happened to the signal at one moment: the events of one run (each within kIncidentGap of
// the one before), whether it held silence (a gap) or only moves of the lag (a late block covered
// by the samples before it, a splice, each with its crossfade), the lag after it, and whether an
// xrun of the server came within the reach of it.
struct CIncident {
    int64_t first = 0;
    int64_t last = 0;
    int64_t silent = 0;
    int64_t lagAfter = -1;
    bool explained = false;
};

// An xrun of the server, or a cycle the watch never saw (its own xrun, which the server need not
// report: the lag it reads for what was on its way then is short by that cycle).
bool IsXRun(const CSignalWatch::CEvent& event)
{
    return event.kind == CSignalWatch::EEvent::kXRun || event.kind == CSignalWatch::EEvent::kMissed;
}

// The watch's frames at the xruns.
std::vector<int64_t> XRunFrames(const std::vector<CSignalWatch::CEvent>& events)
{
    std::vector<int64_t> xruns;
    for (const auto& event : events)
        if (IsXRun(event))
            xruns.push_back(event.frame);
    return xruns;
}

// Whether an xrun came at a frame from `from` to `to`, both included.
bool AnyXRunIn(const std::vector<int64_t>& xruns, int64_t from, int64_t to)
{
    return std::any_of(xruns.begin(), xruns.end(), [&](int64_t x) { return x >= from && x <= to; });
}

std::vector<CIncident> Incidents(const std::vector<CSignalWatch::CEvent>& events, int64_t from, int64_t reach, int64_t gap)
{
    const std::vector<int64_t> xruns = XRunFrames(events);
    std::vector<CIncident> incidents;
    for (const auto& event : events) {
        if (IsXRun(event) || event.frame < from)
            continue;
        if (incidents.empty() || event.frame - incidents.back().last > gap)
            incidents.push_back({event.frame, event.frame});
        CIncident& at = incidents.back();
        at.last = event.frame;
        at.silent += event.kind == CSignalWatch::EEvent::kSilence ? 1 : 0;
        if (event.kind == CSignalWatch::EEvent::kJump)
            at.lagAfter = event.lag;
        at.explained = at.explained || AnyXRunIn(xruns, event.frame - reach, event.frame + reach);
    }
    return incidents;
}

constexpr uint32_t kLogRate = 48000;

// The frame signal as a receiver plays it back lag frames late, from frame `from` up to `to`.
void HearSteady(CSignalLog& log, int64_t from, int64_t to, int64_t lag)
{
    for (int64_t frame = from; frame < to; ++frame)
        log.Hear(frame, CJackPeer::Encode(frame - lag));
}

// A log with room for seconds seconds at kLogRate that has heard its first second at a lag of 276.
void StartLog(CSignalLog& log, int seconds)
{
    log.Reset(seconds);
    log.SetSampleRate(kLogRate);
    HearSteady(log, 0, kLogRate, 276);
}

TEST(SignalLog, AResampledStretchIsOneRunOfEventsAndAGapLongAfterItIsStillSeen)
{
    constexpr int64_t kRate = kLogRate;
    CSignalLog log;
    StartLog(log, 30);
    // Five seconds resampled: every other sample a blend of two frames (it names none), the
    // others naming frames ever further back, 512 frames further by the stretch's end.
    const int64_t stretchEnd = 6 * kRate;
    for (int64_t frame = kRate; frame < stretchEnd; ++frame) {
        const int64_t lag = 276 + (frame - kRate) * 512 / (5 * kRate);
        const int64_t sent = frame - lag;
        log.Hear(frame, frame % 2 == 0 ? CJackPeer::Encode(sent)
                                       : static_cast<float>(sent % CJackPeer::kSignalPeriod + 1.5) /
                                             static_cast<float>(CJackPeer::kSignalPeriod));
    }
    HearSteady(log, stretchEnd, 20 * kRate, 788);
    // A gap of 100 samples long after the stretch, then the signal again.
    const int64_t gap = 20 * kRate;
    for (int64_t frame = gap; frame < gap + 100; ++frame)
        log.Hear(frame, 0.0f);
    HearSteady(log, gap + 100, 22 * kRate, 788);

    using EEvent = CSignalLog::EEvent;
    const auto events = log.GetEvents();
    EXPECT_EQ(log.GetDroppedEvents(), 0);
    ASSERT_EQ(events.size(), 3u);
    // The stretch: its first disturbed sample, then the lag it held after it.
    EXPECT_EQ(events[0].kind, EEvent::kForeign);
    EXPECT_EQ(events[0].frame, kRate + 1);
    EXPECT_EQ(events[1].kind, EEvent::kJump);
    EXPECT_EQ(events[1].frame, stretchEnd);
    EXPECT_EQ(events[1].lag, 788);
    EXPECT_EQ(events[2].kind, EEvent::kSilence);
    EXPECT_EQ(events[2].frame, gap);
    EXPECT_EQ(log.GetSilentSamples(), 100);
    EXPECT_EQ(log.GetLeastLag(0), 276);
    EXPECT_EQ(log.GetLeastLag(21), 788);
}

TEST(SignalLog, ACrossfadeTakesTwoEventsAndASpliceOne)
{
    constexpr int64_t kRate = kLogRate;
    CSignalLog log;
    StartLog(log, 4);
    // A splice: the lag moves at once.
    HearSteady(log, kRate, 2 * kRate, 532);
    // A crossfade of 128 samples from the lag of 532 back to 276: blends, most of which name no
    // frame and some a frame between the two.
    const int64_t fade = 2 * kRate;
    for (int64_t frame = fade; frame < fade + 128; ++frame) {
        const float in = static_cast<float>(frame - fade + 1) / 129.0f;
        log.Hear(frame, (1.0f - in) * CJackPeer::Encode(frame - 532) + in * CJackPeer::Encode(frame - 276));
    }
    HearSteady(log, fade + 128, 3 * kRate, 276);

    using EEvent = CSignalLog::EEvent;
    const auto events = log.GetEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, EEvent::kJump);
    EXPECT_EQ(events[0].frame, kRate);
    EXPECT_EQ(events[0].lag, 532);
    EXPECT_TRUE(events[1].kind == EEvent::kForeign || events[1].kind == EEvent::kJump);
    EXPECT_EQ(events[1].frame, fade);
    EXPECT_EQ(events[2].kind, EEvent::kJump);
    EXPECT_EQ(events[2].frame, fade + 128);
    EXPECT_EQ(events[2].lag, 276);
}

TEST(TwoProgramsLink, PlaysWithoutAGapNoXRunExplainsAndEndsAtTheLowestLatencyItPlayedAt)
{
    const int seconds = RunSeconds();
    CJackServer server(PeriodFrames());
    ASSERT_TRUE(server.Start());
    CSignalWatch watch;
    ASSERT_TRUE(TestSupport::WaitFor([&] { return watch.Open("LumbraLinkWatch", seconds + 120); }, std::chrono::seconds(20)));
    const double rate = watch.GetSampleRate();

    TestSupport::CTempFolder folderA;
    TestSupport::CTempFolder folderB;
    const int port = TestSupport::FreeLoopbackPort();
    const std::string sending = folderA.Sub("Send.preset");
    const std::string receiving = folderB.Sub("Receive.preset");
    ASSERT_TRUE(TestSupport::Standalone::WriteMixerPreset(
        sending, {{"B1 Scope", kLocalMachine}, {"B1 Send Port", double(port)}, {"B1 Send", 1.0}}));
    ASSERT_TRUE(TestSupport::Standalone::WriteMixerPreset(
        receiving, {{"B1 Scope", kLocalMachine}, {"B1 Rcv Port", double(port)}, {"B1 Receive", 1.0}}));

    // B first: it is the client "Lumbra", A the next one.
    CProgramRun b(folderB);
    b.WriteSetup(CProgramRun::kJackSetup);
    const std::string runFor = std::to_string(seconds + 90);
    ASSERT_TRUE(b.Start(Program(), {"--seconds", runFor, receiving}));
    ASSERT_TRUE(TestSupport::WaitFor([&] { return watch.GetPorts("^Lumbra:").size() >= 4; }, std::chrono::seconds(60)))
        << b.Describe();
    CProgramRun a(folderA);
    a.WriteSetup(CProgramRun::kJackSetup);
    ASSERT_TRUE(a.Start(Program(), {"--seconds", runFor, sending}));
    std::string nameA;
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            for (const std::string& name : watch.GetPorts(":in_0$"))
                if (name != "Lumbra:in_0")
                    nameA = name.substr(0, name.find(':'));
            return !nameA.empty() && watch.GetPorts("^" + nameA + ":").size() >= 4;
        },
        std::chrono::seconds(60)))
        << a.Describe();
    ASSERT_TRUE(watch.Connect(watch.GetName() + ":out", nameA + ":in_0"));
    ASSERT_TRUE(watch.Connect("Lumbra:out_0", watch.GetName() + ":in"));
    ASSERT_TRUE(TestSupport::WaitFor([&] { return watch.GetFirstHeard() >= 0; }, std::chrono::seconds(60)))
        << "A:\n"
        << a.Describe() << "\nB:\n"
        << b.Describe();

    const int64_t settled = watch.GetFirstHeard() + static_cast<int64_t>(kSettleSeconds * rate);
    const int64_t end = settled + static_cast<int64_t>(seconds * rate);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return watch.GetFrames() >= end; }, std::chrono::seconds(3 * seconds + 60)));

    const auto events = watch.GetEvents();
    const auto reach = static_cast<int64_t>(kXRunReach * rate);
    const auto incidents = Incidents(events, settled, reach, static_cast<int64_t>(kIncidentGap * rate));
    const int first = static_cast<int>(settled / rate);
    const int last = static_cast<int>(end / rate) - 1;
    const std::vector<int64_t> xrunFrames = XRunFrames(events);
    const auto xruns = static_cast<long>(xrunFrames.size());
    const auto missed = static_cast<long>(std::count_if(events.begin(), events.end(), [](const CSignalWatch::CEvent& event) {
        return event.kind == CSignalWatch::EEvent::kMissed;
    }));
    // The lowest lag of the seconds that no xrun reaches (the watch's own xrun moves its count of
    // frames, and so the lag it tells, for a moment).
    const auto reachedByXRun = [&](int second) {
        return AnyXRunIn(xrunFrames, static_cast<int64_t>(second * rate) - reach,
                         static_cast<int64_t>((second + 1) * rate) + reach);
    };
    int64_t most = 0;
    int64_t least = -1;
    for (int s = first; s <= last; ++s) {
        most = std::max(most, watch.GetMostLag(s));
        if (watch.GetLeastLag(s) >= 0 && !reachedByXRun(s))
            least = least < 0 ? watch.GetLeastLag(s) : std::min(least, watch.GetLeastLag(s));
    }
    const auto count = [&](bool gaps, bool explained) {
        return std::count_if(incidents.begin(), incidents.end(),
                             [&](const CIncident& i) { return (i.silent > 0) == gaps && i.explained == explained; });
    };
    std::printf("%d s: lag %lld at the start, %lld at the end, %lld at least, %lld at most; %lld samples of silence; %ld xruns "
                "(%ld of them cycles the watch missed); "
                "gaps: %ld an xrun explains, %ld none does; moves of the lag: %ld an xrun explains, %ld none does\n",
                seconds, static_cast<long long>(watch.GetLeastLag(first)), static_cast<long long>(watch.GetLeastLag(last)),
                static_cast<long long>(least), static_cast<long long>(most), static_cast<long long>(watch.GetSilentSamples()),
                xruns, missed, static_cast<long>(count(true, true)), static_cast<long>(count(true, false)),
                static_cast<long>(count(false, true)), static_cast<long>(count(false, false)));
    for (size_t i = 0; i < incidents.size() && i < 40; ++i)
        std::printf("  at %.3f s after the signal came back, %.1f ms: %s, lag %lld after it%s\n",
                    double(incidents[i].first - watch.GetFirstHeard()) / rate,
                    1000.0 * double(incidents[i].last - incidents[i].first) / rate,
                    incidents[i].silent > 0 ? "a gap" : "the lag moved", static_cast<long long>(incidents[i].lagAfter),
                    incidents[i].explained ? ", an xrun near" : "");
    EXPECT_EQ(watch.GetDroppedEvents(), 0) << "events the watch had no room for: what came after them went unseen";
    EXPECT_EQ(count(true, false), 0) << "gaps that no xrun explains";
    EXPECT_GE(least, 0) << "no second after the link settled came back without an xrun near";
    EXPECT_NEAR(double(watch.GetLeastLag(last)), double(least), 0.002 * rate) << "the latency stayed up";

    a.Signal(SIGTERM);
    b.Signal(SIGTERM);
    EXPECT_EQ(a.Wait(std::chrono::seconds(60)), 0) << a.Describe();
    EXPECT_EQ(b.Wait(std::chrono::seconds(60)), 0) << b.Describe();
}

} // namespace
