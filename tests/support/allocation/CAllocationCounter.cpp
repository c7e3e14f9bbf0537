#include "tests/support/allocation/CAllocationCounter.h"

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

#include "tests/support/allocation/CHeapPeak.h"

// Under AddressSanitizer and ThreadSanitizer the runtime owns the allocator (and must be able to
// allocate while it starts, before the program could look its functions up): count through its
// hooks instead of replacing the allocation functions.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VESK_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VESK_COUNT_THROUGH_SANITIZER 1
#endif
#endif

#if defined(VESK_COUNT_THROUGH_SANITIZER)
// The sanitizer runtime's interface (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);
extern "C" void __sanitizer_print_stack_trace();
#endif

namespace {

// Plain thread-locals of the program: reading them allocates nothing and takes no lock.
thread_local int t_depth = 0;
thread_local std::size_t t_allocations = 0;
thread_local std::size_t t_frees = 0;
thread_local std::size_t t_locks = 0;
thread_local std::size_t t_waits = 0;

void Count(std::size_t& counter)
{
    if (t_depth > 0)
        ++counter;
}

// Live heap bytes of the process and their highest value since the last CHeapPeak was made.
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<std::int64_t> g_peakBytes{0};

void AddLive(std::int64_t bytes)
{
    const std::int64_t now = g_liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

// The definition the program's own one hides (the C library's, or the sanitizer's), looked up
// on first use without a guarded static: threads racing here store the same address.
template <class F>
F Next(std::atomic<F>& cached, const char* name)
{
    F next = cached.load(std::memory_order_acquire);
    if (next == nullptr) {
        next = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
        cached.store(next, std::memory_order_release);
    }
    return next;
}

#if defined(VESK_COUNT_THROUGH_SANITIZER)

// The sanitizer runs its hooks for every allocation and free it serves, operator new and
// realloc included.
// With LUMBRA_ALLOCATION_BACKTRACE set, each counted allocation prints where it was made (the way
// to find what a processing path allocates).
void PrintCountedAllocation()
{
    if (t_depth == 0 || std::getenv("LUMBRA_ALLOCATION_BACKTRACE") == nullptr)
        return;
    const int depth = t_depth;
    t_depth = 0;
    __sanitizer_print_stack_trace();
    t_depth = depth;
}

void OnMalloc(const volatile void*, std::size_t size)
{
    PrintCountedAllocation();
    Count(t_allocations);
    AddLive(static_cast<std::int64_t>(size));
}

// Run before the block is released, while its size can still be asked.
void OnFree(const volatile void* block)
{
    Count(t_frees);
    if (block != nullptr)
        AddLive(-static_cast<std::int64_t>(__sanitizer_get_allocated_size(block)));
}

[[maybe_unused]] const int g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);

#endif

void* Allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t))
        block = std::malloc(size);
    else
        block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (block == nullptr)
        throw std::bad_alloc();
#if !defined(VESK_COUNT_THROUGH_SANITIZER)
    if (alignment > alignof(std::max_align_t))
        AddLive(static_cast<std::int64_t>(malloc_usable_size(block))); // freed through free()
#endif
    return block;
}

} // namespace

namespace Vesk::TestSupport {

CAllocationCounter::CAllocationCounter()
{
    if (t_depth++ == 0)
        t_allocations = t_frees = t_locks = t_waits = 0;
}

CAllocationCounter::~CAllocationCounter()
{
    --t_depth;
}

std::size_t CAllocationCounter::GetCount() const
{
    return t_allocations;
}

std::size_t CAllocationCounter::GetFreeCount() const
{
    return t_frees;
}

std::size_t CAllocationCounter::GetLockCount() const
{
    return t_locks;
}

std::size_t CAllocationCounter::GetWaitCount() const
{
    return t_waits;
}

void NewAndDeleteOne()
{
    int* volatile value = new int(1);
    delete value;
}

CHeapPeak::CHeapPeak() : m_start(g_liveBytes.load())
{
    g_peakBytes.store(m_start);
}

std::int64_t CHeapPeak::GetRise() const
{
    return g_peakBytes.load() - m_start;
}

} // namespace Vesk::TestSupport

#if !defined(VESK_COUNT_THROUGH_SANITIZER)

namespace {

// Live bytes are counted by the blocks' usable sizes, the same on allocation and release.
std::int64_t Usable(void* block)
{
    return block != nullptr ? static_cast<std::int64_t>(malloc_usable_size(block)) : 0;
}

} // namespace

// Without the sanitizer the C library's allocator is called under its internal names, which
// need no lookup (a lookup could itself allocate).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size)
{
    Count(t_allocations);
    void* block = __libc_malloc(size);
    AddLive(Usable(block));
    return block;
}

void* calloc(std::size_t count, std::size_t size)
{
    Count(t_allocations);
    void* block = __libc_calloc(count, size);
    AddLive(Usable(block));
    return block;
}

void* realloc(void* block, std::size_t size)
{
    Count(t_allocations);
    const std::int64_t before = Usable(block);
    void* moved = __libc_realloc(block, size);
    if (moved != nullptr || size == 0)
        AddLive(Usable(moved) - before);
    return moved;
}

void free(void* block)
{
    if (block != nullptr)
        Count(t_frees);
    AddLive(-Usable(block));
    __libc_free(block);
}
}

#endif

// The blocking calls: counted, then forwarded to the definition this one hides.
extern "C" {

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using Lock = int (*)(pthread_mutex_t*);
    static std::atomic<Lock> cached{nullptr};
    Count(t_locks);
    return Next(cached, "pthread_mutex_lock")(mutex);
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*);
    static std::atomic<Wait> cached{nullptr};
    Count(t_waits);
    return Next(cached, "pthread_cond_wait")(condition, mutex);
}

int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until)
{
    using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
    static std::atomic<Wait> cached{nullptr};
    Count(t_waits);
    return Next(cached, "pthread_cond_timedwait")(condition, mutex, until);
}

int pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const struct timespec* until)
{
    using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
    static std::atomic<Wait> cached{nullptr};
    Count(t_waits);
    return Next(cached, "pthread_cond_clockwait")(condition, mutex, clock, until);
}
}

void* operator new(std::size_t size)
{
    return Allocate(size, 0);
}
void* operator new[](std::size_t size)
{
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
