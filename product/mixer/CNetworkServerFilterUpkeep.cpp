// The receive filter's upkeep: the task of the shared worker pool that creates, configures,
// renews and destroys the server and the UPnP mapping. Nothing here runs on the audio thread.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <mutex>

#include "audio/dsp/core/FilterKinds.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/NetworkFilterParams.h"
#include "product/mixer/net/CLocalAppServer.h"
#include "product/mixer/net/CMiniUPnPGateway.h"
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"
#include "product/mixer/net/UPnPStatus.h"

namespace Vesk::Audio::DSP::Filters {

namespace P = NetworkParams;

namespace {

int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool CNetworkServerFilter::IsValidationHost()
{
    // The plug-in validators must never see a mapping attempt: they are told apart by the
    // executable's name, once per process.
    static const bool validation = [] {
        std::ifstream comm("/proc/self/comm");
        std::string name;
        std::getline(comm, name);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return name == "auval" || name == "auvaltool";
    }();
    return validation;
}

// Falls back to the string's default when the list is too short or the entry is null or has no
// text. The returned pointer may lead into the worker properties, so RunUpkeep copies the text
// before it releases their values.
const char* CNetworkServerFilter::WorkerString(int index) const
{
    const auto& strings = const_cast<CAsyncBlockBuffer&>(m_buffer).GetWorkerProperties().GetStringsValues();
    if (index < strings.GetCount())
        if (TextItem* item = strings.GetAt(index))
            if (const char* text = item->GetConst())
                return text;
    return m_inputStrings.GetAt(index).GetDefault();
}

// One pass goes from settings to server: parameters first, since they may destroy the server, then
// the name, the consent, the mapping, and last creation and start. A changed port thus reaches
// both mapping and server within one pass. The results lock is held throughout, so two passes
// cannot overlap.
void CNetworkServerFilter::RunUpkeep()
{
    std::lock_guard<System::CCriticalSection> running(m_buffer.GetResultsLock());
    m_buffer.PopAsyncBlock(0);
    CFilterProperties& properties = m_buffer.GetWorkerProperties();
    if (properties.IsKindDirty(kParamsKind) || properties.IsKindDirty(kPrivateParamsKind))
        ApplyUpkeepParams();
    if (P::IsDirty(properties, kStringsKind, 0)) {
        m_nickname = WorkerString(0);
        std::lock_guard<System::CCriticalSection> guard(m_serverLock);
        if (OwnedServer() != nullptr)
            if (IO::TCPIO::AudioReceiveState* state = OwnedServer()->GetReceiveState())
                state->SetServerName(m_nickname.c_str());
    }
    properties.ClearDirtyFlags();
    FollowUPnPConsent();
    if (IsValidationHost())
        m_upnpWanted = false;
    else
        UpdateUPnPMapping();
    // Receive switched off makes ApplyUpkeepParams destroy the server, and this test keeps it from
    // being made again.
    if (m_upkeepReceive && OwnedServer() == nullptr)
        CreateServer();
    if (OwnedServer() != nullptr)
        StartServer();
    m_buffer.ReleaseWorkerPropertyValues();
    // The status, the address and the server (whose client gives the sender's name) may have
    // changed: the sleeping owners read them at their next update.
    PublishToOwners();
}

// Returns true when the old server was destroyed to let new settings take effect. RunUpkeep can
// ignore the result, as it creates a server whenever receive is on and none is owned.
bool CNetworkServerFilter::ApplyUpkeepParams()
{
    const auto& values = m_buffer.GetWorkerProperties().GetParamsValues();
    m_upkeepDriftComp = P::ParamAt(values, kDriftComp, 0.0) > 0.5;
    const int quality = std::clamp(P::Rounded(P::ParamAt(values, kResampling, 0.0)), 0, 2);
    m_upkeepReceive = P::ParamAt(values, kReceive, 0.0) > 0.5;
    const int scopeValue = P::Rounded(P::ParamAt(values, kScope, 0.0));
    const std::string host = scopeValue >= 2 ? m_networkAddress : std::string("localhost");
    const int port = std::clamp(P::Rounded(P::ParamAt(values, kPort, 8080.0)), 0, 65535);
    // UPnP counts as requested only with receive on and a scope of 2 or more. Consent is kept
    // apart so that the status can tell a missing confirmation from a mapping nobody asked for.
    m_upnpRequested = P::Rounded(P::ParamAt(values, kUPnP, 0.0)) != 0 && scopeValue >= 2 && m_upkeepReceive;
    const bool upnp = m_upnpRequested && m_upnpConsent.load();
    const int scope = std::clamp(scopeValue, 0, 2);
    const bool portChanged = port != m_appliedPort;
    // A mapping belongs to one port, so a new port drops it even when the wish is unchanged.
    if (upnp != m_upnpWanted || portChanged)
        ApplyUPnPWish(upnp, portChanged);
    // Unchanged settings keep the running server. Drift compensation is not compared, because
    // StartServer hands it to an existing server on each pass; going from quality 1 to 2, in
    // contrast, replaces the server.
    if (!portChanged && m_appliedHost == host && m_appliedScope == scope && m_appliedQuality == quality && m_upkeepReceive) {
        std::lock_guard<System::CCriticalSection> guard(m_serverLock);
        if (auto* tcp = dynamic_cast<IO::TCPIO::ThreadedTCPAudioMIDIServer*>(OwnedServer()))
            tcp->SetAcceptAnyPeer(m_upnpWanted);
        return false;
    }
    m_appliedPort = port;
    m_appliedHost = host;
    m_appliedScope = scope;
    m_appliedQuality = quality;
    // Samples buffered by the server about to go must not satisfy an offline wait.
    m_offlineWait.SetAvailable(0);
    DestroyServer();
    return true;
}

// Drops the present mapping whichever way the wish went; UpdateUPnPMapping makes the new one later
// in the pass, when m_appliedPort is up to date. Clearing m_hasMapping first stops the audio
// thread's renewal checks.
void CNetworkServerFilter::ApplyUPnPWish(bool wanted, bool)
{
    m_upnpWanted = wanted;
    m_hasMapping.store(false);
    // Removes the gateway's mapping (blocking) before the status tells it is gone.
    m_mapping.reset();
    {
        std::lock_guard<System::CCriticalSection> guard(m_ipLock);
        m_externalIP.clear();
    }
    const EUPnPStatus status = wanted            ? EUPnPStatus::kConnecting
                               : m_upnpRequested ? EUPnPStatus::kNotConfirmed
                                                 : EUPnPStatus::kDisabled;
    m_upnpStatus.store(int32_t(status));
}

// The mapping and the peer rule follow the user's consent, also when it came without a change
// of the properties (a confirmation).
void CNetworkServerFilter::FollowUPnPConsent()
{
    const bool wanted = m_upnpRequested && m_upnpConsent.load();
    if (wanted != m_upnpWanted)
        ApplyUPnPWish(wanted, false);
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    if (auto* tcp = dynamic_cast<IO::TCPIO::ThreadedTCPAudioMIDIServer*>(OwnedServer()))
        tcp->SetAcceptAnyPeer(m_appliedScope >= 2 && m_upnpWanted);
}

void CNetworkServerFilter::DestroyServer()
{
    Server* detached = nullptr;
    {
        std::lock_guard<System::CCriticalSection> guard(m_serverLock);
        // Cleared before the withdrawal so that blocks starting now read as having no server and
        // do not enter the hand-over.
        m_serverPresent.store(false);
        // Once withdrawn no block holds the server (a block's read ends without the lock).
        detached = m_serverHandOver.Withdraw();
    }
    // The server's thread is joined outside the lock.
    if (detached != nullptr) {
        detached->Stop();
        delete detached;
    }
}

// Makes the mapping once, then renews it. A mapping object that failed is kept too, which prevents
// a new attempt on each pass; it stays until ApplyUPnPWish discards it on a changed wish or port.
void CNetworkServerFilter::UpdateUPnPMapping()
{
    const int64_t now = m_upkeepClock ? m_upkeepClock() : SteadyMilliseconds();
    if (m_mapping != nullptr) {
        if (m_mapping->IsSuccess() && now >= m_renewAtMs) {
            // A renewal that fails keeps the mapping: the lease still runs for the other half.
            if (m_mapping->Renew())
                m_upnpRenewals.fetch_add(1);
            m_renewAtMs = now + int64_t(CUPnPPortMapping::kRenewIntervalSeconds) * 1000;
        }
        return;
    }
    if (!m_upnpWanted || m_upnpStatus.load() == int32_t(EUPnPStatus::kError))
        return;
    m_upnpStatus.store(int32_t(EUPnPStatus::kConnecting));
    const int32_t port = m_appliedPort;
    if (m_gatewayFactory)
        m_mapping = std::make_unique<CUPnPPortMapping>(port, m_serviceName.c_str(), m_gatewayFactory());
    else
        m_mapping = std::make_unique<CUPnPPortMapping>(port, m_serviceName.c_str());
    m_upnpStatus.store(int32_t(GetUPnPStatus(*m_mapping)));
    m_renewAtMs = now + int64_t(CUPnPPortMapping::kRenewIntervalSeconds) * 1000;
    // Set on success, this makes the audio thread count samples and schedule the upkeep for
    // renewals.
    m_hasMapping.store(m_mapping->IsSuccess());
    WakeOwners();
    std::lock_guard<System::CCriticalSection> guard(m_ipLock);
    m_externalIP = m_mapping->GetExternalAddress();
}

// A factory, when set, takes precedence over the scope. Otherwise scope 0 gives the local server,
// scope 1 a TCP server on localhost and scope 2 one on m_networkAddress. The server is built
// outside the lock and not yet started; a null from the factory leaves m_serverPresent false.
void CNetworkServerFilter::CreateServer()
{
    Server* server = nullptr;
    if (m_serverFactory) {
        server = m_serverFactory(m_appliedScope, m_appliedHost.c_str(), m_appliedPort, m_upkeepRate);
        if (server != nullptr) {
            server->SetDriftCompensation(m_upkeepDriftComp);
            server->SetResamplingQuality(m_appliedQuality);
        }
    } else if (m_appliedScope >= 1) {
        auto* tcp = new IO::TCPIO::ThreadedTCPAudioMIDIServer(m_appliedHost.c_str(), m_appliedPort, m_upkeepRate);
        tcp->SetDriftCompensation(m_upkeepDriftComp);
        tcp->SetResamplingQuality(m_appliedQuality);
        // Peers from outside the private networks only while the user asked to be reached
        // through the router.
        tcp->SetAcceptAnyPeer(m_appliedScope >= 2 && m_upnpWanted);
        server = tcp;
    } else {
        server = new IO::TCPIO::CLocalAppServer(m_appliedPort);
    }
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    m_serverHandOver.Publish(server);
    m_serverPresent.store(server != nullptr);
    WakeOwners();
}

// Needs an owned server. Until Activate there is no active receive state, so blocks leave the
// state alone while it is allocated and configured here.
void CNetworkServerFilter::StartServer()
{
    Server* server = OwnedServer();
    // Ahead of the early return, so that a changed setting also reaches a server already running.
    server->SetDriftCompensation(m_upkeepDriftComp);
    if (server->GetActiveReceiveState() != nullptr)
        return;
    if (!server->Start())
        return;
    if (IO::TCPIO::AudioReceiveState* state = server->GetReceiveState()) {
        // Allocated here to keep allocation off the audio thread. A largest block of 512 still
        // gets 40960, one of 65536 gets 65536.
        state->Allocate(m_upkeepOutputs, std::max(m_upkeepMaxBlock, 40960));
        state->SetServerName(m_nickname.c_str());
        state->SetMIDIActivityDecay(0.1 * m_upkeepRate);
        state->Reset(m_upkeepRate);
        if (m_appliedScope != 0) {
            state->SetDataCommand(&m_samplesCommand);
            state->SetResetCommand(&m_samplesCommand);
            state->SetFlushCommand(&m_samplesCommand);
        }
    }
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    // Requested before activation so that the first block to read the state resets it and sets its
    // buffer target; in the other order a block could read it without that reset.
    m_flushRequest.store(true);
    server->Activate();
    WakeOwners();
}

} // namespace Vesk::Audio::DSP::Filters
