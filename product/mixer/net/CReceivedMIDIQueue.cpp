/*
 * Buffers received events in a fixed ring, sorted on a running time line, until the read position
 * passes them. Append shifts a block onto that time line, sorts it and merges it in. Deliver hands
 * out due events but leaves them queued, while Play hands them out and then drops them through
 * Advance. Reserve has to come first, since a queue without capacity accepts nothing.
 */
#include "product/mixer/net/CReceivedMIDIQueue.h"

#include <algorithm>
#include <cmath>

#include "audio/midi/SortEventsByTime.h"

namespace Vesk::Audio::IO::TCPIO {

void CReceivedMIDIQueue::Reserve(int capacity)
{
    if (capacity <= m_limit)
        return;
    int size = 1;
    while (size < capacity)
        size <<= 1;
    std::vector<MIDI::CMIDIEvent> ring(static_cast<size_t>(size));
    // Copied in queue order, so the oldest event lands in slot 0 and the head can restart there; a
    // capacity of 100 gives 128 slots and the mask 127.
    for (int i = 0; i < m_count; ++i)
        ring[static_cast<size_t>(i)] = At(i);
    m_ring.swap(ring);
    m_mask = size - 1;
    m_head = 0;
    m_limit = capacity;
    m_incoming.resize(static_cast<size_t>(capacity));
    m_due.Reserve(capacity);
    m_due.SetGrowable(false);
}

void CReceivedMIDIQueue::Append(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events, double delay,
                                double horizon) noexcept
{
    const int room = m_limit - m_count;
    int k = 0;
    for (int i = 0; i < events.GetCount() && k < room; ++i) {
        MIDI::CMIDIEvent& event = m_incoming[static_cast<size_t>(k)];
        event.Assign(events.GetAt(i));
        const double time = event.GetTime() + delay;
        // A skipped event does not advance k, so the next one overwrites its slot.
        if (!std::isfinite(time) || time >= horizon)
            continue;
        event.SetTime(time + m_position);
        ++k;
    }
    if (k == 0)
        return;
    MIDI::SortEventsByTime(m_incoming.data(), k);
    MergeIncoming(k);
}

// A merge from the back: the usual block, timed after every queued event, is only appended;
// otherwise just the queued events timed after some of the block's move. Equal times keep the
// queued event first.
void CReceivedMIDIQueue::MergeIncoming(int k) noexcept
{
    int i = m_count - 1;
    int j = k - 1;
    int w = m_count + k - 1;
    // Filling from the last slot down moves each queued event before its slot is reused. With 10
    // and 30 queued, a block of 20 and 30 gives 10, 20, 30, 30.
    while (j >= 0) {
        if (i >= 0 && At(i).GetTime() > m_incoming[static_cast<size_t>(j)].GetTime())
            At(w--) = At(i--);
        else
            At(w--) = m_incoming[static_cast<size_t>(j--)];
    }
    m_count += k;
}

int CReceivedMIDIQueue::Deliver(double n, MIDI::IMIDITarget* target) noexcept
{
    const double end = m_position + n;
    if (target != nullptr)
        m_due.Clear();
    int due = 0;
    for (; due < m_count && At(due).GetTime() < end; ++due) {
        if (target == nullptr)
            continue;
        MIDI::CMIDIEvent event = At(due);
        event.SetTime(event.GetTime() - m_position);
        m_due.ReceiveEvent(event);
    }
    if (target != nullptr && due > 0)
        target->ReceiveEvents(m_due.GetEvents());
    return due;
}

int CReceivedMIDIQueue::Play(double n, double outputOffset, bool atOnce, MIDI::IMIDITarget* target) noexcept
{
    const double end = m_position + n;
    int due = 0;
    if (target != nullptr)
        m_due.Clear();
    for (; due < m_count && At(due).GetTime() < end; ++due) {
        if (target == nullptr)
            continue;
        MIDI::CMIDIEvent event = At(due);
        // An event whose time plus delay was negative can lie behind the position; it then plays
        // at outputOffset.
        event.SetTime(atOnce ? outputOffset : outputOffset + std::max(0.0, event.GetTime() - m_position));
        m_due.ReceiveEvent(event);
    }
    if (target != nullptr && due > 0)
        target->ReceiveEvents(m_due.GetEvents());
    Advance(n);
    return due;
}

void CReceivedMIDIQueue::Advance(double n) noexcept
{
    m_position += n;
    // Strict like the test in Play, so an event exactly at the new position stays for the next
    // block.
    while (m_count > 0 && At(0).GetTime() < m_position) {
        m_head = (m_head + 1) & m_mask;
        --m_count;
    }
    if (m_count == 0)
        Clear(); // the time line starts again, so positions stay small numbers
}

void CReceivedMIDIQueue::Clear() noexcept
{
    m_head = 0;
    m_count = 0;
    m_position = 0.0;
}

} // namespace Vesk::Audio::IO::TCPIO
