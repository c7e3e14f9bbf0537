#pragma once

#include <cstddef>

namespace Vesk::System {

// Asks for the cache lines of [begin, begin + bytes) in a state this processor may write them in,
// without waiting for them: a line another processor holds comes over while the caller goes on,
// instead of at its first write. A hint only: on a processor without such requests it does
// nothing, and it reads and writes no byte of the range. Nothing for a null begin.
// Any thread: no allocation, no lock.
void PrefetchForWriting(const void* begin, std::size_t bytes) noexcept;

} // namespace Vesk::System
