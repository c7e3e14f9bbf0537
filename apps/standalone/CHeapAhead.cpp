#include "apps/standalone/CHeapAhead.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace VeskExt::StandAlonePlugin {

namespace {

char* HeapEnd()
{
    return static_cast<char*>(sbrk(0));
}

// The faulting runs ahead of need: on processors the start keeps busy, the threads the main window
// waits for (the XML reader's load, then the skin's pre-parse, and the main thread) go first.
void YieldToTheStart()
{
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), CHeapAhead::kFaultingNice);
}

} // namespace

CHeapAhead::CHeapAhead(std::size_t room) : m_begin(HeapEnd()), m_room(m_begin != reinterpret_cast<char*>(-1) ? room : 0)
{
    // The heap did not grow for the room's blocks (no heap of the program's own).
    const char* end = HeapEnd();
    if (m_room.IsEmpty() || end == reinterpret_cast<char*>(-1) || end <= m_begin) {
        m_begin = nullptr;
        m_room.Release();
        return;
    }
    // The heap's free blocks went into the room first.
    m_begin = std::min<const char*>(m_begin, m_room.GetBegin());
    m_end = m_room.GetEnd();
    m_thread = std::thread([this] {
        YieldToTheStart();
        m_room.GiveBack(true);
        m_faultedIn = true;
    });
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
    m_room.Release();
}

} // namespace VeskExt::StandAlonePlugin
