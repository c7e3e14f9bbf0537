/*
 * Hands property value items to a releaser and counts on which thread their values get destroyed.
 * Every value made here reports its destruction to a Freed record, so a test can tell a release on
 * the calling thread from one on a worker. The tests clear the calling thread's count after
 * building the items and then compare totals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CPropertyValueReleaser.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::DSP;

namespace {

// Counts where its copies are destroyed.
struct Freed {
    // Taken when the record is constructed, so it must be created on the thread that calls
    // Release.
    std::thread::id handingThread = std::this_thread::get_id();
    std::atomic<int> onHandingThread{0};
    std::atomic<int> elsewhere{0};
};

class CCountedValue : public Vesk::Audio::MIDI::CMIDIRoutingTable {
public:
    explicit CCountedValue(Freed& freed) : m_freed(freed) {}
    CCountedValue(const CCountedValue& other) = default;
    ~CCountedValue() override
    {
        (std::this_thread::get_id() == m_freed.handingThread ? m_freed.onHandingThread : m_freed.elsewhere)++;
    }
    Vesk::DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CCountedValue(*this); }

private:
    // Shared by all clones, so the record has to outlive every item.
    Freed& m_freed;
};

std::vector<PropertyValueItem*> MakeItems(Freed& freed, int count)
{
    std::vector<PropertyValueItem*> items;
    // Destroyed on return, which already adds one to onHandingThread; callers reset that count
    // before measuring.
    const CCountedValue value(freed);
    for (int i = 0; i < count; ++i)
        items.push_back(CFilterProperties::NewPropertyValue(value));
    return items;
}

} // namespace

TEST(CPropertyValueReleaserTest, LastReferencesGoOnTheWorkerWithoutFreeingOnTheHandingThread)
{
    Freed freed;
    std::vector<PropertyValueItem*> items = MakeItems(freed, 5);
    freed.onHandingThread = 0;
    CPropertyValueReleaser releaser;
    std::size_t frees = 0;
    {
        Vesk::TestSupport::CAllocationCounter counter;
        for (PropertyValueItem* item : items)
            releaser.Release(item);
        releaser.Release(nullptr);
        // Read before the checks below, so nothing they allocate is counted; the sum is zero only
        // if both readings are.
        frees = counter.GetFreeCount() + counter.GetCount();
    }
    EXPECT_EQ(frees, 0u);
    // The worker runs on its own time, so the count is polled.
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return freed.elsewhere.load() == 5; }));
    EXPECT_EQ(freed.onHandingThread.load(), 0);
    EXPECT_EQ(releaser.GetQueuedCount(), 0);
}

// A pool without threads never drains: a full queue hands the reference back to the caller, and
// what is queued goes when asked for or with the releaser.
TEST(CPropertyValueReleaserTest, AFullQueueReleasesHereAndTheRestGoesOnRequestOrAtTheEnd)
{
    Freed freed;
    std::vector<PropertyValueItem*> items = MakeItems(freed, CPropertyValueReleaser::kCapacity + 3);
    freed.onHandingThread = 0;
    Vesk::System::CWorkerThreadsPool idle(0, -1.0f);
    {
        CPropertyValueReleaser releaser(&idle);
        // One more than fits: the last item finds the queue full and is destroyed inside Release,
        // giving the count of 1.
        for (int i = 0; i < CPropertyValueReleaser::kCapacity + 1; ++i)
            releaser.Release(items[static_cast<size_t>(i)]);
        EXPECT_EQ(releaser.GetQueuedCount(), CPropertyValueReleaser::kCapacity);
        EXPECT_EQ(freed.onHandingThread.load(), 1);
        releaser.ReleaseQueued();
        EXPECT_EQ(releaser.GetQueuedCount(), 0);
        EXPECT_EQ(freed.onHandingThread.load(), CPropertyValueReleaser::kCapacity + 1);
        // These two stay queued until the releaser's destructor, raising the total from kCapacity
        // + 1 to kCapacity + 3.
        releaser.Release(items[items.size() - 2]);
        releaser.Release(items.back());
    }
    EXPECT_EQ(freed.onHandingThread.load(), CPropertyValueReleaser::kCapacity + 3);
}
