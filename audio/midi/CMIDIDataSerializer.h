#pragma once
#include <cstdint>

#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::MIDI {

// Writes the events of a buffer as the named values "count" (Int) and "events" (Data: one
// 12-byte entry per record, its four data bytes then its time as a little-endian IEEE double)
// and reads them back. The network link carries MIDI in this form. Length and port are not
// stored: a record read back has length 3, or 4 when its bytes are System Exclusive data.
//
// What is read comes from a peer, so reading is bounded: at most kMaxEventsPerMessage records
// are taken, and entries whose time is not finite are refused (they could never come due).
// Every finite time is kept, however far from the block. The records keep the stream's order;
// the buffer is marked sorted when that order is by time, and otherwise sorts when it is read.
class CMIDIDataSerializer : public virtual Serialization::ISerializable {
public:
    static constexpr int kEntrySize = 12;
    static constexpr int kMaxEventsPerMessage = 16384;

    // The buffer is not owned.
    explicit CMIDIDataSerializer(CBufferMIDITarget* buffer) : m_buffer(buffer) {}

    // Writes all records in use, whatever limit SetEndTime set on the buffer's view.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Empties the buffer and fills it from the stream.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    CBufferMIDITarget* m_buffer;
};

} // namespace Vesk::Audio::MIDI
