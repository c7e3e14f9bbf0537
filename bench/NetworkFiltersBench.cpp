// The network filters' audio-thread work per 64-sample stereo block against a plain C++ copy of
// the same block (the reference: compare SendFilter*/ReceiveFilter* with PlainCopyBlock for the
// ratio; goal under 2 microseconds each), and the end-to-end latency of a send -> receive pair
// over 127.0.0.1, paced in real time, against the latency the receiver reports (counters
// "measured" and "reported" in samples, "blocksApart"; goal: within one block).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

namespace {

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CNetworkFilterDriver;
using Clock = std::chrono::steady_clock;

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
constexpr int kChannels = 2;

// A linked pair: the receiver listens, the sender streams to it; both set up.
struct Pair {
    explicit Pair(int scope, int appPort)
        : receiver(kChannels, "Lumbra bench", false), sender(kChannels, false), rx(receiver, kChannels, kRate, kBlock),
          tx(sender, kChannels, kRate, kBlock)
    {
        rx.Param(CNetworkServerFilter::kScope, scope);
        rx.Param(CNetworkServerFilter::kPort, scope == 0 ? appPort : 0);
        rx.Param(CNetworkServerFilter::kReceive, 1.0);
        rx.Apply();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!receiver.IsServerActive() && Clock::now() < deadline) {
            rx.Process();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        tx.Param(CNetworkClientFilter::kScope, scope);
        tx.Param(CNetworkClientFilter::kPort, scope == 0 ? appPort : receiver.GetListeningPort());
        tx.Param(CNetworkClientFilter::kSend, 1.0);
        tx.Apply();
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < kBlock; ++k)
                tx.in[size_t(c)][size_t(k)] = float(std::sin(0.01 * (k + 100 * c)));
    }

    CNetworkServerFilter receiver;
    CNetworkClientFilter sender;
    CNetworkFilterDriver rx;
    CNetworkFilterDriver tx;
};

void PlainCopyBlock(benchmark::State& state)
{
    std::vector<std::vector<float>> in(kChannels, std::vector<float>(kBlock, 0.25f));
    std::vector<std::vector<float>> out(kChannels, std::vector<float>(kBlock));
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c)
            std::copy(in[size_t(c)].begin(), in[size_t(c)].end(), out[size_t(c)].begin());
        benchmark::DoNotOptimize(out[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainCopyBlock);

// Network path: the audio thread only hands the block to the client thread.
void SendFilterNetworkBlock(benchmark::State& state)
{
    Pair pair(1, 0);
    for (int i = 0; i < 100; ++i)
        pair.tx.Process();
    for (auto _ : state)
        pair.tx.Process();
}
BENCHMARK(SendFilterNetworkBlock);

// Application scope: each end timed on its own while the other keeps the buffer level steady.
void ApplicationPair(benchmark::State& state, bool timeSender)
{
    Pair pair(0, 47300 + (timeSender ? 1 : 0));
    for (int i = 0; i < 100; ++i) {
        pair.tx.Process();
        pair.rx.Process();
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pair.tx.Process();
        const auto t1 = Clock::now();
        pair.rx.Process();
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(timeSender ? t1 - t0 : t2 - t1).count());
    }
}
void SendFilterApplicationBlock(benchmark::State& state)
{
    ApplicationPair(state, true);
}
void ReceiveFilterBlock(benchmark::State& state)
{
    ApplicationPair(state, false);
}
BENCHMARK(SendFilterApplicationBlock)->UseManualTime();
BENCHMARK(ReceiveFilterBlock)->UseManualTime();

// Over 127.0.0.1 in real time: an impulse sent at a known block comes out some samples later.
void LoopbackLatency(benchmark::State& state)
{
    double measured = 0.0;
    double reported = 0.0;
    for (auto _ : state) {
        Pair pair(1, 0);
        for (auto& channel : pair.tx.in)
            channel.assign(kBlock, 0.0f);
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBlock / kRate));
        auto next = Clock::now();
        long block = 0;
        long impulseAt = -1;
        long arrivedAt = -1;
        // Settle for a second, then send the impulse and wait at most two seconds for it.
        while (block < long(3.0 * kRate / kBlock) && arrivedAt < 0) {
            next += period;
            std::this_thread::sleep_until(next);
            const bool impulse = block == long(kRate / kBlock);
            pair.tx.in[0][0] = impulse ? 1.0f : 0.0f;
            if (impulse)
                impulseAt = block * kBlock;
            pair.tx.Process();
            pair.rx.Process();
            for (int k = 0; k < kBlock && impulseAt >= 0; ++k)
                if (pair.rx.out[0][size_t(k)] > 0.5f) {
                    arrivedAt = block * kBlock + k;
                    break;
                }
            ++block;
        }
        measured = arrivedAt >= 0 ? double(arrivedAt - impulseAt) : -1.0;
        reported = pair.receiver.GetReceiverLatency();
    }
    state.counters["measured"] = measured;
    state.counters["reported"] = reported;
    state.counters["blocksApart"] = std::fabs(measured - reported) / kBlock;
}
BENCHMARK(LoopbackLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
