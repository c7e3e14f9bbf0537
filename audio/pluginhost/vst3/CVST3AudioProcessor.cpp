/*
 * Runs one VST 3 plug-in for the host: its parameters, buses, bypass state and processing state.
 * Init reads the plug-in's description and starts two timers on a shared loop thread, Prepare
 * configures and activates the plug-in, and Release undoes it all. The m_processing lock and the
 * m_audioOwnsPlugin flag settle who may call the plug-in: Prepare claims it, and Tick takes it
 * back after a quiet spell to pass on changed parameters itself. PollUpdates sends the plug-in's
 * own output changes to the main thread through PendingWriteCommand.
 */
#include "audio/pluginhost/vst3/CVST3AudioProcessor.h"

#include <bit>
#include <mutex>

#include "platform/hosttime/HostTime.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Holds the processing lock and marks the plug-in as the caller's for the duration.
class ProcessingScope {
public:
    explicit ProcessingScope(System::CLockableBool& lock) : m_lock(lock) { m_lock.Lock(); }
    ~ProcessingScope() { m_lock.Unlock(); }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    System::CLockableBool& m_lock;
};

// A command posted to the main thread that writes pending values unless the processor went.
class PendingWriteCommand : public Core::ICommand {
public:
    // The weak pointer refers to the processor's m_self, which holds the processor's address and
    // is dropped in Release. The pending flag lies inside the processor, so it is touched only
    // after the lock has succeeded.
    PendingWriteCommand(std::weak_ptr<CVST3AudioProcessor*> processor, std::atomic<bool>* pending)
        : m_processor(std::move(processor)), m_pending(pending)
    {
    }
    void Execute() override
    {
        if (auto alive = m_processor.lock()) {
            // Cleared before the write, so that a change arriving during the write can post a new
            // command.
            m_pending->store(false, std::memory_order_release);
            (*alive)->WritePendingToController();
        }
    }

private:
    std::weak_ptr<CVST3AudioProcessor*> m_processor;
    std::atomic<bool>* m_pending;
};

} // namespace

// The constructing thread is remembered as the main thread, and IsUpdateThread compares against it
// later. m_self holds this object's address for commands that may outlive it.
CVST3AudioProcessor::CVST3AudioProcessor(Vst::IAudioProcessor* processor, IComponent* component, IEditController* controller,
                                         std::string classIdHex)
    : m_processor(TVST3Ptr<Vst::IAudioProcessor>::Share(processor)), m_component(TVST3Ptr<IComponent>::Share(component)),
      m_controller(TVST3Ptr<IEditController>::Share(controller)), m_classId(std::move(classIdHex)),
      m_self(std::make_shared<CVST3AudioProcessor*>(this)), m_mainThread(std::this_thread::get_id())
{
    // -1 means that the channel has no program change parameter.
    m_programChange.fill(-1);
}

CVST3AudioProcessor::~CVST3AudioProcessor()
{
    Release();
}

// Steps that can fail come before the timers start, so a false return leaves no timer running. The
// parameters are built first because their count sizes the change lists and m_lastSent.
bool CVST3AudioProcessor::Init()
{
    if (!m_params.Build(m_controller.Get(), this))
        return false;
    m_midiMapping = QueryVST3<IMidiMapping>(m_controller.Get());
    const int count = m_params.GetPluginCount();
    m_inputChanges = std::make_unique<CVST3ParameterChanges>(count);
    m_outputChanges = std::make_unique<CVST3ParameterChanges>(count);
    m_outputMIDI.resize(kEventCapacity);
    if (!ReadBusCounts())
        return false;
    DiscoverConfigurations();
    ReadProgramChangeAndBypass();
    // A baseline with one entry per plug-in parameter, taken from the values just built.
    // SyncFromController takes it again after a reload.
    m_lastSent = std::make_unique<double[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_lastSent[static_cast<size_t>(i)] = m_params.GetNormalized(i);
    if (m_bypassIndex >= 0 && m_controller) {
        // Bypass is read as a switch: a normalized value above 0.5 means bypassed, exactly 0.5
        // does not.
        m_bypassed.store(m_params.GetNormalized(m_bypassIndex) > 0.5);
        m_params.GetParam(m_bypassIndex).GetValueChangedEventProvider().AddListenerRef(m_bypassCommand);
    }
    System::CMessageLoopThread& loop = m_loop.Get();
    loop.AddTimer(kTickMs, &m_tickCommand);
    loop.AddTimer(kPollMs, &m_pollCommand);
    m_timersRunning = true;
    return true;
}

// Finds the bypass parameter and gives the 16 channels of the first event input bus their program
// change parameters. A plug-in without IUnitInfo leaves every channel unknown, so none is
// assigned.
void CVST3AudioProcessor::ReadProgramChangeAndBypass()
{
    bool unitKnown[16] = {};
    UnitID units[16] = {};
    if (auto unitInfo = QueryVST3<IUnitInfo>(m_controller.Get())) {
        for (int c = 0; c < 16; ++c)
            unitKnown[c] = unitInfo->getUnitByBus(kEvent, kInput, 0, c, units[c]) == kResultOk;
    }
    for (int i = 0; i < m_params.GetPluginCount(); ++i) {
        const ParameterInfo& info = m_params.GetParam(i).GetPluginInfo();
        if (m_params.GetId(i) == static_cast<ParamID>(-1))
            continue;
        if ((info.flags & ParameterInfo::kIsBypass) != 0)
            m_bypassIndex = i;
        if ((info.flags & ParameterInfo::kIsProgramChange) == 0)
            continue;
        for (int c = 0; c < 16; ++c) {
            // Each parameter takes the first free channel of its unit. If channels 0 and 1 both
            // belong to unit 1 and two program change parameters do too, the first gets channel 0
            // and the second channel 1.
            if (m_programChange[static_cast<size_t>(c)] == -1 && unitKnown[c] && units[c] == info.unitId) {
                m_programChange[static_cast<size_t>(c)] = i;
                break;
            }
        }
    }
}

// Takes things down in the reverse order of their use: the timers first, then the commands already
// posted, the bypass listener, and the plug-in's interfaces last. A second call, such as the
// destructor's after an explicit one, finds the guards cleared and removes nothing twice.
void CVST3AudioProcessor::Release()
{
    if (m_timersRunning) {
        System::CMessageLoopThread& loop = m_loop.Get();
        loop.RemoveTimer(&m_tickCommand, false);
        loop.RemoveTimer(&m_pollCommand, false);
        m_timersRunning = false;
    }
    // The last hosted processor of the process stops and joins the shared thread here.
    m_loop.Release();
    // From here on a PendingWriteCommand still waiting in the queue finds its weak pointer expired
    // and does nothing.
    m_self.reset();
    if (m_bypassIndex >= 0 && m_bypassIndex < m_params.GetPluginCount())
        m_params.GetParam(m_bypassIndex).GetValueChangedEventProvider().RemoveListenerRef(m_bypassCommand);
    m_bypassIndex = -1;
    // The parameters were built on the controller, so they are detached while it is still held.
    m_params.Detach();
    m_processor.Reset();
    m_component.Reset();
    m_midiMapping.Reset();
    m_controller.Reset();
}

const DSP::IIOConfiguration& CVST3AudioProcessor::GetIOConfiguration() const
{
    // Without a valid chosen index the process info itself serves as the configuration.
    if (m_chosenConfiguration >= 0 && m_chosenConfiguration < m_processInfo.GetIOConfigurations().GetCount())
        return m_processInfo.GetIOConfigurations().GetAt(m_chosenConfiguration);
    return m_processInfo;
}

int32_t CVST3AudioProcessor::GetTailSize() const
{
    // The plug-in answers unsigned, and VST 3 reports an endless tail as the largest 32-bit value.
    // The cap turns that into the largest int32_t where a bare cast would give -1.
    return m_processor ? static_cast<int32_t>(std::min<uint32>(m_processor->getTailSamples(), 0x7fffffff)) : 0;
}

int32_t CVST3AudioProcessor::GetLatency() const
{
    return m_processor ? static_cast<int32_t>(std::min<uint32>(m_processor->getLatencySamples(), 0x7fffffff)) : 0;
}

// A valid explicit index wins. Otherwise the first configuration whose input and output counts
// both equal the setup's is taken, and index 0 when none does.
int CVST3AudioProcessor::ChooseConfiguration(const Plugin::ProcessSetup& setup)
{
    const auto& configurations = m_processInfo.GetIOConfigurations();
    if (setup.ioConfigurationIndex >= 0 && setup.ioConfigurationIndex < configurations.GetCount()) {
        m_chosenConfiguration = setup.ioConfigurationIndex;
        return setup.ioConfigurationIndex;
    }
    for (int i = 0; i < configurations.GetCount(); ++i) {
        if (configurations.GetAt(i).GetInputs().GetCount() == setup.inputsCount &&
            configurations.GetAt(i).GetOutputs().GetCount() == setup.outputsCount)
            return i;
    }
    return 0;
}

// VST 3 allows setup and bus changes only while the component is inactive, so processing stops and
// the component is deactivated first, and both come back at the end. The lock is held throughout,
// which makes the TryLock in Tick fail meanwhile.
void CVST3AudioProcessor::Prepare(const Plugin::ProcessSetup& setup, double sampleRate)
{
    // Set before waiting for the lock, so that Tick sees activity and restarts its idle count. It
    // is set again at the end because a tick in between may have consumed it.
    m_processedSinceTick.store(true, std::memory_order_release);
    ProcessingScope scope(m_processing);
    m_audioOwnsPlugin.store(true, std::memory_order_release);
    m_processMode = setup.offline ? kOffline : kRealtime;
    if (!m_processor || !m_component)
        return;
    Stop();
    m_component->setActive(false);
    m_sampleRate = sampleRate;
    m_maxBlock = setup.maxBlockSize > 0 ? setup.maxBlockSize : 0;
    // A setup without a block size is announced to the plug-in with kSliceLength.
    Vst::ProcessSetup vstSetup{m_processMode, kSample32, m_maxBlock > 0 ? m_maxBlock : kSliceLength, sampleRate};
    m_processor->setupProcessing(vstSetup);
    if (!m_busTable.empty()) {
        const int index = ChooseConfiguration(setup);
        std::vector<SpeakerArrangement> arrangements;
        for (const BusSetting& bus : m_busTable[static_cast<size_t>(index)])
            arrangements.push_back(bus.arrangement);
        const int32 ins = m_busCount[kAudio][kInput];
        // A table row lists the input buses first and the outputs after them. With 2 input buses
        // and 1 output bus, entries 0 and 1 are inputs and the outputs start at entry 2.
        m_processor->setBusArrangements(arrangements.data(), ins, arrangements.data() + ins, m_busCount[kAudio][kOutput]);
    }
    ActivateBuses(kInput, setup.inputsCount);
    ActivateBuses(kOutput, setup.outputsCount);
    // Both totals come from the ActivateBuses calls above, so those have to run first. One set of
    // work channels covers the larger side.
    const int work = std::max(m_totalChannels[kInput], m_totalChannels[kOutput]);
    m_work.resize(static_cast<size_t>(work));
    for (auto& stream : m_work)
        stream.Resize(std::max(m_maxBlock, kSliceLength));
    m_outputDirect.assign(static_cast<size_t>(m_totalChannels[kOutput]), 0);
    // Only channels present on both sides get a delay line, each zeroed and as long as the
    // latency: 2 inputs and 6 outputs give 2 lines.
    const int delayed = std::min(m_totalChannels[kInput], m_totalChannels[kOutput]);
    m_delayLength = GetLatency();
    m_delay.assign(static_cast<size_t>(delayed), std::vector<float>(static_cast<size_t>(m_delayLength), 0.0f));
    m_delayPosition = 0;
    m_component->setActive(true);
    Start();
    m_prepared.store(true, std::memory_order_release);
    m_processedSinceTick.store(true, std::memory_order_release);
}

// Switches the buses of one direction on or off and rebuilds their buffer descriptions. A negative
// channelLimit means no limit.
void CVST3AudioProcessor::ActivateBuses(int direction, int channelLimit)
{
    const int32 count = m_busCount[kAudio][direction];
    m_buffers[direction].assign(static_cast<size_t>(count), AudioBusBuffers{});
    m_nullBuffers[direction].assign(static_cast<size_t>(count), AudioBusBuffers{});
    m_channelPointers[direction].assign(static_cast<size_t>(count), {});
    m_nullPointers[direction].assign(static_cast<size_t>(count), {});
    const std::vector<BusSetting>* table =
        m_busTable.empty() ? nullptr : &m_busTable[static_cast<size_t>(std::max(m_chosenConfiguration, 0))];
    int total = 0;
    for (int32 i = 0; i < count; ++i) {
        const size_t entry = static_cast<size_t>(direction == kInput ? i : m_busCount[kAudio][kInput] + i);
        bool active = table != nullptr && entry < table->size() && (*table)[entry].active;
        // The limit is compared with the channels before this bus. With a limit of 2 and two
        // stereo buses, the first sees 0 and may stay on, the second sees 2 and is switched off.
        if (channelLimit >= 0 && total >= channelLimit)
            active = false;
        m_component->activateBus(kAudio, direction, i, active ? 1 : 0);
        SpeakerArrangement arrangement = 0;
        // The plug-in may have settled on another arrangement than the one requested, so it is
        // asked first and the table serves only when it gives no answer.
        if (m_processor->getBusArrangement(direction, i, arrangement) != kResultOk && table != nullptr && entry < table->size())
            arrangement = (*table)[entry].arrangement;
        // An arrangement is a bit mask with one bit per speaker, so the set bits are the channels:
        // left and right, 0b11, give 2.
        const int channels = std::min(std::popcount(arrangement), static_cast<int>(kMaxChannels));
        m_channelPointers[direction][static_cast<size_t>(i)].assign(static_cast<size_t>(channels), nullptr);
        m_nullPointers[direction][static_cast<size_t>(i)].assign(static_cast<size_t>(channels), nullptr);
        m_buffers[direction][static_cast<size_t>(i)].numChannels = channels;
        // Points straight into the vector sized above, so that vector must not be resized before
        // the next ActivateBuses rebuilds both.
        m_buffers[direction][static_cast<size_t>(i)].channelBuffers32 =
            m_channelPointers[direction][static_cast<size_t>(i)].data();
        m_nullBuffers[direction][static_cast<size_t>(i)].numChannels = channels;
        m_nullBuffers[direction][static_cast<size_t>(i)].channelBuffers32 =
            m_nullPointers[direction][static_cast<size_t>(i)].data();
        total += channels;
    }
    m_totalChannels[direction] = total;
}

void CVST3AudioProcessor::SyncFromController()
{
    if (!m_controller)
        return;
    // Reload and new baseline happen under one lock, so Tick cannot compare the reloaded values
    // with the old baseline.
    ProcessingScope scope(m_processing);
    m_params.ReloadFromController(m_controller.Get());
    for (int i = 0; i < m_params.GetPluginCount(); ++i)
        m_lastSent[static_cast<size_t>(i)] = m_params.GetNormalized(i);
}

// m_started pairs the setProcessing calls: a repeated Start or Stop does not reach the plug-in.
void CVST3AudioProcessor::Start()
{
    if (m_started || !m_processor)
        return;
    m_started = true;
    m_processor->setProcessing(1);
}

void CVST3AudioProcessor::Stop()
{
    if (!m_started || !m_processor)
        return;
    m_started = false;
    m_processor->setProcessing(0);
}

// Processing goes off and on again. A stopped processor is started by this as well, since Start
// does not depend on the state before Stop.
void CVST3AudioProcessor::Reset()
{
    Stop();
    Start();
}

void CVST3AudioProcessor::SetBypass(bool bypass)
{
    // Keeps OnBypassParamChanged out while the parameter is written, so a change is announced
    // once, at the end of this method. The state is kept in m_bypassed even for a plug-in without
    // a bypass parameter.
    m_suppressBypassNotification.store(true, std::memory_order_release);
    const bool changed = m_bypassed.exchange(bypass) != bypass;
    if (m_bypassIndex >= 0 && m_controller) {
        CVST3HostParamAdapter& param = m_params.GetParam(m_bypassIndex);
        param.SetValueQuietly(bypass ? param.GetInfo().GetMax() : param.GetInfo().GetMin());
    }
    m_suppressBypassNotification.store(false, std::memory_order_release);
    if (changed)
        m_bypassEvents.Notify();
}

void CVST3AudioProcessor::OnBypassParamChanged()
{
    if (m_suppressBypassNotification.load(std::memory_order_acquire) || m_bypassIndex < 0)
        return;
    const bool bypass = m_params.GetNormalized(m_bypassIndex) > 0.5;
    // exchange returns the former state, so a move from 0.6 to 0.9 stays on the same side of 0.5
    // and notifies nobody.
    if (m_bypassed.exchange(bypass) != bypass)
        m_bypassEvents.Notify();
}

void CVST3AudioProcessor::SetParamValue(int32_t index, double value)
{
    if (index >= 0 && index < m_params.GetCount())
        m_params.GetParam(index).SetValueQuietly(value);
}

bool CVST3AudioProcessor::IsUpdateThread() const
{
    return std::this_thread::get_id() == m_mainThread;
}

// Does nothing to the plug-in before the first Prepare, but notifies the tick listeners every
// time.
void CVST3AudioProcessor::Tick()
{
    if (m_prepared.load(std::memory_order_acquire)) {
        if (m_processedSinceTick.exchange(false, std::memory_order_acq_rel)) {
            m_idleTicks = 0;
        } else if (m_audioOwnsPlugin.load(std::memory_order_acquire)) {
            // Counts ticks without activity up to 1500 ms. When the lock is taken, the count is
            // kept, so the next idle tick tries again at once.
            if (++m_idleTicks * kTickMs >= 1500 && m_processing.TryLock()) {
                m_audioOwnsPlugin.store(false, std::memory_order_release);
                m_idleTicks = 0;
                m_processing.Unlock();
            }
        } else {
            m_idleTicks = 0;
        }
        // Only tries the lock: waiting here would hold up the loop thread that other processors
        // share.
        if (!m_audioOwnsPlugin.load(std::memory_order_acquire) && m_processing.TryLock()) {
            if (QueueChangedParameters()) {
                ProcessContext context{};
                context.sampleRate = m_sampleRate;
                // Only the system time is flagged as valid, as no transport is known outside
                // regular processing.
                context.state = ProcessContext::kSystemTimeValid;
                context.systemTime = static_cast<int64>(Platform::HostTime::AbsoluteTime());
                ProcessParamsOnly(&context);
            }
            m_processing.Unlock();
        }
    }
    m_tickEvents.Notify();
}

void CVST3AudioProcessor::PollUpdates()
{
    if (!m_outputUpdateRequested.exchange(false, std::memory_order_acq_rel))
        return;
    // While a posted command has not started, no second one is needed: its write comes later and
    // picks up the newer values too.
    if (m_mainInvoker == nullptr || m_mainPostPending.exchange(true, std::memory_order_acq_rel))
        return;
    if (!m_mainInvoker->Post(new PendingWriteCommand(m_self, &m_mainPostPending), true))
        m_mainPostPending.store(false, std::memory_order_release);
}

} // namespace Vesk::Audio::VST3Host
