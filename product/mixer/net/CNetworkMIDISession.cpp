/*
 * Queues MIDI events in a buffer of fixed size between the network audio session and the code that
 * reads or writes them. A session enters itself with the device for one direction when constructed
 * and leaves on destruction. Events are added at the end and taken from the front, after which
 * RemoveOldest closes the gap.
 */
#include "product/mixer/net/CNetworkMIDISession.h"

#include <algorithm>

#include "product/mixer/net/CNetworkAudioDevice.h"

namespace Vesk::Audio::MIDIIO {

CNetworkMIDISession::CNetworkMIDISession(IO::CNetworkAudioDevice& device, bool output, int capacity, System::ITimeProvider* clock)
    : m_buffer(std::max(capacity, 1)), m_device(device), m_clock(clock), m_output(output)
{
    // Growth is turned off so that adding events does not allocate; the capacity is at least 1,
    // even if 0 was asked for.
    m_buffer.SetGrowable(false);
    if (output)
        device.SetMIDIOutputSession(this);
    else
        device.SetMIDIInputTarget(this);
}

CNetworkMIDISession::~CNetworkMIDISession()
{
    // Passing this names the session that is leaving, as a newer one may have taken its place.
    if (m_output)
        m_device.ClearMIDIOutputSession(this);
    else
        m_device.ClearMIDIInputTarget(this);
}

double CNetworkMIDISession::GetTime()
{
    return m_clock != nullptr ? m_clock->GetTime() : 0.0;
}

bool CNetworkMIDISession::ReadEvent(MIDI::IMIDIEvent& event)
{
    if (m_buffer.GetCount() == 0)
        return false;
    // This refers into the buffer, so the copy must be finished before RemoveOldest overwrites the
    // slot.
    const MIDI::CMIDIEvent& oldest = m_buffer.GetAt(0);
    event.SetSize(oldest.GetSize());
    std::copy_n(oldest.GetData(), oldest.GetSize(), event.GetMutableData());
    event.SetTime(oldest.GetTime());
    event.SetPort(oldest.GetPort());
    RemoveOldest(1);
    return true;
}

int CNetworkMIDISession::ReadEvents(Containers::IVector<MIDI::IMIDIEvent>& events)
{
    // With 8 events buffered and 3 slots offered, 3 are returned and 5 stay for the next call.
    const int count = std::min(events.GetCount(), m_buffer.GetCount());
    for (int i = 0; i < count; ++i) {
        const MIDI::CMIDIEvent& source = m_buffer.GetAt(i);
        MIDI::IMIDIEvent& event = events.GetAt(i);
        event.SetSize(source.GetSize());
        std::copy_n(source.GetData(), source.GetSize(), event.GetMutableData());
        event.SetTime(source.GetTime());
        event.SetPort(source.GetPort());
    }
    RemoveOldest(count);
    return count;
}

bool CNetworkMIDISession::ReceiveEvent(const MIDI::IConstMIDIEvent& event)
{
    if (!m_device.IsRunning())
        return true;
    return m_buffer.ReceiveEvent(event);
}

bool CNetworkMIDISession::ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events)
{
    if (!m_device.IsRunning())
        return true;
    return m_buffer.ReceiveEvents(events);
}

void CNetworkMIDISession::RemoveOldest(int count)
{
    // Shifts the rest to the front in order: removing 2 of 5 moves entries 2, 3 and 4 to 0, 1 and
    // 2, then cuts the count to 3.
    const int remaining = m_buffer.GetCount() - count;
    for (int i = 0; i < remaining; ++i)
        m_buffer.GetAt(i) = m_buffer.GetAt(i + count);
    m_buffer.Truncate(std::max(remaining, 0));
}

const char* CNetworkMIDIDevice::GetName() const
{
    return m_device.GetName();
}

IMIDIInputSession* CNetworkMIDIDevice::OpenInputSession(int bufferSize, System::ITimeProvider* timeProvider)
{
    return new CNetworkMIDISession(m_device, false, bufferSize, timeProvider);
}

IMIDIOutputSession* CNetworkMIDIDevice::OpenOutputSession(int bufferSize, System::ITimeProvider* timeProvider, double)
{
    // The latency argument has no effect on the session.
    return new CNetworkMIDISession(m_device, true, bufferSize, timeProvider);
}

} // namespace Vesk::Audio::MIDIIO
