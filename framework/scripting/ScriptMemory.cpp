#include "framework/scripting/ScriptMemory.h"

#include "framework/core/system/SanitizerAllocator.h"
#include "framework/scripting/CScriptObjectCensus.h"
#include "framework/scripting/ScriptLibrary.h"

#include <angelscript/scriptarray.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

// A sanitizer's allocator keeps freed blocks resident for a while (AddressSanitizer's quarantine
// holds up to 256 MiB of them), so resident growth is not what the program holds there.
#ifdef LUMBRA_SANITIZER_ALLOCATOR
// The sanitizer runtime's count (g++ ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Vesk::AngelScriptEngine::ScriptMemory {

void AbortGuardedRun(CRunGuard::EAbort reason);
void CountGuardedAllocation();

namespace {

// Each block starts with a header that remembers its size, so that freeing can count it.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// Each script object is one allocation: a run makes at most this many more than the census allows.
constexpr int kAllocationsPerCensus = 256;

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_cap{kDefaultCap};
std::atomic<std::size_t> g_arrayBlocks{0};
thread_local CRunGuard* t_guard = nullptr;
// The array add-on raises "Out of memory" again as a refusal unwinds (the array's constructor, then
// the array that was making it as an element): refusals are reported once until an array is made
// again or a guarded run starts.
enum class ERefusal { kNone, kUnreported, kReported };
thread_local ERefusal t_refusal = ERefusal::kNone;

void* Allocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    std::size_t const inUse = g_inUse.fetch_add(size, std::memory_order_relaxed) + size;
    if (inUse > g_cap.load(std::memory_order_relaxed))
        AbortGuardedRun(CRunGuard::EAbort::kMemory);
    else
        CountGuardedAllocation();
    return block + kHeader;
}

bool FitsTheCap(std::size_t size)
{
    std::size_t const cap = g_cap.load(std::memory_order_relaxed);
    std::size_t const inUse = g_inUse.load(std::memory_order_relaxed);
    return size <= cap && inUse <= cap - size;
}

// Arrays and their buffers: the array add-on checks every allocation, so a request beyond the cap,
// or a block beyond kMaxArrayBlocks, is refused.
void* AllocateArray(std::size_t size)
{
    if (g_arrayBlocks.fetch_add(1, std::memory_order_relaxed) >= kMaxArrayBlocks || !FitsTheCap(size)) {
        g_arrayBlocks.fetch_sub(1, std::memory_order_relaxed);
        if (t_refusal == ERefusal::kNone)
            t_refusal = ERefusal::kUnreported;
        return nullptr;
    }
    void* block = Allocate(size);
    if (!block)
        g_arrayBlocks.fetch_sub(1, std::memory_order_relaxed);
    if (block)
        t_refusal = ERefusal::kNone;
    else if (t_refusal == ERefusal::kNone)
        t_refusal = ERefusal::kUnreported;
    return block;
}

void Free(void* memory)
{
    if (!memory)
        return;
    auto* block = static_cast<unsigned char*>(memory) - kHeader;
    g_inUse.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

void FreeArray(void* memory)
{
    if (memory)
        g_arrayBlocks.fetch_sub(1, std::memory_order_relaxed);
    Free(memory);
}

// The coarse monotonic clock (a few nanoseconds to read; it moves once a kernel tick).
long long ReadCoarseTick()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void ReleaseThreadManager()
{
    AngelScript::asUnprepareMultithread();
}

} // namespace

// Over a limit: the run of this thread, if one is guarded, ends (once).
void AbortGuardedRun(CRunGuard::EAbort reason)
{
    CRunGuard* guard = t_guard;
    if (!guard || guard->m_abort != CRunGuard::EAbort::kNone)
        return;
    guard->m_abort = reason;
    guard->m_context.Abort();
}

void CheckGuardedHeap()
{
    CRunGuard* guard = t_guard;
    if (!guard || guard->m_abort != CRunGuard::EAbort::kNone)
        return;
    CRunGuard::SResidentWatch& watch = guard->m_watch;
    long long const tick = ReadCoarseTick();
    if (tick == watch.tick)
        return;
    watch.tick = tick;
    std::size_t const resident = ReadResidentBytes();
    if (resident == 0)
        return; // not known: no reading to measure from or against
    if (!watch.measured) {
        watch.atStart = resident;
        watch.measured = true;
    } else if (resident > watch.atStart && resident - watch.atStart > watch.room) {
        AbortGuardedRun(CRunGuard::EAbort::kMemory);
    }
}

void CountGuardedAllocation()
{
    CRunGuard* guard = t_guard;
    if (!guard || !guard->m_census || --guard->m_allocationsToCensus > 0)
        return;
    guard->m_allocationsToCensus = kAllocationsPerCensus;
    if (guard->m_census->IsOverLimit())
        AbortGuardedRun(CRunGuard::EAbort::kObjects);
}

CRunGuard::CRunGuard(AngelScript::asIScriptContext& context, const CScriptObjectCensus* census)
    : m_context(context), m_census(census), m_previous(t_guard), m_allocationsToCensus(kAllocationsPerCensus),
      m_watch(m_previous ? m_previous->m_watch : m_ownWatch)
{
    if (!m_previous) {
        m_ownWatch.room = GetRoom();
        m_ownWatch.tick = ReadCoarseTick();
    }
    t_guard = this;
    t_refusal = ERefusal::kNone;
}

CRunGuard::~CRunGuard()
{
    t_guard = m_previous;
}

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AngelScript::asSetGlobalMemoryFunctions(&Allocate, &Free);
        AngelScript::CScriptArray::SetMemoryFunctions(&AllocateArray, &FreeArray);
        AngelScript::asPrepareMultithread();
        std::atexit(&ReleaseThreadManager);
    });
}

// Resident less file-backed and shared pages; under a sanitizer, the bytes its allocator hands out.
std::size_t ReadResidentBytes()
{
#ifdef LUMBRA_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    int const file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[128];
    ssize_t const length = ::read(file, text, sizeof(text) - 1);
    ::close(file);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    // "size resident shared ...", in pages.
    char* field = text;
    unsigned long long pages[3] = {};
    for (unsigned long long& value : pages)
        value = std::strtoull(field, &field, 10);
    long const pageSize = ::sysconf(_SC_PAGESIZE);
    return pages[1] > pages[2] && pageSize > 0 ? static_cast<std::size_t>(pages[1] - pages[2]) * std::size_t(pageSize) : 0;
#endif
}

std::size_t GetRoom()
{
    std::size_t const cap = g_cap.load(std::memory_order_relaxed);
    std::size_t const inUse = g_inUse.load(std::memory_order_relaxed);
    return inUse < cap ? cap - inUse : 0;
}

std::size_t GetBytesInUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}

std::size_t GetCap()
{
    return g_cap.load(std::memory_order_relaxed);
}

bool IsOverCap()
{
    return GetBytesInUse() > GetCap();
}

bool IsRefusalReported()
{
    if (t_refusal == ERefusal::kReported)
        return true;
    if (t_refusal == ERefusal::kUnreported)
        t_refusal = ERefusal::kReported;
    return false;
}

bool FitsAnArray(std::size_t bytes)
{
    // The array's object and its buffer's own fields, each with its block header, and some room.
    constexpr std::size_t kFixedBytes = 256;
    return g_arrayBlocks.load(std::memory_order_relaxed) + 2 <= kMaxArrayBlocks && bytes <= GetCap() &&
           FitsTheCap(bytes + kFixedBytes);
}

void MarkRefusal()
{
    t_refusal = ERefusal::kUnreported;
}

bool IsGuardedRunAborted()
{
    return t_guard && t_guard->Aborted();
}

void SetCap(std::size_t bytes)
{
    g_cap.store(bytes, std::memory_order_relaxed);
}

AngelScript::CScriptArray* CreateArray(asITypeInfo& type, unsigned length)
{
    AngelScript::CScriptArray* array = AngelScript::CScriptArray::Create(&type, length);
    asIScriptContext* context = AngelScript::asGetActiveContext();
    if (!array || !context || context->GetState() != AngelScript::asEXECUTION_EXCEPTION)
        return array;
    array->Release();
    return nullptr;
}

} // namespace Vesk::AngelScriptEngine::ScriptMemory
