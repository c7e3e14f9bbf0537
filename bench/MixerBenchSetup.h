#pragma once
// What the mixer benches share: a private documents folder for the recordings folders the mixers
// make, and the processors a bench may pin its threads to.
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <vector>

namespace LumbraBench {

// Recordings folders go to a private documents folder.
inline void UsePrivateDocuments()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/lumbra-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
}

// The processors this process may use, in order.
inline std::vector<int> AllowedProcessors()
{
    std::vector<int> processors;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    return processors;
}

// Keeps the calling thread on one processor; nothing when there is none to give.
inline void PinTo(const std::vector<int>& processors, size_t index)
{
    if (index >= processors.size())
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processors[index], &one);
    pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
}

} // namespace LumbraBench
