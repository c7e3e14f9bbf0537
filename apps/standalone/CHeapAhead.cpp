#include "apps/standalone/CHeapAhead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace VeskExt::StandAlonePlugin {

namespace {

// Below the size from which the allocator gives a block a mapping of its own, so that the blocks
// that grow the heap come from the heap.
constexpr std::size_t kGrowthBlock = std::size_t{120} << 10;

char* HeapEnd()
{
    return static_cast<char*>(sbrk(0));
}

} // namespace

CHeapAhead::CHeapAhead(std::size_t room)
{
    Grow(room);
    if (m_end > m_begin)
        m_thread = std::thread([this] { FaultIn(); });
}

CHeapAhead::~CHeapAhead()
{
    EndStart();
}

bool CHeapAhead::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_faultedIn;
}

void CHeapAhead::EndStart()
{
    (void)Wait();
    // What the start left of the room joins the heap's top, which the heap then trims as ever.
    std::free(m_fence);
    m_fence = nullptr;
}

void CHeapAhead::Grow(std::size_t room)
{
    char* begin = HeapEnd();
    if (begin == reinterpret_cast<char*>(-1) || room == 0)
        return;
    // Blocks that the heap grows for, freed below the last of them, which stays (the fence): they
    // make one free block that the heap gives its next blocks from, and does not trim while the
    // fence stays above it.
    std::vector<void*> blocks;
    blocks.reserve(room / kGrowthBlock + 1);
    for (std::size_t grown = 0; grown < room; grown += kGrowthBlock) {
        void* block = std::malloc(kGrowthBlock);
        if (block == nullptr)
            break;
        blocks.push_back(block);
    }
    // The last block came from the heap's top: it is the fence.
    if (!blocks.empty()) {
        m_fence = blocks.back();
        blocks.pop_back();
    }
    for (void* block : blocks)
        std::free(block);
    char* end = HeapEnd();
    if (end == reinterpret_cast<char*>(-1) || end <= begin) {
        EndStart();
        return;
    }
    m_begin = begin;
    m_end = end;
}

void CHeapAhead::FaultIn()
{
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    char* at = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(m_begin) / page * page);
    while (at < m_end) {
        const std::size_t length = std::min(kStep, static_cast<std::size_t>(m_end - at));
        // The heap may shrink under it (the main thread freeing its last blocks): then it stops.
        if (madvise(at, length, MADV_POPULATE_WRITE) != 0)
            return;
        at += length;
    }
    m_faultedIn = true;
#endif
}

} // namespace VeskExt::StandAlonePlugin
