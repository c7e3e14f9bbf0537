#pragma once

namespace Vesk::Core {

// Hands out a stored element as the interface it implements.
template <class T, class I>
struct TIdentityConverter {
    static I& Convert(T& value) { return value; }
    static const I& Convert(const T& value) { return value; }
};

} // namespace Vesk::Core
