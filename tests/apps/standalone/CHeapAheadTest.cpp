// The start's heap room: the main thread's heap grows by it, its thread leaves every page of it in
// memory without changing what the heap holds, and the main thread's next blocks come out of it.
#include "apps/standalone/CHeapAhead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// A sanitizer's allocator does not grow the program's heap (the room is then nothing, by design).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMBRA_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMBRA_OWN_ALLOCATOR 1
#endif
#endif

namespace {

using VeskExt::StandAlonePlugin::CHeapAhead;

// How many pages of [begin, end) are not in memory.
std::size_t MissingPages(const char* begin, const char* end)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const std::size_t length = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(end) - first);
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), length, resident.data()) != 0)
        return resident.size();
    std::size_t missing = 0;
    for (const unsigned char flags : resident)
        missing += (flags & 1U) == 0 ? 1 : 0;
    return missing;
}

TEST(HeapAhead, TheMainHeapGrowsByTheRoomWhichIsFaultedInAndGivesTheNextBlocks)
{
#ifdef LUMBRA_OWN_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the program's own";
#endif
    constexpr std::size_t kRoom = std::size_t{8} << 20;
    // A block written before, in the heap below the room, keeps what it holds.
    auto* before = static_cast<unsigned char*>(std::malloc(4096));
    ASSERT_NE(before, nullptr);
    std::memset(before, 0x5A, 4096);
    CHeapAhead heap(kRoom);
    ASSERT_NE(heap.GetBegin(), nullptr) << "the heap did not grow";
    // The heap's free top was part of the room already.
    EXPECT_GT(static_cast<std::size_t>(heap.GetEnd() - heap.GetBegin()), kRoom / 2);
    EXPECT_EQ(static_cast<const char*>(sbrk(0)), heap.GetEnd());
    ASSERT_TRUE(heap.Wait()) << "no populating advice on this system";
    EXPECT_EQ(MissingPages(heap.GetBegin(), heap.GetEnd()), 0U);
    // The room is the main thread's: half of it in blocks comes out of the heap, which does not
    // grow further.
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i)
        blocks.push_back(std::malloc(64 << 10));
    for (void* block : blocks)
        EXPECT_LT(static_cast<const char*>(block), heap.GetEnd());
    EXPECT_EQ(static_cast<const char*>(sbrk(0)), heap.GetEnd());
    for (void* block : blocks)
        std::free(block);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(before[i], 0x5A) << "at " << i;
    std::free(before);
    heap.EndStart();
}

} // namespace
