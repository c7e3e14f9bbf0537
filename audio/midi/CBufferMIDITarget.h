#pragma once
#include <atomic>

#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/containers/TConstVectorAdapter.h"
#include "framework/core/containers/TVectorAdapter.h"
#include "framework/core/core/Array.h"
#include "framework/core/system/ILock.h"

namespace Vesk::Audio::MIDI {

// The general MIDI queue: collects received events in arrival order, sorts them by time
// lazily when they are read, shows the events of the current block and drops them afterwards
// while moving the later ones back in time.
//
// Per block of n samples a consumer calls SetEndTime(n), reads GetEvents(), then calls
// SetEndTime(-1) and DropBeforeAndRebase(n).
//
// Producers may append from other threads when a lock is set (SetLock): both receive
// operations hold it for the whole append. Everything else belongs to the consumer and takes
// no lock.
class CBufferMIDITarget : public virtual IMIDITarget {
public:
    using EventArray = Core::Array<CMIDIEvent>;
    using ConstView = Containers::TConstVectorAdapter<CMIDIEvent, IConstMIDIEvent, EventArray,
                                                      Core::TIdentityConverter<CMIDIEvent, IConstMIDIEvent>>;
    using MutableView =
        Containers::TVectorAdapter<CMIDIEvent, IMIDIEvent, EventArray, Core::TIdentityConverter<CMIDIEvent, IMIDIEvent>>;

    // Allocates exactly capacity default records up front (none for 0), so that appends
    // within the capacity never allocate.
    // Set-up only (not while processing).
    explicit CBufferMIDITarget(int capacity = 0);
    // Copies as assignment does; the copy has no lock and shows all its events.
    // Set-up only (not while processing).
    CBufferMIDITarget(const CBufferMIDITarget& other);
    // Copies the growable and sorted flags and the records in use; the lock and the visible
    // count stay as they were.
    // Set-up only (not while processing).
    CBufferMIDITarget& operator=(const CBufferMIDITarget& other);
    ~CBufferMIDITarget() override;

    // Stores the lock taken around appends (not owned; null removes it).
    // Audio thread: no allocation, no lock.
    void SetLock(Core::ILock* lock) { m_lock = lock; }
    // Any thread.
    Core::ILock* GetLock() const { return m_lock; }
    // Stores the flag raised (with release order) by every change that leaves the buffer with
    // records in use, unsorted or with a limited view; nothing raises it while the buffer stays
    // empty, sorted and unlimited (not owned; null removes it; a copy has none).
    // Set-up only (not while processing).
    void SetUseFlag(std::atomic<bool>* flag) { m_useFlag = flag; }

    // When false, appends beyond the capacity are refused instead of enlarging the array.
    // Set-up only (not while processing).
    void SetGrowable(bool growable) { m_growable = growable; }
    // Any thread.
    bool IsGrowable() const { return m_growable; }

    // Within the capacity (or when not growable) no allocation; the lock, when set, is taken.
    // Any thread.
    bool ReceiveEvent(const IConstMIDIEvent& event) override;
    // Any thread.
    bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>& events) override;

    // The events in use (up to the limit SetEndTime set), in array order.
    // Audio thread: no allocation, no lock.
    const Containers::IConstVector<IConstMIDIEvent>& GetEvents() const { return m_constView; }
    // All events in use, writable.
    // Audio thread: no allocation, no lock.
    Containers::IVector<IMIDIEvent>& GetMutableEvents() { return m_mutableView; }

    // Records in use, whatever limit the view has.
    // Audio thread: no allocation, no lock.
    int GetCount() const { return m_events.GetCount(); }
    // Audio thread: no allocation, no lock.
    int GetCapacity() const { return m_events.GetAllocated(); }
    // Audio thread: no allocation, no lock.
    const CMIDIEvent& GetAt(int index) const { return m_events[index]; }
    // Audio thread: no allocation, no lock.
    CMIDIEvent& GetAt(int index) { return m_events[index]; }
    // Keeps the first count records (a count at or above the current one changes nothing).
    // Audio thread: no allocation, no lock.
    void Truncate(int count);
    // Sets the count of records in use; new records are default records, and the sorted
    // flag is cleared when records were added. Used by readers that fill records in place.
    // Allocates only beyond the capacity.
    // Audio thread: no allocation, no lock.
    void Resize(int count);
    // Grows the storage to at least capacity records (never shrinks, keeps the records).
    // Set-up only (not while processing).
    void Reserve(int capacity);
    // Lets go of the records and their storage (capacity 0); the flags stay.
    // Set-up only (not while processing).
    void FreeStorage();

    // Audio thread: no allocation, no lock.
    bool IsSorted() const { return m_sorted; }
    // Stable sort by time of the records in use, when they are not known to be sorted.
    // Audio thread: no allocation, no lock.
    void SortByTime();
    // Count 0 (storage kept) and sorted; no lock is taken.
    // Audio thread: no allocation, no lock.
    void Clear();
    // Clear, then SetEndTime(-1); nothing is written when both already hold.
    // Audio thread: no allocation, no lock.
    void ClearUnlimited()
    {
        if (m_events.GetCount() == 0 && m_sorted && !m_limited)
            return;
        Clear();
        SetVisibleCount(-1);
    }
    // Sorts when needed, removes the records earlier than time and subtracts time from the
    // times of the others. Records whose time is not finite can never come due and are
    // removed too, so they cannot pile up block after block.
    // Audio thread: no allocation, no lock.
    void DropBeforeAndRebase(double time);
    // Sorts when needed and limits GetEvents to the records earlier than time; a negative or
    // NaN time lifts the limit. The limit stays until the next call.
    // Audio thread: no allocation, no lock.
    void SetEndTime(double time);
    // The same operation under the name some users know it by.
    // Audio thread: no allocation, no lock.
    void SeekToTime(double time) { SetEndTime(time); }

private:
    void SetVisibleCount(int count);
    void RaiseUseFlag() const
    {
        if (m_useFlag != nullptr)
            m_useFlag->store(true, std::memory_order_release);
    }

    bool m_growable = true;
    // Only the events in use are constructed: the reserved room stays untouched until events
    // fill it (a mixer reserves thousands per MIDI port and sees a handful per block).
    EventArray m_events{nullptr, true};
    bool m_sorted = true;
    ConstView m_constView;
    // Whether m_constView stops short of the events in use (SetEndTime with a time).
    bool m_limited = false;
    MutableView m_mutableView;
    Core::ILock* m_lock = nullptr;
    std::atomic<bool>* m_useFlag = nullptr;
};

} // namespace Vesk::Audio::MIDI
