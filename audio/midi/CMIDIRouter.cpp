#include "audio/midi/CMIDIRouter.h"

#include <algorithm>

#include "audio/midi/CMIDIRouterClient.h"

namespace Vesk::Audio::MIDI {

CMIDIRouter::CMIDIRouter(int portCount, bool withLocks) : m_portCount(portCount > 0 ? portCount : 0)
{
    if (m_portCount > 0) {
        m_ports = std::make_unique<CBufferMIDITarget[]>(static_cast<std::size_t>(m_portCount));
        for (int i = 0; i < m_portCount; ++i) {
            m_ports[i].Reserve(kPortCapacity);
            m_ports[i].SetUseFlag(&m_portsUsed);
        }
    }
    if (withLocks && m_portCount > 0) {
        m_locks = std::make_unique<System::CCriticalSection[]>(static_cast<std::size_t>(m_portCount));
        m_lockCount = m_portCount;
    }
}

CMIDIRouter::~CMIDIRouter()
{
    // The buffers must not point at the locks while those go.
    for (int i = 0; i < m_portCount; ++i)
        m_ports[i].SetLock(nullptr);
    // Clients that outlive the router (their chains go after their owner's members) no longer
    // tell it so.
    for (CMIDIRouterClient* client : m_clients)
        client->DetachRouter();
}

void CMIDIRouter::AddClient(CMIDIRouterClient* client)
{
    std::lock_guard<std::mutex> guard(m_clientsLock);
    m_clients.push_back(client);
    m_clientsHaveRoom.store(m_clientsHaveRoom.load() && client->HasRoom(), std::memory_order_release);
}

void CMIDIRouter::RemoveClient(CMIDIRouterClient* client)
{
    std::lock_guard<std::mutex> guard(m_clientsLock);
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

void CMIDIRouter::PrepareClientsRoom()
{
    std::lock_guard<std::mutex> guard(m_clientsLock);
    for (CMIDIRouterClient* client : m_clients)
        client->PrepareRoom();
}

bool CMIDIRouter::AdoptClientsRoom() noexcept
{
    if (ClientsHaveRoom())
        return true;
    bool all = true;
    for (CMIDIRouterClient* client : m_clients)
        all = client->AdoptRoom() && all;
    m_clientsHaveRoom.store(all, std::memory_order_release);
    return all;
}

void CMIDIRouter::SetPortLocking(bool locking) noexcept
{
    if (m_lockCount != m_portCount || m_portCount < 1 || locking == m_portsLocked)
        return;
    m_portsLocked = locking;
    for (int i = 0; i < m_portCount; ++i)
        m_ports[i].SetLock(locking ? &m_locks[i] : nullptr);
}

IMIDITarget* CMIDIRouter::GetPortTarget(int port) noexcept
{
    return GetPortBuffer(port);
}

CBufferMIDITarget* CMIDIRouter::GetPortBuffer(int port) noexcept
{
    return port >= 0 && port < m_portCount ? &m_ports[port] : nullptr;
}

bool CMIDIRouter::DeliverPort(IMIDITarget* target, int port)
{
    CBufferMIDITarget* buffer = GetPortBuffer(port);
    // Unused since the last clearing, every port is empty.
    if (target == nullptr || buffer == nullptr || !m_portsUsed.load(std::memory_order_relaxed))
        return true;
    buffer->SortByTime();
    const Containers::IConstVector<IConstMIDIEvent>& events = buffer->GetEvents();
    if (events.GetCount() == 0)
        return true;
    return target->ReceiveEvents(events);
}

void CMIDIRouter::ClearUsedPorts() noexcept
{
    // Lowered first: a port written from now on raises it again for the next clearing.
    (void)m_portsUsed.exchange(false, std::memory_order_acq_rel);
    // Most ports carry nothing in most blocks: those are left as they are.
    for (int i = 0; i < m_portCount; ++i)
        m_ports[i].ClearUnlimited();
}

} // namespace Vesk::Audio::MIDI
