// The whole network mixer (eight strips active, seven busses, master; no effects, no network)
// per 64-sample block at 48 kHz, with "Multicore" off (one core) and on (the shared worker pool),
// reported as a share of the block period (the "share" counter: time per block / 1.33 ms). And eight sub-mixers of eight strips
// each side by side, run on the calling thread and on the worker pool: the speed-up is the ratio of the two times in the same
// run. The calling thread runs at realtime priority, as an audio thread does. A last reference runs each sub-mixer on a spinning
// thread of its own (what a fixed assignment of sub-mixers to processors reaches) with the pool's work around the runs (the
// caller's latency walk, each thread's own latency read, the caller's summing of the eight outputs) and the pool's priority; the
// caller and the eight threads each keep a processor of their own (two spinning realtime threads on one processor would leave one
// of them waiting until the scheduler moved it). The sub-mixer runs repeat and report medians: the machine may be shared.
// The three sub-mixer runs again with "Phases" in their names clock each sub-mixer's run, and the caller reads the eight clocks
// after each block (the speed-up is taken from the runs without clocks): "idle" is the share of the eight lanes' time spent not
// running a sub-mixer (waiting, spinning, dispatching, or done before the slowest), "critical" the share of the block the slowest
// sub-mixer took; the phases of a block (µs, means): "firstStart" and "lastStart", when the first and the last sub-mixer started
// after the block did, "tail", how long the block went on after the last sub-mixer ended, "slowest" the slowest sub-mixer's run,
// "mean" a run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/midi/CMIDIRouter.h"
#include "bench/MixerBenchSetup.h"
#include "bench/RealtimeScope.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CNetMixer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

using LumbraBench::AllowedProcessors;
using LumbraBench::PinTo;
using LumbraBench::UsePrivateDocuments;

constexpr int kBlock = 64;
constexpr double kRate = 48000.0;
constexpr double kBlockPeriod = kBlock / kRate;

int Find(const IFilter& filter, const char* name)
{
    const auto& params = filter.GetInputParamsInfo();
    for (int i = 0; i < params.GetCount(); ++i)
        if (std::string(name) == params.GetAt(i).GetName())
            return i;
    return -1;
}

void ReportShare(benchmark::State& state)
{
    state.counters["share"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlockPeriod,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WholeMixer(benchmark::State& state)
{
    UsePrivateDocuments();
    PluginsFilters::CNetMixer mixer(true, 16, 2);
    CProcessSetup setup = StripFilterTest::MakeSetup(kBlock);
    setup.reserveCount = 2;
    mixer.Setup(setup, kRate);
    CFilterProperties values;
    values.InitFromFilterDefaults(mixer);
    values.GetParamsValues().SetAt(Find(mixer, "Inputs"), 8.0);
    values.GetParamsValues().SetAt(Find(mixer, "Busses"), 8.0);
    values.GetParamsValues().SetAt(Find(mixer, "Multicore"), static_cast<double>(state.range(0)));
    mixer.SetInputProperties(values);
    StripFilterTest::Block block(16, 4, kBlock);
    block.FillSines();
    // An audio thread's priority, as for the sub-mixers below.
    const LumbraBench::CRealtimeScope realtime(0);
    for (auto _ : state) {
        mixer.Process(block.data);
        benchmark::DoNotOptimize(block.out[0].data());
    }
    ReportShare(state);
    state.counters["realtimeThread"] = realtime.IsRealtime() ? 1 : 0;
}

// A sub-mixer that clocks its own runs, so that a bench can tell the time its lanes spend working
// from the time they wait: each keeps its counters on a cache line of its own.
class alignas(64) CTimedSubMixer : public CLumbraSubMixer {
public:
    using CLumbraSubMixer::CLumbraSubMixer;

    void Process(const CProcessData& data) noexcept override
    {
        const CRunClock clock(*this);
        CLumbraSubMixer::Process(data);
    }
    bool ProcessIfNeeded(const CProcessData& data) noexcept override
    {
        const CRunClock clock(*this);
        return CLumbraSubMixer::ProcessIfNeeded(data);
    }

    // The last block's run: its length, start and end; and the length of all runs. Read by the
    // caller between blocks.
    [[nodiscard]] double GetLastRun() const { return m_lastRun; }
    [[nodiscard]] std::chrono::steady_clock::time_point GetLastStart() const { return m_lastStart; }
    [[nodiscard]] std::chrono::steady_clock::time_point GetLastEnd() const { return m_lastEnd; }
    [[nodiscard]] double GetAllRuns() const { return m_allRuns; }

private:
    // Times the outermost call only (ProcessIfNeeded may process through Process).
    class CRunClock {
    public:
        explicit CRunClock(CTimedSubMixer& mixer) : m_mixer(mixer), m_outer(!mixer.m_running)
        {
            if (m_outer) {
                m_mixer.m_running = true;
                m_mixer.m_lastStart = std::chrono::steady_clock::now();
            }
        }
        ~CRunClock()
        {
            if (!m_outer)
                return;
            m_mixer.m_lastEnd = std::chrono::steady_clock::now();
            const double run = std::chrono::duration<double>(m_mixer.m_lastEnd - m_mixer.m_lastStart).count();
            m_mixer.m_lastRun = run;
            m_mixer.m_allRuns += run;
            m_mixer.m_running = false;
        }
        CRunClock(const CRunClock&) = delete;
        CRunClock& operator=(const CRunClock&) = delete;

    private:
        CTimedSubMixer& m_mixer;
        const bool m_outer;
    };

    alignas(64) bool m_running = false;
    std::chrono::steady_clock::time_point m_lastStart{};
    std::chrono::steady_clock::time_point m_lastEnd{};
    double m_lastRun = 0.0;
    double m_allRuns = 0.0;
};

// The sub-mixer runs that give the speed-up measure the sub-mixers as the mixer runs them: no clock
// around a run, and nothing of a lane read between blocks but what the mixer reads itself.
struct SUntimedLanes {
    using Mixer = CLumbraSubMixer;

    void BlockStarts() {}
    void BlockEnded(const std::vector<Mixer*>& /*mixers*/) {}
    void Report(benchmark::State& /*state*/, const std::vector<Mixer*>& /*mixers*/) const {}
};

// What the eight sub-mixers' lanes did in a timed stretch of blocks. The clocks add to every run,
// and reading them after each block pulls a line from each lane's processor that the lane's next
// block pulls back: the runs that report these counters are timed apart from the speed-up's.
class CLaneTally {
public:
    using Clock = std::chrono::steady_clock;
    using Mixer = CTimedSubMixer;

    void BlockStarts() { m_blockStart = Clock::now(); }
    // After each block: the longest run of the block, and the block's phases (when the first and
    // the last sub-mixer started, and how long the block went on after the last sub-mixer ended).
    void BlockEnded(const std::vector<Mixer*>& mixers)
    {
        const Clock::time_point blockEnd = Clock::now();
        const Clock::time_point blockStart = m_blockStart;
        double longest = 0.0;
        Clock::time_point firstStart = Clock::time_point::max();
        Clock::time_point lastStart = Clock::time_point::min();
        Clock::time_point lastEnd = Clock::time_point::min();
        std::array<double, kMaxLanes> runs{};
        const size_t lanes = std::min(mixers.size(), runs.size());
        for (size_t i = 0; i < mixers.size(); ++i) {
            const Mixer* mixer = mixers[i];
            longest = std::max(longest, mixer->GetLastRun());
            firstStart = std::min(firstStart, mixer->GetLastStart());
            lastStart = std::max(lastStart, mixer->GetLastStart());
            lastEnd = std::max(lastEnd, mixer->GetLastEnd());
            if (i < lanes)
                runs[i] = mixer->GetLastRun();
        }
        m_longest += longest;
        m_firstStart += Seconds(firstStart - blockStart);
        m_lastStart += Seconds(lastStart - blockStart);
        m_tail += Seconds(blockEnd - lastEnd);
        CountSlowLane(runs.data(), lanes, longest);
        m_blockLengths.Add(1e6 * Seconds(blockEnd - blockStart));
        ++m_blocks;
    }
    // "idle": the share of the eight lanes' time spent not running a sub-mixer (waiting for the
    // block, spinning, dispatching, or done before the slowest); "critical": the share of the
    // block the slowest sub-mixer of each block took. Both of the whole time the blocks took.
    // "firstStart", "lastStart", "tail" (µs, means per block): the phases BlockEnded measures;
    // "slowest" and "mean" (µs): the slowest sub-mixer's run per block and a sub-mixer's run;
    // "slowLaneBlocks": the share of blocks in which the slowest sub-mixer took at least
    // kSlowLane times the block's median run (a lane slowed while it ran, on a shared host by
    // other work on its physical core); "medianBlock" and "p90Block" (µs): the block lengths the
    // clocks saw, in steps of CBlockLengths::kStep.
    void Report(benchmark::State& state, const std::vector<Mixer*>& mixers) const
    {
        const double elapsed = Seconds(Clock::now() - m_started);
        if (elapsed <= 0.0 || mixers.empty() || m_blocks == 0)
            return;
        double work = 0.0;
        for (const Mixer* mixer : mixers)
            work += mixer->GetAllRuns();
        const double blocks = static_cast<double>(m_blocks);
        state.counters["idle"] = 1.0 - work / (static_cast<double>(mixers.size()) * elapsed);
        state.counters["critical"] = m_longest / elapsed;
        state.counters["firstStart"] = 1e6 * m_firstStart / blocks;
        state.counters["lastStart"] = 1e6 * m_lastStart / blocks;
        state.counters["tail"] = 1e6 * m_tail / blocks;
        state.counters["slowest"] = 1e6 * m_longest / blocks;
        state.counters["mean"] = 1e6 * work / (blocks * static_cast<double>(mixers.size()));
        state.counters["slowLaneBlocks"] = static_cast<double>(m_slowLaneBlocks) / blocks;
        state.counters["medianBlock"] = m_blockLengths.Quantile(0.5);
        state.counters["p90Block"] = m_blockLengths.Quantile(0.9);
    }

private:
    static constexpr size_t kMaxLanes = 16;
    static constexpr double kSlowLane = 1.5;

    // Block lengths in fixed steps, so that a stretch of any length is counted without allocating.
    class CBlockLengths {
    public:
        static constexpr double kStep = 0.05; // µs

        void Add(double microseconds)
        {
            const double step = std::max(microseconds, 0.0) / kStep;
            ++m_counts[std::min(static_cast<size_t>(step), m_counts.size() - 1)];
            ++m_total;
        }
        // The upper edge of the step that holds the given share of the blocks (the last step holds
        // every longer block).
        [[nodiscard]] double Quantile(double share) const
        {
            const auto wanted = static_cast<int64_t>(std::ceil(share * static_cast<double>(m_total)));
            int64_t seen = 0;
            for (size_t i = 0; i < m_counts.size(); ++i) {
                seen += m_counts[i];
                if (seen >= wanted)
                    return static_cast<double>(i + 1) * kStep;
            }
            return static_cast<double>(m_counts.size()) * kStep;
        }

    private:
        std::array<int64_t, 2000> m_counts{};
        int64_t m_total = 0;
    };

    static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    void CountSlowLane(double* runs, size_t lanes, double longest)
    {
        if (lanes == 0)
            return;
        std::nth_element(runs, runs + lanes / 2, runs + lanes);
        if (longest >= kSlowLane * runs[lanes / 2])
            ++m_slowLaneBlocks;
    }

    const Clock::time_point m_started = Clock::now();
    Clock::time_point m_blockStart{};
    double m_longest = 0.0;
    double m_firstStart = 0.0;
    double m_lastStart = 0.0;
    double m_tail = 0.0;
    int64_t m_slowLaneBlocks = 0;
    CBlockLengths m_blockLengths;
    int64_t m_blocks = 0;
};
// One channel of a peak meter's ballistics, as the mixer's meters follow them sample by sample.
struct CMeterFloor {
    double peak = 0.0;
    double maximum = 0.0;
    double hold = 0.0;
    int peakCounter = 0;
    int holdCounter = 0;
    bool clip = false;

    void Take(float sample, const double (&coefficients)[4], int holdLength, int meterHoldLength)
    {
        const float magnitude = std::fabs(sample);
        const double x = static_cast<double>(magnitude);
        if (x > peak) {
            peakCounter = 0;
            peak = (peak - x) * coefficients[0] + x;
        } else if (peakCounter < holdLength) {
            ++peakCounter;
        } else {
            peak = (peak - x) * coefficients[1] + x;
        }
        clip = clip || magnitude > 1.0f;
        peak = std::fabs(peak) < 1e-30 ? 0.0 : peak;
        maximum = std::max(maximum, peak);
        if (peak > hold) {
            holdCounter = 0;
            hold = (hold - peak) * coefficients[2] + peak;
        } else if (holdCounter < meterHoldLength) {
            ++holdCounter;
        } else {
            hold = (hold - peak) * coefficients[3] + peak;
        }
        hold = std::fabs(hold) < 1e-30 ? 0.0 : hold;
    }
};

// The floor of WholeMixer/0: the arithmetic its filters do on a tone at the default settings,
// fused by hand into one pass over the block with gains known only at run time. Each of the eight
// strips takes its input pair through trim, pan, fader and mute, follows its meter's peak and
// writes its send delay's ring; each of the eight busses adds the eight strips' sends and runs
// trim, pan, fader, mute and meter; the strips and busses add into the master, which runs the
// stereo spread, fader, mute, limiter and meter. The meters follow the meter's own ballistics. WholeMixer/0 over this is what the
// mixer costs beyond its sound: the walk, the maps, the property transfers, the meters' hand-over.
void WholeMixerFusedFloor(benchmark::State& state)
{
    constexpr int kStrips = 8;
    constexpr int kBusses = 8;
    constexpr int kRing = 1024;
    StripFilterTest::Block block(16, 4, kBlock);
    block.FillSines();
    // Gains the compiler cannot fold: trim, pan left and right, fader, mute, one send per bus.
    float strip[kStrips][5];
    float send[kBusses][kStrips];
    float bus[kBusses][5];
    float master[6];
    for (auto& g : strip)
        for (float& v : g)
            v = 0.9f;
    for (auto& g : send)
        for (float& v : g)
            v = 0.5f;
    for (auto& g : bus)
        for (float& v : g)
            v = 0.8f;
    for (float& v : master)
        v = 0.7f;
    std::vector<float> rings(static_cast<size_t>(kStrips * 2 * kRing));
    CMeterFloor stripMeters[kStrips][2];
    CMeterFloor busMeters[kBusses][2];
    CMeterFloor masterMeters[2];
    const double coefficients[4] = {0.1, 0.999, 0.2, 0.9995};
    int holdLength = 2400;
    int meterHoldLength = 48000;
    benchmark::DoNotOptimize(holdLength);
    benchmark::DoNotOptimize(meterHoldLength);
    float limiterGain = 1.0f;
    int ringWrite = 0;
    const LumbraBench::CRealtimeScope realtime(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(strip);
        benchmark::DoNotOptimize(send);
        benchmark::DoNotOptimize(bus);
        benchmark::DoNotOptimize(master);
        float* outLeft = block.out[0].data();
        float* outRight = block.out[1].data();
        for (int k = 0; k < kBlock; ++k) {
            float stripLeft[kStrips];
            float stripRight[kStrips];
            float mixLeft = 0.0f;
            float mixRight = 0.0f;
            const int at = (ringWrite + k) % kRing;
            for (int s = 0; s < kStrips; ++s) {
                const float* g = strip[s];
                const float level = g[0] * g[3] * g[4];
                const float left = block.in[static_cast<size_t>(2 * s)][static_cast<size_t>(k)] * level * g[1];
                const float right = block.in[static_cast<size_t>(2 * s + 1)][static_cast<size_t>(k)] * level * g[2];
                stripMeters[s][0].Take(left, coefficients, holdLength, meterHoldLength);
                stripMeters[s][1].Take(right, coefficients, holdLength, meterHoldLength);
                rings[static_cast<size_t>((2 * s) * kRing + at)] = left;
                rings[static_cast<size_t>((2 * s + 1) * kRing + at)] = right;
                stripLeft[s] = left;
                stripRight[s] = right;
                mixLeft += left;
                mixRight += right;
            }
            for (int b = 0; b < kBusses; ++b) {
                float left = 0.0f;
                float right = 0.0f;
                for (int s = 0; s < kStrips; ++s) {
                    left += stripLeft[s] * send[b][s];
                    right += stripRight[s] * send[b][s];
                }
                const float* g = bus[b];
                const float level = g[0] * g[3] * g[4];
                left *= level * g[1];
                right *= level * g[2];
                busMeters[b][0].Take(left, coefficients, holdLength, meterHoldLength);
                busMeters[b][1].Take(right, coefficients, holdLength, meterHoldLength);
                mixLeft += left;
                mixRight += right;
            }
            // Spread (a 2 x 2 matrix), fader and mute, then a limiter that only ever lowers its gain
            // toward the ceiling and lets it recover.
            const float mid = (mixLeft + mixRight) * master[0];
            const float side = (mixLeft - mixRight) * master[1];
            const float level = master[2] * master[3];
            float left = (mid + side) * level;
            float right = (mid - side) * level;
            const float peak = std::max(std::fabs(left), std::fabs(right));
            const float wanted = peak * limiterGain > master[4] ? master[4] / peak : 1.0f;
            limiterGain = wanted < limiterGain ? wanted : limiterGain + (1.0f - limiterGain) * master[5] * 0.001f;
            left *= limiterGain;
            right *= limiterGain;
            masterMeters[0].Take(left, coefficients, holdLength, meterHoldLength);
            masterMeters[1].Take(right, coefficients, holdLength, meterHoldLength);
            outLeft[k] = left;
            outRight[k] = right;
        }
        ringWrite = (ringWrite + kBlock) % kRing;
        benchmark::DoNotOptimize(outLeft);
        benchmark::DoNotOptimize(stripMeters);
        benchmark::DoNotOptimize(busMeters);
        benchmark::DoNotOptimize(masterMeters);
        benchmark::ClobberMemory();
    }
    ReportShare(state);
    state.counters["realtimeThread"] = realtime.IsRealtime() ? 1 : 0;
}

// A sub-mixer's block as a host hands one over: sixteen inputs (the test sines,
// StripFilterTest::SineSample) and two outputs, the samples of each channel and each side's
// views on cache lines of their own. StripFilterTest::Block allocates its views right after its
// output samples, so that the last output's last samples and the first input's view can share a
// line: the thread that writes the outputs at a block's end then takes from every sub-mixer's
// processor a line it reads at its next block's start. A host's buffers and the views a plug-in
// wraps them in share no line that way.
class CHostBlock {
public:
    static constexpr int kInputs = 16;
    static constexpr int kOutputs = 2;

    CHostBlock()
    {
        for (int c = 0; c < kInputs; ++c) {
            for (int k = 0; k < kBlock; ++k)
                m_in.samples[c][k] = StripFilterTest::SineSample(static_cast<size_t>(c), static_cast<size_t>(k));
            m_in.views[c].SetSamples(m_in.samples[c], kBlock);
        }
        for (int c = 0; c < kOutputs; ++c)
            m_out.views[c].SetSamples(m_out.samples[c], kBlock);
        data.inputs = &m_inputs;
        data.outputs = &m_outputs;
        data.samplesCount = kBlock;
    }
    CHostBlock(const CHostBlock&) = delete;
    CHostBlock& operator=(const CHostBlock&) = delete;

    [[nodiscard]] const float* Output(int c) const { return m_out.samples[c]; }

    CProcessData data;

private:
    template <int N>
    struct alignas(64) SChannels {
        alignas(64) float samples[N][kBlock] = {};
        alignas(64) CAudioStream views[N];
    };
    SChannels<kInputs> m_in;
    SChannels<kOutputs> m_out;
    CAudioStreams m_inputs{m_in.views, kInputs};
    CAudioStreams m_outputs{m_out.views, kOutputs};
};

// Eight sub-mixers with all their strips active, side by side.
template <class TLanes>
void SubMixers(benchmark::State& state, bool multiCore)
{
    using Mixer = typename TLanes::Mixer;
    UsePrivateDocuments();
    Vesk::Audio::MIDI::CMIDIRouter router(18, true);
    CMultiCoreFilterParallelizer group(8, Vesk::System::CWorkerThreadsPool::GetSharedPool());
    std::vector<Mixer*> mixers;
    for (int i = 0; i < 8; ++i) {
        auto* mixer = new Mixer(&router, 2, 73 + 32 * i, BusName(i + 1).c_str());
        mixer->multiCore = false;
        mixers.push_back(mixer);
        group.AddFilter(mixer, true);
    }
    group.multiCore = multiCore;
    CProcessSetup setup = StripFilterTest::MakeSetup(kBlock);
    setup.reserveCount = 2;
    group.Setup(setup, kRate);
    CFilterProperties values;
    values.InitFromFilterDefaults(group);
    group.SetInputProperties(values);
    for (auto* mixer : mixers)
        mixer->SetActiveCount(8);
    auto block = std::make_unique<CHostBlock>();
    // The calling thread runs as an audio thread does, at the workers' realtime priority (a
    // worker woken on the caller's processor would otherwise preempt it).
    const LumbraBench::CRealtimeScope realtime(0);
    TLanes lanes;
    for (auto _ : state) {
        lanes.BlockStarts();
        group.Process(block->data);
        benchmark::DoNotOptimize(block->Output(0));
        lanes.BlockEnded(mixers);
    }
    lanes.Report(state, mixers);
    ReportShare(state);
    state.counters["realtimeThread"] = realtime.IsRealtime() ? 1 : 0;
    state.counters["workers"] = Vesk::System::CWorkerThreadsPool::GetSharedPool()->GetMaxThreads();
}

// Reference for the pool: the same eight sub-mixers, each on a thread of its own that spins for
// the next block, so every sub-mixer stays on one processor with its data (no task dispatch). The
// threads run at the pool workers' priority and do the pool's work around each run: the caller
// walks the sub-mixers' latencies before it starts the block, each thread reads its sub-mixer's
// latency again (the alignment), and the caller sums the eight outputs afterwards.
template <class TLanes>
void SubMixersOnDedicatedThreads(benchmark::State& state)
{
    using Mixer = typename TLanes::Mixer;
    UsePrivateDocuments();
    Vesk::Audio::MIDI::CMIDIRouter router(18, true);
    CProcessSetup setup = StripFilterTest::MakeSetup(kBlock);
    setup.reserveCount = 2;
    std::vector<std::unique_ptr<Mixer>> mixers;
    std::vector<Mixer*> lanesMixers;
    std::vector<std::unique_ptr<CHostBlock>> blocks;
    for (int i = 0; i < 8; ++i) {
        mixers.push_back(std::make_unique<Mixer>(&router, 2, 73 + 32 * i, BusName(i + 1).c_str()));
        mixers.back()->multiCore = false;
        mixers.back()->Setup(setup, kRate);
        CFilterProperties values;
        values.InitFromFilterDefaults(*mixers.back());
        mixers.back()->SetInputProperties(values);
        mixers.back()->SetActiveCount(8);
        lanesMixers.push_back(mixers.back().get());
        blocks.push_back(std::make_unique<CHostBlock>());
    }
    std::atomic<int> generation{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::atomic<int> realtimeThreads{0};
    std::atomic<int> latencies{0};
    // The caller on the first processor, thread i on processor i + 1, when there are nine.
    const std::vector<int> processors = AllowedProcessors();
    const bool pin = processors.size() >= 9;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            if (pin)
                PinTo(processors, static_cast<size_t>(i) + 1);
            const LumbraBench::CRealtimeScope realtime(0);
            realtimeThreads.fetch_add(realtime.IsRealtime() ? 1 : 0);
            int seen = 0;
            while (!stop.load(std::memory_order_acquire)) {
                const int now = generation.load(std::memory_order_acquire);
                if (now == seen)
                    continue;
                seen = now;
                latencies.fetch_add(mixers[static_cast<size_t>(i)]->GetLatency(), std::memory_order_relaxed);
                mixers[static_cast<size_t>(i)]->Process(blocks[static_cast<size_t>(i)]->data);
                done.fetch_add(1, std::memory_order_acq_rel);
            }
        });
    }
    std::vector<std::vector<float>> sum(2, std::vector<float>(kBlock));
    cpu_set_t callerProcessors;
    const bool callerPinned = pin && pthread_getaffinity_np(pthread_self(), sizeof(callerProcessors), &callerProcessors) == 0;
    if (callerPinned)
        PinTo(processors, 0);
    const LumbraBench::CRealtimeScope realtime(0);
    TLanes lanes;
    for (auto _ : state) {
        lanes.BlockStarts();
        int target = 0;
        for (const auto& mixer : mixers)
            target = std::max(target, mixer->GetLatency());
        benchmark::DoNotOptimize(target);
        done.store(0, std::memory_order_relaxed);
        generation.fetch_add(1, std::memory_order_acq_rel);
        while (done.load(std::memory_order_acquire) < 8) {
        }
        for (size_t c = 0; c < sum.size(); ++c) {
            const float* first = blocks[0]->Output(static_cast<int>(c));
            std::copy(first, first + kBlock, sum[c].begin());
            for (size_t m = 1; m < blocks.size(); ++m)
                for (size_t k = 0; k < sum[c].size(); ++k)
                    sum[c][k] += blocks[m]->Output(static_cast<int>(c))[k];
        }
        benchmark::DoNotOptimize(sum[0].data());
        lanes.BlockEnded(lanesMixers);
    }
    lanes.Report(state, lanesMixers);
    stop.store(true, std::memory_order_release);
    for (std::thread& thread : threads)
        thread.join();
    if (callerPinned)
        pthread_setaffinity_np(pthread_self(), sizeof(callerProcessors), &callerProcessors);
    ReportShare(state);
    state.counters["realtimeThread"] = realtime.IsRealtime() ? 1 : 0;
    state.counters["realtimeWorkers"] = realtimeThreads.load();
}

// The speed-up's runs: the pool's (SubMixersMultiCore) over the calling thread's (SubMixersOneCore)
// in the same run of the bench, beside the dedicated threads'.
void SubMixersOneCore(benchmark::State& state)
{
    SubMixers<SUntimedLanes>(state, false);
}

void SubMixersMultiCore(benchmark::State& state)
{
    SubMixers<SUntimedLanes>(state, true);
}

void SubMixersDedicatedThreadsReference(benchmark::State& state)
{
    SubMixersOnDedicatedThreads<SUntimedLanes>(state);
}

// The same three with their lanes clocked: the idle share and the phases of a block.
void SubMixersOneCorePhases(benchmark::State& state)
{
    SubMixers<CLaneTally>(state, false);
}

void SubMixersMultiCorePhases(benchmark::State& state)
{
    SubMixers<CLaneTally>(state, true);
}

void SubMixersDedicatedThreadsReferencePhases(benchmark::State& state)
{
    SubMixersOnDedicatedThreads<CLaneTally>(state);
}

// The sub-mixer runs repeat and report their medians: the machine may be shared.
void SubMixerRuns(benchmark::internal::Benchmark* runs)
{
    runs->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

// Argument: "Multicore" off (0) and on (1).
BENCHMARK(WholeMixer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WholeMixerFusedFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SubMixersOneCore)->Apply(SubMixerRuns);
BENCHMARK(SubMixersMultiCore)->Apply(SubMixerRuns);
BENCHMARK(SubMixersDedicatedThreadsReference)->Apply(SubMixerRuns);
BENCHMARK(SubMixersOneCorePhases)->Apply(SubMixerRuns);
BENCHMARK(SubMixersMultiCorePhases)->Apply(SubMixerRuns);
BENCHMARK(SubMixersDedicatedThreadsReferencePhases)->Apply(SubMixerRuns);
