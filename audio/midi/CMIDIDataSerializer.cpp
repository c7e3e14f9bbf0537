/*
 * Packs a buffer's MIDI records into one flat block of bytes and unpacks such a block into the
 * buffer again. Both directions share one entry layout, data in bytes 0 to 3 and time in bytes 4
 * to 11, so a change to one side needs the same change in the other. On reading, the declared
 * count, the block's real size and a fixed limit together bound the entries looked at. The buffer
 * is filled in place, so its old records are gone even when the read fails.
 */
#include "audio/midi/CMIDIDataSerializer.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "audio/midi/MIDIMessageFunctions.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::MIDI {

namespace {

void PutDouble(unsigned char* at, double value)
{
    // Shifting the bit pattern instead of copying memory gives the same bytes on a host of either
    // byte order: 1.0 (0x3FF0000000000000) becomes six zero bytes, then F0, then 3F.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

double GetDouble(const unsigned char* at)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

} // namespace

bool CMIDIDataSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    const std::int32_t count = m_buffer != nullptr ? m_buffer->GetCount() : 0;
    const bool wroteCount = stream.WriteInt("count", count);
    if (count == 0)
        return wroteCount;
    std::vector<unsigned char> block(static_cast<std::size_t>(count) * kEntrySize);
    for (int i = 0; i < count; ++i) {
        const CMIDIEvent& event = m_buffer->GetAt(i);
        unsigned char* entry = block.data() + static_cast<std::size_t>(i) * kEntrySize;
        for (int b = 0; b < 4; ++b)
            entry[b] = event.GetData()[b];
        PutDouble(entry + 4, event.GetTime());
    }
    const bool wroteEvents = stream.WriteData("events", block.data(), block.size());
    // The events are written even when the count failed; the result reports either failure.
    return wroteCount && wroteEvents;
}

bool CMIDIDataSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (m_buffer == nullptr)
        return false;
    m_buffer->Clear();
    std::int32_t count = 0;
    const bool readCount = stream.ReadInt("count", count);
    if (count < 0)
        count = 0;
    // Serialize writes no "events" value for an empty buffer, so none is asked for here.
    if (count == 0)
        return readCount;

    unsigned char* raw = nullptr;
    std::int32_t size = 0;
    if (!stream.ReadData("events", raw, size))
        return false;
    // Takes ownership of the array at once, so that the returns below free it.
    const std::unique_ptr<unsigned char[]> data(raw);
    if (raw == nullptr || size < 0)
        return true;

    // The division drops an incomplete last entry: 30 bytes give 2 entries, even when the count
    // says 5.
    int n = size / kEntrySize;
    if (n > count)
        n = count;
    if (n > kMaxEventsPerMessage)
        n = kMaxEventsPerMessage;

    m_buffer->Reserve(n);
    bool inOrder = true;
    // Below every finite time, so the first record taken cannot count as out of order.
    double previous = -std::numeric_limits<double>::infinity();
    int taken = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char* entry = raw + static_cast<std::size_t>(i) * kEntrySize;
        const double time = GetDouble(entry + 4);
        // A skipped entry does not advance taken, so the records stay without gaps.
        if (!std::isfinite(time))
            continue;
        m_buffer->Resize(taken + 1);
        CMIDIEvent& event = m_buffer->GetAt(taken++);
        for (int b = 0; b < 4; ++b)
            event.GetMutableData()[b] = entry[b];
        // Three bytes that are all System Exclusive data mean a piece of a long message.
        if (IsSysExData(event))
            event.SetSize(4);
        event.SetTime(time);
        inOrder = inOrder && time >= previous;
        previous = time;
    }
    // Senders write sorted buffers. Filling the records cleared the flag: an ordered list gets it
    // back; one that is not stays unmarked, so the buffer sorts it before it is read.
    if (inOrder)
        m_buffer->SortByTime();
    return true;
}

} // namespace Vesk::Audio::MIDI
