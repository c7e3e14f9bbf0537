#include <gtest/gtest.h>
#include <cstring>

namespace Vesk::Core { const char* GetFrameworkName(); }

TEST(CoreLibrary, Links) { EXPECT_STREQ(Vesk::Core::GetFrameworkName(), "Vesk"); }
