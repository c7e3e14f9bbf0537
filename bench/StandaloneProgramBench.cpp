// The standalone program. Start-up: constructing the application and starting it (engine
// initialisation, the core of the mixer, the splash screen, the set-up file, the engine on the
// device-less driver, and the editor with the mixer's default skin in the main window on the
// offscreen back end where it comes before the engine) until the first block is processed, against constructing the same core and
// preparing and running one block of it in a plain program. Per block: the core's processing time in the engine's callback on
// JACK's dummy driver (a private server, 48 kHz, 256 frames) against the same on the driver "None". Manual time: the mean
// start-up, the median block. At rest: the plain core's silent block, one after another and after the sleep a period leaves
// the audio thread, against a chain of dependent loads over the same sleeps (what memory left cold costs on this machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "bench/StandaloneRunFolders.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CJackServer.h"

namespace {

using namespace Vesk;
using Clock = std::chrono::steady_clock;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;
using VeskExt::StandAlonePlugin::CPluginApplication;

constexpr int kBlock = 256;
constexpr double kRate = 48000.0;

// One set of run folders for every benchmark of the process, whatever their order: the product
// keeps the user folders it found first, so a fresh set per benchmark would put the skin's scan
// folder outside them and stop the program's start at an error box.
const Bench::CStandaloneRunFolders& RunFolders()
{
    static const Bench::CStandaloneRunFolders folders("StandaloneProgramBench");
    return folders;
}

// The moment the program's first block has been processed, seen from a thread of its own: the
// start goes on after it (the user interface loads after the engine starts when the splash
// screen shows).
class CFirstBlockWatch {
public:
    ~CFirstBlockWatch()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Main thread; the program outlives Wait.
    void Watch(CPluginApplication& program)
    {
        m_thread = std::thread([this, &program] {
            while (program.GetEngine().GetAudioCallback().GetProcessedFrames() == 0)
                std::this_thread::yield();
            m_processed = Clock::now();
        });
    }
    Clock::time_point Wait()
    {
        m_thread.join();
        return m_processed;
    }

private:
    std::thread m_thread;
    Clock::time_point m_processed;
};

void BM_ProgramStartToFirstBlock(benchmark::State& state)
{
    (void)RunFolders();
    GUI::Native::COffscreenBackend backend;
    GUI::Native::CBackendWindows windows(backend, GUI::Native::CNativeLoop::Main());
    // The first start pays for what a process sets up once (PortAudio, fonts, shared settings).
    {
        GUI::CApplication application(nullptr, nullptr);
        CPluginApplication warmUp;
        (void)warmUp.OnStart(application);
        application.RemoveQuitListeners();
        (void)warmUp.OnQuit();
    }
    for (auto _ : state) {
        GUI::CApplication application(nullptr, nullptr);
        CFirstBlockWatch watch;
        const auto start = Clock::now();
        auto program = std::make_unique<CPluginApplication>();
        watch.Watch(*program);
        (void)program->OnStart(application);
        state.SetIterationTime(std::chrono::duration<double>(watch.Wait() - start).count());
        if (!program->IsConfigured())
            state.SkipWithError("the set-up file was not read");
        application.RemoveQuitListeners();
        (void)program->OnQuit();
        program.reset();
    }
}

// Two silent inputs, two outputs and MIDI for the plain core's blocks, with the block record
// that points at them.
struct SPlainBlock {
    SPlainBlock()
    {
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.samplesCount = kBlock;
        data.midiInput = &midi.GetEvents();
        data.midiOutput = &midi;
        data.midiReturn = &midi;
    }
    SPlainBlock(const SPlainBlock&) = delete;
    SPlainBlock& operator=(const SPlainBlock&) = delete;

    std::vector<std::vector<float>> samples = std::vector<std::vector<float>>(4, std::vector<float>(kBlock, 0.0f));
    Audio::DSP::CAudioStream views[4] = {
        {samples[0].data(), kBlock}, {samples[1].data(), kBlock}, {samples[2].data(), kBlock}, {samples[3].data(), kBlock}};
    Audio::DSP::CAudioStreams inputs{&views[0], 2};
    Audio::DSP::CAudioStreams outputs{&views[2], 2};
    Audio::MIDI::CBufferMIDITarget midi{16};
    Audio::DSP::CProcessData data;
};

// The program's core, built, prepared for the plain block and started, as the program does.
std::unique_ptr<Audio::Plugin::CAudioPluginFromCore> MakeStartedCore(const Audio::Plugin::CPackageInfo& packageInfo)
{
    auto core = std::make_unique<Audio::Plugin::CAudioPluginFromCore>(
        new Audio::Plugin::CAudioPluginInternals(CPluginApplication::MakeDescription(packageInfo, nullptr), "App"));
    Audio::Plugin::IAudioProcessor* processor = core->GetProcessor();
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.ioConfigurationIndex = 0;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor->Prepare(setup, kRate);
    processor->Start();
    return core;
}

void BM_PlainCoreConstructPrepareAndFirstBlock(benchmark::State& state)
{
    (void)RunFolders();
    const Audio::Plugin::CPackageInfo packageInfo(ProductEntry::GetPackageInfo());
    SPlainBlock block;
    // As the program's: the first core pays for what a process sets up once.
    (void)std::make_unique<Audio::Plugin::CAudioPluginFromCore>(
        new Audio::Plugin::CAudioPluginInternals(CPluginApplication::MakeDescription(packageInfo, nullptr), "App"));
    for (auto _ : state) {
        const auto start = Clock::now();
        auto core = MakeStartedCore(packageInfo);
        core->GetProcessor()->Process(block.data);
        benchmark::DoNotOptimize(block.samples[2][0]);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        core->GetProcessor()->Stop();
        core.reset();
    }
}

// The core's processor with the time of every Process call added up.
class CTimedProcessor : public Audio::Plugin::IAudioProcessor {
public:
    explicit CTimedProcessor(Audio::Plugin::IAudioProcessor& inner) : m_inner(inner) {}
    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_inner.GetProcessInfo(); }
    const Audio::DSP::IIOConfiguration& GetIOConfiguration() const override { return m_inner.GetIOConfiguration(); }
    int32_t GetTailSize() const override { return m_inner.GetTailSize(); }
    int32_t GetLatency() const override { return m_inner.GetLatency(); }
    void Prepare(const Audio::Plugin::ProcessSetup& setup, double rate) override { m_inner.Prepare(setup, rate); }
    void Start() override { m_inner.Start(); }
    void Process(const Audio::DSP::CProcessData& data) noexcept override
    {
        const auto start = Clock::now();
        m_inner.Process(data);
        const int64_t block = blocks.load(std::memory_order_relaxed);
        if (block < kMaxBlocks)
            times[static_cast<size_t>(block)] =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        blocks.store(block + 1, std::memory_order_release);
    }
    // The median block time in seconds (the mean would follow the other programs of a shared
    // machine preempting the audio thread).
    double GetMedianSeconds()
    {
        const auto count = static_cast<size_t>(std::min<int64_t>(blocks.load(std::memory_order_acquire), kMaxBlocks));
        if (count == 0)
            return 0.0;
        std::vector<int64_t> sorted(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(count));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count / 2), sorted.end());
        return static_cast<double>(sorted[count / 2]) * 1e-9;
    }
    void Reset() override { m_inner.Reset(); }
    void Stop() override { m_inner.Stop(); }
    void SetBypass(bool bypass) override { m_inner.SetBypass(bypass); }
    bool IsBypassed() const override { return m_inner.IsBypassed(); }
    Core::IEventProvider* GetBypassEvents() override { return m_inner.GetBypassEvents(); }
    void SetParamValue(int32_t index, double value) override { m_inner.SetParamValue(index, value); }

    static constexpr int64_t kMaxBlocks = 8192;
    std::vector<int64_t> times = std::vector<int64_t>(kMaxBlocks, 0);
    std::atomic<int64_t> blocks{0};

private:
    Audio::Plugin::IAudioProcessor& m_inner;
};

// The program's core on the engine for a few seconds on the named driver; the median processing
// time per block is the iteration time.
void RunCoreOnDriver(benchmark::State& state, Audio::IO::IAudioSystem& system, const char* driver, const char* device)
{
    (void)RunFolders();
    TestMIDI::FakePortMidi portMidi;
    Audio::MIDIIO::CMIDISystem midiSystem(&portMidi);
    const Audio::Plugin::CPackageInfo packageInfo(ProductEntry::GetPackageInfo());
    for (auto _ : state) {
        CAudioMIDIEngine engine(&system, &midiSystem, nullptr);
        auto core = std::make_unique<Audio::Plugin::CAudioPluginFromCore>(
            new Audio::Plugin::CAudioPluginInternals(CPluginApplication::MakeDescription(packageInfo, &engine), "App"));
        CTimedProcessor timed(*core->GetProcessor());
        engine.Init();
        engine.SetProcessor(&timed);
        engine.SetSubSystemName(driver);
        engine.SetInputDeviceName(device);
        engine.SetOutputDeviceName(device);
        engine.SetSampleRate(kRate);
        (void)engine.SetBufferSize(kBlock);
        engine.OpenAudio(false);
        engine.Start();
        if (engine.GetSelectedSubSystem() == nullptr && std::string(driver) != "None")
            state.SkipWithError("the driver is not there");
        std::this_thread::sleep_for(std::chrono::seconds(4));
        engine.Stop();
        engine.CloseAudio();
        engine.SetProcessor(nullptr);
        const int64_t blocks = timed.blocks.load();
        state.counters["blocks"] = static_cast<double>(blocks);
        state.SetIterationTime(timed.GetMedianSeconds());
    }
}

bool JackListsADevice(Audio::IOPortAudioImpl::CAudioSystem& system)
{
    auto& subSystems = system.GetSubSystems();
    for (int i = 0; i < subSystems.GetCount(); ++i)
        if (std::string(subSystems.GetAt(i).GetName()).find("JACK") != std::string::npos &&
            subSystems.GetAt(i).GetDevices().GetCount() > 0)
            return true;
    return false;
}

// The JACK pair's private server, started with the program and up before any benchmark runs,
// whatever their order: PortAudio lists JACK's devices once, when the process first initialises
// it, and the program's engine keeps it initialised.
struct SJackServer {
    TestSupport::Standalone::CJackServer server;
    bool listed = false;

    // Waits (at most 20 s) until PortAudio lists the server's devices.
    void Start()
    {
        if (!server.Start())
            return;
        for (int attempt = 0; attempt < 100 && !listed; ++attempt) {
            Audio::IOPortAudioImpl::CAudioSystem system;
            listed = system.Initialize() && JackListsADevice(system);
            (void)system.Terminate();
            if (!listed)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
};

SJackServer& JackServer()
{
    static SJackServer jack;
    return jack;
}

void BM_CoreBlockOnJackDummy(benchmark::State& state)
{
    Audio::IOPortAudioImpl::CAudioSystem system;
    if (!JackServer().listed || !system.Initialize() || !JackListsADevice(system)) {
        state.SkipWithError("JACK lists no device");
        return;
    }
    RunCoreOnDriver(state, system, "JACK", "system");
    (void)system.Terminate();
}

void BM_CoreBlockOnDriverNone(benchmark::State& state)
{
    Audio::IOPortAudioImpl::CAudioSystem system;
    (void)system.Initialize();
    RunCoreOnDriver(state, system, "None", "Input");
    (void)system.Terminate();
}

// The thread's CPU time, in seconds.
double ThreadCpuSeconds()
{
    timespec now{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs work once per iteration, after a sleep of the benchmark's argument in microseconds (none
// for 0), as an audio thread runs a block after waiting for its period. The iteration time is the
// work's wall time; the counters give the thread's mean CPU time per run and the median wall time.
template <class Work>
void TimeAfterSleeps(benchmark::State& state, Work&& work)
{
    const auto sleep = std::chrono::microseconds(state.range(0));
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    double cpu = 0.0;
    for (auto _ : state) {
        if (sleep.count() > 0)
            std::this_thread::sleep_for(sleep);
        const double cpuStart = ThreadCpuSeconds();
        const auto start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        cpu += ThreadCpuSeconds() - cpuStart;
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (times.empty())
        return;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["cpu_us"] = cpu / static_cast<double>(times.size()) * 1e6;
}

// The program's core prepared as the program prepares it, with silent inputs: each iteration
// processes one block, the program's block at rest (the output refresh falls due every few).
void BM_PlainCoreSilentBlock(benchmark::State& state)
{
    (void)RunFolders();
    const Audio::Plugin::CPackageInfo packageInfo(ProductEntry::GetPackageInfo());
    SPlainBlock block;
    auto core = MakeStartedCore(packageInfo);
    Audio::Plugin::IAudioProcessor* processor = core->GetProcessor();
    // Past the first blocks' one-time work (the tails of the set-up, the first refreshes).
    for (int i = 0; i < 1000; ++i)
        processor->Process(block.data);
    TimeAfterSleeps(state, [&] {
        processor->Process(block.data);
        benchmark::DoNotOptimize(block.samples[2][0]);
    });
    processor->Stop();
}

// The reference: 64 KB of cache lines read as one chain of dependent loads in a random order, as
// a walk over objects reads them, which no prefetch can run ahead of.
void BM_MemoryWalkAfterSleep(benchmark::State& state)
{
    constexpr size_t kLines = 64 * 1024 / 64;
    constexpr size_t kStride = 64 / sizeof(size_t);
    std::vector<size_t> order(kLines);
    for (size_t i = 0; i < kLines; ++i)
        order[i] = i;
    std::mt19937 random(1);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<size_t> next(kLines * kStride, 0);
    for (size_t i = 0; i < kLines; ++i)
        next[order[i] * kStride] = order[(i + 1) % kLines] * kStride;
    size_t at = 0;
    TimeAfterSleeps(state, [&] {
        for (size_t i = 0; i < kLines; ++i)
            at = next[at];
        benchmark::DoNotOptimize(at);
    });
    state.counters["lines"] = static_cast<double>(kLines);
}

BENCHMARK(BM_CoreBlockOnJackDummy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(BM_CoreBlockOnDriverNone)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(BM_PlainCoreConstructPrepareAndFirstBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProgramStartToFirstBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// 5333 us: the 256-frame period at 48 kHz.
BENCHMARK(BM_PlainCoreSilentBlock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(5333)->Iterations(2000);
BENCHMARK(BM_MemoryWalkAfterSleep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(5333)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    JackServer().Start();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
