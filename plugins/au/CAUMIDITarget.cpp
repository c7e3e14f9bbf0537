/*
 * Wraps MIDI bytes in a packet list and hands it to the host's callback at once, without a queue.
 * Single events and event lists both end in Send, which works from the callback record and the
 * block's sample time that the constructor copied.
 */
#include "plugins/au/CAUMIDITarget.h"

#include <algorithm>
#include <cstring>

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;

CAUMIDITarget::CAUMIDITarget(const AU::AUMIDIOutputCallbackStruct& callback, const AU::AudioTimeStamp& renderTime)
    : m_callback(callback), m_sampleTime(renderTime.mSampleTime)
{
}

bool CAUMIDITarget::Send(const unsigned char* bytes, int size, double offset)
{
    if (m_callback.midiOutputCallback == nullptr || bytes == nullptr || size <= 0)
        return false;
    // A list of one packet in a 268-byte buffer.
    alignas(8) unsigned char buffer[268] = {};
    auto* list = reinterpret_cast<AU::MIDIPacketList*>(buffer);
    list->numPackets = 1;
    AU::MIDIPacket& packet = list->packet[0];
    packet.timeStamp = 0;
    const auto length = static_cast<uint16_t>(std::min<int>(size, sizeof packet.data));
    packet.length = length;
    std::memcpy(packet.data, bytes, length);
    AU::AudioTimeStamp stamp{};
    // The packet's own time stamp stays 0; the position travels in this stamp instead. A block at
    // sample 48000 with an offset of 64 gives 48064.
    stamp.mSampleTime = m_sampleTime + offset;
    stamp.mFlags = AU::kAudioTimeStampSampleTimeValid;
    return m_callback.midiOutputCallback(m_callback.userData, &stamp, 0, list) == AU::noErr;
}

bool CAUMIDITarget::ReceiveEvent(const Vesk::Audio::MIDI::IConstMIDIEvent& event)
{
    return Send(event.GetData(), event.GetSize(), event.GetTime());
}

bool CAUMIDITarget::ReceiveEvents(const Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>& events)
{
    // Events ahead of a refused one have already reached the host. An empty list counts as
    // success.
    for (int i = 0; i < events.GetCount(); ++i)
        if (!ReceiveEvent(events.GetAt(i)))
            return false;
    return true;
}

} // namespace VeskExt::AUPlugin
