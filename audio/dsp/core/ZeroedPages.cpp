#include "audio/dsp/core/ZeroedPages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace Vesk::Audio::DSP {

size_t GetPageBytes() noexcept
{
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

void* MapZeroedPages(size_t& bytes) noexcept
{
    const size_t page = GetPageBytes();
    bytes = (bytes + page - 1) / page * page;
    void* block = bytes == 0 ? MAP_FAILED : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        bytes = 0;
        return nullptr;
    }
    return block;
}

void UnmapZeroedPages(void* block, size_t bytes) noexcept
{
    if (block != nullptr)
        munmap(block, bytes);
}

} // namespace Vesk::Audio::DSP
