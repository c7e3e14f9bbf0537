/*
 * Translates between MIDI byte messages and VST3 events in both directions. Incoming events enter
 * through ReceiveEvent, which passes System Exclusive bytes to ReceiveSysEx and the rest to
 * ConvertShort; both end in AddEvent, which stamps the time and fills the list. A data event
 * points into an m_sysEx buffer, so EndSlice may run only once the list's events have been
 * consumed. ConvertVST3Event is the way back and keeps no state.
 */
#include "audio/pluginhost/vst3/CVST3MIDITarget.h"

#include <algorithm>
#include <cmath>

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// About 1/127, so that 127 maps to 1.0 and 64 to roughly 0.504.
constexpr float kSevenBitScale = 0.007874016f;

Event MakeEvent(uint16 type)
{
    Event e{};
    e.type = type;
    return e;
}

// Channel messages other than notes and polyphonic pressure all travel in this one event type;
// controller numbers from 128 up stand for aftertouch, pitch bend and program change.
Event MakeCC(uint8 controller, int channel, int value, int value2)
{
    Event e = MakeEvent(Event::kLegacyMIDICCOutEvent);
    e.midiCCOut.controlNumber = controller;
    e.midiCCOut.channel = static_cast<int8>(channel);
    e.midiCCOut.value = static_cast<int8>(value);
    e.midiCCOut.value2 = static_cast<int8>(value2);
    return e;
}

// The VST3 form of a short message; false when it has none.
bool ConvertShort(const unsigned char* data, int size, Event& e)
{
    if (size < 1)
        return false;
    const int status = data[0] & 0xF0;
    const int channel = data[0] & 0x0F;
    // Missing data bytes read as 0, and the mask keeps the values within 0 to 127.
    const int d1 = size > 1 ? data[1] & 0x7F : 0;
    const int d2 = size > 2 ? data[2] & 0x7F : 0;
    switch (status) {
    case 0x80:
    case 0x90:
        // A note-on with velocity 0 is a note-off by MIDI convention. Bytes 90 3C 64 give a
        // note-on for pitch 60 at about 0.787; 90 3C 00 gives a note-off for the same pitch.
        if (status == 0x90 && d2 > 0) {
            e = MakeEvent(Event::kNoteOnEvent);
            e.noteOn = {static_cast<int16>(channel), static_cast<int16>(d1), 0.0f, d2 * kSevenBitScale, 0, -1};
        } else {
            e = MakeEvent(Event::kNoteOffEvent);
            e.noteOff = {static_cast<int16>(channel), static_cast<int16>(d1), d2 * kSevenBitScale, -1, 0.0f};
        }
        return true;
    case 0xA0:
        e = MakeEvent(Event::kPolyPressureEvent);
        e.polyPressure = {static_cast<int16>(channel), static_cast<int16>(d1), d2 * kSevenBitScale, -1};
        return true;
    case 0xB0: e = MakeCC(static_cast<uint8>(d1), channel, d2, 0); return true;
    case 0xC0: e = MakeCC(kCtrlProgramChange, channel, d1, 0); return true;
    case 0xD0: e = MakeCC(kAfterTouch, channel, d1, 0); return true;
    case 0xE0:
        // The bend is split over two bytes, low seven bits first, so a shortened message is
        // refused instead of being filled with zeros.
        if (size < 3)
            return false;
        e = MakeCC(kPitchBend, channel, d1, d2);
        return true;
    default: return false;
    }
}

// Rounds to the nearest step, the reverse of kSevenBitScale: 0.5 becomes 63.5 and then 64. Values
// outside 0 to 1 end at the limits.
int SevenBit(float value)
{
    return std::clamp(static_cast<int>(std::lround(value * 127.0f)), 0, 127);
}

unsigned char Pitch(int16 pitch)
{
    return static_cast<unsigned char>(std::clamp<int>(pitch, 0, 127));
}

void SetShort(MIDI::CMIDIEvent& out, unsigned char status, int channel, unsigned char d1, unsigned char d2)
{
    // A channel outside 0 to 15 would spill into the status bits, so it falls back to channel 0.
    const int midiChannel = channel >= 0 && channel < 16 ? channel : 0;
    out.SetSize(3);
    unsigned char* data = out.GetMutableData();
    data[0] = static_cast<unsigned char>(status | midiChannel);
    data[1] = d1 & 0x7F;
    data[2] = d2 & 0x7F;
    // The fourth byte lies beyond the size set above; clearing it leaves nothing from an earlier
    // use of the same event.
    data[3] = 0;
}

bool ConvertLegacy(const LegacyMIDICCOutEvent& cc, MIDI::CMIDIEvent& out)
{
    const auto value = static_cast<unsigned char>(cc.value);
    const auto value2 = static_cast<unsigned char>(cc.value2);
    // Numbers below 128 are ordinary controllers. The special numbers lie above that range, so the
    // order of these tests does not matter.
    if (cc.controlNumber < 128)
        SetShort(out, 0xB0, cc.channel, cc.controlNumber, value);
    else if (cc.controlNumber == kAfterTouch)
        SetShort(out, 0xD0, cc.channel, value, 0);
    else if (cc.controlNumber == kPitchBend)
        SetShort(out, 0xE0, cc.channel, value, value2);
    else if (cc.controlNumber == kCtrlProgramChange)
        SetShort(out, 0xC0, cc.channel, value, 0);
    else if (cc.controlNumber == kCtrlPolyPressure)
        SetShort(out, 0xA0, cc.channel, value, value2);
    else
        return false;
    return true;
}

} // namespace

CVST3MIDITarget::CVST3MIDITarget(IEventList* events) : m_events(events) {}

bool CVST3MIDITarget::AddEvent(Event& e, double time)
{
    e.busIndex = 0;
    // The sample offset drops the fraction, while the musical position keeps it: with offset 4.0
    // and 1/24000 quarter notes per sample, time 240.5 gives sample 240 and position of about
    // 4.01002.
    e.sampleOffset = static_cast<int32>(time);
    e.ppqPosition = m_musicalOffset + time * m_quarterNotesPerSample;
    return m_events->addEvent(e) == kResultOk;
}

bool CVST3MIDITarget::ReceiveEvent(const MIDI::IConstMIDIEvent& event)
{
    if (m_events == nullptr)
        return false;
    const int size = MIDI::ClampMIDISize(event.GetSize());
    const unsigned char* data = event.GetData();
    if (size < 1 || data == nullptr)
        return false;
    // Later pieces of a System Exclusive message start with plain data bytes, so the flag has to
    // route them here.
    if (data[0] == 0xF0 || m_sysExInProgress)
        return ReceiveSysEx(event);
    Event e{};
    if (!ConvertShort(data, size, e))
        return false;
    return AddEvent(e, event.GetTime());
}

bool CVST3MIDITarget::ReceiveSysEx(const MIDI::IConstMIDIEvent& event)
{
    const int size = MIDI::ClampMIDISize(event.GetSize());
    const unsigned char* data = event.GetData();
    if (data[0] == 0xF0) {
        if (!m_sysExInProgress) {
            // Each finished message occupies its buffer until EndSlice, so one slice can hold at
            // most kSysExBuffers messages.
            if (m_sysExUsed >= static_cast<size_t>(m_sysEx.GetCount()))
                return false;
            ++m_sysExUsed;
        }
        // A new F0 before the previous message ended reuses the same buffer and discards the
        // partial content.
        m_sysEx[static_cast<int>(m_sysExUsed - 1)].Clear();
        m_sysExInProgress = true;
    }
    MIDI::CSysExBuffers::CBuffer& buffer = m_sysEx[static_cast<int>(m_sysExUsed - 1)];
    bool complete = false;
    for (int i = 0; i < size && !complete; ++i) {
        if (buffer.GetSize() >= kMaxSysExSize) {
            // A message this long is dropped whole.
            m_sysExInProgress = false;
            buffer.Clear();
            --m_sysExUsed;
            return false;
        }
        buffer.Append(data[i]);
        // F7 ends the message and the loop; bytes after it in the same event are ignored.
        complete = data[i] == 0xF7;
    }
    // False here means only that nothing was sent yet; the bytes stay in the buffer.
    if (!complete)
        return false;
    m_sysExInProgress = false;
    Event e = MakeEvent(Event::kDataEvent);
    e.data.size = static_cast<uint32>(buffer.GetSize());
    e.data.type = DataEvent::kMidiSysEx;
    e.data.bytes = buffer.GetData();
    // The whole message carries the time of the piece that completed it.
    return AddEvent(e, event.GetTime());
}

bool CVST3MIDITarget::ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events)
{
    // Every event is offered: the pieces of a System Exclusive message answer false until the
    // last one completes it.
    bool all = true;
    // The call stands left of the && so that an earlier false cannot skip it.
    for (int i = 0; i < events.GetCount(); ++i)
        all = ReceiveEvent(events.GetAt(i)) && all;
    return all;
}

void CVST3MIDITarget::EndSlice()
{
    if (m_sysExInProgress && m_sysExUsed > 0) {
        // With three buffers used and the third unfinished, it moves to index 0 and the count
        // becomes 1, so the next piece is appended there and the others are free again.
        m_sysEx.Swap(0, static_cast<int>(m_sysExUsed - 1));
        m_sysExUsed = 1;
    } else {
        m_sysExUsed = 0;
    }
}

int ConvertVST3Event(const Event& event, MIDI::CMIDIEvent* out, int capacity)
{
    if (capacity < 1)
        return 0;
    switch (event.type) {
    case Event::kNoteOnEvent:
        SetShort(out[0], 0x90, event.noteOn.channel, Pitch(event.noteOn.pitch),
                 static_cast<unsigned char>(SevenBit(event.noteOn.velocity)));
        return 1;
    case Event::kNoteOffEvent:
        SetShort(out[0], 0x80, event.noteOff.channel, Pitch(event.noteOff.pitch),
                 static_cast<unsigned char>(SevenBit(event.noteOff.velocity)));
        return 1;
    case Event::kPolyPressureEvent:
        SetShort(out[0], 0xA0, event.polyPressure.channel, Pitch(event.polyPressure.pitch),
                 static_cast<unsigned char>(SevenBit(event.polyPressure.pressure)));
        return 1;
    case Event::kLegacyMIDICCOutEvent: return ConvertLegacy(event.midiCCOut, out[0]) ? 1 : 0;
    case Event::kDataEvent: {
        if (event.data.bytes == nullptr)
            return 0;
        int written = 0;
        // Six bytes become two events, the second padded with two zeros. Bytes that do not fit
        // into capacity events are left out.
        for (uint32 at = 0; at < event.data.size && written < capacity; at += 4, ++written) {
            MIDI::CMIDIEvent& chunk = out[written];
            chunk.SetSize(4);
            for (uint32 k = 0; k < 4; ++k)
                chunk.GetMutableData()[k] = at + k < event.data.size ? event.data.bytes[at + k] : 0;
        }
        return written;
    }
    default: return 0;
    }
}

} // namespace Vesk::Audio::VST3Host
