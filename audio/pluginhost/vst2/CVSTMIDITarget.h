#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/midi/CSysExBuffers.h"
#include "audio/midi/IMIDITarget.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// An events block for a VST 2 plug-in with room for kMaxEvents records of 48 bytes, allocated
// once, so that filling it never allocates. The room is left unwritten: a record and its entry in
// the list are written when an event takes them, so pages no event reached stay untouched.
class CVSTEventsBlock {
public:
    static constexpr int kMaxEvents = 32000;
    static constexpr int kRecordSize = 48;

    CVSTEventsBlock();
    CVSTEventsBlock(const CVSTEventsBlock&) = delete;
    CVSTEventsBlock& operator=(const CVSTEventsBlock&) = delete;

    [[nodiscard]] Platform::Vst2::VstEvents* Get() { return reinterpret_cast<Platform::Vst2::VstEvents*>(m_block.get()); }
    [[nodiscard]] int32_t GetCount() const
    {
        return reinterpret_cast<const Platform::Vst2::VstEvents*>(m_block.get())->numEvents;
    }
    void SetCount(int32_t count) { Get()->numEvents = count; }
    // Audio thread: no allocation, no lock. The record at index (below kMaxEvents), zeroed and
    // entered in the list at index.
    [[nodiscard]] unsigned char* TakeRecord(int index);

private:
    std::unique_ptr<unsigned char[]> m_block;
    std::unique_ptr<unsigned char[]> m_records;
};

// Writes MIDI events into a plug-in's events block: short messages as MIDI records, SysEx
// messages (possibly split over several events) as one SysEx record on the event that closes
// them, kept in reusable buffers (their room unwritten until a message arrives). Audio thread.
class CVSTMIDITarget : public MIDI::IMIDITarget {
public:
    static constexpr int kSysExBuffers = 64;
    static constexpr std::size_t kSysExBufferSize = 4096;

    explicit CVSTMIDITarget(CVSTEventsBlock& block);

    bool ReceiveEvent(const MIDI::IConstMIDIEvent& event) override;
    bool ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events) override;
    // End of block: the count goes to 0 and the SysEx buffers are tidied (an open message stays).
    void EndBlock();

private:
    bool ReceiveSysEx(const MIDI::IConstMIDIEvent& event);

    CVSTEventsBlock& m_block;
    MIDI::CSysExBuffers m_buffers{kSysExBuffers, kSysExBufferSize};
    int m_buffersInUse = 0;
    bool m_inSysEx = false;
};

} // namespace Vesk::Audio::VSTHost
