/*
 * Posts the core's MIDI events one at a time as packets to a host MIDI node. ReceiveEvents hands
 * each event to ReceiveEvent, whose result tells whether the node took the packet.
 */
#include "plugins/aax/CAAXMIDITarget.h"

#include <algorithm>

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;

bool CAAXMIDITarget::ReceiveEvent(const Vesk::Audio::MIDI::IConstMIDIEvent& event)
{
    if (m_node == nullptr)
        return false;
    Aax::MidiPacket packet;
    // With an offset of 1024, an event at 476 gets timestamp 1500; negative sums become 0 because
    // the timestamp is unsigned.
    const double time = event.GetTime() + m_offset;
    packet.timestamp = time > 0.0 ? static_cast<uint32_t>(time) : 0;
    const int length = std::clamp(event.GetSize(), 0, 4);
    packet.length = static_cast<uint32_t>(length);
    const unsigned char* data = event.GetData();
    for (int i = 0; i < length; ++i)
        packet.data[i] = data[i];
    packet.immediate = false;
    return m_node->PostMIDIPacket(packet) == Aax::kSuccess;
}

bool CAAXMIDITarget::ReceiveEvents(const Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>& events)
{
    for (int i = 0; i < events.GetCount(); ++i)
        if (!ReceiveEvent(events.GetAt(i)))
            return false;
    return true;
}

} // namespace VeskExt::AAXPlugin
