#pragma once
// The tests' reading of framework/core/system/SanitizerAllocator.h.
#include "framework/core/system/SanitizerAllocator.h"

namespace Vesk::TestSupport {

#if defined(LUMBRA_SANITIZER_ALLOCATOR)
inline constexpr bool kSanitizerAllocator = true;
#else
inline constexpr bool kSanitizerAllocator = false;
#endif

} // namespace Vesk::TestSupport
