#pragma once
#include <cstdint>

#include "audio/midi/IMIDIEvent.h"

namespace Vesk::Audio::MIDI {

// The timed MIDI record. Its bytes are inline, so arrays of records (buffers, queues, the
// sort's cache) hold events without any per-event allocation, and copying a record copies
// its four fields. A long message (System Exclusive) travels as a run of records that share
// one time, four bytes in every record but the last.
class CMIDIEvent : public virtual IMIDIEvent {
public:
    static constexpr int kMaxSize = 4;

    CMIDIEvent() = default;
    CMIDIEvent(const CMIDIEvent& other) = default;
    CMIDIEvent& operator=(const CMIDIEvent& other) = default;
    // Takes length, time, port and the first four bytes of any record. A source without data
    // gives zero bytes; a length outside 0..4 is clamped.
    explicit CMIDIEvent(const IConstMIDIEvent& source);
    ~CMIDIEvent() override = default;

    // Copies all four fields of any record (as the converting constructor does).
    CMIDIEvent& Assign(const IConstMIDIEvent& source);

    int GetSize() const override { return m_length; }
    const unsigned char* GetData() const override { return m_data; }
    double GetTime() const override { return m_time; }
    int GetPort() const override { return m_port; }

    // The record holds four bytes: a larger length is clamped to 4, a negative one to 0.
    void SetSize(int size) override;
    unsigned char* GetMutableData() override { return m_data; }
    void SetTime(double time) override { m_time = time; }
    void SetPort(int port) override { m_port = port; }

private:
    unsigned char m_data[kMaxSize] = {0, 0, 0, 0};
    std::int32_t m_length = 3;
    double m_time = 0.0;
    std::int32_t m_port = -1;
};

// A length reported by any record, brought into the range the inline bytes cover.
inline int ClampMIDISize(int size)
{
    return size < 0 ? 0 : (size > CMIDIEvent::kMaxSize ? CMIDIEvent::kMaxSize : size);
}

} // namespace Vesk::Audio::MIDI
