// The cache of relocated plug-in paths: at most 100 pairs, the least recently used dropped first.

#include "audio/pluginhost/common/CRelocatedPathsCache.h"

#include <gtest/gtest.h>

#include <string>

namespace Vesk::Audio::PluginHost {
namespace {

TEST(CRelocatedPathsCacheTest, KeepsTheHundredMostRecentlyUsedPairs)
{
    CRelocatedPathsCache cache;
    for (int i = 0; i < 100; ++i)
        cache.Insert("/old/" + std::to_string(i), "/new/" + std::to_string(i));
    std::string found;
    ASSERT_TRUE(cache.Find("/old/0", found)); // now the most recently used
    EXPECT_EQ(found, "/new/0");
    cache.Insert("/old/100", "/new/100");
    EXPECT_EQ(cache.GetCount(), 100u);
    EXPECT_FALSE(cache.Find("/old/1", found)); // the least recently used went
    EXPECT_TRUE(cache.Find("/old/0", found));
    EXPECT_TRUE(cache.Find("/old/100", found));
    cache.Insert("/old/100", "/newer/100");
    ASSERT_TRUE(cache.Find("/old/100", found));
    EXPECT_EQ(found, "/newer/100");
    EXPECT_EQ(cache.GetCount(), 100u);
    EXPECT_EQ(&CRelocatedPathsCache::Get(), &CRelocatedPathsCache::Get());
}

} // namespace
} // namespace Vesk::Audio::PluginHost
