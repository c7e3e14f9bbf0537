#pragma once
#include <cstdint>

namespace Vesk::TestSupport {

// The highest the live heap of the whole process (every thread) rose above where it stood when
// the watch was made: what work done on other threads, a server's for one, costs at its peak.
// Kept by the allocation counter's hooks, so it is available in the suites that link the
// counter; one watch at a time.
class CHeapPeak {
public:
    CHeapPeak();
    CHeapPeak(const CHeapPeak&) = delete;
    CHeapPeak& operator=(const CHeapPeak&) = delete;

    // Bytes.
    [[nodiscard]] std::int64_t GetRise() const;

private:
    std::int64_t m_start;
};

} // namespace Vesk::TestSupport
