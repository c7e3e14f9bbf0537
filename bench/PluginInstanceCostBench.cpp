// What an instance costs its host: LumbraVST3 against ZamComp (Debian's zam-plugins), and
// LumbraVST against LSP's stereo compressor (lsp-plugins-vst), in the same program and run; the
// VST3 modules through one small host of plain VST3 calls (component, controller, connection,
// set-up, activation and a few silent blocks; no editor), the VST 2 modules through their entry
// and dispatcher in the same steps.
//
// - BM_InstanceCost: the resident memory and the threads that the first instance adds (at its
//   creation and at its activation), the mean that each of the 2nd to 8th instances adds, and
//   the mean that each instance adds when the host then saves every instance's state
//   (saved_MB_each).
// - BM_FirstInstance: loading the module, creating and initialising the first instance
//   (counter create_ms) and setting it up and activating it (prepare_ms); the time is the sum.
//   The host's own bus buffers and parameter and event lists are made between the two clocks,
//   once per instance, and the silent blocks reuse them.
// - BM_NextInstance: creating and activating one more instance beside a first one.
// - BM_IdleInstances: four activated instances that the host then leaves alone: the share of one
//   core the process spends over two seconds (idle_core_percent) and its context switches.
// Every run is a child process of its own (forked before any module is loaded), so that each
// "first" is the first of its process and no measurement sees another's threads or memory.
// With LUMBRA_REFERENCE_VST3 naming another build's LumbraVST3.vst3 bundle (a build from before
// a change, say), that bundle is measured the same way in the same run, as "ReferenceVST3"; so is
// another build's LumbraVST.so named by LUMBRA_REFERENCE_VST2, as "ReferenceVST".
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/pluginhost/vst2/VSTModule.h"
#include "audio/pluginhost/vst3/CVST3HostApplication.h"
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/CVST3Module.h"
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"
#include "platform/vst2/Vst2Interface.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processing.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Clock = std::chrono::steady_clock;

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;
constexpr int kInstances = 8;
constexpr int kSilentBlocks = 8;
constexpr int kIdleInstances = 4;
constexpr std::chrono::seconds kIdleSpan{2};

enum class EFormat { VST3, VST2 };

struct SPlugin {
    const char* label;
    std::string bundle;
    EFormat format;
};

const std::array<SPlugin, 4> kPlugins = {
    SPlugin{"LumbraVST3", std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3", EFormat::VST3},
    SPlugin{"ZamComp", "/usr/lib/vst3/ZamComp.vst3", EFormat::VST3},
    SPlugin{"LumbraVST", std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so", EFormat::VST2},
    SPlugin{"LSPCompressorStereo", "/usr/lib/vst/lsp-plugins/compressor-stereo.so", EFormat::VST2},
};

double Milliseconds(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Resident memory in MB and the number of threads of this process.
double ResidentMB()
{
    long pages = 0, resident = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Threads()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(folder))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(folder);
    }
    return count;
}

// One instance as the host holds it, of either format.
class IInstance {
public:
    virtual ~IInstance() = default;
    virtual bool IsMade() const = 0;
    // What the host itself needs to run blocks, made once (not a cost of the plug-in: the timed
    // runs make it before their clock starts). Activate makes it when it is not there yet.
    virtual void MakeHostBuffers() = 0;
    // Set-up, activation and a few silent blocks on the main buses.
    virtual bool Activate() = 0;
    // The state a host saves with its session (the processor's and the controller's); false
    // when the plug-in gave none.
    virtual bool SaveState() = 0;
};

// A loaded module and the instances of its first audio class.
class IModule {
public:
    virtual ~IModule() = default;
    virtual bool IsLoaded() const = 0;
    virtual std::unique_ptr<IInstance> Make() = 0;
};

// One VST3 instance as a host holds it: the component, its processor, its controller (the one the
// component names, or the component itself) and their connection.
class CInstance final : public IInstance {
public:
    CInstance(IPluginFactory& factory, const TUID classId, FUnknown* host)
    {
        void* object = nullptr;
        if (factory.createInstance(classId, IComponent::iid.bytes, &object) != kResultOk || object == nullptr)
            return;
        m_component = static_cast<IComponent*>(object);
        (void)m_component->initialize(host);
        object = nullptr;
        if (m_component->queryInterface(IAudioProcessor::iid.bytes, &object) == kResultOk)
            m_processor = static_cast<IAudioProcessor*>(object);
        MakeController(factory, host);
    }

    ~CInstance() override
    {
        if (m_active) {
            (void)m_processor->setProcessing(false);
            (void)m_component->setActive(false);
        }
        if (m_componentPoint && m_controllerPoint) {
            (void)m_componentPoint->disconnect(m_controllerPoint);
            (void)m_controllerPoint->disconnect(m_componentPoint);
        }
        Release(m_componentPoint);
        Release(m_controllerPoint);
        if (m_controller && m_ownController)
            (void)m_controller->terminate();
        Release(m_controller);
        Release(m_processor);
        if (m_component)
            (void)m_component->terminate();
        Release(m_component);
    }
    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;

    bool IsMade() const override { return m_component != nullptr && m_processor != nullptr && m_controller != nullptr; }

    // Buffers for every audio bus and the parameter and event lists.
    void MakeHostBuffers() override
    {
        if (m_host)
            return;
        m_host = std::make_unique<SHostBuffers>();
        m_host->inputs.samples.reserve(64);
        m_host->outputs.samples.reserve(64);
        FillBuses(kInput, m_host->inputs);
        FillBuses(kOutput, m_host->outputs);
    }

    bool Activate() override
    {
        MakeHostBuffers();
        ProcessSetup setup{kRealtime, kSample32, kBlock, kRate};
        if (m_processor->setupProcessing(setup) != kResultOk)
            return false;
        for (int32 direction : {kInput, kOutput}) {
            if (m_component->getBusCount(kAudio, direction) > 0)
                (void)m_component->activateBus(kAudio, direction, 0, true);
        }
        if (m_component->setActive(true) != kResultOk)
            return false;
        (void)m_processor->setProcessing(true);
        m_active = true;
        for (int b = 0; b < kSilentBlocks; ++b)
            ProcessSilence();
        return true;
    }

    bool SaveState() override
    {
        auto* component = new Vesk::Audio::VST3Host::CVST3MemoryStream();
        auto* controller = new Vesk::Audio::VST3Host::CVST3MemoryStream();
        const bool saved = m_component->getState(component) == kResultOk;
        (void)m_controller->getState(controller);
        component->release();
        controller->release();
        return saved;
    }

private:
    template <class T>
    static void Release(T*& face)
    {
        if (face)
            face->release();
        face = nullptr;
    }

    void MakeController(IPluginFactory& factory, FUnknown* host)
    {
        void* object = nullptr;
        TUID controllerId{};
        if (m_component->getControllerClassId(controllerId) == kResultOk &&
            factory.createInstance(controllerId, IEditController::iid.bytes, &object) == kResultOk && object != nullptr) {
            m_controller = static_cast<IEditController*>(object);
            m_ownController = true;
            (void)m_controller->initialize(host);
        } else if (m_component->queryInterface(IEditController::iid.bytes, &object) == kResultOk) {
            m_controller = static_cast<IEditController*>(object);
            return;
        } else {
            return;
        }
        object = nullptr;
        if (m_component->queryInterface(IConnectionPoint::iid.bytes, &object) == kResultOk)
            m_componentPoint = static_cast<IConnectionPoint*>(object);
        object = nullptr;
        if (m_controller->queryInterface(IConnectionPoint::iid.bytes, &object) == kResultOk)
            m_controllerPoint = static_cast<IConnectionPoint*>(object);
        if (m_componentPoint && m_controllerPoint) {
            (void)m_componentPoint->connect(m_controllerPoint);
            (void)m_controllerPoint->connect(m_componentPoint);
        }
    }

    // Buffers for every audio bus at the channel count it reports.
    struct SBuses {
        std::vector<std::vector<float>> samples;
        std::vector<std::vector<float*>> pointers;
        std::vector<AudioBusBuffers> buses;
    };

    void FillBuses(int32 direction, SBuses& side)
    {
        const int32 count = m_component->getBusCount(kAudio, direction);
        side.pointers.resize(static_cast<size_t>(count));
        for (int32 i = 0; i < count; ++i) {
            BusInfo info{};
            (void)m_component->getBusInfo(kAudio, direction, i, info);
            for (int32 c = 0; c < info.channelCount; ++c) {
                side.samples.emplace_back(static_cast<size_t>(kBlock), 0.0f);
                side.pointers[static_cast<size_t>(i)].push_back(side.samples.back().data());
            }
        }
        for (auto& channels : side.pointers) {
            AudioBusBuffers bus{};
            bus.numChannels = static_cast<int32>(channels.size());
            bus.channelBuffers32 = channels.data();
            side.buses.push_back(bus);
        }
    }

    struct SHostBuffers {
        SBuses inputs, outputs;
        Vesk::Audio::VST3Host::CVST3ParameterChanges changesIn{64}, changesOut{64};
        Vesk::Audio::VST3Host::CVST3EventList eventsIn{64}, eventsOut{64};
    };

    void ProcessSilence()
    {
        SHostBuffers& host = *m_host;
        host.changesIn.Clear();
        host.changesOut.Clear();
        host.eventsIn.Clear();
        host.eventsOut.Clear();
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = kBlock;
        data.numInputs = static_cast<int32>(host.inputs.buses.size());
        data.numOutputs = static_cast<int32>(host.outputs.buses.size());
        data.inputs = host.inputs.buses.data();
        data.outputs = host.outputs.buses.data();
        data.inputParameterChanges = &host.changesIn;
        data.outputParameterChanges = &host.changesOut;
        data.inputEvents = &host.eventsIn;
        data.outputEvents = &host.eventsOut;
        (void)m_processor->process(data);
    }

    IComponent* m_component = nullptr;
    IAudioProcessor* m_processor = nullptr;
    IEditController* m_controller = nullptr;
    bool m_ownController = false;
    IConnectionPoint* m_componentPoint = nullptr;
    IConnectionPoint* m_controllerPoint = nullptr;
    bool m_active = false;
    std::unique_ptr<SHostBuffers> m_host;
};

// A loaded VST3 module, its first audio class and the host context its instances get.
class CLoadedModule final : public IModule {
public:
    explicit CLoadedModule(const std::string& bundle) : m_host(new Vesk::Audio::VST3Host::CVST3HostApplication)
    {
        if (!m_module.Load(bundle.c_str()))
            return;
        IPluginFactory* factory = m_module.GetFactory();
        for (int32 i = 0; i < factory->countClasses(); ++i) {
            PClassInfo info{};
            if (factory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0) {
                std::memcpy(m_classId, info.cid, sizeof(TUID));
                m_found = true;
                return;
            }
        }
    }
    ~CLoadedModule() override { m_host->release(); }
    CLoadedModule(const CLoadedModule&) = delete;
    CLoadedModule& operator=(const CLoadedModule&) = delete;

    bool IsLoaded() const override { return m_found; }
    std::unique_ptr<IInstance> Make() override { return std::make_unique<CInstance>(*m_module.GetFactory(), m_classId, m_host); }

private:
    Vesk::Audio::VST3Host::CVST3Module m_module;
    Vesk::Audio::VST3Host::CVST3HostApplication* m_host;
    TUID m_classId{};
    bool m_found = false;
};

// One VST 2 effect as a host holds it: opened, given its rate and block size, switched on and fed
// silent blocks on all its channels.
class CVst2Instance final : public IInstance {
public:
    explicit CVst2Instance(Vesk::Platform::Vst2::AEffect* effect) : m_effect(effect)
    {
        if (m_effect)
            (void)Dispatch(Vesk::Platform::Vst2::effOpen, 0, 0);
    }
    ~CVst2Instance() override
    {
        if (!m_effect)
            return;
        if (m_active)
            (void)Dispatch(Vesk::Platform::Vst2::effMainsChanged, 0, 0);
        (void)Dispatch(Vesk::Platform::Vst2::effClose, 0, 0);
    }
    CVst2Instance(const CVst2Instance&) = delete;
    CVst2Instance& operator=(const CVst2Instance&) = delete;

    bool IsMade() const override { return m_effect != nullptr && m_effect->processReplacing != nullptr; }

    void MakeHostBuffers() override
    {
        if (!m_samples.empty())
            return;
        const int channels = std::max(1, std::max(m_effect->numInputs, m_effect->numOutputs));
        m_samples.assign(static_cast<size_t>(2 * channels), std::vector<float>(static_cast<size_t>(kBlock), 0.0f));
        for (size_t c = 0; c < m_samples.size(); ++c)
            (c % 2 == 0 ? m_inputs : m_outputs).push_back(m_samples[c].data());
    }

    bool Activate() override
    {
        using namespace Vesk::Platform::Vst2;
        MakeHostBuffers();
        (void)Dispatch(effSetSampleRate, 0, 0, static_cast<float>(kRate));
        (void)Dispatch(effSetBlockSize, 0, kBlock);
        (void)Dispatch(effMainsChanged, 0, 1);
        m_active = true;
        for (int b = 0; b < kSilentBlocks; ++b)
            m_effect->processReplacing(m_effect, m_inputs.data(), m_outputs.data(), kBlock);
        return true;
    }

    bool SaveState() override
    {
        void* chunk = nullptr;
        return m_effect->dispatcher(m_effect, Vesk::Platform::Vst2::effGetChunk, 0, 0, &chunk, 0.0f) > 0 && chunk != nullptr;
    }

private:
    Vesk::Platform::Vst2::VstIntPtr Dispatch(int32_t opcode, int32_t index, Vesk::Platform::Vst2::VstIntPtr value,
                                             float option = 0.0f)
    {
        return m_effect->dispatcher(m_effect, opcode, index, value, nullptr, option);
    }

    Vesk::Platform::Vst2::AEffect* m_effect;
    bool m_active = false;
    std::vector<std::vector<float>> m_samples;
    std::vector<float*> m_inputs, m_outputs;
};

// A loaded VST 2 module; each instance runs its entry once more, as hosts do.
class CVst2Module final : public IModule {
public:
    explicit CVst2Module(const std::string& path) { m_loaded = Vesk::Audio::VSTHost::LoadVSTModule(path.c_str(), m_module); }
    ~CVst2Module() override
    {
        if (m_loaded)
            Vesk::Audio::VSTHost::ReleaseVSTModule(m_module);
    }
    CVst2Module(const CVst2Module&) = delete;
    CVst2Module& operator=(const CVst2Module&) = delete;

    bool IsLoaded() const override { return m_loaded; }
    std::unique_ptr<IInstance> Make() override
    {
        return std::make_unique<CVst2Instance>(Vesk::Audio::VSTHost::RunVSTEntry(m_module, 0));
    }

private:
    Vesk::Audio::VSTHost::SVSTModule m_module;
    bool m_loaded = false;
};

std::unique_ptr<IModule> LoadModule(const SPlugin& plugin)
{
    if (plugin.format == EFormat::VST2)
        return std::make_unique<CVst2Module>(plugin.bundle);
    return std::make_unique<CLoadedModule>(plugin.bundle);
}

// Runs the measurement in a child process and hands back the numbers it wrote (empty when the
// child failed). The child's user folders are a fresh temporary folder.
std::vector<double> InChild(const std::function<std::vector<double>()>& measure)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        char home[] = "/tmp/PluginInstanceCostBench.XXXXXX";
        if (mkdtemp(home) != nullptr) {
            setenv("HOME", home, 1);
            setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
            setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
            setenv("XDG_DOCUMENTS_DIR", (std::string(home) + "/Documents").c_str(), 1);
        }
        const std::vector<double> numbers = measure();
        const size_t bytes = numbers.size() * sizeof(double);
        const bool written = ::write(pipe[1], numbers.data(), bytes) == static_cast<ssize_t>(bytes);
        ::close(pipe[1]);
        std::system((std::string("rm -rf ") + home).c_str());
        _exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::vector<double> numbers;
    double value = 0.0;
    while (::read(pipe[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        numbers.push_back(value);
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return numbers;
}

// Child: {MB and threads before, after the first creation, after its activation, after the 8th}.
std::vector<double> MeasureCost(const SPlugin& plugin)
{
    std::vector<double> numbers{ResidentMB(), static_cast<double>(Threads())};
    const std::unique_ptr<IModule> module = LoadModule(plugin);
    if (!module->IsLoaded())
        return {};
    std::vector<std::unique_ptr<IInstance>> instances;
    instances.push_back(module->Make());
    if (!instances.back()->IsMade())
        return {};
    numbers.insert(numbers.end(), {ResidentMB(), static_cast<double>(Threads())});
    if (!instances.back()->Activate())
        return {};
    numbers.insert(numbers.end(), {ResidentMB(), static_cast<double>(Threads())});
    while (static_cast<int>(instances.size()) < kInstances) {
        instances.push_back(module->Make());
        if (!instances.back()->IsMade() || !instances.back()->Activate())
            return {};
    }
    numbers.insert(numbers.end(), {ResidentMB(), static_cast<double>(Threads())});
    // A host saving its session asks every instance for its state.
    for (const auto& instance : instances)
        if (!instance->SaveState())
            return {};
    numbers.push_back(ResidentMB());
    return numbers;
}

void BM_InstanceCost(benchmark::State& state, const SPlugin& plugin)
{
    for (auto _ : state) {
        const std::vector<double> n = InChild([&] { return MeasureCost(plugin); });
        if (n.size() != 9) {
            state.SkipWithError((plugin.bundle + " could not be measured").c_str());
            return;
        }
        state.SetIterationTime(1e-3);
        state.counters["first_create_MB"] = n[2] - n[0];
        state.counters["first_activate_MB"] = n[4] - n[2];
        state.counters["first_threads"] = n[5] - n[1];
        state.counters["next_MB_each"] = (n[6] - n[4]) / (kInstances - 1);
        state.counters["next_threads_each"] = (n[7] - n[5]) / (kInstances - 1);
        state.counters["saved_MB_each"] = (n[8] - n[6]) / kInstances;
    }
}

// Child: {module load and creation ms, set-up and activation ms}.
std::vector<double> MeasureFirst(const SPlugin& plugin)
{
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<IModule> module = LoadModule(plugin);
    if (!module->IsLoaded())
        return {};
    std::unique_ptr<IInstance> instance = module->Make();
    if (!instance->IsMade())
        return {};
    const double create = Milliseconds(start);
    instance->MakeHostBuffers();
    const Clock::time_point prepare = Clock::now();
    if (!instance->Activate())
        return {};
    return {create, Milliseconds(prepare)};
}

// Child: {creation ms, set-up and activation ms} of a second instance, the mean of five.
std::vector<double> MeasureNext(const SPlugin& plugin)
{
    const std::unique_ptr<IModule> module = LoadModule(plugin);
    if (!module->IsLoaded())
        return {};
    std::unique_ptr<IInstance> first = module->Make();
    if (!first->IsMade() || !first->Activate())
        return {};
    constexpr int kRounds = 5;
    double create = 0.0, prepare = 0.0;
    for (int r = 0; r < kRounds; ++r) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<IInstance> next = module->Make();
        if (!next->IsMade())
            return {};
        create += Milliseconds(start);
        next->MakeHostBuffers();
        const Clock::time_point activation = Clock::now();
        if (!next->Activate())
            return {};
        prepare += Milliseconds(activation);
    }
    return {create / kRounds, prepare / kRounds};
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long ContextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// Child: {per cent of one core over the idle span, context switches per second} of four activated
// instances that nothing calls; the span starts two seconds after the last activation, when a
// plug-in that takes over its idle work once the host stops calling (ours, after 1.5 s) has done so.
std::vector<double> MeasureIdle(const SPlugin& plugin)
{
    const std::unique_ptr<IModule> module = LoadModule(plugin);
    if (!module->IsLoaded())
        return {};
    std::vector<std::unique_ptr<IInstance>> instances;
    for (int i = 0; i < kIdleInstances; ++i) {
        instances.push_back(module->Make());
        if (!instances.back()->IsMade() || !instances.back()->Activate())
            return {};
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu = CpuSeconds();
    const long switches = ContextSwitches();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(kIdleSpan);
    const double wall = Milliseconds(start) * 1e-3;
    return {100.0 * (CpuSeconds() - cpu) / wall, static_cast<double>(ContextSwitches() - switches) / wall};
}

void BM_IdleInstances(benchmark::State& state, const SPlugin& plugin)
{
    for (auto _ : state) {
        const std::vector<double> n = InChild([&] { return MeasureIdle(plugin); });
        if (n.size() != 2) {
            state.SkipWithError((plugin.bundle + " could not be measured").c_str());
            return;
        }
        state.SetIterationTime(1e-3);
        state.counters["idle_core_percent"] = n[0];
        state.counters["switches_per_s"] = n[1];
    }
}

void RunTimed(benchmark::State& state, const SPlugin& plugin, std::vector<double> (*measure)(const SPlugin&))
{
    double create = 0.0, prepare = 0.0;
    for (auto _ : state) {
        const std::vector<double> n = InChild([&] { return measure(plugin); });
        if (n.size() != 2) {
            state.SkipWithError((plugin.bundle + " could not be measured").c_str());
            return;
        }
        create += n[0];
        prepare += n[1];
        state.SetIterationTime((n[0] + n[1]) * 1e-3);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["create_ms"] = create / runs;
    state.counters["prepare_ms"] = prepare / runs;
}

void BM_FirstInstance(benchmark::State& state, const SPlugin& plugin)
{
    RunTimed(state, plugin, &MeasureFirst);
}

void BM_NextInstance(benchmark::State& state, const SPlugin& plugin)
{
    RunTimed(state, plugin, &MeasureNext);
}

void Register()
{
    std::vector<SPlugin> plugins(kPlugins.begin(), kPlugins.end());
    if (const char* reference = std::getenv("LUMBRA_REFERENCE_VST3"); reference != nullptr && *reference != '\0')
        plugins.push_back(SPlugin{"ReferenceVST3", reference, EFormat::VST3});
    if (const char* reference = std::getenv("LUMBRA_REFERENCE_VST2"); reference != nullptr && *reference != '\0')
        plugins.push_back(SPlugin{"ReferenceVST", reference, EFormat::VST2});
    for (const SPlugin& plugin : plugins) {
        benchmark::RegisterBenchmark((std::string("BM_InstanceCost/") + plugin.label).c_str(), BM_InstanceCost, plugin)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("BM_FirstInstance/") + plugin.label).c_str(), BM_FirstInstance, plugin)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("BM_NextInstance/") + plugin.label).c_str(), BM_NextInstance, plugin)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_IdleInstances/") + plugin.label).c_str(), BM_IdleInstances, plugin)
            ->UseManualTime()
            ->Iterations(1);
    }
}

const bool kRegistered = (Register(), true);

} // namespace
