#pragma once
// The main thread's heap, grown at once by what the start up to the main window takes and faulted
// in by a thread of its own ahead of its use. The start (the core's build, then the skin's) fills
// tens of megabytes of fresh heap, and a fresh page costs a fault on the main thread where it is
// first written: faulted in ahead (a populating advice, which writes nothing into the memory), the
// main thread finds its pages in place. The room is a free block of the heap's own (the allocator's
// settings stay as they are); once the start is over, what the start left of it joins the heap's
// top, which the heap trims as ever. Where the system has no populating advice nothing is faulted
// in ahead and nothing else changes.
//
// Main thread: made (before the start's other threads, so that the heap it grows is the main
// thread's), ended and destroyed there; its thread only faults in the room.
#include <cstddef>
#include <thread>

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

    // The room the heap grew by (empty when it did not grow).
    [[nodiscard]] const char* GetBegin() const { return m_begin; }
    [[nodiscard]] const char* GetEnd() const { return m_end; }

    // About what the heap of a start up to the main window takes with the default skin.
    static constexpr std::size_t kStartRoom = std::size_t{48} << 20;
    // Faulted in so much at a time, so that the process's other threads get at its mappings in
    // between.
    static constexpr std::size_t kStep = std::size_t{2} << 20;

private:
    void Grow(std::size_t room);
    void FaultIn();

    char* m_begin = nullptr;
    char* m_end = nullptr;
    // The block that keeps the room from the heap's trimming while the start lasts.
    void* m_fence = nullptr;
    bool m_faultedIn = false;
    std::thread m_thread;
};

} // namespace VeskExt::StandAlonePlugin
