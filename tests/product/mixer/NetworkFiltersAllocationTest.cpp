// The network filters' per-block paths, once linked and streaming, neither touch the heap
// nor wait: the Application scope's direct write into the shared receive state, the hand-over
// to the send filter's client thread, and the receive filter's read, estimation and upkeep
// scheduling. The locks they take are short ones, named and bounded per block.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <memory>
#include <string>
#include <thread>

#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CAllocationCounter;
using Vesk::TestSupport::CNetworkFilterDriver;
using Vesk::TestSupport::WaitFor;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
// Send filter: the hand-over lock, or the local lock and the receive state's buffer lock.
// Receive filter: the receive state's buffer lock for the read, its latency and its buffered
// count (the server itself is taken without a lock).
constexpr std::size_t kLocksPerBlock = 4;
// Receive filter with a server and no sender: the receive state's buffer lock for the read and
// for its latency.
constexpr std::size_t kReceiveStateLocksPerBlock = 2;

struct Counts {
    std::size_t allocations = 0;
    std::size_t frees = 0;
    std::size_t locks = 0;
    std::size_t waits = 0;
};

template <class Body>
Counts Count(Body body)
{
    CAllocationCounter counter;
    body();
    return {counter.GetCount(), counter.GetFreeCount(), counter.GetLockCount(), counter.GetWaitCount()};
}

struct ScopeCase {
    const char* label;
    int scope;
    // "Rcv Buffer": fixed, or 0 for the automatic target that follows the arrivals.
    double buffer = 2048.0;
};

class ProcessAllocation : public testing::TestWithParam<ScopeCase> {};

TEST_P(ProcessAllocation, LinkedNetworkFiltersAllocateNothingPerBlock)
{
    const int scope = GetParam().scope;
    CNetworkServerFilter receiver(2, "Lumbra test", false);
    CNetworkClientFilter sender(2, false);
    CNetworkFilterDriver rx(receiver, 2, kRate, kBlock);
    CNetworkFilterDriver tx(sender, 2, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kScope, scope);
    rx.Param(CNetworkServerFilter::kPort, scope == 0 ? 47200 : 0);
    rx.Param(CNetworkServerFilter::kBuffer, GetParam().buffer);
    rx.Param(CNetworkServerFilter::kDriftComp, 1.0);
    rx.Param(CNetworkServerFilter::kMIDIThru, 1.0);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return receiver.IsServerActive();
    }));
    tx.Param(CNetworkClientFilter::kScope, scope);
    tx.Param(CNetworkClientFilter::kPort, scope == 0 ? 47200 : receiver.GetListeningPort());
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();
    for (auto& channel : tx.in)
        channel.assign(kBlock, 0.25f);
    // The automatic target follows arrivals only of a stream paced in real time: those rows pace
    // every pair of blocks.
    const bool paced = GetParam().buffer == 0.0;
    const auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kBlock / kRate));
    auto next = std::chrono::steady_clock::now();
    const auto pace = [&] {
        if (!paced)
            return;
        next += period;
        std::this_thread::sleep_until(next);
    };
    // The sender's audio has arrived. With drift compensation on, a loaded machine's timing may
    // make the receiver resample, so the constant arrives within a tolerance rather than exactly.
    ASSERT_TRUE(WaitFor([&] {
        pace();
        tx.Process();
        rx.Process();
        return std::abs(rx.out[0][0] - 0.25f) < 0.01f;
    }));

    constexpr int kBlocks = 16;
    const Counts send = Count([&] {
        for (int b = 0; b < kBlocks; ++b) {
            if (b == 5)
                tx.AddNote(3, 64);
            if (b == 9) {
                tx.Param(CNetworkClientFilter::kSendMIDI, 0.0);
                tx.Apply();
            }
            tx.Process();
        }
    });
    const Counts receive = Count([&] {
        for (int b = 0; b < kBlocks; ++b) {
            pace();
            if (b == 3)
                rx.AddNote(7, 62);
            if (b == 9) {
                rx.Param(CNetworkServerFilter::kDropoutsReset, 1.0);
                rx.Apply();
            }
            rx.Process();
        }
    });
    EXPECT_EQ(send.allocations, 0u);
    EXPECT_EQ(send.frees, 0u);
    EXPECT_EQ(send.waits, 0u);
    EXPECT_LE(send.locks, kLocksPerBlock * kBlocks + 1) << "one more for the parameter change";
    EXPECT_EQ(receive.allocations, 0u);
    EXPECT_EQ(receive.frees, 0u);
    EXPECT_EQ(receive.waits, 0u);
    EXPECT_LE(receive.locks, kLocksPerBlock * kBlocks + 1) << "one more for the parameter change";
}

// A bus that does not send holds no hand-over room and no client thread: switching "Send" on
// asks the shared default pool to give them, and the blocks meanwhile and after allocate nothing.
TEST(ProcessAllocationSwitch, SwitchingSendOnAllocatesNothingWhileSendingGetsItsRoom)
{
    CNetworkServerFilter receiver(2, "Lumbra test", false);
    CNetworkClientFilter sender(2, false);
    CNetworkFilterDriver rx(receiver, 2, kRate, kBlock);
    CNetworkFilterDriver tx(sender, 2, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kScope, 0);
    rx.Param(CNetworkServerFilter::kPort, 47210);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return receiver.IsServerActive();
    }));
    tx.Param(CNetworkClientFilter::kScope, 0);
    tx.Param(CNetworkClientFilter::kPort, 47210);
    tx.Apply();
    for (auto& channel : tx.in)
        channel.assign(kBlock, 0.25f);
    tx.Process();
    EXPECT_FALSE(sender.IsPrepared()) << "not sending: no room";
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    Counts counts = Count([&] { tx.Apply(); });
    int blocks = 0;
    ASSERT_TRUE(WaitFor([&] {
        const Counts block = Count([&] { tx.Process(); });
        counts.allocations += block.allocations;
        counts.frees += block.frees;
        counts.waits += block.waits;
        ++blocks;
        rx.Process();
        return sender.IsPrepared() && std::abs(rx.out[0][0] - 0.25f) < 0.01f;
    }));
    EXPECT_EQ(counts.allocations, 0u) << blocks << " blocks";
    EXPECT_EQ(counts.frees, 0u);
    EXPECT_EQ(counts.waits, 0u);
}

// The saved channel list is brought up to date after every block and a loaded one taken over
// before a block, both on the processing side: long names must not reach the heap there.
TEST(ProcessAllocationState, TheReceiveFiltersSavedNamesNeverTouchTheHeap)
{
    CNetworkServerFilter receiver(4, "Lumbra test", true);
    auto* state = dynamic_cast<CNetworkServerFilter::CPersistentState*>(receiver.GetPersistentState());
    ASSERT_NE(state, nullptr);
    const std::string longName(100, 'n');
    state->items.resize(6);
    for (auto& item : state->items)
        item.SetName(longName.c_str());
    const Counts counts = Count([&] {
        for (int round = 0; round < 4; ++round) {
            receiver.ApplyPersistentState();
            receiver.UpdatePersistentState();
        }
    });
    EXPECT_EQ(counts.allocations, 0u);
    EXPECT_EQ(counts.frees, 0u);
    EXPECT_EQ(receiver.GetReceivedChannelCount(), 6);
    ASSERT_EQ(state->items.size(), 6u);
    EXPECT_EQ(std::string(state->items[3].GetName()), longName);
    EXPECT_EQ(std::string(state->items[5].GetName()), "") << "beyond the filter's own channels no name is kept";
}

// With receive off there is no server to read: the receive filter's blocks (processed in full,
// as the mixer does while its strips sound) take no lock and touch no heap, and put out
// silence.
TEST(ProcessAllocationNoServer, AReceiveFilterWithoutAServerTakesNoLock)
{
    CNetworkServerFilter receiver(2, "Lumbra test", false);
    CNetworkFilterDriver rx(receiver, 2, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kBuffer, 1024.0); // a change that reaches the upkeep
    rx.Apply();
    rx.Process();
    ASSERT_FALSE(receiver.IsServerActive());
    for (auto& channel : rx.out)
        channel.assign(kBlock, 0.5f);
    const Counts counts = Count([&] {
        for (int b = 0; b < 16; ++b)
            rx.Process();
    });
    EXPECT_EQ(counts.locks, 0u);
    EXPECT_EQ(counts.waits, 0u);
    EXPECT_EQ(counts.allocations, 0u);
    for (const auto& channel : rx.out)
        EXPECT_EQ(channel, std::vector<float>(kBlock, 0.0f));
}

// With receive on and no sender yet, the server is there and its receive state active: the
// blocks read it without taking the server lock. The only locks left are the receive state's
// buffer lock, which its read and its latency take (the lock the writer of the data shares).
TEST(ProcessAllocationWithServer, AReceiveFilterReadsItsServerWithoutTheServerLock)
{
    CNetworkServerFilter receiver(2, "Lumbra test", false);
    CNetworkFilterDriver rx(receiver, 2, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kScope, 0);
    rx.Param(CNetworkServerFilter::kPort, 47220);
    rx.Param(CNetworkServerFilter::kBuffer, 1024.0);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return receiver.IsServerActive();
    }));
    rx.Process(); // the first read after the server started takes its flush request
    constexpr int kBlocks = 16;
    const Counts counts = Count([&] {
        for (int b = 0; b < kBlocks; ++b)
            rx.Process();
    });
    EXPECT_EQ(counts.locks, kReceiveStateLocksPerBlock * kBlocks);
    EXPECT_EQ(counts.waits, 0u);
    EXPECT_EQ(counts.allocations, 0u);
    EXPECT_EQ(counts.frees, 0u);
}

// Adds what one call does to the counts.
template <class Body>
void CountInto(Counts& counts, Body body)
{
    const Counts one = Count(body);
    counts.allocations += one.allocations;
    counts.frees += one.frees;
    counts.locks += one.locks;
    counts.waits += one.waits;
}

// The link comes up while the blocks are counted: the send filter's status goes from "not
// connected" through "connecting" to the receiver's nickname, and the receive filter takes the
// sender's. The names are too long for a string's own small room, so any copy on the
// processing side would reach the heap; the output texts take them without a lock.
class ProcessAllocationTexts : public testing::TestWithParam<ScopeCase> {};

TEST_P(ProcessAllocationTexts, ConnectionStatusReachesTheOutputsWithoutHeapOrLock)
{
    const int scope = GetParam().scope;
    const std::string receiverName = "Lumbra receiving end of the counted link";
    const std::string senderName = "Lumbra sending end of the counted link";
    CNetworkServerFilter receiver(2, "Lumbra test", false);
    CNetworkClientFilter sender(2, false);
    CNetworkFilterDriver rx(receiver, 2, kRate, kBlock);
    CNetworkFilterDriver tx(sender, 2, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kScope, scope);
    rx.Param(CNetworkServerFilter::kPort, scope == 0 ? 47201 : 0);
    rx.Param(CNetworkServerFilter::kBuffer, 2048.0);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.String(0, receiverName.c_str());
    rx.Apply();
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return receiver.IsServerActive();
    }));
    (void)sender.UpdateOutputData();
    (void)receiver.UpdateOutputData();
    ASSERT_STREQ(sender.GetOutputStringsValues().GetAt(0), CNetworkClientFilter::kNotConnected);
    tx.Param(CNetworkClientFilter::kScope, scope);
    tx.Param(CNetworkClientFilter::kPort, scope == 0 ? 47201 : receiver.GetListeningPort());
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.String(0, senderName.c_str());
    tx.Apply();

    Counts send;
    Counts receive;
    Counts texts;
    int blocks = 0;
    const bool linked = WaitFor([&] {
        CountInto(send, [&] { tx.Process(); });
        CountInto(receive, [&] { rx.Process(); });
        CountInto(texts, [&] {
            (void)sender.UpdateOutputData();
            (void)receiver.UpdateOutputData();
        });
        ++blocks;
        return receiverName == sender.GetOutputStringsValues().GetAt(0) &&
               senderName == receiver.GetOutputStringsValues().GetAt(0);
    });
    ASSERT_TRUE(linked) << sender.GetOutputStringsValues().GetAt(0) << " / " << receiver.GetOutputStringsValues().GetAt(0);
    const std::size_t allowed = kLocksPerBlock * std::size_t(blocks) + 1;
    for (const Counts& side : {send, receive}) {
        EXPECT_EQ(side.allocations, 0u);
        EXPECT_EQ(side.frees, 0u);
        EXPECT_EQ(side.waits, 0u);
        EXPECT_LE(side.locks, allowed);
    }
    EXPECT_EQ(texts.allocations, 0u);
    EXPECT_EQ(texts.frees, 0u);
    EXPECT_EQ(texts.locks, 0u) << "the output texts only try the locks the link's threads hold";
    EXPECT_EQ(texts.waits, 0u);
}

INSTANTIATE_TEST_SUITE_P(NetworkFilters, ProcessAllocation,
                         testing::Values(ScopeCase{"Application", 0}, ScopeCase{"LocalMachine", 1},
                                         ScopeCase{"ApplicationAutomaticTarget", 0, 0.0},
                                         ScopeCase{"LocalMachineAutomaticTarget", 1, 0.0}),
                         [](const testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(NetworkFilters, ProcessAllocationTexts,
                         testing::Values(ScopeCase{"Application", 0}, ScopeCase{"LocalMachine", 1}),
                         [](const testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.label); });

} // namespace
