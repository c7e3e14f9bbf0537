/*
 * Checks when the dynamic vectors reallocate, to what capacity, and what happens to their
 * elements. Two strategies are first tested alone through ComputeCapacity, then through SetCount
 * on real vectors. Capacity and count are separate: the elements are built and destroyed with the
 * array, so a smaller count alone destroys nothing. Counted keeps static totals shared by the
 * fixture's tests, which reset them before each test and compare them after it. The copying vector
 * carries its values into a new array, while the no-copy vector starts again with default ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/core/core/CExpGrowthStrategy.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TNCDynamicVector.h"

using namespace Vesk::Core;

namespace {

// Element that counts its constructions and destructions and can be told to fail.
struct Counted {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    static inline int failAfter = -1; // throw on the n-th default construction from now on
    int value = 0;
    Counted()
    {
        // The countdown lets failAfter constructions succeed before one throws: with 3, the fourth
        // fails. At 0 it stays there, so further default constructions throw until the field is
        // set back to -1.
        if (failAfter == 0)
            throw std::runtime_error("construction failed");
        if (failAfter > 0)
            --failAfter;
        // Reached only when nothing was thrown, so a failed element, whose destructor will not
        // run, is not counted as alive.
        ++constructed;
    }
    // Copies are counted as well, since their destructors will be; they ignore failAfter.
    Counted(const Counted& other) : value(other.value) { ++constructed; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++destroyed; }
    static void Reset()
    {
        constructed = 0;
        destroyed = 0;
        failAfter = -1;
    }
    static int Alive() { return constructed - destroyed; }
};

class DynamicVectorTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::Reset(); }
    // Runs after the test body's vectors have gone out of scope, so a total other than 0 means a
    // leaked or doubly destroyed element.
    void TearDown() override { EXPECT_EQ(Counted::Alive(), 0); }
};

using StepVector = TDynamicVector<Counted, CStepGrowthStrategy, TEqualOperatorCopier>;
using StepNCVector = TNCDynamicVector<Counted, CStepGrowthStrategy>;
using ExpVector = TDynamicVector<int, CExpGrowthStrategy, TMemoryCopier>;

} // namespace

TEST(GrowthStrategy, StepTable)
{
    struct Case {
        int step, capacity, count;
        bool allowShrink;
        bool reallocates;
        int newCapacity;
    };
    // Growth goes to max(capacity + step, count): step 4 and capacity 10 give 14 for count 11, but
    // 20 for count 20. Shrinking needs allowShrink and count <= capacity - step, and goes to
    // exactly count: 6 shrinks, 7 does not.
    const Case cases[] = {
        {4, 10, 7, false, false, 10}, {4, 10, 7, true, false, 10},  {4, 10, 6, true, true, 6}, {4, 10, 6, false, false, 10},
        {4, 10, 11, false, true, 14}, {4, 10, 20, false, true, 20}, {1, 5, 4, true, true, 4},  {1, 5, 0, true, true, 0},
        {1, 5, 0, false, false, 5},   {8, 5, 0, true, false, 5},    {1, 0, 1, false, true, 1}, {1, 5, 5, true, false, 5},
    };
    for (const Case& c : cases) {
        CStepGrowthStrategy strategy;
        strategy.SetStep(c.step);
        // No row expects -99, so the strategy must write the output even when it returns false and
        // the capacity stays as it was.
        int newCapacity = -99;
        EXPECT_EQ(strategy.ComputeCapacity(c.capacity, c.count, c.allowShrink, newCapacity), c.reallocates)
            << "step " << c.step << " capacity " << c.capacity << " count " << c.count;
        EXPECT_EQ(newCapacity, c.newCapacity) << "step " << c.step << " capacity " << c.capacity << " count " << c.count;
    }
}

TEST(GrowthStrategy, GeometricTable)
{
    struct Case {
        int capacity, count;
        bool allowShrink;
        bool reallocates;
        int newCapacity;
    };
    // The growth rows fit one and a half times the capacity, rounded up to a multiple of 4: 12
    // gives 18, then 20. A larger count is rounded the same way, 30 to 32, and so is a shrunken
    // capacity, 65 to 68.
    const Case cases[] = {
        {0, 1, false, true, 4},   {4, 5, false, true, 8},      {12, 13, false, true, 20}, {20, 21, false, true, 32},
        {0, 30, false, true, 32}, {100, 66, true, false, 100}, {100, 65, true, true, 68}, {100, 65, false, false, 100},
        {20, 12, true, true, 12}, {20, 14, true, false, 20},   {1, 0, true, false, 1},    {8, 0, true, true, 0},
        {4, 1, true, false, 4},   {32, 0, false, false, 32},
    };
    for (const Case& c : cases) {
        CExpGrowthStrategy strategy;
        int newCapacity = -99;
        EXPECT_EQ(strategy.ComputeCapacity(c.capacity, c.count, c.allowShrink, newCapacity), c.reallocates)
            << "capacity " << c.capacity << " count " << c.count;
        EXPECT_EQ(newCapacity, c.newCapacity) << "capacity " << c.capacity << " count " << c.count;
    }
}

TEST(GrowthStrategy, GeometricVectorGrowsOneByOne)
{
    ExpVector vector;
    std::vector<std::pair<int, int>> changes; // (count, new capacity)
    for (int n = 1; n <= 60; ++n) {
        const int before = vector.GetCapacity();
        vector.SetCount(n, true);
        vector[n - 1] = n;
        if (vector.GetCapacity() != before)
            changes.emplace_back(n, vector.GetCapacity());
    }
    // Sixty one-step increases cause only seven reallocations, because the added room grows with
    // the capacity.
    const std::vector<std::pair<int, int>> expected = {{1, 4}, {5, 8}, {9, 12}, {13, 20}, {21, 32}, {33, 48}, {49, 72}};
    EXPECT_EQ(changes, expected);
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(vector[i], i + 1) << "the copying vector keeps its contents";
}

TEST_F(DynamicVectorTest, StepVectorShrinkRules)
{
    StepVector vector;
    vector.SetCount(3, true);
    // Without allowShrink the array stays, even with no elements in use.
    vector.SetCount(0, false);
    EXPECT_EQ(vector.GetCapacity(), 3);
    EXPECT_NE(vector.GetItems(), nullptr);
    vector.SetCount(0, true);
    EXPECT_EQ(vector.GetCapacity(), 0);
    EXPECT_EQ(vector.GetItems(), nullptr);
    EXPECT_EQ(Counted::Alive(), 0);

    StepVector wide;
    wide.GetGrowthStrategy().SetStep(8);
    wide.SetCount(5, true); // grows to max(0 + 8, 5)
    EXPECT_EQ(wide.GetCapacity(), 8);
    wide.SetCount(0, true); // 0 > 8 - 8 is false: shrinks to exactly 0
    EXPECT_EQ(wide.GetCapacity(), 0);
}

TEST_F(DynamicVectorTest, StepLargerThanCapacityKeepsArray)
{
    StepVector vector(5);
    vector.GetGrowthStrategy().SetStep(8);
    // The shrink test is 0 > 5 - 8, which is true, so an array smaller than one step is kept even
    // at count 0.
    vector.SetCount(0, true);
    EXPECT_EQ(vector.GetCapacity(), 5);
    EXPECT_NE(vector.GetItems(), nullptr);
}

TEST_F(DynamicVectorTest, ElementsLiveWithTheArrayNotTheCount)
{
    StepVector vector(4);
    EXPECT_EQ(Counted::constructed, 4);
    for (int i = 0; i < 4; ++i)
        vector[i].value = 10 + i;
    vector.GetGrowthStrategy().SetStep(4);
    // 1 > 4 - 4 holds, so the array stays and the three elements beyond the count stay alive with
    // their values.
    vector.SetCount(1, true); // within a step: no reallocation
    EXPECT_EQ(Counted::destroyed, 0);
    vector.SetCount(4, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vector[i].value, 10 + i) << "old objects come back unchanged";
}

TEST_F(DynamicVectorTest, CopyingVectorKeepsFirstElementsOnGrowth)
{
    StepVector vector(3);
    for (int i = 0; i < 3; ++i)
        vector[i].value = i + 1;
    // Grows to max(3 + 1, 6) = 6. The three old objects are destroyed after their values are
    // carried over, which leaves 6 alive.
    vector.SetCount(6, false);
    EXPECT_EQ(vector.GetCapacity(), 6);
    EXPECT_EQ(Counted::Alive(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vector[i].value, i + 1);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(vector[i].value, 0);
    vector.SetCount(2, true); // step 1: shrinks to 2, keeping the first two
    EXPECT_EQ(vector.GetCapacity(), 2);
    EXPECT_EQ(Counted::Alive(), 2);
    EXPECT_EQ(vector[1].value, 2);
}

TEST_F(DynamicVectorTest, NoCopyVectorLosesValuesOnGrowth)
{
    StepNCVector vector(3);
    vector[0].value = 7;
    // Going down to 2 and back to 3 stays within the capacity, so the 7 survives; only the new
    // array at count 4 loses it.
    vector.SetCount(2, false);
    vector.SetCount(3, false);
    EXPECT_EQ(vector[0].value, 7);
    vector.SetCount(4, false);
    EXPECT_EQ(vector.GetCapacity(), 4);
    EXPECT_EQ(vector[0].value, 0);
    EXPECT_EQ(Counted::Alive(), 4);
}

TEST_F(DynamicVectorTest, CopyConstructorUsesExactSizeAndDefaultStep)
{
    StepVector source;
    source.GetGrowthStrategy().SetStep(8);
    source.SetCount(3, false);
    // max(0 + 8, 3) gives 8, so the source has five spare elements that the copy must not take
    // over.
    EXPECT_EQ(source.GetCapacity(), 8);
    source[2].value = 42;
    StepVector copy(source);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetCapacity(), 3);
    EXPECT_EQ(copy[2].value, 42);
    // With the default step of 1 this gives 3 + 1 = 4; an inherited step of 8 would give 11.
    copy.SetCount(4, false);
    EXPECT_EQ(copy.GetCapacity(), 4) << "a copy grows by 1";

    StepVector assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetCount(), 3);
    EXPECT_EQ(assigned[2].value, 42);
}

TEST_F(DynamicVectorTest, FailingConstructionLeavesVectorUnchanged)
{
    StepVector vector(2);
    vector[0].value = 1;
    vector[1].value = 2;
    // The new array needs six elements: three are built, the fourth throws, and the three are
    // destroyed again. The old array has to stay in place until the new one is complete.
    Counted::failAfter = 3;
    EXPECT_THROW(vector.SetCount(6, false), std::runtime_error);
    // Turns the failure off before the next vector builds its elements.
    Counted::failAfter = -1;
    EXPECT_EQ(vector.GetCount(), 2);
    EXPECT_EQ(vector.GetCapacity(), 2);
    EXPECT_EQ(vector[1].value, 2);
    EXPECT_EQ(Counted::Alive(), 2) << "the partly built array is destroyed";

    StepNCVector nc(2);
    // The first new element throws here. Set after nc is built, as nc's own two elements would
    // fail otherwise.
    Counted::failAfter = 0;
    EXPECT_THROW(nc.SetCount(5, false), std::runtime_error);
    Counted::failAfter = -1;
    EXPECT_EQ(nc.GetCount(), 2);
    EXPECT_EQ(nc.GetCapacity(), 2);
}

TEST_F(DynamicVectorTest, NegativeCountEmptiesWithoutCorruptingCapacity)
{
    StepVector vector(3);
    // A negative count acts as 0, and 0 <= 3 - 1 then lets the array shrink away.
    vector.SetCount(-4, true);
    EXPECT_EQ(vector.GetCount(), 0);
    EXPECT_EQ(vector.GetCapacity(), 0);
    EXPECT_EQ(vector.GetItems(), nullptr);
}

TEST(DynamicVector, PointerElementsStartNull)
{
    TNCDynamicVector<int*, CStepGrowthStrategy> vector;
    // New elements must be value-initialised; plain default initialisation would leave the
    // pointers indeterminate.
    vector.SetCount(3, false);
    for (int* p : vector)
        EXPECT_EQ(p, nullptr);
}
