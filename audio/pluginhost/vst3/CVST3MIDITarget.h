#pragma once

#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/CSysExBuffers.h"
#include "audio/midi/IMIDITarget.h"
#include "platform/vst3/Vst3Processing.h"

namespace Vesk::Audio::VST3Host {

// Turns Lumbra MIDI events into VST3 events of an event list: notes and polyphonic pressure as
// note events, the channel messages as legacy controller events, System Exclusive runs (which may
// span several events and blocks) as one data event once complete. Used by the thread that
// processes; the SysEx buffers are made at construction (their room unwritten until a message
// arrives) and grow only for longer messages.
class CVST3MIDITarget : public MIDI::IMIDITarget {
public:
    static constexpr int kSysExBuffers = 64;
    static constexpr size_t kSysExBufferSize = 4096;
    // The longest System Exclusive message kept; a longer one is dropped.
    static constexpr size_t kMaxSysExSize = 1u << 20;

    explicit CVST3MIDITarget(Steinberg::Vst::IEventList* events);

    // Audio thread.
    bool ReceiveEvent(const MIDI::IConstMIDIEvent& event) override;
    // Audio thread.
    bool ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events) override;

    // Audio thread: the event list the next events go to (null: none; events are then lost).
    void SetEventList(Steinberg::Vst::IEventList* events) { m_events = events; }
    // Audio thread: the musical time base of the current slice.
    void SetTimeBase(double offsetQuarterNotes, double quarterNotesPerSample)
    {
        m_musicalOffset = offsetQuarterNotes;
        m_quarterNotesPerSample = quarterNotesPerSample;
    }
    // Audio thread, after a slice: keeps only an unfinished message for the next block.
    void EndSlice();

private:
    bool ReceiveSysEx(const MIDI::IConstMIDIEvent& event);
    bool AddEvent(Steinberg::Vst::Event& e, double time);

    Steinberg::Vst::IEventList* m_events;
    double m_musicalOffset = 0.0;
    double m_quarterNotesPerSample = 0.0;
    MIDI::CSysExBuffers m_sysEx{kSysExBuffers, kSysExBufferSize};
    size_t m_sysExUsed = 0;
    bool m_sysExInProgress = false;
};

// A plug-in's output event as Lumbra MIDI events: one for short messages; a data event becomes a
// run of 4-byte events. Returns how many were written into out (at most capacity).
int ConvertVST3Event(const Steinberg::Vst::Event& event, MIDI::CMIDIEvent* out, int capacity);

} // namespace Vesk::Audio::VST3Host
