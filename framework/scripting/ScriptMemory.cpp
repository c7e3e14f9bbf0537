#include "framework/scripting/ScriptMemory.h"

#include "framework/scripting/CScriptObjectCensus.h"
#include "framework/scripting/ScriptLibrary.h"

#include <angelscript/scriptarray.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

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
    : m_context(context), m_census(census), m_previous(t_guard), m_allocationsToCensus(kAllocationsPerCensus)
{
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
