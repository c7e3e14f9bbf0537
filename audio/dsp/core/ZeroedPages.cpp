#include "audio/dsp/core/ZeroedPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace Vesk::Audio::DSP {

namespace {

void* MapPages(size_t bytes) noexcept
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// Small blocks of zeroed pages, which an instance's set-up asks for by the hundred (a stream set,
// a ring, a table each), cost a system call each to map and to unmap, and a mapping of its own to
// the system. The cache carves them from chunks of address space reserved a few hundred pages at
// a time (a page nothing writes still costs no resident memory) and keeps a block given back for
// the next ask of its size, its pages handed back to the system first (they read zero again and
// cost no resident memory). Blocks above kLargestRun pages are mapped and unmapped one by one.
// Set-up only (not while processing); any number of set-up threads at once.
class CPageRunCache {
public:
    static constexpr size_t kLargestRun = 16;
    static constexpr size_t kChunkPages = 256;

    explicit CPageRunCache(size_t pageBytes) : m_pageBytes(pageBytes) {}
    ~CPageRunCache();
    CPageRunCache(const CPageRunCache&) = delete;
    CPageRunCache& operator=(const CPageRunCache&) = delete;

    // Whether blocks of this many (whole-page) bytes come from the cache.
    bool Holds(size_t bytes) const noexcept { return bytes / m_pageBytes <= kLargestRun; }
    // A run of bytes / page bytes pages, or null when no chunk can be reserved.
    void* Take(size_t bytes) noexcept;
    void Give(void* block, size_t bytes) noexcept;

private:
    void* Carve(size_t pages) noexcept;
    // Files a run of pages for the next ask of its size; false when no room is left for its record.
    bool Keep(void* block, size_t pages) noexcept { return Record(m_free[pages], block); }
    static bool Record(std::vector<void*>& list, void* block) noexcept;

    const size_t m_pageBytes;
    std::mutex m_lock;
    // Runs given back, by their number of pages.
    std::array<std::vector<void*>, kLargestRun + 1> m_free;
    std::vector<void*> m_chunks;
    char* m_next = nullptr;
    size_t m_pagesLeft = 0;
    size_t m_pagesOut = 0;
};

// Once the cache is gone (at exit or at the unloading of the library), blocks are mapped and
// unmapped one by one.
constinit std::atomic<bool> g_cacheGone{false};

CPageRunCache::~CPageRunCache()
{
    g_cacheGone = true;
    // Runs still held (by an object destroyed after this one) keep their chunk.
    if (m_pagesOut != 0)
        return;
    for (void* chunk : m_chunks)
        munmap(chunk, kChunkPages * m_pageBytes);
}

void* CPageRunCache::Take(size_t bytes) noexcept
{
    const size_t pages = bytes / m_pageBytes;
    const std::lock_guard<std::mutex> hold(m_lock);
    std::vector<void*>& kept = m_free[pages];
    void* block = nullptr;
    if (!kept.empty()) {
        block = kept.back();
        kept.pop_back();
    } else {
        block = Carve(pages);
    }
    m_pagesOut += block != nullptr ? pages : 0;
    return block;
}

void CPageRunCache::Give(void* block, size_t bytes) noexcept
{
    const size_t pages = bytes / m_pageBytes;
    // The pages go back to the system now; the address space stays for the next block.
    (void)madvise(block, bytes, MADV_DONTNEED);
    const std::lock_guard<std::mutex> hold(m_lock);
    m_pagesOut -= pages;
    if (!Keep(block, pages))
        munmap(block, bytes);
}

void* CPageRunCache::Carve(size_t pages) noexcept
{
    if (m_pagesLeft < pages) {
        // The rest of the chunk becomes a run of its own for a later, smaller ask.
        if (m_pagesLeft > 0 && !Keep(m_next, m_pagesLeft))
            munmap(m_next, m_pagesLeft * m_pageBytes);
        m_pagesLeft = 0;
        void* chunk = MapPages(kChunkPages * m_pageBytes);
        if (chunk == nullptr)
            return nullptr;
        if (!Record(m_chunks, chunk)) {
            munmap(chunk, kChunkPages * m_pageBytes);
            return nullptr;
        }
        // A huge page would make a whole chunk resident at the first write to one of its blocks.
        (void)madvise(chunk, kChunkPages * m_pageBytes, MADV_NOHUGEPAGE);
        m_next = static_cast<char*>(chunk);
        m_pagesLeft = kChunkPages;
    }
    void* block = m_next;
    m_next += pages * m_pageBytes;
    m_pagesLeft -= pages;
    return block;
}

bool CPageRunCache::Record(std::vector<void*>& list, void* block) noexcept
{
    try {
        list.push_back(block);
        return true;
    } catch (...) {
        return false;
    }
}

CPageRunCache& Cache()
{
    static CPageRunCache cache(GetPageBytes());
    return cache;
}

} // namespace

size_t GetPageBytes() noexcept
{
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

void* MapZeroedPages(size_t& bytes) noexcept
{
    const size_t page = GetPageBytes();
    bytes = (bytes + page - 1) / page * page;
    void* block = nullptr;
    if (bytes != 0)
        block = !g_cacheGone && Cache().Holds(bytes) ? Cache().Take(bytes) : MapPages(bytes);
    if (block == nullptr)
        bytes = 0;
    return block;
}

void UnmapZeroedPages(void* block, size_t bytes) noexcept
{
    if (block == nullptr)
        return;
    if (!g_cacheGone && Cache().Holds(bytes))
        Cache().Give(block, bytes);
    else
        munmap(block, bytes);
}

} // namespace Vesk::Audio::DSP
