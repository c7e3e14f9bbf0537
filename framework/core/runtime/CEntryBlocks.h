#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace Vesk::Runtime {

// Blocks of one size for the entries of one container, cut from chunks the container keeps
// until it goes: a skin build adds thousands of named entries, and a chunk per many entries
// replaces a heap block per entry (and keeps the entries of one container close together).
// A block given back is the next one taken. The size is that of the first block taken.
// Single-threaded: the thread of the container that owns it.
class CEntryBlocks {
public:
    CEntryBlocks() = default;
    ~CEntryBlocks();
    CEntryBlocks(const CEntryBlocks&) = delete;
    CEntryBlocks& operator=(const CEntryBlocks&) = delete;

    void* Take(std::size_t size, std::size_t alignment);
    void Give(void* block);

private:
    struct SFree {
        SFree* next;
    };
    static constexpr std::size_t kFirstChunkBlocks = 4;
    static constexpr std::size_t kLargestChunkBlocks = 256;

    void AddChunk();

    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    SFree* m_free = nullptr;
    std::byte* m_next = nullptr; // the first block of the newest chunk not yet handed out
    std::byte* m_end = nullptr;
    std::size_t m_size = 0; // a block's size, rounded up to its alignment
    std::size_t m_alignment = 0;
    std::size_t m_chunkBlocks = kFirstChunkBlocks;
};

// The allocator of a node-based standard container whose nodes come from a CEntryBlocks: single
// objects of any type but a pointer (a hash map's bucket array is an array of pointers) are
// blocks, everything else comes from the heap.
template <class T>
class TEntryBlockAllocator {
public:
    using value_type = T;

    explicit TEntryBlockAllocator(CEntryBlocks& blocks) noexcept : m_blocks(&blocks) {}
    template <class U>
    TEntryBlockAllocator(const TEntryBlockAllocator<U>& other) noexcept : m_blocks(other.Blocks())
    {
    }

    T* allocate(std::size_t count)
    {
        if (IsBlock(count))
            return static_cast<T*>(m_blocks->Take(sizeof(T), alignof(T)));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* object, std::size_t count) noexcept
    {
        if (IsBlock(count))
            m_blocks->Give(object);
        else
            std::allocator<T>().deallocate(object, count);
    }

    [[nodiscard]] CEntryBlocks* Blocks() const noexcept { return m_blocks; }
    template <class U>
    bool operator==(const TEntryBlockAllocator<U>& other) const noexcept
    {
        return m_blocks == other.Blocks();
    }

private:
    static constexpr bool IsBlock(std::size_t count) noexcept { return count == 1 && !std::is_pointer_v<T>; }

    CEntryBlocks* m_blocks;
};

} // namespace Vesk::Runtime
