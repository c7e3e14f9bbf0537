#pragma once
#include <cstring>
#include <type_traits>

namespace Vesk::Core {

// Copies elements as raw bytes; only for trivially copyable element types (text, numbers).
template <class T>
struct TMemoryCopier {
    static_assert(std::is_trivially_copyable_v<T>, "TMemoryCopier needs a trivially copyable type");
    static void Copy(T* destination, const T* source, int count)
    {
        if (count > 0)
            std::memcpy(destination, source, sizeof(T) * static_cast<size_t>(count));
    }
};

} // namespace Vesk::Core
