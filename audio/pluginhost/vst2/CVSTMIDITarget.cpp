/*
 * Turns incoming MIDI events into the list of records a plug-in reads for one block. Each accepted
 * message takes the next free record, and the count is raised only once that record is filled.
 * SysEx bytes are gathered in a buffer first, and the finished record points into that buffer
 * instead of holding the bytes. The buffers must therefore stay unchanged until the plug-in has
 * read the list, and EndBlock belongs after that.
 */
#include "audio/pluginhost/vst2/CVSTMIDITarget.h"

#include <cstring>

#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

CVSTEventsBlock::CVSTEventsBlock()
    : m_block(new unsigned char[sizeof(VstEvents) + sizeof(VstEvent*) * kMaxEvents]),
      m_records(new unsigned char[static_cast<std::size_t>(kMaxEvents) * kRecordSize])
{
    // Default-initialised: only the list's head is written now.
    std::memset(m_block.get(), 0, sizeof(VstEvents));
}

unsigned char* CVSTEventsBlock::TakeRecord(int index)
{
    unsigned char* record = m_records.get() + static_cast<std::size_t>(index) * kRecordSize;
    std::memset(record, 0, kRecordSize);
    Get()->events[index] = reinterpret_cast<VstEvent*>(record);
    return record;
}

CVSTMIDITarget::CVSTMIDITarget(CVSTEventsBlock& block) : m_block(block) {}

bool CVSTMIDITarget::ReceiveEvent(const MIDI::IConstMIDIEvent& event)
{
    // Checked before any write, since TakeRecord does not test its index; 31999 is the last valid
    // one. A full block also refuses SysEx pieces.
    if (m_block.GetCount() >= CVSTEventsBlock::kMaxEvents)
        return false;
    if (MIDI::IsSysExData(event))
        return ReceiveSysEx(event);
    if (event.GetSize() > 3 || event.GetSize() < 0)
        return false;
    const int32_t index = m_block.GetCount();
    auto* record = reinterpret_cast<VstMidiEvent*>(m_block.TakeRecord(index));
    std::memcpy(record->midiData, event.GetData(), static_cast<std::size_t>(event.GetSize()));
    record->type = kVstMidiType;
    record->byteSize = static_cast<int32_t>(sizeof(VstMidiEvent));
    record->deltaFrames = static_cast<int32_t>(event.GetTime());
    m_block.SetCount(index + 1);
    return true;
}

bool CVSTMIDITarget::ReceiveSysEx(const MIDI::IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    const int size = event.GetSize();
    // 0xF0 starts a message. If one is still open it never got its 0xF7, so its bytes are dropped
    // and its buffer is used again.
    if (size > 0 && data[0] == 0xF0) {
        if (m_inSysEx) {
            m_buffers[m_buffersInUse - 1].Clear();
        } else {
            // More messages in one block than buffers: one more (set-up sized, rare).
            if (m_buffersInUse == m_buffers.GetCount())
                m_buffers.Add();
            m_buffers[m_buffersInUse++].Clear();
            m_inSysEx = true;
        }
    }
    // Continuation bytes without a start are dropped but reported as accepted, so ReceiveEvents
    // goes on to the events after them.
    if (!m_inSysEx)
        return true;
    auto& buffer = m_buffers[m_buffersInUse - 1];
    bool closed = false;
    // Bytes after 0xF7 are ignored. F0 7E in one event and 01 F7 in the next give a single record
    // of 4 bytes, with the time of the second event.
    for (int i = 0; i < size && !closed; ++i) {
        buffer.Append(data[i]);
        closed = data[i] == 0xF7;
    }
    if (!closed)
        return true;
    m_inSysEx = false;
    const int32_t index = m_block.GetCount();
    auto* record = reinterpret_cast<VstMidiSysexEvent*>(m_block.TakeRecord(index));
    record->type = kVstSysExType;
    record->byteSize = static_cast<int32_t>(sizeof(VstMidiSysexEvent));
    record->dumpBytes = static_cast<int32_t>(buffer.GetSize());
    record->sysexDump = reinterpret_cast<char*>(buffer.GetData());
    record->deltaFrames = static_cast<int32_t>(event.GetTime());
    m_block.SetCount(index + 1);
    return true;
}

bool CVSTMIDITarget::ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events)
{
    bool accepted = true;
    for (int i = 0; i < events.GetCount() && accepted; ++i)
        accepted = ReceiveEvent(events.GetAt(i));
    return accepted;
}

void CVSTMIDITarget::EndBlock()
{
    // Without records no message was finished in this block, so the only buffer that can be in use
    // is an open one already at index 0.
    if (m_block.GetCount() <= 0)
        return;
    m_block.SetCount(0);
    // With three buffers in use and the third still open, the third moves to index 0 and keeps its
    // bytes for the next block. The count is already 0, so no listed record refers to the buffers
    // being swapped.
    if (m_inSysEx && m_buffersInUse >= 2) {
        m_buffers.Swap(0, m_buffersInUse - 1);
        m_buffersInUse = 1;
    } else if (!m_inSysEx) {
        m_buffersInUse = 0;
    }
}

} // namespace Vesk::Audio::VSTHost
