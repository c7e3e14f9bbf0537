// The network filters' audio-thread work per 64-sample stereo block against a plain C++ copy of
// the same block (the reference: compare SendFilter*/ReceiveFilter* with PlainCopyBlock for the
// ratio; goal under 2 microseconds each), and the end-to-end latency of a send -> receive pair
// over 127.0.0.1, paced in real time, against the latency the receiver reports (counters
// "measured" and "reported" in samples, "blocksApart"; goal: within one block). ReceiveRead256
// times the receive filter's audio-thread read of one 256-sample block (the receive state's read
// and the drift estimate) with continuous playout and the pass-through decision (Arg 1) against
// today's read, a fixed priming and the estimator as it was, kept here as the reference (Arg 0);
// goal: within 1.2x.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/CPeerProcess.h"
#include "product/mixer/CDriftEstimator.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/net/AudioReceiveState.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"
#include "tests/support/standalone/CJackServer.h"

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

// The estimator as the receive filter ran it before the pass-through decision: the reference.
struct CTodayEstimator {
    double fast = 0.0, slow = 0.0, ratio = 1.0, drift = 0.0, integrator = 0.0, age = 0.0;
    bool Update(double fill, bool readSucceeded, int32_t target, int32_t n, double fs, double currentRatio)
    {
        const double ln10 = std::numbers::ln10;
        const double fastCoefficient = std::exp(-double(n) * ln10 / (0.5 * fs));
        fast = (fast - fill) * fastCoefficient + fill;
        if (!readSucceeded) {
            *this = CTodayEstimator{};
            return true;
        }
        const double slowCoefficient = age > 0.0 ? std::exp(-double(n) * ln10 / (fs * age)) : 0.0;
        const double old = slow;
        slow = (slow - fill) * slowCoefficient + fill;
        bool changed = false;
        if (age >= 10.0) {
            const double rate = (slow - old) * double(target) / double(n);
            if (std::fabs(rate) <= 0.001) {
                drift = (drift - rate) * slowCoefficient + rate;
                const double step = 1.0 - currentRatio + rate;
                integrator = (integrator - step) * slowCoefficient + step;
                ratio = 1.0 - integrator;
                changed = true;
            }
        }
        age = std::min(40.0, age + double(n) / fs);
        return changed;
    }
};

void ReceiveRead256(benchmark::State& state)
{
    namespace Link = Vesk::Audio::IO::TCPIO;
    constexpr int kRead = 256;
    const bool continuous = state.range(0) != 0;
    Link::AudioReceiveState receive(0);
    receive.Allocate(kChannels, 40960);
    receive.Reset(kRate);
    receive.SetContinuousPlayout(continuous);
    std::vector<float> in(kRead, 0.25f), left(kRead), right(kRead);
    const Link::CConstChannel streams[kChannels] = {{in.data(), 1}, {in.data(), 1}};
    const Link::CChannel outputs[kChannels] = {{left.data(), 1}, {right.data(), 1}};
    CDriftEstimator estimator;
    CTodayEstimator today;
    double ratio = 1.0;
    bool read = false;
    // Primed, and old enough for the drift estimates to run.
    const auto block = [&] {
        receive.Write({streams, kChannels, kRead, nullptr}, 0.0);
        const auto start = Clock::now();
        read = receive.Read({outputs, kChannels, kRead, nullptr}, false);
        const double fill = receive.GetFillLevel();
        const int32_t target = receive.GetBufferTarget();
        const Link::AudioReceiveState::CReadTimes& times = receive.GetLastReadTimes();
        const CReadTiming timing{times.readSeconds, times.earliestLateness, times.arrived, true};
        const bool changed = continuous ? estimator.Update(fill, read, target, kRead, kRate, ratio, timing)
                                        : today.Update(fill, read, target, kRead, kRate, ratio);
        if (changed)
            ratio = continuous ? estimator.GetAppliedRatio() : today.ratio;
        const auto end = Clock::now();
        benchmark::DoNotOptimize(ratio);
        return std::chrono::duration<double>(end - start).count();
    };
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while ((!read || (continuous ? estimator.GetAge() : today.age) < 12.0) && Clock::now() < deadline)
        (void)block();
    if (!read) {
        state.SkipWithError("the receive state never primed");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(block());
}
BENCHMARK(ReceiveRead256)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kNanosecond);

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

namespace {

// The link's own CPU against JackTrip's, in one run, for 2 and 16 channels at 48 kHz in blocks
// of 256: our send and receive filters over 127.0.0.1 at their defaults (Lossless, drift
// compensation on), paced in real time, measured as this process's CPU time; JackTrip (Debian's
// jacktrip, a peer-to-peer server and client on 127.0.0.1 over a private JACK dummy server) as
// the CPU time of its two processes, the JACK server left out as our host is. Ours carries noise
// at -20 dBFS (second argument 1) or silence (0), as JackTrip does here (its raw PCM costs the
// same whatever the signal). Counters: "link_cpu_%", "jacktrip_cpu_%", "ratio" (ours / theirs).
constexpr double kCpuSeconds = 10.0;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// utime + stime of a process, in seconds; -1 when it is gone.
double ChildCpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double LinkCpuPercent(int channels, bool noisy)
{
    constexpr int kRead = 256;
    CNetworkServerFilter receiver(channels, "Lumbra bench", false);
    CNetworkClientFilter sender(channels, false);
    CNetworkFilterDriver rx(receiver, channels, kRate, kRead);
    CNetworkFilterDriver tx(sender, channels, kRate, kRead);
    rx.Param(CNetworkServerFilter::kScope, 1);
    rx.Param(CNetworkServerFilter::kPort, 0);
    rx.Param(CNetworkServerFilter::kDriftComp, 1.0);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!receiver.IsServerActive() && Clock::now() < deadline) {
        rx.Process();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    tx.Param(CNetworkClientFilter::kScope, 1);
    tx.Param(CNetworkClientFilter::kPort, receiver.GetListeningPort());
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();
    std::mt19937 random(83);
    std::uniform_real_distribution<float> noise(noisy ? -0.1f : 0.0f, noisy ? 0.1f : 0.0f);
    const auto period = std::chrono::duration<double>(kRead / kRate);
    const auto run = [&](double seconds) {
        const auto start = Clock::now();
        for (long k = 0; k < long(seconds * kRate / kRead); ++k) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(k * period));
            for (auto& channel : tx.in)
                for (float& sample : channel)
                    sample = noise(random);
            tx.Process();
            rx.Process();
        }
    };
    run(2.0); // connected and primed
    const double cpu = ProcessCpuSeconds();
    const auto wall = Clock::now();
    run(kCpuSeconds);
    return 100.0 * (ProcessCpuSeconds() - cpu) / std::chrono::duration<double>(Clock::now() - wall).count();
}

using Vesk::Bench::CPeerProcess;

// -1 when JackTrip cannot be run here.
double JackTripCpuPercent(int channels)
{
    Vesk::TestSupport::Standalone::CJackServer jack;
    if (!jack.Start())
        return -1.0;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::string n = std::to_string(channels);
    // Peer to peer on one machine: each end binds its own UDP port and sends to the other's.
    CPeerProcess server({"jacktrip", "-s", "-n", n, "-B", "4547", "-P", "4548", "-J", "jtserver", "-D"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    CPeerProcess client({"jacktrip", "-c", "127.0.0.1", "-n", n, "-B", "4548", "-P", "4547", "-J", "jtclient", "-D"});
    std::this_thread::sleep_for(std::chrono::seconds(3)); // connected and streaming
    if (!server.IsRunning() || !client.IsRunning())
        return -1.0;
    const double before = ChildCpuSeconds(server.GetPid()) + ChildCpuSeconds(client.GetPid());
    const auto wall = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kCpuSeconds));
    if (!server.IsRunning() || !client.IsRunning())
        return -1.0;
    const double after = ChildCpuSeconds(server.GetPid()) + ChildCpuSeconds(client.GetPid());
    return 100.0 * (after - before) / std::chrono::duration<double>(Clock::now() - wall).count();
}

void LinkCPUAgainstJackTrip(benchmark::State& state)
{
    const int channels = int(state.range(0));
    for (auto _ : state) {
        const double ours = LinkCpuPercent(channels, state.range(1) != 0);
        const double theirs = JackTripCpuPercent(channels);
        state.counters["link_cpu_%"] = ours;
        if (theirs <= 0.0) {
            state.SkipWithError("JackTrip could not be run here (jacktrip and jackd on the path?)");
            return;
        }
        state.counters["jacktrip_cpu_%"] = theirs;
        state.counters["ratio"] = ours / theirs;
    }
}
BENCHMARK(LinkCPUAgainstJackTrip)
    ->Args({2, 1})
    ->Args({16, 1})
    ->Args({2, 0})
    ->Args({16, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
