/*
 * Checks when Array constructs, keeps, destroys and moves its elements, and what it asks of its
 * allocator. Tracked counts living objects, which shows the difference between the default mode,
 * where every allocated slot holds an object, and the mode where only the used slots do. The
 * recording allocator logs its calls so that their order can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/core/Array.h"

using namespace Vesk::Core;

namespace {

// The static count is shared by all instances, so each test sets it to 0 before the first array is
// built.
struct Tracked {
    static inline int alive = 0;
    std::string name = "fresh";
    Tracked() { ++alive; }
    Tracked(const Tracked& other) : name(other.name) { ++alive; }
    // Assignment neither creates nor ends an object, so it leaves the count alone.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};

// Records every call so the order Allocate / Free / Release can be checked.
class CRecordingAllocator : public IArrayAllocator {
public:
    void* Allocate(std::size_t bytes) override
    {
        calls.push_back("Allocate " + std::to_string(bytes));
        return std::malloc(bytes);
    }
    void Free(void* storage, std::size_t bytes) override
    {
        calls.push_back("Free " + std::to_string(bytes));
        std::free(storage);
    }
    // Only logged, because the test's allocator lives on the stack and must outlast the array.
    void Release() override { calls.push_back("Release"); }
    std::vector<std::string> calls;
};

} // namespace

TEST(Array, EveryAllocatedSlotConstructedByDefault)
{
    Tracked::alive = 0;
    {
        Array<Tracked> array;
        array.Resize(3);
        EXPECT_EQ(array.GetAllocated(), 3);
        EXPECT_EQ(Tracked::alive, 3);
        array[1].name = "kept";
        array.Resize(1); // lowering touches nothing
        EXPECT_EQ(Tracked::alive, 3);
        array.Resize(2);
        EXPECT_EQ(array[1].name, "kept");
        array.Resize(5); // grows to exactly 5, carrying over all three old slots
        EXPECT_EQ(array.GetAllocated(), 5);
        EXPECT_EQ(array.GetCount(), 5);
        EXPECT_EQ(array[1].name, "kept");
        EXPECT_EQ(array[4].name, "fresh");
        EXPECT_EQ(Tracked::alive, 5);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Array, ConstructUsedOnly)
{
    Tracked::alive = 0;
    {
        Array<Tracked> array(nullptr, true);
        array.Resize(4);
        EXPECT_EQ(Tracked::alive, 4);
        array[3].name = "gone";
        array.Resize(2);
        EXPECT_EQ(Tracked::alive, 2);
        array.Resize(4);
        EXPECT_EQ(array[3].name, "fresh") << "re-used slots are constructed anew";
        EXPECT_EQ(array.SetCapacity(8), 4);
        // Raising the capacity constructs nothing in this mode: four used slots, four objects.
        EXPECT_EQ(Tracked::alive, 4);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Array, PointerResizeWithFill)
{
    int a = 1;
    int b = 2;
    Array<int*> array;
    array.Resize(2, &a);
    EXPECT_EQ(array.GetAllocated(), 2);
    EXPECT_EQ(array[1], &a);
    array.Resize(1, &b);
    EXPECT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array[0], &a);
    // The fill value reaches only the slots that are added: index 0 keeps &a, while 1 and 2 get
    // &b.
    array.Resize(3, &b);
    EXPECT_EQ(array.GetAllocated(), 3);
    EXPECT_EQ(array[0], &a);
    EXPECT_EQ(array[1], &b);
    EXPECT_EQ(array[2], &b);
}

TEST(Array, AllocatorSeesAllocateFreeThenRelease)
{
    CRecordingAllocator allocator;
    {
        Array<double> array(&allocator);
        array.Resize(2);
        array.Resize(3);
    }
    // With 8-byte doubles, 2 take 16 bytes and 3 take 24. The larger block is requested before the
    // old one is freed, since the elements have to be carried over.
    const std::vector<std::string> expected = {"Allocate 16", "Allocate 24", "Free 16", "Free 24", "Release"};
    EXPECT_EQ(allocator.calls, expected);
}
