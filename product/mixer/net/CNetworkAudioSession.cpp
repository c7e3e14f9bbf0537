/*
 * Runs the audio callback on chunks that arrive from a network sender. Start builds the server
 * and, if the device's client is enabled and there are outputs, a send filter; the server's data
 * command then triggers ProcessingPass, which calls ProcessChunk until the receive state yields
 * nothing more. A chunk travels from the receive state through the input streams and the callback
 * to the output streams, which SendOutput hands to the filter. m_lock is held for a whole pass,
 * while m_upnpLock guards the port mapping that a second thread makes and renews. Stop halts the
 * processing thread before it destroys the server and filter that passes use.
 */
#include "product/mixer/net/CNetworkAudioSession.h"

#include <algorithm>
#include <mutex>

#include "audio/dsp/core/IFilter.h"
#include "framework/core/system/CWorkgroupMembership.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "product/mixer/net/CNetworkMIDISession.h"
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"

namespace Vesk::Audio::IO {

using DSP::Filters::CNetworkClientFilter;

namespace {

constexpr int32_t kReceiveCapacity = 40960;
constexpr double kOverrunFactor = 8.0;
constexpr int kScopeLocalMachine = 1;
constexpr int kScopeNetwork = 2;
constexpr int kStringNickname = 0;
constexpr int kStringHostname = 1;
constexpr const char* kWorkgroupName = "Network Audio Device";

// Value and dirty flag are set as a pair. CreateSendFilter clears all flags beforehand, so just
// the entries written through these helpers are marked when the filter gets the properties.
void SetParam(DSP::CFilterProperties& properties, int index, double value)
{
    properties.GetParamsValues().SetAt(index, value);
    properties.GetDirtyFlags(DSP::kParamsKind).GetAt(index).SetDirty();
}

void SetString(DSP::CFilterProperties& properties, int index, const std::string& text)
{
    DSP::TextItem* item = DSP::CFilterProperties::NewText(text.c_str());
    properties.GetStringsValues().SetAt(index, item);
    item->Release();
    properties.GetDirtyFlags(DSP::kStringsKind).GetAt(index).SetDirty();
}

} // namespace

CNetworkAudioSession::CNetworkAudioSession(CNetworkAudioDevice& device, int32_t blockSize, int32_t inputChannels,
                                           int32_t outputChannels, double sampleRate)
    : m_device(device), m_blockSize(std::max(blockSize, 0)), m_sampleRate(sampleRate),
      m_renewInterval(std::chrono::seconds(DSP::Filters::CUPnPPortMapping::kRenewIntervalSeconds))
{
    const int32_t kChannels = CNetworkAudioDevice::kChannels;
    // A negative count asks for the full kChannels and larger counts are cut to it: -1 gives
    // kChannels streams, 0 gives none.
    m_inputs.resize(static_cast<size_t>(std::clamp(inputChannels < 0 ? kChannels : inputChannels, 0, kChannels)));
    m_outputs.resize(static_cast<size_t>(std::clamp(outputChannels < 0 ? kChannels : outputChannels, 0, kChannels)));
    for (auto& stream : m_inputs)
        stream.Resize(m_blockSize);
    for (auto& stream : m_outputs)
        stream.Resize(m_blockSize);
    m_readChannels.resize(m_inputs.size());
    // The capacity is fixed from here on, so passes never grow this buffer: a block size of 512
    // reserves 8192.
    m_midi.Reserve(16 * m_blockSize);
    m_midi.SetGrowable(false);
    m_processingThread.SetCommand(new Core::TCommand<CNetworkAudioSession>(this, &CNetworkAudioSession::ProcessingPass), true);
    m_upnpThread.SetCommand(new Core::TCommand<CNetworkAudioSession>(this, &CNetworkAudioSession::MaintainPortMapping), true);
    // Unlike the processing thread, this one stays up until the destructor. If it runs before a
    // mapping was requested, CreatePortMapping returns at once.
    m_upnpThread.Start();
    m_workInterval.Create(kWorkgroupName);
}

CNetworkAudioSession::~CNetworkAudioSession()
{
    Stop();
    {
        // Setting the flag under the lock keeps MaintainPortMapping from missing it between its
        // test and its wait. The notify then ends a wait that could otherwise last a whole renew
        // interval.
        std::lock_guard guard(m_upnpLock);
        m_upnpStopping = true;
    }
    m_upnpWake.notify_all();
    // The thread has to be stopped before the mapping is reset, because Renew runs on a raw
    // pointer without the lock.
    m_upnpThread.Stop();
    std::lock_guard guard(m_upnpLock);
    m_portMapping.reset();
}

void CNetworkAudioSession::SetGatewayFactory(GatewayFactory factory)
{
    std::lock_guard guard(m_upnpLock);
    m_gatewayFactory = std::move(factory);
}

std::string CNetworkAudioSession::GetExternalAddress() const
{
    std::lock_guard guard(m_upnpLock);
    return m_portMapping != nullptr ? m_portMapping->GetExternalAddress() : std::string();
}

void CNetworkAudioSession::RequestPortMapping()
{
    {
        std::lock_guard guard(m_upnpLock);
        // Later Start calls end here, so the port and description stay those of the first request
        // even if the device's settings change.
        if (m_upnpRequested)
            return;
        m_upnpRequested = true;
        m_upnpPort = m_device.GetServerPort();
        m_upnpDescription = m_device.GetDisplayName();
    }
    // Stored before the trigger, so it cannot overwrite the final status that the UPnP thread
    // sets.
    m_upnpStatus.store(DSP::Filters::EUPnPStatus::kConnecting);
    m_upnpThread.Trigger();
}

void CNetworkAudioSession::MaintainPortMapping()
{
    CreatePortMapping();
    // Mappings hold a finite lease: the one made is renewed until the session ends. The mapping is
    // only destroyed by the destructor, after this thread has stopped.
    std::unique_lock lock(m_upnpLock);
    while (m_portMapping != nullptr && m_portMapping->IsSuccess() && !m_upnpStopping) {
        // wait_for returns the predicate's value: true means the session is ending, false means
        // the interval ran out and a renewal is due. Spurious wake-ups just go on waiting.
        if (m_upnpWake.wait_for(lock, m_renewInterval, [this] { return m_upnpStopping; }))
            break;
        // The pointer stays valid without the lock: CreatePortMapping, which also assigns the
        // mapping, runs on this same thread, and the destructor stops the thread first.
        DSP::Filters::CUPnPPortMapping* mapping = m_portMapping.get();
        lock.unlock();
        // The gateway may keep us waiting for seconds: the lock is not held meanwhile.
        const bool renewed = mapping->Renew();
        lock.lock();
        if (renewed)
            m_upnpRenewals.fetch_add(1);
        else
            m_upnpStatus.store(DSP::Filters::EUPnPStatus::kError);
    }
}

void CNetworkAudioSession::CreatePortMapping()
{
    GatewayFactory factory;
    int32_t port = 0;
    std::string description;
    {
        std::lock_guard guard(m_upnpLock);
        if (!m_upnpRequested || m_portMapping != nullptr)
            return;
        // Copies are taken so that the slow creation below can work without the lock.
        factory = m_gatewayFactory;
        port = m_upnpPort;
        description = m_upnpDescription;
    }
    // The gateway may keep us waiting for seconds: the lock is not held meanwhile.
    auto mapping = factory ? std::make_unique<DSP::Filters::CUPnPPortMapping>(port, description.c_str(), factory())
                           : std::make_unique<DSP::Filters::CUPnPPortMapping>(port, description.c_str());
    // Read while the mapping is still held locally; after the move below, the local pointer is
    // null.
    const DSP::Filters::EUPnPStatus status = DSP::Filters::GetUPnPStatus(*mapping);
    {
        std::lock_guard guard(m_upnpLock);
        // A failed mapping is kept too, which is why MaintainPortMapping tests IsSuccess and not
        // just for null.
        m_portMapping = std::move(mapping);
    }
    // Stored after the mapping is in place, so a thread that sees the new status can already fetch
    // the external address.
    m_upnpStatus.store(status);
}

double CNetworkAudioSession::GetTime()
{
    const uint64_t end = m_inPass.load() ? System::CPreciseCPUWatch::Now() : m_passEndTick.load();
    const uint64_t start = m_passStartTick.load();
    const double elapsed = end > start ? m_passWatch.TicksToMilliseconds(end - start) * 0.001 : 0.0;
    return m_passStartPosition.load() + elapsed;
}

void CNetworkAudioSession::SetAudioCallback(IAudioIOCallback* callback)
{
    // A pass holds this lock from start to end, so a call from another thread waits for it, and
    // the old callback is not run after this returns.
    std::lock_guard guard(m_lock);
    m_callback = callback;
}

int CNetworkAudioSession::GetServerPort() const
{
    return m_server != nullptr ? m_server->GetBoundPort() : 0;
}

bool CNetworkAudioSession::Start()
{
    if (m_running.load())
        return true;
    // A Start that failed drops its server but leaves the send filter it made, so both are cleared
    // before new ones are built.
    m_server.reset();
    m_sendFilter.reset();
    if (m_device.IsServerUPnPEnabled() && !m_device.IsLocalServer())
        RequestPortMapping();
    m_server = std::make_unique<TCPIO::ThreadedTCPAudioMIDIServer>(m_device.IsLocalServer() ? "localhost" : "0.0.0.0",
                                                                   m_device.GetServerPort(), m_sampleRate);
    // Peers outside loopback and private networks only while the user maps the port to the
    // internet on purpose.
    m_server->SetAcceptAnyPeer(m_device.IsServerUPnPEnabled() && !m_device.IsLocalServer());
    m_server->SetDriftCompensation(false);
    m_server->SetResamplingQuality(m_device.GetServerResamplingQuality());
    TCPIO::AudioReceiveState* state = m_server->GetReceiveState();
    // The commands are attached before the server starts, so the first data to arrive can already
    // wake the processing thread.
    state->SetDataCommand(&m_dataCommand);
    state->SetResetCommand(&m_resetCommand);
    state->SetFlushCommand(&m_flushCommand);
    // Without a send filter, ProcessChunk still runs the callback on received audio but sends
    // nothing back.
    if (!m_outputs.empty() && m_device.IsClientEnabled())
        CreateSendFilter();
    const bool running = StartServer();
    // Must be set before the processing thread starts, since ProcessingPass returns at once while
    // it is false.
    m_running.store(running);
    m_device.SetRunning(running);
    if (running)
        m_processingThread.Start();
    else
        m_server.reset();
    return running;
}

bool CNetworkAudioSession::StartServer()
{
    if (!m_server->Start())
        return false;
    TCPIO::AudioReceiveState* state = m_server->GetReceiveState();
    // Large blocks raise the capacity, small ones do not lower it: a block size of 512 still gets
    // 40960.
    state->Allocate(static_cast<int>(m_inputs.size()), std::max(m_blockSize, kReceiveCapacity));
    state->SetServerName(m_device.GetDisplayName().c_str());
    state->SetOverrunFactor(kOverrunFactor);
    state->Reset(m_sampleRate);
    m_flushRequest.store(false);
    // Comes last, once the receive state has its buffers, name, overrun factor and sample rate.
    m_server->Activate();
    return true;
}

void CNetworkAudioSession::CreateSendFilter()
{
    m_sendFilter = std::make_unique<CNetworkClientFilter>(CNetworkAudioDevice::kChannels, false);
    DSP::CProcessSetup setup;
    setup.resetToDefaults = true;
    setup.maxBlockSize = m_blockSize;
    // The filter is built for kChannels, but just the session's own outputs count as connected.
    setup.connectedInputs = static_cast<int32_t>(m_outputs.size());
    setup.offline = false;
    m_sendFilter->Setup(setup, m_sampleRate);
    m_sendProperties.InitFromFilterDefaults(*m_sendFilter);
    m_sendProperties.ClearDirtyFlags();
    SetString(m_sendProperties, kStringHostname, m_device.GetClientHostName());
    SetString(m_sendProperties, kStringNickname, m_device.GetDisplayName());
    SetParam(m_sendProperties, CNetworkClientFilter::kSend, 1.0);
    SetParam(m_sendProperties, CNetworkClientFilter::kScope, m_device.IsLocalClient() ? kScopeLocalMachine : kScopeNetwork);
    SetParam(m_sendProperties, CNetworkClientFilter::kPort, m_device.GetClientPort());
    // The device's setting is held to the range the filter itself declares, so an outlying value
    // becomes the nearest bound.
    const auto& info = m_sendFilter->GetInputParamsInfo().GetAt(CNetworkClientFilter::kCompression);
    SetParam(m_sendProperties, CNetworkClientFilter::kCompression,
             std::clamp<double>(m_device.GetClientAudioCompression(), info.GetMin(), info.GetMax()));
    m_sendFilter->SetInputProperties(m_sendProperties);
    m_sendProperties.ClearDirtyFlags();
}

bool CNetworkAudioSession::Stop()
{
    // Passes use the server and the send filter without any check against Stop, so the thread must
    // be halted before either goes away.
    m_processingThread.Stop();
    m_running.store(false);
    m_device.SetRunning(false);
    if (m_server != nullptr)
        m_server->Stop();
    m_server.reset();
    m_sendFilter.reset();
    m_flushRequest.store(false);
    return true;
}

void CNetworkAudioSession::ProcessingPass()
{
    // The rate is a divisor throughout the pass, hence the test for zero.
    if (!m_running.load() || m_sampleRate == 0.0)
        return;
    // Position and tick are stored before m_inPass is raised, so a GetTime that sees the flag
    // counts from this pass's start.
    m_passStartPosition.store(m_streamPosition.load());
    m_passStartTick.store(System::CPreciseCPUWatch::Now());
    m_inPass.store(true);
    std::lock_guard guard(m_lock);
    if (m_callback != nullptr && m_blockSize > 0 && m_server != nullptr) {
        System::CWorkgroupMembership membership;
        membership.Join(m_workInterval.GetWorkgroup());
        (void)m_workInterval.StartInterval(m_blockSize / m_sampleRate);
        // Lives for the whole pass, so the send filter is told its delay for the first chunk sent
        // and not again for later ones.
        bool delayReported = false;
        while (ProcessChunk(m_blockSize, delayReported)) {
        }
        (void)m_workInterval.FinishInterval();
        (void)membership.Leave();
    }
    // Stored before m_inPass drops; otherwise GetTime could briefly use the end tick of the
    // previous pass.
    m_passEndTick.store(System::CPreciseCPUWatch::Now());
    m_inPass.store(false);
}

bool CNetworkAudioSession::ProcessChunk(int32_t length, bool& delayReported)
{
    TCPIO::AudioReceiveState* state = m_server->GetReceiveState();
    std::vector<TCPIO::CChannel>& channels = m_readChannels;
    // Sample pointers are fetched anew for each chunk, because the streams are resized in between.
    for (size_t c = 0; c < m_inputs.size(); ++c)
        channels[c] = {m_inputs[c].GetSamplesForWriting(), 1};
    m_midi.Clear();
    TCPIO::CReceiveReadBlock block;
    block.outputs = channels.data();
    block.outputCount = static_cast<int>(m_inputs.size());
    block.sampleCount = length;
    block.midi = m_device.GetMIDIInputTarget() != nullptr ? &m_midi : nullptr;
    int available = 0;
    const bool primed = state->Read(block, true, &available);
    if (!primed || available < 1)
        return false;
    (void)m_workInterval.UpdateInterval(available / m_sampleRate);
    // A read may bring less than a block. If 300 of 512 samples arrive, the callback and the send
    // filter see streams of 300; the full size is restored below to give the next read its room.
    ResizeStreams(available);
    const double latency = state->GetLatency(false, 0.0);
    // The chunk is placed earlier by the receive latency: at position 10.0 s, a latency of 480
    // samples at 48000 Hz gives a start of 9.99 s.
    const double chunkStart = m_streamPosition.load() - latency / m_sampleRate;
    DeliverReceivedMIDI(chunkStart);
    const CAudioIOTimes times{chunkStart, chunkStart + available / m_sampleRate, GetTime()};
    (void)m_callback->Process(m_inputStreams, m_outputStreams, available, times);
    state->SetExtraLatency(m_callback->GetLatency());
    if (m_sendFilter != nullptr)
        SendOutput(available, chunkStart, delayReported);
    m_midi.Clear();
    ResizeStreams(m_blockSize);
    // Advances by what was received, not by the block size: 300 samples at 48000 Hz add 0.00625 s.
    m_streamPosition.store(m_streamPosition.load() + available / m_sampleRate);
    return true;
}

void CNetworkAudioSession::DeliverReceivedMIDI(double chunkStart)
{
    MIDI::IMIDITarget* target = m_device.GetMIDIInputTarget();
    if (target == nullptr)
        return;
    for (int i = 0; i < m_midi.GetCount(); ++i) {
        // Times come in as sample offsets and are rewritten in place as stream seconds: offset 240
        // at 48000 Hz in a chunk starting at 9.99 s becomes 9.995 s.
        MIDI::CMIDIEvent& event = m_midi.GetAt(i);
        event.SetTime(event.GetTime() / m_sampleRate + chunkStart);
    }
    (void)target->ReceiveEvents(m_midi.GetEvents());
}

void CNetworkAudioSession::SendOutput(int32_t length, double chunkStart, bool& delayReported)
{
    if (m_flushRequest.exchange(false))
        m_sendFilter->RequestFlush();
    if (m_resetRequest.exchange(false))
        m_sendFilter->Reset();
    // The buffer still holds the received events, which would otherwise be sent back to the
    // network.
    m_midi.Clear();
    if (MIDIIO::CNetworkMIDISession* output = m_device.GetMIDIOutputSession()) {
        // Outgoing offsets count from the chunk's end. For 480 samples from 9.99 s at 48000 Hz the
        // end is 10.0 s: an event at 10.005 s gets offset 240, one at or before 10.0 s gets 0.
        const double chunkEnd = chunkStart + length / m_sampleRate;
        output->TakeEvents(m_midi, [&](double seconds) { return std::max(0.0, seconds - chunkEnd) * m_sampleRate; });
    }
    if (!delayReported) {
        // What the send filter reports as its delay: the time this pass has taken so far plus
        // the receive state's stream time, both in milliseconds.
        const uint64_t now = System::CPreciseCPUWatch::Now();
        const uint64_t start = m_passStartTick.load();
        const double passMs = now > start ? m_passWatch.TicksToMilliseconds(now - start) : 0.0;
        m_sendFilter->SetExtraClientDelay(passMs + m_server->GetReceiveState()->GetStreamTime());
        delayReported = true;
    }
    DSP::CProcessData data;
    // The filter works in place on the streams the callback has just filled.
    data.inputs = &m_outputStreams;
    data.outputs = &m_outputStreams;
    data.samplesCount = length;
    data.midiInput = &m_midi.GetEvents();
    m_sendFilter->Process(data);
}

void CNetworkAudioSession::ResizeStreams(int32_t length)
{
    for (auto& stream : m_inputs)
        stream.Resize(length);
    for (auto& stream : m_outputs)
        stream.Resize(length);
}

} // namespace Vesk::Audio::IO
