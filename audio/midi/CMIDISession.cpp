/*
 * Moves MIDI events between one open PortMidi stream and event records, converting in both
 * directions. Reading fetches PmEvents from the back end and turns them into records the caller
 * supplies; writing packs records into PmEvents and hands those to the back end. The bulk calls
 * share one transfer buffer, and go event by event when its size is 0. Records carry seconds,
 * PortMidi whole milliseconds.
 */
#include "audio/midi/CMIDISession.h"

#include <algorithm>
#include <cmath>

#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::MIDIIO {

CMIDISession::CMIDISession(IPortMidiBackEnd& backEnd, PortMidiStream* stream, int bufferSize, System::ITimeProvider* timeProvider)
    : m_backEnd(backEnd), m_stream(stream), m_bufferSize(bufferSize > 0 ? bufferSize : 0), m_timeProvider(timeProvider)
{
    // With size 0 the pointer stays null, so the bulk methods must test m_bufferSize before they
    // touch the buffer.
    if (m_bufferSize > 0)
        m_buffer.reset(new PmEvent[static_cast<size_t>(m_bufferSize)]()); // zeroed
}

CMIDISession::~CMIDISession()
{
    // The back end is held by reference and must outlive the session, since closing still goes
    // through it.
    if (m_stream != nullptr)
        m_backEnd.Close(m_stream);
    m_stream = nullptr;
}

PmTimestamp CMIDISession::SecondsToTimestamp(double seconds)
{
    // Truncation of (ms + 0.5); times beyond the 32-bit millisecond range saturate.
    const double ms = seconds * 1000.0 + 0.5;
    // The negated comparison also catches NaN, which the cast below could not convert. In range,
    // 1.2346 s becomes 1235.1 and is cut to 1235.
    if (!(ms > -2147483648.0))
        return INT32_MIN;
    if (ms >= 2147483647.0)
        return INT32_MAX;
    return static_cast<PmTimestamp>(ms);
}

PmTimestamp CMIDISession::ProviderTime(void* timeProvider)
{
    return SecondsToTimestamp(static_cast<System::ITimeProvider*>(timeProvider)->GetTime());
}

void CMIDISession::ToRecord(const PmEvent& source, MIDI::IMIDIEvent& destination)
{
    // The loop below writes four bytes, so the record needs that size first; it can shrink only
    // after IsSysExData has seen the content. Message 0x00643C90 gives the bytes 90 3C 64 00, and
    // a timestamp of 1500 gives 1.5 s.
    destination.SetSize(4);
    unsigned char* bytes = destination.GetMutableData();
    const uint32_t message = static_cast<uint32_t>(source.message);
    // PortMidi packs the status into the low byte, then the data bytes.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>((message >> (8 * i)) & 0xFF);
    destination.SetTime(static_cast<double>(source.timestamp) * 0.001);
    // Short messages travel as 3-byte records, System Exclusive as 4-byte chunks.
    if (!MIDI::IsSysExData(destination))
        destination.SetSize(3);
}

bool CMIDISession::ToPortMidi(const MIDI::IConstMIDIEvent& source, PmEvent& destination)
{
    const int size = source.GetSize();
    if (size > 4)
        return false;
    // Bytes that a shorter record lacks stay zero: C0 05 packs to 0x000005C0.
    uint32_t message = 0;
    const unsigned char* bytes = source.GetData();
    for (int i = 0; i < size && bytes != nullptr; ++i)
        message |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    destination.message = static_cast<PmMessage>(message);
    destination.timestamp = SecondsToTimestamp(source.GetTime());
    return true;
}

double CMIDISession::GetTime()
{
    if (m_stream == nullptr)
        return 0.0;
    if (m_timeProvider != nullptr)
        return m_timeProvider->GetTime();
    return static_cast<double>(m_backEnd.Time()) * 0.001;
}

bool CMIDISession::PollInput()
{
    if (m_stream == nullptr)
        return false;
    return m_backEnd.Poll(m_stream) == pmNoData;
}

bool CMIDISession::ReadEvent(MIDI::IMIDIEvent& event)
{
    if (m_stream == nullptr)
        return false;
    PmEvent received{};
    if (m_backEnd.Read(m_stream, &received, 1) != 1)
        return false;
    ToRecord(received, event);
    return true;
}

int CMIDISession::ReadEvents(Containers::IVector<MIDI::IMIDIEvent>& events)
{
    if (m_stream == nullptr)
        return 0;
    const int room = events.GetCount();
    int filled = 0;
    if (m_bufferSize == 0) {
        while (filled < room && ReadEvent(events.GetAt(filled)))
            ++filled;
        return filled;
    }
    // A short read does not end the loop; a full vector or a result of zero or less does. With
    // room for 10 events and a buffer of 4, the requests are 4, 4 and 2 if each is filled.
    while (filled < room) {
        const int wanted = std::min(room - filled, m_bufferSize);
        const int read = m_backEnd.Read(m_stream, m_buffer.get(), wanted);
        if (read <= 0)
            break; // nothing more, or an error: what was read so far counts
        const int taken = std::min(read, wanted);
        for (int i = 0; i < taken; ++i)
            ToRecord(m_buffer[i], events.GetAt(filled + i));
        filled += taken;
    }
    return filled;
}

bool CMIDISession::ReceiveEvent(const MIDI::IConstMIDIEvent& event)
{
    if (m_stream == nullptr)
        return false;
    PmEvent sent{};
    if (!ToPortMidi(event, sent))
        return false;
    return m_backEnd.Write(m_stream, &sent, 1) == pmNoError;
}

bool CMIDISession::ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events)
{
    if (m_stream == nullptr)
        return false;
    const int count = events.GetCount();
    if (m_bufferSize == 0) {
        for (int i = 0; i < count; ++i)
            if (!ReceiveEvent(events.GetAt(i)))
                return false;
        return true;
    }
    // Each batch is converted completely before it is written, so one record that is too long
    // holds back its whole batch, while earlier batches have already gone out. With 10 events and
    // a buffer of 4, a refused sixth event leaves the first four sent.
    for (int first = 0; first < count; first += m_bufferSize) {
        const int n = std::min(count - first, m_bufferSize);
        for (int i = 0; i < n; ++i)
            if (!ToPortMidi(events.GetAt(first + i), m_buffer[i]))
                return false;
        if (m_backEnd.Write(m_stream, m_buffer.get(), n) != pmNoError)
            return false;
    }
    return true;
}

} // namespace Vesk::Audio::MIDIIO
