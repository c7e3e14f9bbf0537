#pragma once
// The main thread's heap, grown at once by what the start up to the main window takes and faulted
// in by a thread of its own ahead of its use. The start (the core's build, then the skin's) fills
// tens of megabytes of fresh heap, and a fresh page costs a fault on the main thread where it is
// first written: faulted in ahead, the main thread finds its pages in place. The room is a
// CHeapRoom of the main thread's heap: the thread writes the pages of each of its blocks while the
// room still holds it, then gives it back to the heap, lowest first. Its faults leave the process's
// mappings free for the other threads, which a populating advice held for every step it took (the
// start's threads, whose stacks and heaps grow, waited for it). The allocator's settings stay as
// they are; once the start is over, what the start left of the room joins the heap's top, which
// the heap trims as ever. The thread runs at the lowest priority: a room not yet faulted in costs
// the main thread its faults, while the threads the main window waits for lose nothing to it.
//
// Main thread: made (before the start's other threads, so that the heap it grows is the main
// thread's), ended and destroyed there; its thread only faults in the room.
#include <cstddef>
#include <thread>

#include "apps/standalone/CHeapRoom.h"

namespace VeskExt::StandAlonePlugin {

class CHeapAhead {
public:
    // Grows the heap by room bytes and starts faulting them in.
    explicit CHeapAhead(std::size_t room = kStartRoom);
    // Ends the start (when EndStart was not called).
    ~CHeapAhead();
    CHeapAhead(const CHeapAhead&) = delete;
    CHeapAhead& operator=(const CHeapAhead&) = delete;

    // Waits for the thread; whether the whole room was faulted in.
    bool Wait();
    // Once the start is over: waits for the thread, and the heap keeps no room beyond its
    // ordinary one. Once; later calls change nothing.
    void EndStart();

    // The room the heap grew by, from its lowest block to its highest block's end (empty when the
    // heap did not grow); the heap's top above it is the allocator's own.
    [[nodiscard]] const char* GetBegin() const { return m_begin; }
    [[nodiscard]] const char* GetEnd() const { return m_end; }

    // About what the heap of a start up to the main window takes with the default skin.
    static constexpr std::size_t kStartRoom = std::size_t{48} << 20;
    // The faulting thread's niceness: the lowest priority.
    static constexpr int kFaultingNice = 19;

private:
    // In this order: the heap's end before the room's blocks, then the room.
    const char* m_begin = nullptr;
    CHeapRoom m_room;
    const char* m_end = nullptr;
    bool m_faultedIn = false;
    std::thread m_thread;
};

} // namespace VeskExt::StandAlonePlugin
