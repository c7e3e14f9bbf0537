#pragma once

// VESK_ASSERT(condition) states a programmer's promise: an index in range, a call in the
// right order. In debug builds a broken promise prints the file, the line and the condition
// to stderr and aborts. In release builds (NDEBUG) the macro compiles to nothing and the
// condition is not evaluated, so it must have no side effects. Never use it on outside input
// (files, streams, hosts, users): that gets a failure result instead.

#ifdef NDEBUG

#define VESK_ASSERT(condition) static_cast<void>(0)

#else

#include <cstdio>
#include <cstdlib>

namespace Vesk::Core::Detail {

[[noreturn]] inline void AssertionFailed(const char* file, int line, const char* condition) noexcept
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace Vesk::Core::Detail

#define VESK_ASSERT(condition)                                                                                                   \
    ((condition) ? static_cast<void>(0) : ::Vesk::Core::Detail::AssertionFailed(__FILE__, __LINE__, #condition))

#endif
