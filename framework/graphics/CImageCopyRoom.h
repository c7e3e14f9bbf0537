#pragma once
// Room for the many small copies of image resources a skin build hands its widgets: a copy is
// placed in a block shared with a few others instead of a heap block of its own, and a block goes
// back to the heap with the last copy in it, whoever deletes that copy and on whichever thread.
// A block stays below the heap's large-request size, whose requests make the heap merge its small
// free chunks first. Taking is one thread's at a time (the room's owner); giving back is any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Vesk::Graphics {

class CImageCopyRoom {
public:
    CImageCopyRoom() = default;
    // Lets go of the open block; the objects placed in it stay until they are given back.
    ~CImageCopyRoom();
    CImageCopyRoom(const CImageCopyRoom&) = delete;
    CImageCopyRoom& operator=(const CImageCopyRoom&) = delete;

    // Room for an object of size bytes (aligned as operator new aligns), for Give. An object
    // larger than a block's room gets a heap block of its own.
    [[nodiscard]] void* Take(std::size_t size);
    // Room of its own on the heap for an object of size bytes, also for Give.
    [[nodiscard]] static void* TakeAlone(std::size_t size);
    // Gives back what Take or TakeAlone gave. Any thread.
    static void Give(void* object) noexcept;
    // Lets go of the open block (the next Take opens another), so that the room keeps nothing of
    // the objects placed so far.
    void Close() noexcept;

    // The bytes of one block, its header and its slots' headers included.
    static constexpr std::size_t kBlockBytes = 992;

private:
    struct alignas(16) SBlock {
        // One for each object placed and not given back, and one for the room while it is open.
        std::atomic<std::uint32_t> holds{1};
        std::uint32_t used = 0;
    };
    // Before each object: its block, or null for an object with a heap block of its own, and the
    // bytes of its slot.
    struct alignas(16) SSlotHeader {
        SBlock* block = nullptr;
        std::size_t bytes = 0;
    };
    static void Release(SBlock* block) noexcept;

    SBlock* m_open = nullptr;
};

} // namespace Vesk::Graphics
