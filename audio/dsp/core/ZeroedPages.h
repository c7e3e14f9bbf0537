#pragma once

#include <cstddef>

namespace Vesk::Audio::DSP {

// The system's page size in bytes. Any thread.
[[nodiscard]] size_t GetPageBytes() noexcept;
// Zeroed pages from the system for at least bytes (rounded up to whole pages, written back), or
// null (bytes zero) when the system gives none. A page that nothing writes costs no resident memory.
// Set-up only (not while processing).
[[nodiscard]] void* MapZeroedPages(size_t& bytes) noexcept;
// Gives back a block MapZeroedPages made (null is ignored). Set-up only (not while processing).
void UnmapZeroedPages(void* block, size_t bytes) noexcept;

} // namespace Vesk::Audio::DSP
