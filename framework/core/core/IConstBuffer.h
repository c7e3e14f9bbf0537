#pragma once
#include <cstdint>

namespace Vesk::Core {

// Read-only bytes handed out by an object that keeps them alive while it lives.
class IConstBuffer {
public:
    // Null when empty.
    virtual const void* GetData() const = 0;
    virtual int32_t GetSize() const = 0;
    virtual ~IConstBuffer() = default;
};

} // namespace Vesk::Core
