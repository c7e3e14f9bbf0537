/*
 * Reads the wait counter of the process's threads, compares it with the one kept from the call
 * before and reports the largest growth. The new readings then replace the old ones, which also
 * forgets threads that have ended.
 */
#include "tests/support/CRunQueueWaits.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Vesk::TestSupport {

namespace {

// A thread's total wait on a run queue in nanoseconds (the second field), or false.
bool ReadWait(long tid, uint64_t& wait)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/schedstat", tid);
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    unsigned long long run = 0;
    unsigned long long waited = 0;
    const bool read = std::fscanf(file, "%llu %llu", &run, &waited) == 2;
    std::fclose(file);
    wait = waited;
    return read;
}

} // namespace

double CRunQueueWaits::LongestNewWaitMs()
{
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return 0.0;
    std::map<long, uint64_t> waits;
    uint64_t longest = 0;
    while (const dirent* entry = readdir(tasks)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        uint64_t wait = 0;
        // Skips "." and "..", which are no numbers, and threads that ended after the folder was
        // read.
        if (end == entry->d_name || *end != '\0' || !ReadWait(tid, wait))
            continue;
        waits[tid] = wait;
        const auto known = m_waits.find(tid);
        // A thread seen for the first time has no earlier value and adds nothing. The comparison
        // keeps the unsigned difference from wrapping. A rise from 5,000,000 to 12,000,000 ns
        // gives 7 ms.
        if (known != m_waits.end() && wait > known->second)
            longest = std::max(longest, wait - known->second);
    }
    closedir(tasks);
    m_waits.swap(waits);
    return double(longest) / 1e6;
}

} // namespace Vesk::TestSupport
