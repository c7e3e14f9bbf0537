// The start's heap room: the main thread's heap grows by it, its thread leaves every page of it in
// memory without changing what the heap holds, and the main thread's next blocks come out of it; a
// thread's own room gives that thread's next blocks.
#include "apps/standalone/CHeapAhead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apps/standalone/CHeapRoom.h"
#include "tests/support/SanitizerAllocator.h"

namespace {

using VeskExt::StandAlonePlugin::CHeapAhead;
using VeskExt::StandAlonePlugin::CHeapRoom;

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

// Blocks filled with a pattern of their own, which they must keep.
class CFilledBlocks {
public:
    CFilledBlocks(int count, std::size_t size) : m_size(size)
    {
        for (int i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(std::malloc(size));
            std::memset(block, Pattern(i), size);
            m_blocks.push_back(block);
        }
    }
    ~CFilledBlocks()
    {
        for (unsigned char* block : m_blocks)
            std::free(block);
    }
    CFilledBlocks(const CFilledBlocks&) = delete;
    CFilledBlocks& operator=(const CFilledBlocks&) = delete;

    // The first block that lost its pattern, or -1.
    [[nodiscard]] int FirstChanged() const
    {
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            for (std::size_t at = 0; at < m_size; ++at)
                if (m_blocks[i][at] != Pattern(static_cast<int>(i)))
                    return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] bool AllBelow(const char* end) const
    {
        for (unsigned char* block : m_blocks)
            if (reinterpret_cast<const char*>(block) >= end)
                return false;
        return true;
    }
    [[nodiscard]] bool AllWithin(const char* begin, const char* end) const
    {
        for (unsigned char* block : m_blocks)
            if (reinterpret_cast<const char*>(block) < begin || reinterpret_cast<const char*>(block) + m_size > end)
                return false;
        return true;
    }

private:
    static unsigned char Pattern(int i) { return static_cast<unsigned char>(0x5A + i); }

    std::size_t m_size;
    std::vector<unsigned char*> m_blocks;
};

TEST(HeapAhead, TheMainHeapGrowsByTheRoomWhichIsFaultedInAndGivesTheNextBlocks)
{
    if (Vesk::TestSupport::kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the program's own";
    constexpr std::size_t kRoom = std::size_t{8} << 20;
    // A block written before, in the heap below the room, keeps what it holds.
    const CFilledBlocks before(1, 4096);
    CHeapAhead heap(kRoom);
    ASSERT_NE(heap.GetBegin(), nullptr) << "the heap did not grow";
    // The heap's free top was part of the room already.
    EXPECT_GT(static_cast<std::size_t>(heap.GetEnd() - heap.GetBegin()), kRoom / 2);
    const char* heapEnd = static_cast<const char*>(sbrk(0));
    EXPECT_LE(heap.GetEnd(), heapEnd);
    ASSERT_TRUE(heap.Wait());
    EXPECT_EQ(MissingPages(heap.GetBegin(), heap.GetEnd()), 0U);
    // The room is the main thread's: half of it in blocks comes out of the heap, which does not
    // grow further.
    {
        const CFilledBlocks blocks(64, 64 << 10);
        EXPECT_TRUE(blocks.AllBelow(heap.GetEnd()));
        EXPECT_EQ(static_cast<const char*>(sbrk(0)), heapEnd);
    }
    EXPECT_EQ(before.FirstChanged(), -1);
    heap.EndStart();
}

TEST(HeapAhead, BlocksTakenWhileTheRoomIsFaultedInKeepWhatIsWrittenIntoThem)
{
    if (Vesk::TestSupport::kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the program's own";
    // The thread writes the room's pages while the main thread takes blocks out of what it gave
    // back already: it writes only into blocks the room still holds.
    CHeapAhead heap(std::size_t{32} << 20);
    ASSERT_NE(heap.GetBegin(), nullptr) << "the heap did not grow";
    std::vector<std::unique_ptr<CFilledBlocks>> taken;
    for (int round = 0; round < 64; ++round)
        taken.push_back(std::make_unique<CFilledBlocks>(64, 4000));
    ASSERT_TRUE(heap.Wait());
    for (std::size_t round = 0; round < taken.size(); ++round)
        ASSERT_EQ(taken[round]->FirstChanged(), -1) << "round " << round;
    taken.clear();
    heap.EndStart();
}

TEST(HeapRoom, AThreadsNextBlocksComeOutOfItsRoomOnceGivenBack)
{
    if (Vesk::TestSupport::kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the program's own";
    // On a thread of its own, whose heap is not the main thread's.
    std::thread([] {
        CHeapRoom room(std::size_t{4} << 20);
        ASSERT_FALSE(room.IsEmpty());
        room.GiveBack(false);
        // A quarter of the room in blocks, each written whole, every one within the room.
        {
            const CFilledBlocks blocks(32, 32 << 10);
            EXPECT_TRUE(blocks.AllWithin(room.GetBegin(), room.GetEnd()));
            EXPECT_EQ(blocks.FirstChanged(), -1);
        }
        room.Release();
        EXPECT_TRUE(room.IsEmpty());
    }).join();
}

} // namespace
