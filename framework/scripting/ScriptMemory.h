#pragma once
// Script memory: the script library allocates through these counting functions, installed once per
// process before the first engine (the library's memory functions are process-wide, so the count
// and the cap are too). Arrays and their buffers, which the array add-on checks, are refused when
// they would take the total beyond the cap, or the live arrays beyond kMaxArrayBlocks (the library
// ends the process at a million references of one type, and each array holds one of its type): the
// script gets the exception "Out of memory" and the process goes on. Other blocks are counted but
// never refused (the library does not check all of its own allocations, its collector's for one): a
// run that takes the total beyond the cap with many small objects is aborted instead (CRunGuard,
// IsOverCap), with the same exception text. A guarded run with a census of its engine's script
// objects also ends once they are too many (CScriptObjectCensus.h): the census is taken every so
// many allocations of the run.
//
// The library's string and dictionary add-ons keep their text and entries on the heap, past these
// functions. A guarded run therefore also watches the process's anonymous resident memory: from
// its first clock tick on (the coarse monotonic clock, 4 ms here), it reads the kernel's count at
// most once a tick, at a line callback of the run, and ends with the same
// exception once the growth since that first reading exceeds the cap's room at the run's start.
// What a run can still take beyond the room: what it makes before its first tick, what it makes
// within one tick, and what one statement allocates at once (a string's doubling holds the old
// text and twice it for a moment). Memory that other threads of the process fault in during the
// run counts too; a run only loses its room to them when they take the cap's room within it.
// Any thread.
#include "framework/scripting/ScriptLibrary.h"

#include <cstddef>

namespace AngelScript {
class CScriptArray;
} // namespace AngelScript

namespace Vesk::AngelScriptEngine {
class CScriptObjectCensus;
} // namespace Vesk::AngelScriptEngine

namespace Vesk::AngelScriptEngine::ScriptMemory {

inline constexpr std::size_t kDefaultCap = std::size_t(256) << 20;
// Blocks of the array add-on alive at once, process-wide: each array is one block and its buffer
// (which even an empty array has) another, so 250,000 arrays.
inline constexpr std::size_t kMaxArrayBlocks = 500000;

// Installs the counting functions and prepares the library for several threads; later calls do
// nothing. Every engine is made after it (CASEngine::Init calls it first), so that no block the
// library allocated before the counting functions were in place ever reaches them. It is not run
// before main: a plug-in module loads the library only when its first engine is made.
void Install();
// Bytes the library holds now.
std::size_t GetBytesInUse();
std::size_t GetCap();
bool IsOverCap();
// For an "Out of memory" exception being reported on the calling thread: whether it is the array
// add-on raising again, as it unwinds, a refusal already reported (then it is not reported twice).
// The first call after a refusal marks it reported; a made array or a new guarded run clears it.
bool IsRefusalReported();
// Whether an array whose buffer takes bytes would be made now: its object and buffer within the cap
// and the live arrays within kMaxArrayBlocks. Any thread (another may take the room meanwhile).
bool FitsAnArray(std::size_t bytes);
// A request of the calling thread refused outside the array add-on: the "Out of memory" exception
// raised for it is reported, once, like an array's refusal.
void MarkRefusal();
// Whether the innermost guarded run of the calling thread was aborted by its guard.
bool IsGuardedRunAborted();
// Takes effect at the next request.
void SetCap(std::size_t bytes);

// An array made for a script by application code, or none when its object or its buffer was
// refused (the running script has the exception "Out of memory"). The array add-on hands back an
// array without a buffer when only the buffer was refused; that one is freed here. Script's thread.
AngelScript::CScriptArray* CreateArray(asITypeInfo& type, unsigned length);

// The process's anonymous resident memory, as the kernel counts it (0 when it cannot be read): a
// few microseconds, however much the heap holds. Under a sanitizer, whose allocator keeps freed
// blocks resident, the bytes that allocator has handed out. Any thread.
std::size_t ReadResidentBytes();
// What the cap leaves to script memory now. Any thread.
std::size_t GetRoom();

// Checks the resident growth of the calling thread's guarded run once a clock tick (see above);
// a coarse clock read between ticks. Owner thread of the run (its line callback).
void CheckGuardedHeap();

// Guards a run of a context on the calling thread while it lives: an allocation of this thread
// that takes the total beyond the cap aborts the context at once (the library ends the run at its
// next loop or call), so a run that makes many small objects ends at the cap, not when its watchdog
// next looks. Guards nest (the innermost one is in force; a nested run shares the resident growth
// of the outermost). Owner thread of the run.
class CRunGuard {
public:
    enum class EAbort { kNone, kMemory, kObjects };

    // census: the script objects the run may make (none: not counted; not owned).
    explicit CRunGuard(AngelScript::asIScriptContext& context, const CScriptObjectCensus* census = nullptr);
    ~CRunGuard();
    CRunGuard(const CRunGuard&) = delete;
    CRunGuard& operator=(const CRunGuard&) = delete;
    // Whether an allocation aborted the guarded context, and why.
    [[nodiscard]] bool Aborted() const { return m_abort != EAbort::kNone; }
    [[nodiscard]] EAbort GetAbort() const { return m_abort; }

private:
    // The resident growth of an outermost run: measured from the first reading after its start.
    struct SResidentWatch {
        std::size_t room = 0;    // the cap's room at the start
        std::size_t atStart = 0; // anonymous resident bytes at the first reading
        long long tick = 0;      // the coarse clock at the last reading (or at the start)
        bool measured = false;
    };

    friend void AbortGuardedRun(EAbort reason);
    friend void CountGuardedAllocation();
    friend void CheckGuardedHeap();
    AngelScript::asIScriptContext& m_context;
    const CScriptObjectCensus* m_census;
    CRunGuard* m_previous;
    int m_allocationsToCensus;
    EAbort m_abort = EAbort::kNone;
    SResidentWatch m_ownWatch;
    SResidentWatch& m_watch; // the outermost guard's
};

} // namespace Vesk::AngelScriptEngine::ScriptMemory
