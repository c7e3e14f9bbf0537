#pragma once

namespace Vesk::Core {

// Hands out the object a stored pointer points to (the pointer must not be null).
template <class T, class I>
struct TPointerToRefConverter {
    static I& Convert(const T& pointer) { return *pointer; }
};

} // namespace Vesk::Core
