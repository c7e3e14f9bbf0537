#include "framework/core/system/CTimerSerializer.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk::System;
using Vesk::TestSupport::CFakeTimerProvider;
using Vesk::TestSupport::CFunctionCommand;

namespace {

// Ticks the provider once per character of plan, calling beforeTick with it first, and answers
// what each tick appended to trace ('-' for nothing), a space after each.
std::string TraceTicks(CFakeTimerProvider& provider, std::string& trace, const std::string& plan,
                       const std::function<void(char)>& beforeTick = {})
{
    std::string perTick;
    for (char step : plan) {
        if (beforeTick)
            beforeTick(step);
        trace.clear();
        provider.Tick();
        perTick += trace.empty() ? "-" : trace;
        perTick += ' ';
    }
    return perTick;
}

} // namespace

TEST(CTimerSerializerTest, PeriodsRoundUpToTheTenMillisecondGrid)
{
    struct Case {
        int requested, period;
    };
    const Case cases[] = {{-5, 10}, {0, 10}, {10, 10}, {11, 20}, {19, 20}, {20, 20}, {25, 30}, {101, 110}};
    for (const Case& c : cases) {
        EXPECT_EQ(CTimerSerializer::RoundPeriod(c.requested), c.period) << c.requested;
        CFakeTimerProvider provider;
        CTimerSerializer serializer(&provider, true);
        CFunctionCommand command([] {});
        serializer.AddTimer(c.requested, &command);
        EXPECT_EQ(serializer.GetBasePeriod(), c.period) << c.requested;
        EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), c.period) << c.requested;
    }
}

TEST(CTimerSerializerTest, BaseIsTheGcdAndFollowsRemovals)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    CFunctionCommand a([] {}), b([] {}), c([] {});
    serializer.AddTimer(30, &a);
    serializer.AddTimer(50, &b);
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 10);
    serializer.RemoveTimer(&a, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 50);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 50);
    serializer.AddTimer(100, &c);
    EXPECT_EQ(serializer.GetBasePeriod(), 50);
    // Removing the last entry unregisters the serializer.
    serializer.RemoveTimer(&b, false);
    serializer.RemoveTimer(&c, false);
    EXPECT_EQ(serializer.GetBasePeriod(), -1);
    EXPECT_EQ(provider.GetTimerCount(), 0);
    // Adding again registers at the new period.
    serializer.AddTimer(40, &a);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 40);
}

// The base follows the periods still held by some entry, periodic or signalled: a period shared by
// two entries stays until both are gone, and removing a command that has no entry changes nothing.
TEST(CTimerSerializerTest, BaseKeepsAPeriodWhileAnyEntryHoldsIt)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    CFunctionCommand a([] {}), b([] {}), c([] {}), stranger([] {});
    serializer.AddTimer(30, &a);
    serializer.AddTimer(30, &b);
    serializer.AddSignalledTimer(50, &c);
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    serializer.RemoveTimer(&a, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    serializer.RemoveTimer(&c, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 30);
    serializer.RemoveTimer(&stranger, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 30);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 30);
    serializer.RemoveTimer(&b, false);
    EXPECT_EQ(serializer.GetBasePeriod(), -1);
    EXPECT_EQ(provider.GetTimerCount(), 0);
}

TEST(CTimerSerializerTest, GridRunsEachTimerOnItsOwnMultipleOfTicks)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    std::string trace;
    CFunctionCommand t30([&] { trace += 'a'; }), t40([&] { trace += 'b'; }), t100([&] { trace += 'c'; });
    serializer.AddTimer(25, &t30);
    serializer.AddTimer(40, &t40);
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    EXPECT_EQ(TraceTicks(provider, trace, std::string(12, '.')), "- - a b - a - b a - - ab ");
    serializer.AddTimer(100, &t100);
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    serializer.RemoveTimer(&t30, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 20); // gcd(40, 100)
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 20);
}

TEST(CTimerSerializerTest, SameCommandTwiceGivesTwoEntriesAndRemoveTakesOne)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    serializer.AddTimer(10, &command);
    serializer.AddTimer(10, &command);
    provider.Tick();
    EXPECT_EQ(runs, 2);
    serializer.RemoveTimer(&command, false);
    provider.Tick();
    EXPECT_EQ(runs, 3);
}

// Of a command's entries, a removal takes the first one: the base that is left tells which went.
// Also when the command's entries are not next to each other and the list is not compacted yet.
TEST(CTimerSerializerTest, RemoveTakesTheFirstOfACommandsEntries)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    CFunctionCommand command([] {});
    CFunctionCommand other([] {});
    for (const int period : {60, 120, 120, 40, 90})
        serializer.AddTimer(period, period == 120 ? &other : &command);
    serializer.RemoveTimer(&command, false); // 60 goes
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    serializer.RemoveTimer(&command, false); // 40 goes
    EXPECT_EQ(serializer.GetBasePeriod(), 30);
    serializer.RemoveTimer(&other, false); // compacts the list
    serializer.AddTimer(60, &command);
    serializer.RemoveTimer(&command, false); // 90 goes
    EXPECT_EQ(serializer.GetBasePeriod(), 60);
    serializer.RemoveTimer(&command, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 120);
    serializer.RemoveTimer(&command, false); // none left: nothing happens
    EXPECT_EQ(serializer.GetBasePeriod(), 120);
    serializer.RemoveTimer(&other, false);
    EXPECT_EQ(serializer.GetBasePeriod(), -1);
    EXPECT_EQ(provider.GetTimerCount(), 0);
}

// For periodic and for signalled entries alike; the signal a command gives during a sweep is
// taken at the next tick.
TEST(CTimerSerializerTest, CommandMayRemoveEntriesDuringATick)
{
    for (const bool signalled : {false, true}) {
        CFakeTimerProvider provider;
        CTimerSerializer serializer(&provider, true);
        std::string trace;
        CFunctionCommand* self = nullptr;
        CFunctionCommand later([&] { trace += 'L'; });
        CFunctionCommand last([&] { trace += 'Z'; });
        self = new CFunctionCommand([&] {
            trace += 'S';
            serializer.Signal();
            serializer.RemoveTimer(&later, false);
            serializer.RemoveTimer(self, true); // itself, deleted
        });
        for (CFunctionCommand* command : {self, &later, &last}) {
            if (signalled)
                serializer.AddSignalledTimer(10, command);
            else
                serializer.AddTimer(10, command);
        }
        serializer.Signal();
        provider.Tick();
        EXPECT_EQ(trace, "SZ") << signalled;
        provider.Tick();
        EXPECT_EQ(trace, "SZZ") << signalled;
        provider.Tick();
        EXPECT_EQ(trace, signalled ? "SZZ" : "SZZZ");
    }
}

// An entry removed before the one that runs, and entries added during a tick (which move the
// entries in memory), may not make the tick skip or repeat an entry.
TEST(CTimerSerializerTest, RemovingEarlierAndAddingEntriesDuringATickSkipsNone)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    std::string trace;
    CFunctionCommand first([&] { trace += 'F'; });
    CFunctionCommand added([&] { trace += 'n'; });
    bool grown = false;
    CFunctionCommand remover([&] {
        trace += 'R';
        serializer.RemoveTimer(&first, false);
        for (int i = 0; !grown && i < 64; ++i)
            serializer.AddTimer(20, &added);
        grown = true;
    });
    CFunctionCommand last([&] { trace += 'Z'; });
    serializer.AddTimer(10, &first);
    serializer.AddTimer(10, &remover);
    serializer.AddTimer(10, &last);
    provider.Tick();
    EXPECT_EQ(trace, "FRZ");
    provider.Tick();
    EXPECT_EQ(trace, "FRZRZ" + std::string(64, 'n'));
}

TEST(CTimerSerializerTest, EnablingRegistersAndNotifies)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, false);
    int notifications = 0;
    CFunctionCommand listener([&] { ++notifications; });
    serializer.GetEnableEventProvider()->AddListener(&listener);
    CFunctionCommand command([] {});
    serializer.AddTimer(20, &command);
    EXPECT_EQ(provider.GetTimerCount(), 0); // disabled: not registered
    serializer.SetEnabled(true);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 20);
    EXPECT_EQ(notifications, 1);
    serializer.SetEnabled(true);
    EXPECT_EQ(notifications, 1);
    CFakeTimerProvider other;
    serializer.SetTimerProvider(&other);
    EXPECT_EQ(provider.GetTimerCount(), 0);
    EXPECT_EQ(other.GetPeriod(serializer.GetTickCommand()), 20);
    EXPECT_TRUE(serializer.IsEnabled());
    serializer.SetEnabled(false);
    EXPECT_EQ(other.GetTimerCount(), 0);
    serializer.GetEnableEventProvider()->RemoveListenerRef(listener);
}

TEST(CTimerSerializerTest, ResetCountersRestartsEveryCount)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; }), fine([] {});
    serializer.AddTimer(30, &command);
    serializer.AddTimer(10, &fine); // base 10: the 30 ms timer runs every third tick
    provider.Tick(2);
    serializer.ResetCounters();
    provider.Tick(2);
    EXPECT_EQ(runs, 0);
    provider.Tick();
    EXPECT_EQ(runs, 1);
}

TEST(CTimerSerializerTest, DestructionUnregistersFromProvider)
{
    CFakeTimerProvider provider;
    {
        CTimerSerializer serializer(&provider, true);
        CFunctionCommand command([] {});
        serializer.AddTimer(10, &command);
        EXPECT_EQ(provider.GetTimerCount(), 1);
    }
    EXPECT_EQ(provider.GetTimerCount(), 0);
}

// Signalled timers are left out of every tick that follows no signal, run at the first due tick
// after one, and at most once a period however often they are signalled.
TEST(CTimerSerializerTest, SignalledTimersRunOnlyAtDueTicksAfterASignal)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    std::string trace;
    CFunctionCommand fast([&] { trace += 'f'; }), slow([&] { trace += 's'; }), periodic([&] { trace += 'p'; });
    serializer.AddSignalledTimer(10, &fast);
    serializer.AddSignalledTimer(30, &slow);
    serializer.AddTimer(20, &periodic);
    EXPECT_EQ(serializer.GetBasePeriod(), 10);
    // A signal at the ticks marked '!'; each tick's runs between spaces.
    const std::string perTick = TraceTicks(provider, trace, "--!-!!---!!-----", [&](char step) {
        if (step == '!')
            serializer.Signal();
    });
    // The periodic timer first at each tick. t=30: both due. t=50: f, while s waits for t=60 (30 ms
    // since it ran). t=100: f and s; s then waits for t=130 and runs there with no new signal, the
    // sweeps until then running f as well (a signalled command finds out itself whether it has
    // work). Then nothing but the periodic timer.
    EXPECT_EQ(perTick, "- p fs p f pfs - p - pfs f pf fs p - p ");

    // Removing every signalled timer leaves the periodic one's base.
    serializer.RemoveTimer(&fast, false);
    serializer.RemoveTimer(&slow, false);
    EXPECT_EQ(serializer.GetBasePeriod(), 20);
    serializer.RemoveTimer(&periodic, false);
    EXPECT_EQ(provider.GetTimerCount(), 0);
}

// Signals come from any thread (the audio thread's outputs, the engine's threads); the tick that
// follows the signaller's end sees what it wrote before signalling.
TEST(CTimerSerializerTest, SignalFromAnotherThreadReachesTheNextTick)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    std::atomic<int> written{0};
    int seen = 0;
    CFunctionCommand reader([&] { seen = written.load(std::memory_order_relaxed); });
    serializer.AddSignalledTimer(10, &reader);
    for (int round = 1; round <= 3; ++round) {
        std::thread signaller([&] {
            written.store(round, std::memory_order_relaxed);
            serializer.Signal();
        });
        signaller.join();
        provider.Tick();
        EXPECT_EQ(seen, round);
    }
}

// A window whose timers are all signalled and whose values stand still is not woken: while it
// lists only signalled timers, the serializer's own tick is a signalled one and a signal from any
// thread is passed on; a periodic timer makes it an ordinary tick again, for as long as it is there.
TEST(CTimerSerializerTest, WithOnlySignalledTimersItsTickWaitsForTheSignalItPassesOn)
{
    CFakeTimerProvider provider;
    provider.SetSkipsDisarmed(true);
    CTimerSerializer serializer(&provider, true);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; }), periodic([] {});
    serializer.AddSignalledTimer(50, &command);
    EXPECT_EQ(provider.GetSignalledCount(), 1);
    provider.Tick(); // the run that its registration arms
    provider.Tick(3);
    EXPECT_EQ(provider.GetArmedCount(), 0);
    std::thread signaller([&] { serializer.Signal(); });
    signaller.join();
    EXPECT_EQ(provider.GetArmedCount(), 1);
    provider.Tick();
    EXPECT_EQ(runs, 1);

    serializer.AddTimer(10, &periodic);
    EXPECT_EQ(provider.GetSignalledCount(), 0);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 10);
    serializer.RemoveTimer(&periodic, false);
    EXPECT_EQ(provider.GetSignalledCount(), 1);
    EXPECT_EQ(provider.GetPeriod(serializer.GetTickCommand()), 50);
    serializer.SetEnabled(false);
    EXPECT_EQ(provider.GetTimerCount(), 0);
}

TEST(CTimerSerializerTest, ResetCountersDelaysSignalledTimersByAPeriod)
{
    CFakeTimerProvider provider;
    CTimerSerializer serializer(&provider, true);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; }), fine([] {});
    serializer.AddSignalledTimer(30, &command);
    serializer.AddTimer(10, &fine);
    serializer.Signal();
    provider.Tick(2);
    serializer.ResetCounters();
    provider.Tick(2);
    EXPECT_EQ(runs, 0);
    provider.Tick();
    EXPECT_EQ(runs, 1);
}

// A closing skin removes thousands of timers, in the order they came or another: whatever the
// order, the entries left run in the order they were added, each at its own period, the base
// follows the periods left, and an entry added afterwards runs too.
TEST(CTimerSerializerTest, ManyEntriesRemovedInAnyOrderLeaveTheRestRunningInOrder)
{
    constexpr int kCount = 200;
    constexpr int kRemoved = 150; // the entries of period 10; the others have 30
    std::vector<int> ascending, descending, evensThenOdds;
    for (int i = 0; i < kRemoved; ++i) {
        ascending.push_back(i);
        descending.push_back(kRemoved - 1 - i);
    }
    for (int parity : {0, 1})
        for (int i = parity; i < kRemoved; i += 2)
            evensThenOdds.push_back(i);
    for (const std::vector<int>* order : {&ascending, &descending, &evensThenOdds}) {
        SCOPED_TRACE(order == &ascending ? "ascending" : order == &descending ? "descending" : "evens, then odds");
        CFakeTimerProvider provider;
        CTimerSerializer serializer(&provider, true);
        std::vector<int> ran;
        std::vector<std::unique_ptr<CFunctionCommand>> commands;
        std::vector<bool> registered(kCount, true);
        for (int i = 0; i < kCount; ++i) {
            commands.push_back(std::make_unique<CFunctionCommand>([&ran, i] { ran.push_back(i); }));
            serializer.AddTimer(i < kRemoved ? 10 : 30, commands.back().get());
        }
        for (int done = 0; done < kRemoved;) {
            for (int k = 0; k < 25; ++k, ++done) {
                const int index = (*order)[size_t(done)];
                serializer.RemoveTimer(commands[size_t(index)].get(), false);
                registered[size_t(index)] = false;
            }
            // Without the entries of period 10 the base is 30: that is checked below.
            for (int tick = 1; done < kRemoved && tick <= 3; ++tick) {
                std::vector<int> expected;
                for (int i = 0; i < kCount; ++i)
                    if (registered[size_t(i)] && (i < kRemoved || tick == 3))
                        expected.push_back(i);
                ran.clear();
                provider.Tick();
                ASSERT_EQ(ran, expected) << done << " removed, tick " << tick;
            }
        }
        EXPECT_EQ(serializer.GetBasePeriod(), 30);
        CFunctionCommand added([&ran, value = kCount] { ran.push_back(value); });
        serializer.AddTimer(30, &added);
        ran.clear();
        provider.Tick();
        std::vector<int> expected;
        for (int i = kRemoved; i <= kCount; ++i)
            expected.push_back(i);
        EXPECT_EQ(ran, expected);
        for (int i = kRemoved; i < kCount; ++i)
            serializer.RemoveTimer(commands[size_t(i)].get(), false);
        serializer.RemoveTimer(&added, false);
        EXPECT_EQ(serializer.GetBasePeriod(), -1);
        EXPECT_EQ(provider.GetTimerCount(), 0);
    }
}
