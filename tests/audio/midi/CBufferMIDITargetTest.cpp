/*
 * Checks how a buffer of MIDI records stores, orders, limits, rebases and refuses them, and how a
 * mux passes records on to several targets. Tests fill a buffer through ReceiveEvent or
 * ReceiveEvents and compare what GetEvents shows with literal lists of ports or times. GetEvents
 * shows arrival order until SortByTime, SetEndTime or DropBeforeAndRebase has put the records in
 * time order.
 */
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDITargetMux.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::MIDI {
namespace {

using TestSupport::MIDI::EventTimes;

// The label goes into both the port and the second message byte. The port keeps the whole int,
// while the byte keeps the low eight bits, so 300 would be stored there as 44.
CMIDIEvent At(double time, int label = 0)
{
    CMIDIEvent event;
    event.GetMutableData()[0] = 0x90;
    event.GetMutableData()[1] = static_cast<unsigned char>(label);
    event.SetTime(time);
    event.SetPort(label);
    return event;
}

std::vector<int> Labels(const Containers::IConstVector<IConstMIDIEvent>& events)
{
    std::vector<int> labels;
    for (int i = 0; i < events.GetCount(); ++i)
        labels.push_back(events.GetAt(i).GetPort());
    return labels;
}

// A plain vector of records seen as the interface vector the targets take.
class CEventList : public virtual Containers::IConstVector<IConstMIDIEvent> {
public:
    explicit CEventList(std::vector<CMIDIEvent> events) : m_events(std::move(events)) {}
    int GetCount() const override { return static_cast<int>(m_events.size()); }
    // The index is not checked and must lie between 0 and GetCount() - 1.
    const IConstMIDIEvent& GetAt(int index) const override { return m_events[index]; }

private:
    std::vector<CMIDIEvent> m_events;
};

class CCountingLock : public virtual Core::ILock {
public:
    void Lock() override { ++locks; }
    void Unlock() override { ++unlocks; }
    // Succeeds without counting, so a buffer that took the lock this way would leave locks short
    // of the expected 2.
    bool TryLock() override { return true; }
    int locks = 0;
    int unlocks = 0;
};

class CRefusingTarget : public virtual IMIDITarget {
public:
    bool ReceiveEvent(const IConstMIDIEvent&) override
    {
        ++calls;
        return false;
    }
    bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>&) override
    {
        ++calls;
        return false;
    }
    int calls = 0;
};

TEST(CBufferMIDITargetTest, SortsLazilyAndKeepsArrivalOrderOfEqualTimes)
{
    CBufferMIDITarget buffer(16);
    EXPECT_TRUE(buffer.IsSorted());
    buffer.ReceiveEvent(At(5, 1));
    buffer.ReceiveEvent(At(2, 2));
    buffer.ReceiveEvent(At(5, 3));
    buffer.ReceiveEvent(At(2, 4));
    EXPECT_FALSE(buffer.IsSorted());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Labels(buffer.GetEvents()));
    buffer.SortByTime();
    EXPECT_TRUE(buffer.IsSorted());
    // Time 2 holds labels 2 and 4, time 5 holds 1 and 3; each pair keeps its arrival order, so the
    // sort must be stable.
    EXPECT_EQ((std::vector<int>{2, 4, 1, 3}), Labels(buffer.GetEvents()));
    EXPECT_EQ(0x90, buffer.GetEvents().GetAt(0).GetData()[0]);
}

TEST(CBufferMIDITargetTest, EndTimeLimitsTheView)
{
    CBufferMIDITarget buffer(8);
    for (double t : {30.0, 10.0, 20.0})
        buffer.ReceiveEvent(At(t));
    struct Case {
        double end;
        // Times the view shows, strictly before end: 10 is hidden at end 10. A negative or NaN end
        // means no limit.
        std::vector<double> visible;
    };
    const Case cases[] = {
        {5, {}},
        {10, {}},
        {15, {10}},
        {20.5, {10, 20}},
        {100, {10, 20, 30}},
        {-1, {10, 20, 30}},
        {std::numeric_limits<double>::quiet_NaN(), {10, 20, 30}},
    };
    for (const Case& c : cases) {
        buffer.SetEndTime(c.end);
        EXPECT_EQ(c.visible, EventTimes(buffer.GetEvents())) << c.end;
    }
    // The limit survives Clear until the next call.
    buffer.SetEndTime(15);
    buffer.Clear();
    for (double t : {1.0, 2.0})
        buffer.ReceiveEvent(At(t));
    // Both new times are below 15, yet one record shows. Under that limit the view held one
    // record, {10}, and it is this count that carries over, not the time.
    EXPECT_EQ(1, buffer.GetEvents().GetCount());
    EXPECT_EQ(2, buffer.GetMutableEvents().GetCount());
    // ClearUnlimited lifts the limit too, also when there was nothing to clear.
    for (bool empty : {false, true}) {
        if (empty)
            buffer.Clear();
        buffer.SetEndTime(1.5);
        buffer.ClearUnlimited();
        for (double t : {1.0, 2.0})
            buffer.ReceiveEvent(At(t));
        EXPECT_EQ((std::vector<double>{1, 2}), EventTimes(buffer.GetEvents())) << empty;
        buffer.Clear();
    }
}

TEST(CBufferMIDITargetTest, DropBeforeAndRebase)
{
    CBufferMIDITarget buffer(8);
    for (double t : {130.0, -3.0, 0.0, 127.5, 128.0})
        buffer.ReceiveEvent(At(t));
    CBufferMIDITarget copy(0);
    copy = buffer;
    copy.DropBeforeAndRebase(0);
    EXPECT_EQ((std::vector<double>{0, 127.5, 128, 130}), EventTimes(copy.GetEvents()));
    // The record exactly at the cut stays and moves to 0; 130 becomes 130 - 128 = 2.
    buffer.DropBeforeAndRebase(128);
    EXPECT_EQ((std::vector<double>{0, 2}), EventTimes(buffer.GetEvents()));
    EXPECT_EQ(8, buffer.GetCapacity());
}

TEST(CBufferMIDITargetTest, RecordsThatCanNeverComeDueAreDropped)
{
    const double inf = std::numeric_limits<double>::infinity();
    CBufferMIDITarget buffer(8);
    for (double t : {std::numeric_limits<double>::quiet_NaN(), 3.0, inf, 70.0, -inf})
        buffer.ReceiveEvent(At(t));
    buffer.SetEndTime(64);
    EXPECT_EQ((std::vector<double>{-inf, 3}), EventTimes(buffer.GetEvents()));
    buffer.SetEndTime(-1);
    // Only 70 is left, as 70 - 64 = 6. Positive infinity is not before 64 either, so a plain time
    // comparison would have kept it.
    buffer.DropBeforeAndRebase(64);
    EXPECT_EQ((std::vector<double>{6}), EventTimes(buffer.GetEvents()));
}

TEST(CBufferMIDITargetTest, FixedCapacityRefusesAndGrowableGrowsExactly)
{
    CBufferMIDITarget fixed(2);
    fixed.SetGrowable(false);
    EXPECT_TRUE(fixed.ReceiveEvent(At(1, 1)));
    // One of the two fits: label 2 is stored, label 3 is refused, and the result is false. A false
    // return therefore does not mean that nothing was taken.
    EXPECT_FALSE(fixed.ReceiveEvents(CEventList({At(2, 2), At(3, 3)})));
    EXPECT_EQ((std::vector<int>{1, 2}), Labels(fixed.GetEvents()));
    EXPECT_FALSE(fixed.ReceiveEvent(At(4, 4)));
    EXPECT_EQ(2, fixed.GetCapacity());

    CBufferMIDITarget growable(1);
    EXPECT_TRUE(growable.ReceiveEvent(At(1)));
    EXPECT_TRUE(growable.ReceiveEvent(At(2)));
    // Growth goes to the count needed and no further: 1 to 2 here, then 2 to 5 for three more.
    EXPECT_EQ(2, growable.GetCapacity());
    EXPECT_TRUE(growable.ReceiveEvents(CEventList({At(3), At(4), At(5)})));
    EXPECT_EQ(5, growable.GetCapacity());
    EXPECT_EQ(5, growable.GetCount());

    // An empty vector is accepted and leaves the sorted flag alone.
    CBufferMIDITarget empty(4);
    EXPECT_TRUE(empty.ReceiveEvents(CEventList({})));
    EXPECT_TRUE(empty.IsSorted());
}

// A reader that fills records in place gets blank ones, also where earlier records stood.
TEST(CBufferMIDITargetTest, ResizedRecordsAreBlankWhereEarlierOnesStood)
{
    CBufferMIDITarget buffer(4);
    CMIDIEvent used = At(7, 7);
    used.SetPort(5);
    EXPECT_TRUE(buffer.ReceiveEvent(used));
    EXPECT_TRUE(buffer.ReceiveEvent(used));
    buffer.Clear();
    buffer.Resize(3);
    const CMIDIEvent blank;
    ASSERT_EQ(buffer.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buffer.GetAt(i).GetPort(), blank.GetPort());
        EXPECT_EQ(buffer.GetAt(i).GetSize(), blank.GetSize());
        EXPECT_EQ(buffer.GetAt(i).GetTime(), blank.GetTime());
    }
    // Resize clears the flag even though the blank times are equal, since the caller can then
    // write any time into the records.
    EXPECT_FALSE(buffer.IsSorted());
    EXPECT_EQ(buffer.GetCapacity(), 4) << "within the room nothing is allocated";
}

TEST(CBufferMIDITargetTest, AppendsTakeTheLockAndDoNotAllocateWithinCapacity)
{
    CCountingLock lock;
    CBufferMIDITarget buffer(64);
    buffer.SetLock(&lock);
    const CEventList list({At(3), At(1)});
    {
        TestSupport::CAllocationCounter counter;
        buffer.ReceiveEvent(At(2));
        buffer.ReceiveEvents(list);
        // Arrivals 2, 3, 1 are out of order, so this call has real sorting to do without a
        // temporary heap buffer.
        buffer.SetEndTime(2.5);
        buffer.SetEndTime(-1);
        buffer.DropBeforeAndRebase(1);
        buffer.Clear();
        EXPECT_EQ(0u, counter.GetCount());
    }
    // One lock for the single record and one for the whole vector; limiting, dropping and clearing
    // take none.
    EXPECT_EQ(2, lock.locks);
    EXPECT_EQ(2, lock.unlocks);
    buffer.SetLock(nullptr);
    buffer.ReceiveEvent(At(2));
    EXPECT_EQ(2, lock.locks);
}

TEST(CMIDITargetMuxTest, ForwardsToEveryTarget)
{
    CMIDITargetMux mux;
    EXPECT_TRUE(mux.ReceiveEvent(At(1)));
    EXPECT_TRUE(mux.ReceiveEvents(CEventList({At(1)})));

    CBufferMIDITarget first(4);
    CBufferMIDITarget second(4);
    CRefusingTarget refusing;
    // Index 1 stays null and must be skipped. The refusing target stands before the second buffer,
    // which still gets 7, 8 and 9: one refusal makes the result false but does not stop the
    // forwarding.
    mux.GetTargets().Resize(4, nullptr);
    mux.GetTargets()[0] = &first;
    mux.GetTargets()[2] = &refusing;
    mux.GetTargets()[3] = &second;
    EXPECT_FALSE(mux.ReceiveEvent(At(7)));
    EXPECT_FALSE(mux.ReceiveEvents(CEventList({At(8), At(9)})));
    EXPECT_EQ(2, refusing.calls);
    EXPECT_EQ((std::vector<double>{7, 8, 9}), EventTimes(first.GetEvents()));
    EXPECT_EQ((std::vector<double>{7, 8, 9}), EventTimes(second.GetEvents()));
}

} // namespace
} // namespace Vesk::Audio::MIDI
