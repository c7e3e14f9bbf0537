// Two programs linked as a user links them (bus B1, SCOPE "Local Machine", SEND on A, RECV on B,
// every other setting the default), both on the test's JACK server, and an independent JACK client
// that plays a signal whose samples name their frames into A's first input and watches B's first
// output: once the signal comes back it plays without a silence or a jump that no xrun of the
// server explains, and its latency ends within 2 ms of where it began.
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
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CProgramRun.h"
#include "tests/support/standalone/CSignalWatch.h"
#include "tests/support/standalone/ProgramPresets.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CJackServer;
using TestSupport::Standalone::CProgramRun;
using TestSupport::Standalone::CSignalWatch;

constexpr double kLocalMachine = 1.0;
// The link settles this long after the signal first came back; an xrun explains what happens
// within kXRunReach of it.
constexpr double kSettleSeconds = 5.0;
constexpr double kXRunReach = 1.0;

int RunSeconds()
{
    const char* text = std::getenv("LUMBRA_LINK_SOAK_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

std::string Program()
{
    const char* other = std::getenv("LUMBRA_LINK_PROGRAM");
    return other != nullptr && *other != '\0' ? other : LUMBRA_PROGRAM;
}

// The events after from that no xrun explains.
std::vector<CSignalWatch::CEvent> Unexplained(const std::vector<CSignalWatch::CEvent>& events, int64_t from, int64_t reach)
{
    std::vector<int64_t> xruns;
    for (const auto& event : events)
        if (event.kind == CSignalWatch::EEvent::kXRun)
            xruns.push_back(event.frame);
    std::vector<CSignalWatch::CEvent> left;
    for (const auto& event : events) {
        if (event.kind == CSignalWatch::EEvent::kXRun || event.frame < from)
            continue;
        const bool explained =
            std::any_of(xruns.begin(), xruns.end(), [&](int64_t x) { return std::abs(x - event.frame) <= reach; });
        if (!explained)
            left.push_back(event);
    }
    return left;
}

TEST(TwoProgramsLink, PlaysWithoutAGapNoXRunExplainsAndEndsAtTheLatencyItBeganWith)
{
    const int seconds = RunSeconds();
    CJackServer server;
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
    const auto left = Unexplained(events, settled, static_cast<int64_t>(kXRunReach * rate));
    const int first = static_cast<int>(settled / rate);
    const int last = static_cast<int>(end / rate) - 1;
    int64_t most = 0;
    for (int s = first; s <= last; ++s)
        most = std::max(most, watch.GetMostLag(s));
    const auto xruns =
        std::count_if(events.begin(), events.end(), [](const auto& e) { return e.kind == CSignalWatch::EEvent::kXRun; });
    std::printf(
        "%d s: lag %lld at the start, %lld at the end, %lld at most; %lld samples of silence; %zu events no xrun explains, "
        "%ld xruns\n",
        seconds, static_cast<long long>(watch.GetLeastLag(first)), static_cast<long long>(watch.GetLeastLag(last)),
        static_cast<long long>(most), static_cast<long long>(watch.GetSilentSamples()), left.size(), static_cast<long>(xruns));
    for (size_t i = 0; i < left.size() && i < 10; ++i)
        ADD_FAILURE() << (left[i].kind == CSignalWatch::EEvent::kSilence ? "silence"
                          : left[i].kind == CSignalWatch::EEvent::kJump  ? "jump"
                                                                         : "a sample of no frame")
                      << " at " << double(left[i].frame - watch.GetFirstHeard()) / rate << " s after the signal came back"
                      << (left[i].kind == CSignalWatch::EEvent::kJump ? ", to a lag of " + std::to_string(left[i].lag)
                                                                      : std::string());
    EXPECT_TRUE(left.empty());
    EXPECT_NEAR(double(watch.GetLeastLag(last)), double(watch.GetLeastLag(first)), 0.002 * rate) << "the latency moved";

    a.Signal(SIGTERM);
    b.Signal(SIGTERM);
    EXPECT_EQ(a.Wait(std::chrono::seconds(60)), 0) << a.Describe();
    EXPECT_EQ(b.Wait(std::chrono::seconds(60)), 0) << b.Describe();
}

} // namespace
