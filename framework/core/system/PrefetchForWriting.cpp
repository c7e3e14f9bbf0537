/*
 * Requests cache lines for writing by stepping through the range one line at a time. On x86 a
 * processor check made during static initialisation decides whether the loop runs at all; other
 * processors go straight to the compiler's prefetch builtin.
 */
#include "framework/core/system/PrefetchForWriting.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace Vesk::System {

namespace {

constexpr std::uintptr_t kLineBytes = 64;

#if defined(__x86_64__) || defined(__i386__)
// PREFETCHW: extended leaf 0x80000001, ECX bit 8.
bool ProcessorPrefetchesForWriting() noexcept
{
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 8)) != 0;
}

// Asked once as the library loads, before any audio thread can run.
const bool kPrefetchesForWriting = ProcessorPrefetchesForWriting();
#endif

} // namespace

void PrefetchForWriting(const void* begin, std::size_t bytes) noexcept
{
    if (begin == nullptr || bytes == 0)
        return;
#if defined(__x86_64__) || defined(__i386__)
    if (!kPrefetchesForWriting)
        return;
#endif
    const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(kLineBytes - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(begin) + (bytes - 1);
    for (std::uintptr_t line = first; line <= last; line += kLineBytes) {
        const auto* at = reinterpret_cast<const char*>(line);
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("prefetchw %0" : : "m"(*at));
#else
        __builtin_prefetch(at, 1);
#endif
    }
}

} // namespace Vesk::System
