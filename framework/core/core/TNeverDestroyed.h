#pragma once
// An object in static storage, built on first use and never destroyed: code that runs after the
// exit handlers may still reach it, and, holding no heap block, it is not lost when the module
// that holds it is unloaded. Declare it as a function-local static.
#include <new>
#include <utility>

namespace Vesk::Core {

template <class T>
class TNeverDestroyed {
public:
    template <class... Args>
    explicit TNeverDestroyed(Args&&... args)
    {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    }
    // Trivial on purpose: the object outlives its holder's destruction.
    ~TNeverDestroyed() = default;
    TNeverDestroyed(const TNeverDestroyed&) = delete;
    TNeverDestroyed& operator=(const TNeverDestroyed&) = delete;

    [[nodiscard]] T* Get() { return std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

} // namespace Vesk::Core
