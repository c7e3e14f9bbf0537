#pragma once
#include <cstddef>

namespace Vesk::Core {

// Storage provider an Array may use instead of the global heap (for instance a realtime
// pool). Release is called once, after the array's final Free.
class IArrayAllocator {
public:
    virtual void* Allocate(std::size_t bytes) = 0;
    virtual void Free(void* storage, std::size_t bytes) = 0;
    virtual void Release() = 0;
    virtual ~IArrayAllocator() = default;
};

} // namespace Vesk::Core
