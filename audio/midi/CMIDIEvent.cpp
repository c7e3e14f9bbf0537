/*
 * Copies records of other types into the inline fields, clamping the length to the four bytes
 * held.
 */
#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::MIDI {

CMIDIEvent::CMIDIEvent(const IConstMIDIEvent& source)
{
    Assign(source);
}

CMIDIEvent& CMIDIEvent::Assign(const IConstMIDIEvent& source)
{
    if (&source == static_cast<const IConstMIDIEvent*>(this))
        return *this;
    const unsigned char* bytes = source.GetData();
    // Copies four bytes whatever length the source reports, so non-null data must have four
    // readable bytes.
    for (int i = 0; i < kMaxSize; ++i)
        m_data[i] = bytes != nullptr ? bytes[i] : 0;
    m_length = ClampMIDISize(source.GetSize());
    m_time = source.GetTime();
    m_port = source.GetPort();
    return *this;
}

void CMIDIEvent::SetSize(int size)
{
    m_length = ClampMIDISize(size);
}

} // namespace Vesk::Audio::MIDI
