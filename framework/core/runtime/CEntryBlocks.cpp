/*
 * Hands out equal-sized blocks from chunks that grow from 4 to 256 blocks, and reuses returned
 * blocks through a list whose links lie in the free blocks themselves. Take tries that list first,
 * then the rest of the newest chunk, and adds a chunk only when both are used up. The first Take
 * fixes the block size that later calls depend on.
 */
#include "framework/core/runtime/CEntryBlocks.h"

#include <algorithm>

#include "framework/core/core/VeskAssert.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VESK_BLOCKS_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define VESK_BLOCKS_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define VESK_BLOCKS_POISON(at, size) ((void)(at), (void)(size))
#define VESK_BLOCKS_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace Vesk::Runtime {

// Blocks not in use are poisoned in a sanitized build, so that a read of a freed entry is still
// reported as it would be for a heap block.
CEntryBlocks::~CEntryBlocks()
{
    // Chunk sizes are not stored, so this repeats AddChunk's sequence of 4, 8, 16 up to 256
    // blocks; the two must change together.
    std::size_t blocks = kFirstChunkBlocks;
    for (const std::unique_ptr<std::byte[]>& chunk : m_chunks) {
        VESK_BLOCKS_UNPOISON(chunk.get(), m_size * blocks);
        blocks = std::min(blocks * 2, kLargestChunkBlocks);
    }
}

void* CEntryBlocks::Take(std::size_t size, std::size_t alignment)
{
    if (m_size == 0) {
        m_alignment = std::max(alignment, alignof(SFree));
        // Size 20 with alignment 8 becomes 24, so that neighbouring blocks stay aligned.
        m_size = (std::max(size, sizeof(SFree)) + m_alignment - 1) / m_alignment * m_alignment;
    }
    VESK_ASSERT(size <= m_size && alignment <= m_alignment && alignment <= alignof(std::max_align_t));
    if (m_free != nullptr) {
        SFree* block = m_free;
        // Unpoisoned first, because the next line reads the link inside the block.
        VESK_BLOCKS_UNPOISON(block, m_size);
        m_free = block->next;
        return block;
    }
    if (m_next == m_end)
        AddChunk();
    void* block = m_next;
    m_next += m_size;
    VESK_BLOCKS_UNPOISON(block, m_size);
    return block;
}

void CEntryBlocks::Give(void* block)
{
    if (block == nullptr)
        return;
    auto* freed = ::new (block) SFree{m_free};
    m_free = freed;
    VESK_BLOCKS_POISON(block, m_size);
}

void CEntryBlocks::AddChunk()
{
    const std::size_t bytes = m_size * m_chunkBlocks;
    m_chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    m_next = m_chunks.back().get();
    m_end = m_next + bytes;
    VESK_BLOCKS_POISON(m_next, bytes);
    m_chunkBlocks = std::min(m_chunkBlocks * 2, kLargestChunkBlocks);
}

} // namespace Vesk::Runtime
