#pragma once
#include <cstddef>

namespace Vesk::TestSupport {

// Counts the heap allocations the current thread makes while a CAllocationCounter is alive
// (the test program replaces the global allocation functions to do so).
class CAllocationCounter {
public:
    CAllocationCounter();
    ~CAllocationCounter();
    CAllocationCounter(const CAllocationCounter&) = delete;
    CAllocationCounter& operator=(const CAllocationCounter&) = delete;

    std::size_t GetCount() const;
};

} // namespace Vesk::TestSupport
