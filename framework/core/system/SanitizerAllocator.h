#pragma once
// Whether the build runs under a sanitizer whose allocator replaces the program's own
// (AddressSanitizer, ThreadSanitizer): its heap neither grows by the program's blocks nor gives
// freed blocks back at once, so heap and resident figures are not what the program holds.
// GCC tells of them with __SANITIZE_ADDRESS__ / __SANITIZE_THREAD__, clang through __has_feature.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMBRA_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMBRA_SANITIZER_ALLOCATOR 1
#endif
#endif
