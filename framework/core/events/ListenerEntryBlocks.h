#pragma once
// The heap blocks of listener entries. A skin's load makes tens of thousands of entries and its
// unload frees them; while a thread holds a CKeepScope, the blocks it frees are kept (up to
// kMaxKept) and the entries it makes take kept blocks first, so that a skin loaded again reuses
// what the last unload let go instead of asking the allocator for each. Kept blocks stay with
// their thread until it ends. A thread without a scope (every audio thread) makes and frees plain
// heap blocks, so its allocations stay where an allocation counter sees them. Every block is a
// plain heap block of kBlockBytes: any thread may free any entry. Each function acts on the
// calling thread's blocks only.
#include <cstddef>

namespace Vesk::Core::ListenerEntryBlocks {

inline constexpr std::size_t kBlockBytes = 4 * sizeof(void*);
inline constexpr std::size_t kMaxKept = 65536;

// A block of kBlockBytes: a kept one inside a scope, else a new one.
[[nodiscard]] void* Take();
// Keeps the block inside a scope (while fewer than kMaxKept are kept), else frees it.
void Give(void* block) noexcept;
// Blocks this thread keeps.
[[nodiscard]] std::size_t GetKeptCount() noexcept;

// Brackets the work whose entries' blocks are kept and reused (a skin's load or unload); scopes
// nest.
class CKeepScope {
public:
    CKeepScope() noexcept;
    ~CKeepScope();
    CKeepScope(const CKeepScope&) = delete;
    CKeepScope& operator=(const CKeepScope&) = delete;
};

} // namespace Vesk::Core::ListenerEntryBlocks
