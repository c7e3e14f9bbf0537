#include "audio/midi/CMIDIRouter.h"

namespace Vesk::Audio::MIDI {

CMIDIRouter::CMIDIRouter(int portCount, bool withLocks) : m_portCount(portCount > 0 ? portCount : 0)
{
    if (m_portCount > 0) {
        m_ports = std::make_unique<CBufferMIDITarget[]>(static_cast<std::size_t>(m_portCount));
        for (int i = 0; i < m_portCount; ++i)
            m_ports[i].Reserve(kPortCapacity);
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
}

void CMIDIRouter::SetPortLocking(bool locking) noexcept
{
    if (m_lockCount != m_portCount || m_portCount < 1)
        return;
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
    if (target == nullptr || buffer == nullptr)
        return true;
    buffer->SortByTime();
    const Containers::IConstVector<IConstMIDIEvent>& events = buffer->GetEvents();
    if (events.GetCount() == 0)
        return true;
    return target->ReceiveEvents(events);
}

void CMIDIRouter::ClearPorts() noexcept
{
    for (int i = 0; i < m_portCount; ++i) {
        m_ports[i].Clear();
        m_ports[i].SetEndTime(-1.0);
    }
}

} // namespace Vesk::Audio::MIDI
