#include "framework/core/core/VeskAssert.h"

#include <gtest/gtest.h>

#include "framework/core/core/Array.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TNCDynamicVector.h"

namespace Vesk::Core {
namespace {

#ifndef NDEBUG

// A broken promise names the file, the line and the condition, then aborts.
TEST(VeskAssertDeathTest, FailureReportsTheConditionAndAborts)
{
    EXPECT_DEATH(VESK_ASSERT(1 + 1 == 3), "VeskAssertTest\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3");
}

TEST(VeskAssertTest, DebugBuildsEvaluateTheConditionOnce)
{
    int evaluations = 0;
    VESK_ASSERT(++evaluations == 1);
    EXPECT_EQ(1, evaluations);
}

// The containers' index preconditions are checked.
TEST(VeskAssertDeathTest, ContainersRefuseAnIndexOutsideTheCount)
{
    TNCDynamicVector<int, CStepGrowthStrategy> vector(2);
    vector.SetCount(1, false);
    EXPECT_DEATH((void)vector[1], "index < m_count");
    EXPECT_DEATH((void)vector[-1], "index >= 0");
    Array<int> array;
    EXPECT_DEATH((void)array[0], "index < m_used");
}

#else

// Release builds do not evaluate the condition.
TEST(VeskAssertTest, ReleaseBuildsDoNotEvaluate)
{
    int evaluations = 0;
    VESK_ASSERT(++evaluations == 1);
    EXPECT_EQ(0, evaluations);
}

#endif

} // namespace
} // namespace Vesk::Core
