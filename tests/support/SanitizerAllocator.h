#pragma once
// Whether the build runs under a sanitizer whose allocator replaces the program's own: its heap
// neither grows by the program's blocks nor gives freed blocks back at once.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMBRA_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMBRA_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace Vesk::TestSupport {

#if defined(LUMBRA_SANITIZER_ALLOCATOR)
inline constexpr bool kSanitizerAllocator = true;
#else
inline constexpr bool kSanitizerAllocator = false;
#endif

} // namespace Vesk::TestSupport
