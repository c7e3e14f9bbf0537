/*
 * Checks that the core library links and returns its name.
 */
#include <cstring>
#include <gtest/gtest.h>

namespace Vesk::Core {
const char* GetFrameworkName();
}

TEST(CoreLibrary, Links)
{
    EXPECT_STREQ(Vesk::Core::GetFrameworkName(), "Vesk");
}
