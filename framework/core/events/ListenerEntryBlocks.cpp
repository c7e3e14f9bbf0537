#include "framework/core/events/ListenerEntryBlocks.h"

#include <new>

namespace Vesk::Core::ListenerEntryBlocks {

namespace {

struct SKeptBlock {
    SKeptBlock* next;
};
static_assert(sizeof(SKeptBlock) <= kBlockBytes);

// One thread's kept blocks. Trivially destructible, so that an entry freed while the thread ends,
// after its releaser below has run, still finds it (and, outside any scope, frees its block).
struct SThreadBlocks {
    SKeptBlock* first;
    std::size_t count;
    int scopes;
};

thread_local SThreadBlocks t_blocks{};

void FreeKept(SThreadBlocks& blocks) noexcept
{
    while (blocks.first != nullptr) {
        SKeptBlock* next = blocks.first->next;
        ::operator delete(blocks.first, kBlockBytes);
        blocks.first = next;
    }
    blocks.count = 0;
}

// Frees the thread's kept blocks when the thread ends; made by the first block kept.
struct CReleaser {
    CReleaser() = default;
    CReleaser(const CReleaser&) = delete;
    CReleaser& operator=(const CReleaser&) = delete;
    ~CReleaser() { FreeKept(t_blocks); }
};

} // namespace

void* Take()
{
    SThreadBlocks& blocks = t_blocks;
    if (blocks.scopes == 0 || blocks.first == nullptr)
        return ::operator new(kBlockBytes);
    SKeptBlock* block = blocks.first;
    blocks.first = block->next;
    --blocks.count;
    return block;
}

void Give(void* block) noexcept
{
    if (block == nullptr)
        return;
    SThreadBlocks& blocks = t_blocks;
    if (blocks.scopes == 0 || blocks.count >= kMaxKept) {
        ::operator delete(block, kBlockBytes);
        return;
    }
    if (blocks.first == nullptr) {
        thread_local CReleaser releaser;
        (void)releaser;
    }
    blocks.first = ::new (block) SKeptBlock{blocks.first};
    ++blocks.count;
}

std::size_t GetKeptCount() noexcept
{
    return t_blocks.count;
}

CKeepScope::CKeepScope() noexcept
{
    ++t_blocks.scopes;
}

CKeepScope::~CKeepScope()
{
    --t_blocks.scopes;
}

} // namespace Vesk::Core::ListenerEntryBlocks
