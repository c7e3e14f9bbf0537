#pragma once
// Room in the calling thread's heap, taken as blocks below the size from which the allocator maps
// a block of its own, so that they come from that heap and grow it a block at a time. A thread's
// heap otherwise grows by the page as its blocks need it, each step a change of the process's
// mappings, which waits for every other thread's (a thread's stack, a library's load). Once given
// back, the blocks but the last make one free block that the thread's next blocks come from; the
// last one (the fence) stays until Release, so that the heap does not trim the room meanwhile.
//
// Any thread, one at a time: made on the thread whose heap it grows; given back and released on
// any thread.
#include <cstddef>
#include <vector>

namespace VeskExt::StandAlonePlugin {

class CHeapRoom {
public:
    // Takes about room bytes of the calling thread's heap (nothing when room is 0 or the heap
    // cannot grow).
    explicit CHeapRoom(std::size_t room);
    // Releases what is still held.
    ~CHeapRoom();
    CHeapRoom(const CHeapRoom&) = delete;
    CHeapRoom& operator=(const CHeapRoom&) = delete;

    // Gives back every block but the last, lowest first; with faultIn, each block's pages are
    // written first (the blocks are still this room's then), and the last one's after them, so
    // that the memory they make free is in place. Once; later calls give back nothing (as does a
    // room of fewer than two blocks).
    void GiveBack(bool faultIn);
    // Gives back what is still held, the fence too.
    void Release();

    [[nodiscard]] bool IsEmpty() const { return m_blocks.empty(); }
    // Where the room lies: from its lowest block's start to its highest block's end, the blocks
    // given back too (null when empty).
    [[nodiscard]] const char* GetBegin() const;
    [[nodiscard]] const char* GetEnd() const;

    // Below the size from which the allocator gives a block a mapping of its own.
    static constexpr std::size_t kBlock = std::size_t{120} << 10;

private:
    std::vector<void*> m_blocks;
    // How many of m_blocks, from the first, were given back.
    std::size_t m_givenBack = 0;
};

} // namespace VeskExt::StandAlonePlugin
