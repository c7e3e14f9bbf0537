/*
 * Keeps MIDI events in one array together with a sorted flag and a read view that may stop short
 * of the end. Appends go to the end under the optional lock and clear the flag. SetEndTime and
 * DropBeforeAndRebase sort first, because both find their cut by binary search. The view's limit
 * is a plain record count, so it does not follow when records are dropped and moved down.
 */
#include "audio/midi/CBufferMIDITarget.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "audio/midi/SortEventsByTime.h"

namespace Vesk::Audio::MIDI {

namespace {

// Holds the producers' lock, when there is one, for the whole append.
class CAppendGuard {
public:
    explicit CAppendGuard(Core::ILock* lock) : m_lock(lock)
    {
        if (m_lock != nullptr)
            m_lock->Lock();
    }
    ~CAppendGuard()
    {
        if (m_lock != nullptr)
            m_lock->Unlock();
    }
    // A copied guard would unlock the same lock a second time.
    CAppendGuard(const CAppendGuard&) = delete;
    CAppendGuard& operator=(const CAppendGuard&) = delete;

private:
    Core::ILock* m_lock;
};

// Index of the first record not earlier than time in a sorted range. NaN times sort last
// and are "not earlier" than anything, so the predicate stays monotonic.
int FirstNotBefore(const Core::Array<CMIDIEvent>& events, double time)
{
    int low = 0;
    int high = events.GetCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // The strict comparison finds the first of equal times: for 0, 5, 5, 9 and time 5 the
        // result is 1.
        if (events[middle].GetTime() < time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

CBufferMIDITarget::CBufferMIDITarget(int capacity) : m_constView(&m_events, 0, -1), m_mutableView(&m_events, 0, -1)
{
    if (capacity > 0)
        m_events.SetCapacity(capacity);
}

// The views hold the address of an event array, so they are built on this object's own; copied
// ones would show the other buffer's events.
CBufferMIDITarget::CBufferMIDITarget(const CBufferMIDITarget& other)
    : IMIDITarget(), m_constView(&m_events, 0, -1), m_mutableView(&m_events, 0, -1)
{
    *this = other;
}

CBufferMIDITarget& CBufferMIDITarget::operator=(const CBufferMIDITarget& other)
{
    if (this == &other)
        return *this;
    m_growable = other.m_growable;
    m_sorted = other.m_sorted;
    const int count = other.m_events.GetCount();
    m_events.Resize(count);
    for (int i = 0; i < count; ++i)
        m_events[i] = other.m_events[i];
    if (count > 0 || !m_sorted)
        RaiseUseFlag();
    return *this;
}

CBufferMIDITarget::~CBufferMIDITarget() = default;

bool CBufferMIDITarget::ReceiveEvent(const IConstMIDIEvent& event)
{
    CAppendGuard guard(m_lock);
    const int count = m_events.GetCount();
    // The INT_MAX test keeps count + 1 from overflowing even when the buffer may grow.
    if (count >= m_events.GetAllocated() && (!m_growable || count == INT_MAX))
        return false;
    // Grows to exactly count + 1 when full; within the capacity the record is reused.
    m_events.Resize(count + 1);
    m_events[count].Assign(event);
    m_sorted = false;
    RaiseUseFlag();
    return true;
}

bool CBufferMIDITarget::ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>& events)
{
    const int n = events.GetCount();
    CAppendGuard guard(m_lock);
    if (n <= 0)
        return true;
    const int count = m_events.GetCount();
    const std::int64_t wanted = static_cast<std::int64_t>(count) + n;
    const std::int64_t capacity = m_events.GetAllocated();
    // A fixed buffer takes as many events as fit: with capacity 8, 6 held and 5 arriving, wanted
    // is 11 and newCount 8, so the first two are stored and the result is false.
    std::int64_t newCount = m_growable ? wanted : (wanted < capacity ? wanted : capacity);
    if (newCount > INT_MAX)
        newCount = INT_MAX;
    if (newCount > count) {
        // Beyond the capacity the array grows to exactly the new count.
        m_events.Resize(static_cast<int>(newCount));
        for (int i = count, source = 0; i < newCount; ++i, ++source)
            m_events[i].Assign(events.GetAt(source));
        m_sorted = false;
        RaiseUseFlag();
    }
    return wanted <= newCount;
}

void CBufferMIDITarget::Truncate(int count)
{
    if (count < 0)
        count = 0;
    if (count < m_events.GetCount())
        m_events.Resize(count);
}

void CBufferMIDITarget::Resize(int count)
{
    if (count < 0)
        count = 0;
    const int old = m_events.GetCount();
    if (count == old)
        return;
    // New records are made blank as they come into use.
    m_events.Resize(count);
    // Shrinking keeps the flag, since the front part of a sorted array is still sorted; added
    // blank records may be out of order.
    if (count > old) {
        m_sorted = false;
        RaiseUseFlag();
    }
}

void CBufferMIDITarget::Reserve(int capacity)
{
    if (capacity > m_events.GetAllocated())
        m_events.SetCapacity(capacity);
}

void CBufferMIDITarget::FreeStorage()
{
    m_events.FreeStorage();
    m_sorted = true;
    SetVisibleCount(-1);
}

void CBufferMIDITarget::SortByTime()
{
    if (!m_sorted && m_events.GetCount() != 0)
        SortEventsByTime(m_events.GetData(), m_events.GetCount());
    m_sorted = true;
}

// Leaves the view's limit as it is; ClearUnlimited also lifts it.
void CBufferMIDITarget::Clear()
{
    m_events.Resize(0);
    m_sorted = true;
}

void CBufferMIDITarget::DropBeforeAndRebase(double time)
{
    SortByTime();
    if (std::isnan(time))
        return;
    const int count = m_events.GetCount();
    // A record exactly at time is kept and becomes 0: times 10, 64 and 100 with time 64 leave 0
    // and 36.
    const int k = FirstNotBefore(m_events, time);
    int kept = 0;
    for (int i = k; i < count; ++i) {
        CMIDIEvent& event = m_events[i];
        const double rebased = event.GetTime() - time;
        // Sorted, so the records that can never come due (+inf, NaN) are the last ones.
        if (!std::isfinite(rebased))
            break;
        // kept never passes i, so moving records down in place cannot overwrite one that is still
        // to be read.
        if (kept != i)
            m_events[kept] = event;
        m_events[kept].SetTime(rebased);
        ++kept;
    }
    m_events.Resize(kept);
}

void CBufferMIDITarget::SetEndTime(double time)
{
    SortByTime();
    if (std::isnan(time) || time < 0.0) {
        SetVisibleCount(-1);
        return;
    }
    const int index = FirstNotBefore(m_events, time);
    // Times 0, 30 and 70 with end time 64 give index 2, so two events show. When nothing lies at
    // or after the end, the view stays unlimited rather than fixed at the current count, which
    // also lets ClearUnlimited return early once the buffer is empty and sorted.
    SetVisibleCount(index < m_events.GetCount() ? index : -1);
}

void CBufferMIDITarget::SetVisibleCount(int count)
{
    // A count of 0 is a real limit that shows nothing; only a negative one lifts it.
    m_constView = ConstView(&m_events, 0, count);
    m_limited = count >= 0;
    if (m_limited)
        RaiseUseFlag();
}

} // namespace Vesk::Audio::MIDI
