/*
 * Runs the processor on an audio session: devices are resolved by index or name, a session is
 * opened on them, and processor and callback are prepared for what it gives. Init fills the driver
 * and device lists, SetProcessor sets the channel maps, OpenAudio closes the old session and
 * builds the new one, and Start runs it. With no driver selected a device-less session takes over,
 * provided there is a processor. Restart requests and ended streams may come from other threads,
 * so they are posted to the main thread, at most one of each kind pending.
 */
#include "apps/standalone/engine/CAudioMIDIEngine.h"

#include <algorithm>
#include <mutex>

#include "apps/standalone/engine/CDummyAudioSession.h"
#include "apps/standalone/engine/CQuietDeviceProbe.h"
#include "apps/standalone/engine/portaudio/CAudioSession.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "audio/midi/CMIDISystem.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "product/mixer/net/CNetworkAudioDevice.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Audio::IO::IAudioDevice;
using Audio::IO::IAudioSubSystem;

namespace {

// The process information of an engine without a processor: no channels, one configuration.
const Audio::DSP::IProcessInfo& EmptyProcessInfo()
{
    static const Audio::DSP::CProcessInfo info = [] {
        Audio::DSP::CIOConfiguration main;
        main.SetName("Main");
        return Audio::DSP::CProcessInfo(1, &main, 0);
    }();
    // The static lives until the program ends, so GetProcessor and GetConfiguration can return
    // references to it.
    return info;
}

// The program's MIDI system: PortMidi's devices, then the network MIDI device.
Audio::MIDIIO::IMIDISystem& StandaloneMIDISystem()
{
    static Audio::MIDIIO::CMIDISystem system(nullptr, &Audio::IO::CNetworkAudioSubSystem::GetInstance());
    return system;
}

} // namespace

CAudioMIDIEngine::CAudioMIDIEngine(Audio::IO::IAudioSystem* audioSystem, Audio::MIDIIO::IMIDISystem* midiSystem,
                                   System::IThreadInvoker* mainThread)
    : m_audioSystem(audioSystem != nullptr ? audioSystem : &Audio::IOPortAudioImpl::GetAudioSystem()),
      m_midiSystem(midiSystem != nullptr ? midiSystem : &StandaloneMIDISystem()), m_mainThread(mainThread)
{
    m_callback.SetMIDICallback(&m_sync);
    m_sync.SetSampleRate(m_sampleRate);
}

CAudioMIDIEngine::~CAudioMIDIEngine()
{
    // The session goes first, so that no audio thread is in the callback when its MIDI target is
    // cleared. m_sync is declared after m_callback and so destroyed before it; the pointer must
    // not outlast it.
    CloseAudio();
    m_callback.SetMIDICallback(nullptr);
}

void CAudioMIDIEngine::Init()
{
    (void)m_audioSystem->Initialize();
    if (m_audioSystem->GetSubSystems().GetCount() == 0)
        m_subSystemIndex = -1;
    {
        // PortMidi's ALSA sequencer complains of a machine without one.
        const CQuietDeviceProbe quiet;
        (void)m_midiSystem->Initialize();
    }
    // Growing keeps the flags of devices already listed; new inputs start active and new outputs
    // inactive.
    m_midiInputActive.resize(static_cast<size_t>(m_midiSystem->GetInputDevices().GetCount()), true);
    m_midiOutputActive.resize(static_cast<size_t>(m_midiSystem->GetOutputDevices().GetCount()), false);
    if (m_midiInputsMode != kMIDIAll)
        SetMIDIInputsMode(kMIDIAll);
    if (m_midiOutputsMode != kMIDINone)
        SetMIDIOutputsMode(kMIDINone);
    // The session tables get one slot per device, null while no session is open, and are never
    // shortened here. The lock is needed because the callback uses the same tables.
    std::lock_guard guard(m_callback.GetSessionsLock());
    if (m_callback.GetInputSessions().size() < m_midiInputActive.size())
        m_callback.GetInputSessions().resize(m_midiInputActive.size(), nullptr);
    if (m_callback.GetOutputSessions().size() < m_midiOutputActive.size())
        m_callback.GetOutputSessions().resize(m_midiOutputActive.size(), nullptr);
}

void CAudioMIDIEngine::SetProcessor(Audio::Plugin::IAudioProcessor* processor)
{
    m_processor = processor;
    if (processor == nullptr) {
        // The callback lets go of the processor before the session is stopped. m_processor is
        // already null, so Stop acts on the session alone.
        m_callback.SetProcessor(nullptr);
        Stop();
        return;
    }
    // The index must be set before ResizeMaps, which takes the map sizes from the configuration it
    // selects. A new processor also replaces any earlier routing with the identity.
    m_configIndex = processor->GetProcessInfo().GetDefaultIOConfigurationIndex();
    m_callback.SetProcessor(processor);
    ResizeMaps(true);
}

const Audio::DSP::IProcessInfo& CAudioMIDIEngine::GetProcessor() const
{
    return m_processor != nullptr ? m_processor->GetProcessInfo() : EmptyProcessInfo();
}

// An index out of range, such as the initial -1, falls back to the process info itself, which
// serves as a configuration too.
const Audio::DSP::IIOConfiguration& CAudioMIDIEngine::GetConfiguration() const
{
    const Audio::DSP::IProcessInfo& info = GetProcessor();
    const auto& configurations = info.GetIOConfigurations();
    if (m_configIndex >= 0 && m_configIndex < configurations.GetCount())
        return configurations.GetAt(m_configIndex);
    return info;
}

// Fits both maps to the current configuration under the callback's lock. Without identity the
// existing entries survive and added ones get -1, no device channel: {1, 0} grown to four becomes
// {1, 0, -1, -1}.
void CAudioMIDIEngine::ResizeMaps(bool identity)
{
    const Audio::DSP::IIOConfiguration& configuration = GetConfiguration();
    std::lock_guard guard(m_callback.GetLock());
    m_callback.GetInputMap().resize(static_cast<size_t>(configuration.GetInputs().GetCount()), -1);
    m_callback.GetOutputMap().resize(static_cast<size_t>(configuration.GetOutputs().GetCount()), -1);
    if (identity) {
        SetIdentity(m_callback.GetInputMap());
        SetIdentity(m_callback.GetOutputMap());
    }
}

void CAudioMIDIEngine::SetIdentity(std::vector<int32_t>& map)
{
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<int32_t>(i);
}

// A sole driver is taken whatever index or name is stored; otherwise a valid index wins over the
// name. The result is written back to both, so calling this can change the stored selection.
IAudioSubSystem* CAudioMIDIEngine::GetSelectedSubSystem()
{
    auto& list = m_audioSystem->GetSubSystems();
    IAudioSubSystem* found = nullptr;
    if (list.GetCount() == 1) {
        found = &list.GetAt(0);
        m_subSystemIndex = 0;
    } else if (m_subSystemIndex >= 0 && m_subSystemIndex < list.GetCount()) {
        found = &list.GetAt(m_subSystemIndex);
    } else if (!m_subSystemName.empty()) {
        // The first pass wants the exact name and the second accepts a part of it, so a partial
        // match cannot hide an exact one later in the list.
        for (int pass = 0; pass < 2 && found == nullptr; ++pass) {
            for (int i = 0; i < list.GetCount(); ++i) {
                const std::string name = list.GetAt(i).GetName() != nullptr ? list.GetAt(i).GetName() : "";
                if (pass == 0 ? name == m_subSystemName : name.find(m_subSystemName) != std::string::npos) {
                    found = &list.GetAt(i);
                    m_subSystemIndex = i;
                    break;
                }
            }
        }
    }
    if (found != nullptr && found->GetName() != nullptr)
        m_subSystemName = found->GetName();
    return found;
}

// An index in range is used as it is, without a look at the channels. A search by name stores the
// index it finds, so later calls skip the search until a name or the lists change and the index is
// cleared.
IAudioDevice* CAudioMIDIEngine::ResolveDevice(int32_t& index, const std::string& name, bool input)
{
    IAudioSubSystem* subSystem = GetSelectedSubSystem();
    if (subSystem == nullptr)
        return nullptr;
    auto& devices = subSystem->GetDevices();
    if (index >= 0 && index < devices.GetCount())
        return &devices.GetAt(index);
    // An empty name is contained in every device name, so the second pass would pick an arbitrary
    // device.
    if (name.empty())
        return nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < devices.GetCount(); ++i) {
            IAudioDevice& device = devices.GetAt(i);
            const std::string deviceName = device.GetName() != nullptr ? device.GetName() : "";
            const int32_t channels = input ? device.GetInputChannelCount() : device.GetOutputChannelCount();
            const bool match = pass == 0 ? deviceName == name : deviceName.find(name) != std::string::npos;
            // Devices without channels in the wanted direction are passed over, so of two devices
            // with one name the input search finds the one that records.
            if (match && channels > 0) {
                index = i;
                return &device;
            }
        }
    }
    return nullptr;
}

IAudioDevice* CAudioMIDIEngine::GetSelectedInputDevice()
{
    return ResolveDevice(m_inputDeviceIndex, m_inputDeviceName, true);
}

IAudioDevice* CAudioMIDIEngine::GetSelectedOutputDevice()
{
    return ResolveDevice(m_outputDeviceIndex, m_outputDeviceName, false);
}

// Devices are resolved after the close, because CloseAudio clears the opened pointers, and watched
// before the session opens. A driver may still yield no session; the processor is then prepared
// without one, as when there is no driver.
void CAudioMIDIEngine::OpenAudio(bool adoptDeviceBufferSize)
{
    CloseAudio();
    m_sync.ResetAll();
    m_sync.SetSampleRate(m_sampleRate);
    IAudioSubSystem* subSystem = GetSelectedSubSystem();
    m_openedInput = GetSelectedInputDevice();
    m_openedOutput = GetSelectedOutputDevice();
    WatchOpenedDevices();
    if (subSystem != nullptr) {
        OpenDeviceSession(*subSystem, adoptDeviceBufferSize);
    } else if (m_processor != nullptr) {
        const Audio::DSP::IProcessInfo& info = m_processor->GetProcessInfo();
        auto session = std::make_unique<CDummyAudioSession>(info.GetInputs().GetCount(), info.GetOutputs().GetCount());
        session->SetSampleRate(m_sampleRate);
        session->SetBufferSize(m_bufferSize);
        m_session = std::move(session);
    }
    FindDeviceProblem(subSystem);
    if (m_session != nullptr)
        PrepareForSession();
    else
        PrepareWithoutSession();
}

// A device used for both directions gets the listener once. ForgetOpenedDevices tests the same
// conditions, so each add is matched by one removal; change the two together.
void CAudioMIDIEngine::WatchOpenedDevices()
{
    if (m_openedInput != nullptr && m_openedInput->GetSettingsChangedEvent() != nullptr)
        m_openedInput->GetSettingsChangedEvent()->AddListenerRef(m_deviceChangedCommand);
    if (m_openedOutput != nullptr && m_openedOutput != m_openedInput && m_openedOutput->GetSettingsChangedEvent() != nullptr)
        m_openedOutput->GetSettingsChangedEvent()->AddListenerRef(m_deviceChangedCommand);
}

void CAudioMIDIEngine::ForgetOpenedDevices()
{
    if (m_openedInput != nullptr && m_openedInput->GetSettingsChangedEvent() != nullptr)
        m_openedInput->GetSettingsChangedEvent()->RemoveListenerRef(m_deviceChangedCommand);
    if (m_openedOutput != nullptr && m_openedOutput != m_openedInput && m_openedOutput->GetSettingsChangedEvent() != nullptr)
        m_openedOutput->GetSettingsChangedEvent()->RemoveListenerRef(m_deviceChangedCommand);
    // Cleared because a re-initialised audio system builds new device objects, which would leave
    // these pointers dangling.
    m_openedInput = nullptr;
    m_openedOutput = nullptr;
}

namespace {

// Channels a map needs: its largest entry plus one (1 when it names none), capped by the device.
int32_t ChannelsToOpen(const std::vector<int32_t>& map, IAudioDevice* device, bool input)
{
    if (device == nullptr)
        return 0;
    int32_t largest = -1;
    for (int32_t entry : map)
        largest = std::max(largest, entry);
    // The map {0, 3} needs four channels, though two are unused; {-1, -1} still asks for one. On a
    // two-channel device the first is cut to two, and a device without channels in this direction
    // gives 0.
    const int32_t wanted = largest >= 0 ? largest + 1 : 1;
    return std::min(wanted, input ? device->GetInputChannelCount() : device->GetOutputChannelCount());
}

} // namespace

void CAudioMIDIEngine::OpenDeviceSession(IAudioSubSystem& subSystem, bool adopt)
{
    // The full names replace partial ones, so that a later search, once the indices are cleared,
    // finds the same devices by exact match.
    if (m_openedInput != nullptr && m_openedInput->GetName() != nullptr)
        m_inputDeviceName = m_openedInput->GetName();
    if (m_openedOutput != nullptr && m_openedOutput->GetName() != nullptr)
        m_outputDeviceName = m_openedOutput->GetName();
    // Must come before OpenSession, which is given m_bufferSize.
    if (adopt)
        AdoptBufferSize();
    int32_t inputs = 0;
    int32_t outputs = 0;
    {
        // The lock covers only the reading of the maps, so the callback is not held up while a
        // device opens.
        std::lock_guard guard(m_callback.GetLock());
        inputs = ChannelsToOpen(m_callback.GetInputMap(), m_openedInput, true);
        outputs = ChannelsToOpen(m_callback.GetOutputMap(), m_openedOutput, false);
    }
    m_session.reset(subSystem.OpenSession(m_openedInput, m_openedOutput, m_bufferSize, inputs, outputs, m_sampleRate));
}

void CAudioMIDIEngine::AdoptBufferSize()
{
    int32_t size = 0;
    // The input is asked first and the output only when the input gave no positive size: 512 from
    // the input and 256 from the output gives 512.
    for (IAudioDevice* device : {m_openedInput, m_openedOutput}) {
        if (size > 0 || device == nullptr || !device->HasPreferredBufferSize())
            continue;
        (void)device->IsNetworkDevice();
        size = device->GetPreferredBufferSize();
    }
    // A size outside 1 to kMaxBufferSize leaves the current one in place, and listeners hear only
    // of a real change.
    if (size > 0 && size <= kMaxBufferSize && size != m_bufferSize) {
        m_bufferSize = size;
        m_bufferSizeChangedEvent.Notify();
    }
}

void CAudioMIDIEngine::PrepareForSession()
{
    m_session->SetEventsCallback(this);
    WatchSessionEnd();
    // The worker pool joins the audio device's workgroup. The flag makes CloseAudio take it out
    // again, and only when it was put in here.
    const System::CWorkgroupHandle workgroup = m_session->GetWorkgroup();
    if (!workgroup.IsEmpty()) {
        System::CWorkerThreadsPool::GetSharedPool()->SetWorkgroup(workgroup);
        m_workgroupShared = true;
    }
    OpenMIDI();
    if (m_processor != nullptr) {
        const Audio::DSP::IIOConfiguration& configuration = GetConfiguration();
        Audio::Plugin::ProcessSetup setup;
        setup.leading = false;
        // Block size and, below, sample rate come from the session, not from the engine's
        // settings, since a device may open with other values than were asked for.
        setup.maxBlockSize = m_session->GetBufferSize();
        setup.mode = 0;
        setup.ioConfigurationIndex = m_configIndex;
        setup.inputsCount = configuration.GetInputs().GetCount();
        setup.outputsCount = configuration.GetOutputs().GetCount();
        setup.offline = false;
        m_processor->Prepare(setup, m_session->GetSampleRate());
    }
    // The callback is attached last, so that no block reaches a processor or callback that is not
    // yet prepared.
    m_callback.Prepare(m_session.get());
    m_session->SetAudioCallback(&m_callback);
}

// The processor is still prepared, at the engine's own rate; block size and configuration are -1
// because no session supplies them.
void CAudioMIDIEngine::PrepareWithoutSession()
{
    if (m_processor != nullptr) {
        Audio::Plugin::ProcessSetup setup;
        setup.maxBlockSize = -1;
        setup.mode = 2;
        setup.ioConfigurationIndex = -1;
        m_processor->Prepare(setup, m_sampleRate);
    }
    m_callback.Prepare(nullptr);
}

// Works with nothing open, and still notifies the state listeners. The session stops before the
// processor, so that no block runs on a stopped processor, and drops the callback before it is
// destroyed. m_running is lost here: a caller that wants to resume must save it first, as
// Reconfigure does.
void CAudioMIDIEngine::CloseAudio()
{
    m_running = false;
    if (m_session != nullptr)
        (void)m_session->Stop();
    if (m_processor != nullptr)
        m_processor->Stop();
    m_runningChangedEvent.Notify();
    CloseMIDI();
    if (m_workgroupShared) {
        System::CWorkerThreadsPool::GetSharedPool()->SetWorkgroup(System::CWorkgroupHandle());
        m_workgroupShared = false;
    }
    if (m_session != nullptr)
        m_session->SetAudioCallback(nullptr);
    m_session.reset();
    ForgetOpenedDevices();
}

// The processor starts before the session, so it is ready for the first block; Stop goes the other
// way round. m_running records what was asked for and is set even when the session fails to start,
// which IsAudioRunning shows.
void CAudioMIDIEngine::Start()
{
    m_running = true;
    if (m_processor != nullptr)
        m_processor->Start();
    if (m_session != nullptr)
        (void)m_session->Start();
    AdoptDevicePeriod();
    m_runningChangedEvent.Notify();
}

void CAudioMIDIEngine::Stop()
{
    m_running = false;
    if (m_session != nullptr)
        (void)m_session->Stop();
    if (m_processor != nullptr)
        m_processor->Stop();
    m_runningChangedEvent.Notify();
}

void CAudioMIDIEngine::SetRunning(bool running)
{
    if (running)
        Start();
    else
        Stop();
}

bool CAudioMIDIEngine::IsAudioRunning() const
{
    return m_session != nullptr && m_session->IsRunning();
}

double CAudioMIDIEngine::GetIOLatencyMs() const
{
    if (m_session == nullptr)
        return 0.0;
    // The session's latencies are in seconds: 0.005 in and 0.010 out give 15 ms.
    return (m_session->GetInputLatency() + m_session->GetOutputLatency()) * 1000.0;
}

void CAudioMIDIEngine::PostOnce(std::atomic<int>& pending, Core::TCommand<CAudioMIDIEngine>& command)
{
    // Only the caller that turns pending from 0 to 1 posts the command; the others return, as the
    // pending run will serve them too.
    int expected = 0;
    if (!pending.compare_exchange_strong(expected, 1))
        return;
    if (m_mainThread != nullptr)
        (void)m_mainThread->Post(&command, false);
    else
        command.Execute();
}

void CAudioMIDIEngine::RequestRestart()
{
    PostOnce(m_restartPending, m_restartCommand);
}

void CAudioMIDIEngine::Restart()
{
    // Cleared before the work, so that a request arriving during the restart is posted anew and
    // not lost. A direct call finds 0 and leaves it.
    int expected = 1;
    (void)m_restartPending.compare_exchange_strong(expected, 0);
    const bool reinitialized = ReinitializeIfDriverMissing();
    OpenAudio(true);
    Start();
    // Told only after the opening, so listeners that read the lists again find the selection
    // already resolved.
    if (reinitialized)
        m_deviceChangedEvent.Notify();
}

bool CAudioMIDIEngine::IsDriverMissing()
{
    // An open PortAudio session proves that the driver is there. A device-less session fails the
    // cast, so the lists decide.
    if (dynamic_cast<Audio::IOPortAudioImpl::CAudioSession*>(m_session.get()) != nullptr)
        return false;
    // No driver chosen: the first run found none with a device, and one may run now.
    IAudioSubSystem* subSystem = GetSelectedSubSystem();
    return subSystem == nullptr || subSystem->GetDevices().GetCount() == 0;
}

bool CAudioMIDIEngine::ReinitializeIfDriverMissing()
{
    if (!IsDriverMissing())
        return false;
    // PortAudio cannot be wound up once a host API lost its server (CAudioSubSystem::HasLostServer).
    if (const auto* portAudio = dynamic_cast<const Audio::IOPortAudioImpl::CAudioSystem*>(m_audioSystem);
        portAudio != nullptr && portAudio->HasLostServer())
        return false;
    // The session and the opened devices go first: the lists and their objects are built anew,
    // and the indices into them are found again by name at the opening.
    CloseAudio();
    // When this fails the lists and indices stay as they are; the session is closed by now, and
    // Restart opens it again.
    if (!m_audioSystem->Terminate())
        return false;
    m_subSystemIndex = -1;
    m_inputDeviceIndex = -1;
    m_outputDeviceIndex = -1;
    (void)m_audioSystem->Initialize();
    return true;
}

void CAudioMIDIEngine::WatchSessionEnd()
{
    // Other kinds of session have no such handler. The captured engine outlives the session, which
    // its destructor closes.
    if (auto* session = dynamic_cast<Audio::IOPortAudioImpl::CAudioSession*>(m_session.get()))
        session->SetEndedHandler([this] { OnSessionEnded(); });
}

void CAudioMIDIEngine::OnSessionEnded()
{
    PostOnce(m_stopPending, m_deviceStoppedCommand);
}

void CAudioMIDIEngine::HandleDeviceStopped()
{
    // Cleared even when the handling below is skipped, or later ends would never be posted.
    int expected = 1;
    (void)m_stopPending.compare_exchange_strong(expected, 0);
    // The session may have been closed or replaced since its stream ended.
    const auto* session = dynamic_cast<const Audio::IOPortAudioImpl::CAudioSession*>(m_session.get());
    if (session == nullptr || !session->HasEndedOnItsOwn() || !m_running)
        return;
    // Said first: the state's listeners show the problem as the engine stops.
    SayDeviceStopped(session->WasDroppedByHost());
    // The ended session is stopped but stays open until the next OpenAudio or CloseAudio.
    Stop();
    m_deviceStoppedEvent.Notify();
}

// Applies changed settings by reopening, and resumes only if the engine ran before. The device's
// preferred buffer size is not adopted, as it would overwrite a size just set. With no session and
// the engine stopped, the settings wait for the next opening.
void CAudioMIDIEngine::Reconfigure()
{
    const bool wasRunning = m_running;
    if (m_session != nullptr || wasRunning)
        OpenAudio(false);
    if (wasRunning)
        Start();
}

} // namespace VeskExt::StandAlonePlugin
