#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace Vesk::TestSupport {

// The address space the process has mapped, in bytes (its heap, its stacks and every block taken
// from the system by whole pages, backed or not); 0 when it cannot be read. Beside a heap watch
// (CHeapPeak), the rise of both is what a set-up takes in all.
inline std::int64_t MappedBytes()
{
    long pages = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(file);
    }
    return static_cast<std::int64_t>(pages) * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace Vesk::TestSupport
