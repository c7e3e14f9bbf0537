#pragma once
// How long the threads of this process waited on a run queue, from the kernel's scheduler
// statistics (/proc/self/task/<tid>/schedstat): a thread the machine held back from its CPU
// although it was ready to run shows as a jump of its wait between two reads. This sees the
// threads a test cannot time itself (a filter's own network thread).
#include <cstdint>
#include <map>

namespace Vesk::TestSupport {

class CRunQueueWaits {
public:
    // The longest wait any thread added since the last call, in milliseconds (0 at the first
    // call, and where the kernel keeps no such statistics). Call from one thread.
    double LongestNewWaitMs();

private:
    // Thread id: its total wait on a run queue, in nanoseconds.
    std::map<long, uint64_t> m_waits;
};

} // namespace Vesk::TestSupport
